#include "platform/UserDialogs.h"

#include <cstdio>
#include <stdexcept>

namespace tavo {

namespace {

// Stands in until dialogs are installed: a question nobody can answer is a bug.
class tMissingDialogs final : public tUserDialogs {
 public:
  tDialogResult ShowMessage(const tMessageRequest& request) override { Fail("ShowMessage: " + request.Text); }
  bool InputText(const std::string& caption, const std::string&, std::string&) override { Fail("InputText: " + caption); }
  bool OpenDocument(const std::string& pathOrUrl) override { Fail("OpenDocument: " + pathOrUrl); }
  bool StartProgram(const std::string& program, const std::vector<std::string>&) override {
    Fail("StartProgram: " + program);
  }
  bool SaveFileName(const std::string& caption, const std::string&, std::string&, const std::string&) override {
    Fail("SaveFileName: " + caption);
  }
  bool OpenFileName(const std::string& caption, const std::string&, std::string&) override {
    Fail("OpenFileName: " + caption);
  }
  bool BrowseFolder(const std::string& caption, std::string&, const tFolderAcceptTest&) override {
    Fail("BrowseFolder: " + caption);
  }
  bool SetClipboardText(const std::string&) override { Fail("SetClipboardText"); }
  std::string ClipboardText() override { Fail("ClipboardText"); }

 private:
  // Being [[noreturn]] lets every override above end without a return value; the line reaches
  // standard error before the throw, so it is seen even when the exception is caught.
  [[noreturn]] static void Fail(const std::string& what) {
    const std::string text = "UserDialogs: no dialogs installed (" + what + ")";
    std::fprintf(stderr, "%s\n", text.c_str());
    throw std::logic_error(text);
  }
};

tUserDialogs* g_dialogs = nullptr;

std::string& Title() {
  // A function-local static is built on its first use, so the title can be read or set from any
  // point of start-up.
  static std::string title = "Tavo";
  return title;
}

}  // namespace

tUserDialogs& UserDialogs() {
  static tMissingDialogs missing;
  return g_dialogs ? *g_dialogs : missing;
}

void SetUserDialogs(tUserDialogs* dialogs) { g_dialogs = dialogs; }
tUserDialogs* InstalledUserDialogs() { return g_dialogs; }

const std::string& AppTitle() { return Title(); }
void SetAppTitle(const std::string& title) { Title() = title; }

void InfoBox(const std::string& text) {
  tMessageRequest request;
  request.Text = text;
  UserDialogs().ShowMessage(request);
}

}  // namespace tavo
