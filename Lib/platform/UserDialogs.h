#pragma once
// Everything the program asks or tells the user goes through this interface, so that
// logic can be tested with a recording fake (tests/support) and windows use Qt's dialogs.
// A program that never installed its dialogs fails loudly at the first question.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tavo {

enum class tDialogIcon { None, Information, Warning, Error, Question };

enum class tDialogButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

enum class tDialogResult { Ok, Cancel, Yes, No, Retry };

struct tMessageRequest {
  std::string Text;         // the main instruction (8-bit text)
  std::string Detail;       // optional second text
  std::string Caption;      // empty: the application's title
  tDialogIcon Icon = tDialogIcon::Information;
  tDialogButtons Buttons = tDialogButtons::Ok;
  tDialogResult Default = tDialogResult::Ok;
};

// A folder picker's test of the folder under the cursor: OK is enabled only while it
// holds.
using tFolderAcceptTest = std::function<bool(const std::string& folder)>;

// The most text the clipboard takes from the program (64 MiB).
inline constexpr std::size_t kClipboardTextCap = 64u << 20;

class tUserDialogs {
 public:
  virtual ~tUserDialogs() = default;
  virtual tDialogResult ShowMessage(const tMessageRequest& request) = 0;
  // Asks for a line of text; false when the user cancels.
  virtual bool InputText(const std::string& caption, const std::string& prompt, std::string& value) = 0;
  // The same for a text that is kept in at most MaxLength characters: the box takes no
  // more. By default the box of InputText.
  virtual bool InputLimitedText(const std::string& caption, const std::string& prompt, std::string& value,
                                int maxLength) {
    (void)maxLength;
    return InputText(caption, prompt, value);
  }
  // Opens a document or web page with the desktop's handler.
  virtual bool OpenDocument(const std::string& pathOrUrl) = 0;
  // Starts a program (a downloaded, verified installer) with an argument list, never
  // through a shell; false when it cannot be started.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // Asks for the name of a file to write (filter as "PDF files (*.pdf)"); path holds the
  // proposed name and receives the chosen one. A non-empty default suffix ("txt", no dot)
  // is added to a name without one before the dialog's own overwrite question, so the
  // question covers the final name. False when the user cancels.
  virtual bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path,
                            const std::string& defaultSuffix = {}) = 0;
  // Asks for an existing file to read; path holds the proposed file or folder and
  // receives the chosen one. False when the user cancels.
  virtual bool OpenFileName(const std::string& caption, const std::string& filter, std::string& path) = 0;
  // Asks for a folder; folder holds the start folder and receives the chosen one. With an
  // accept test, OK is offered only for folders that pass it. False when cancelled.
  virtual bool BrowseFolder(const std::string& caption, std::string& folder, const tFolderAcceptTest& accept = {}) = 0;
  // Puts text on the clipboard; false (nothing copied) above kClipboardTextCap.
  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;
};

// The dialogs in force. Until a program or test installs some, every call raises a
// std::logic_error after writing a line to standard error.
tUserDialogs& UserDialogs();
// Installs dialogs (nullptr: none). The caller keeps ownership.
void SetUserDialogs(tUserDialogs* dialogs);
// The dialogs installed, or null.
tUserDialogs* InstalledUserDialogs();

// The application's title, used as the caption of messages without one.
const std::string& AppTitle();
void SetAppTitle(const std::string& title);

// A message box with the application's title and an information icon.
void InfoBox(const std::string& text);

}  // namespace tavo
