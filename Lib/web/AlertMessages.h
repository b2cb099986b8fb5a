#pragma once
// The rules behind the two windows of the maker's alert messages: the notice that a new
// message is waiting (its priority line and the user's choice) and the viewer of the
// saved messages (the alerts folder, the list, the message shown, its caption and tag).
// The windows themselves are in the widgets library; the base settings object reaches
// them through tAlertWindows.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PosixFiles.h"

namespace tavo {

// ---- The notice

inline constexpr const char* kNoticeWindowCaption = "NEW MESSAGE FROM CORVANTA";
inline constexpr const char* kDefaultAlertSubject = "Message from Corvanta";

// The subject and priority of an alert caption: one more for a "!", one more again for
// "!!"; at priority 2 a closing "!" is dropped. An empty caption is the default subject at
// priority 0.
int AlertPriority(const std::string& caption, std::string& subject);

struct tNoticeLine {
  std::string Text;
  int PointSize = 9;
  std::uint32_t Rgb = 0;  // red in the high byte
  bool Italic = false;
  bool Bold = false;
};
// The line below the subject for the priority (any value but 0 and 1 is urgent).
tNoticeLine NoticePriorityLine(int priority);

// The notice's outcome: "Show Now" clears ShowLater, "Show Later" and the close box set it;
// the check box sets DontShowAgain.
struct tNoticeChoice {
  bool ShowLater = true;
  bool DontShowAgain = false;
  bool ShowNow() const { return !ShowLater; }
};

// ---- The windows as the settings object sees them

class tAlertWindows {
 public:
  virtual ~tAlertWindows() = default;
  // The notice: true for "Show Now"; DontShowAgain gets the check box.
  virtual bool ShowNotice(const std::string& windowCaption, const std::string& subject, bool& dontShowAgain,
                          int priority) = 0;
  // The viewer; with a name and a text the text is first saved as that message. Newest
  // gets the newest saved message's file name at closing.
  virtual void ViewAlerts(const std::string& name, const std::string& text, const std::string& dataDir,
                          std::string& newest) = 0;
};
// The windows in force; null until the program installs its own (then a notice counts as
// "Show Later" and nothing is shown).
tAlertWindows* AlertWindows();
void SetAlertWindows(tAlertWindows* windows);

// ---- The viewer

// Saved message files above this size are taken as unreadable.
inline constexpr std::int64_t kMaxSavedAlertBytes = 16LL * 1024 * 1024;
inline constexpr tReadLimit kSavedAlertLimit{"saved alert", kMaxSavedAlertBytes};
inline constexpr const char* kParametersMarker = "|Parameters|";
inline constexpr const char* kNoSavedMessages = "No Saved Messages Found.";

// The folder of the saved messages, with "/": in a suite installation the program's path
// up to and including its "nz/" folder (else the program's folder + "nz/"), otherwise the
// common documents folder + "corvanta/"; then "alerts/".
std::string AlertsFolderFor(const std::string& programPath);

struct tSavedAlert {
  std::string FileName;  // lower case
  std::string Path;      // as found on disk
  int Day = 0;           // the file's day
};

// One message as the viewer shows it.
struct tAlertPage {
  bool Found = false;    // a valid index: otherwise "No Saved Messages Found."
  std::string Rtf;       // the message without its parameter tail
  std::string Caption;   // "Message %s, %s %s"
  std::string Tag;
  std::string DeleteHint;
};

class tAlertViewerModel {
 public:
  // ProgramPath: the running program (empty: the real one).
  explicit tAlertViewerModel(const std::string& programPath = {});

  // Makes the folder, saves a non-empty text as the named message, loads the list and
  // picks the message to show: the named one (-1 when no file has its name) or, without a
  // name, the newest. A name that is not a plain file name is refused with a message and
  // nothing is saved.
  void Setup(const std::string& name, const std::string& text);
  // The "*.rtf" files of the folder, ordered by day, then by name.
  void LoadMessageList();

  const std::string& Folder() const { return folder_; }
  const std::string& SavedFile() const { return savedFile_; }
  const std::vector<tSavedAlert>& List() const { return list_; }
  int Index() const { return index_; }
  tAlertPage Page() const;

  bool PrevEnabled() const { return index_ > 0; }
  bool NextEnabled() const { return index_ < static_cast<int>(list_.size()) - 1; }
  bool DeleteEnabled() const { return !list_.empty(); }
  void Prev();
  void Next();
  // Moves the message shown to the trash and drops it from the list; when the trash
  // refuses, a message says so and the list stays.
  bool DeleteCurrent();
  // The newest message's file name (empty when there is none).
  std::string Newest() const;

 private:
  std::string programPath_;
  std::string folder_;
  std::string savedFile_;
  std::vector<tSavedAlert> list_;
  int index_ = -1;
};

}  // namespace tavo
