#include "platform/UserDialogs.h"

namespace tavo {

tDialogResult tRecordingDialogs::ShowMessage(const tMessageRequest& request) {
  Messages.push_back(request);
  if (Answers.empty()) return request.Default;
  const tDialogResult answer = Answers.front();
  Answers.erase(Answers.begin());
  return answer;
}

bool tRecordingDialogs::InputText(const std::string&, const std::string&, std::string& value) {
  if (InputAnswers.empty()) return false;
  value = InputAnswers.front();
  InputAnswers.erase(InputAnswers.begin());
  return true;
}

bool tRecordingDialogs::OpenDocument(const std::string& pathOrUrl) {
  Opened.push_back(pathOrUrl);
  return true;
}

bool tRecordingDialogs::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  Started.push_back({program, args});
  return StartResult;
}

bool tUserDialogs::StartProgram(const std::string&, const std::vector<std::string>&) { return false; }

bool tUserDialogs::SaveFileName(const std::string&, const std::string&, std::string&) { return false; }

bool tRecordingDialogs::SaveFileName(const std::string& caption, const std::string&, std::string& path) {
  SaveFileCaptions.push_back(caption);
  if (SaveFileAnswers.empty()) return false;
  path = SaveFileAnswers.front();
  SaveFileAnswers.erase(SaveFileAnswers.begin());
  return true;
}

namespace {
tUserDialogs* g_dialogs = nullptr;
std::string& Title() {
  static std::string title = "Tavo";
  return title;
}
}  // namespace

tUserDialogs& UserDialogs() {
  static tRecordingDialogs fallback;
  return g_dialogs ? *g_dialogs : fallback;
}

void SetUserDialogs(tUserDialogs* dialogs) { g_dialogs = dialogs; }

const std::string& AppTitle() { return Title(); }
void SetAppTitle(const std::string& title) { Title() = title; }

void InfoBox(const std::string& text) {
  tMessageRequest request;
  request.Text = text;
  UserDialogs().ShowMessage(request);
}

}  // namespace tavo
