/*
 * Implements the program's user dialogs with Qt message boxes, input dialogs, file and folder
 * pickers, desktop services, detached processes and the clipboard. A cancelled dialog returns
 * false and leaves the caller's in-out string as it was, while ShowMessage falls back to Ok for
 * any other button.
 */
#pragma once
// The user dialogs over Qt's message boxes, input dialogs and desktop services.
#include <string>
#include <vector>

#include "platform/QtText.h"
#include "platform/UserDialogs.h"

namespace tavo {

class tQtUserDialogs final : public tUserDialogs {
 public:
  tDialogResult ShowMessage(const tMessageRequest& request) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  // A negative maxLength means no limit; InputText passes -1.
  bool InputLimitedText(const std::string& caption, const std::string& prompt, std::string& value,
                        int maxLength) override;
  bool OpenDocument(const std::string& pathOrUrl) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path,
                    const std::string& defaultSuffix) override;
  bool OpenFileName(const std::string& caption, const std::string& filter, std::string& path) override;
  bool BrowseFolder(const std::string& caption, std::string& folder, const tFolderAcceptTest& accept) override;
  bool SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
};

}  // namespace tavo
