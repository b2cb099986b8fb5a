#pragma once
// The user dialogs over Qt's message boxes, input dialogs and desktop services.
#include <string>
#include <vector>

#include "platform/UserDialogs.h"

class QString;

namespace tavo {

class tQtUserDialogs final : public tUserDialogs {
 public:
  tDialogResult ShowMessage(const tMessageRequest& request) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool OpenDocument(const std::string& pathOrUrl) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path) override;
};

// 8-bit program text (Windows-1252) to and from Qt's strings, at the window boundary.
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

}  // namespace tavo
