#pragma once
// The dialogs while the program ends on a signal: no one is there to answer, so every box
// that would wait goes to the log instead and is answered as Esc would answer it; the
// clipboard stays the inner dialogs'.
#include <string>
#include <vector>

#include "platform/UserDialogs.h"

namespace tavo {

// The answer Esc gives a box of these buttons: Cancel, else No, else OK.
tDialogResult EscapeAnswer(tDialogButtons buttons);

class tEndingDialogs final : public tUserDialogs {
 public:
  // Inner: the dialogs in force before (may be null); only the clipboard is passed on.
  explicit tEndingDialogs(tUserDialogs* inner) : inner_(inner) {}

  tDialogResult ShowMessage(const tMessageRequest& request) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool OpenDocument(const std::string& pathOrUrl) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path,
                    const std::string& defaultSuffix = {}) override;
  bool OpenFileName(const std::string& caption, const std::string& filter, std::string& path) override;
  bool BrowseFolder(const std::string& caption, std::string& folder, const tFolderAcceptTest& accept = {}) override;
  bool SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;

 private:
  tUserDialogs* inner_;
};

}  // namespace tavo
