#pragma once
// Everything the program asks or tells the user goes through this interface, so that
// logic can be tested with a recording fake and windows use Qt's dialogs.
#include <string>
#include <vector>

namespace tavo {

enum class tDialogIcon { None, Information, Warning, Error, Question };

enum class tDialogButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class tDialogResult { Ok, Cancel, Yes, No };

struct tMessageRequest {
  std::string Text;         // the main instruction (8-bit text)
  std::string Detail;       // optional second text
  std::string Caption;      // empty: the application's title
  tDialogIcon Icon = tDialogIcon::Information;
  tDialogButtons Buttons = tDialogButtons::Ok;
  tDialogResult Default = tDialogResult::Ok;
};

class tUserDialogs {
 public:
  virtual ~tUserDialogs() = default;
  virtual tDialogResult ShowMessage(const tMessageRequest& request) = 0;
  // Asks for a line of text; false when the user cancels.
  virtual bool InputText(const std::string& caption, const std::string& prompt, std::string& value) = 0;
  // Opens a document or web page with the desktop's handler.
  virtual bool OpenDocument(const std::string& pathOrUrl) = 0;
  // Starts a program (a downloaded, verified installer) with an argument list, never
  // through a shell; false when it cannot be started.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args);
  // Asks for the name of a file to write (filter as "PDF files (*.pdf)"); path holds
  // the proposed name and receives the chosen one; false when the user cancels.
  virtual bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path);
};

struct tStartRequest {
  std::string Program;
  std::vector<std::string> Args;
};

// Answers every question with its default and records what was asked (tests, no windows).
class tRecordingDialogs final : public tUserDialogs {
 public:
  tDialogResult ShowMessage(const tMessageRequest& request) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool OpenDocument(const std::string& pathOrUrl) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path) override;

  std::vector<tMessageRequest> Messages;
  std::vector<std::string> Opened;
  std::vector<tStartRequest> Started;
  bool StartResult = true;  // what StartProgram answers
  // Scripted answers, taken in order; the request's default when empty.
  std::vector<tDialogResult> Answers;
  std::vector<std::string> InputAnswers;  // an empty list means "cancel"
  std::vector<std::string> SaveFileCaptions;  // what SaveFileName was asked
  std::vector<std::string> SaveFileAnswers;   // taken in order; an empty list means "cancel"
};

// The dialogs in force: the recording fallback until the application installs Qt's.
tUserDialogs& UserDialogs();
void SetUserDialogs(tUserDialogs* dialogs);

// The application's title, used as the caption of messages without one.
const std::string& AppTitle();
void SetAppTitle(const std::string& title);

// A message box with the application's title and an information icon.
void InfoBox(const std::string& text);

}  // namespace tavo
