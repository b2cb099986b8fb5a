/*
 * Every dialog call first logs its arguments in the matching public list. It then answers from the
 * front of that dialog's scripted list, falling back to the request's default or to false when the
 * list is empty. Answers are used up as they are read, so each one serves exactly one call, in
 * order.
 */
#include "RecordingDialogs.h"

namespace tavo {

namespace {
// Leaves into untouched when the list is empty. Removing from the front is linear, which is fine
// for short scripts.
template <class T>
bool TakeFirst(std::vector<T>& list, T& into) {
  if (list.empty()) return false;
  into = list.front();
  list.erase(list.begin());
  return true;
}
}  // namespace

tDialogResult tRecordingDialogs::ShowMessage(const tMessageRequest& request) {
  Messages.push_back(request);
  // The default is set first, so when no scripted answer remains the default is returned.
  tDialogResult answer = request.Default;
  TakeFirst(Answers, answer);
  return answer;
}

bool tRecordingDialogs::InputText(const std::string& caption, const std::string& prompt, std::string& value) {
  // -1 is logged as the limit, marking a box with no length limit.
  return InputLimitedText(caption, prompt, value, -1);
}

bool tRecordingDialogs::InputLimitedText(const std::string& caption, const std::string& prompt, std::string& value,
                                         int maxLength) {
  InputLimits.push_back(maxLength);
  InputPrompts.push_back(prompt);
  InputCaptions.push_back(caption);
  // Logged before TakeFirst may overwrite value, so InputValues keeps what the box offered.
  InputValues.push_back(value);
  // On cancel, value keeps what was offered and the call returns false.
  return TakeFirst(InputAnswers, value);
}

bool tRecordingDialogs::OpenDocument(const std::string& pathOrUrl) {
  Opened.push_back(pathOrUrl);
  return OpenResult;
}

bool tRecordingDialogs::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  Started.push_back({program, args});
  return StartResult;
}

bool tRecordingDialogs::SaveFileName(const std::string& caption, const std::string& filter, std::string& path,
                                     const std::string& defaultSuffix) {
  SaveFileCaptions.push_back(caption);
  SaveFileSuffixes.push_back(defaultSuffix);
  SaveFileFilters.push_back(filter);
  SaveFileProposals.push_back(path);
  return TakeFirst(SaveFileAnswers, path);
}

bool tRecordingDialogs::OpenFileName(const std::string& caption, const std::string& filter, std::string& path) {
  OpenFileCaptions.push_back(caption);
  OpenFileFilters.push_back(filter);
  OpenFileProposals.push_back(path);
  return TakeFirst(OpenFileAnswers, path);
}

bool tRecordingDialogs::BrowseFolder(const std::string& caption, std::string& folder, const tFolderAcceptTest& accept) {
  // The request is logged even when it ends in a cancel.
  FolderRequests.push_back({caption, folder, accept});
  std::string answer;
  if (!TakeFirst(FolderAnswers, answer)) return false;
  // A rejected answer leaves folder unchanged, the same as a cancel.
  if (accept && !accept(answer)) return false;
  folder = answer;
  return true;
}

bool tRecordingDialogs::SetClipboardText(const std::string& text) {
  // A text longer than the cap is refused without touching Clipboard or ClipboardWrites.
  if (text.size() > kClipboardTextCap) return false;
  Clipboard = text;
  ++ClipboardWrites;
  return true;
}

std::vector<std::string> tRecordingDialogs::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& m : Messages) texts.push_back(m.Text);
  return texts;
}

}  // namespace tavo
