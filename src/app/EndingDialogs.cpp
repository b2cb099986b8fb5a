/*
 * Stands in for the user's dialogs while the program ends, so nothing blocks waiting for an
 * answer. Each message box is logged and given the answer Esc would give; every other box or
 * chooser is logged and declined with false, and its out parameters are left untouched. Clipboard
 * calls go to the dialogs that were in force before, when there are any.
 */
#include "app/EndingDialogs.h"

#include "files/uLogging.h"

namespace tavo {

namespace {
const char* AnswerText(tDialogResult r) {
  switch (r) {
    case tDialogResult::Ok: return "OK";
    case tDialogResult::Cancel: return "Cancel";
    case tDialogResult::Yes: return "Yes";
    case tDialogResult::No: return "No";
    case tDialogResult::Retry: return "Retry";
  }
  // Used for any value outside the listed results.
  return "OK";
}

// A question no one answers while the program ends: logged, and declined.
bool Declined(const char* what, const std::string& caption) {
  // Logs the kind of box with its caption or target, then declines.
  LogFmt("Ending: not shown: %s \"%s\"; cancelled.", {what, caption});
  return false;
}
}  // namespace

tDialogResult EscapeAnswer(tDialogButtons buttons) {
  switch (buttons) {
    case tDialogButtons::Ok: return tDialogResult::Ok;
    case tDialogButtons::OkCancel:
    case tDialogButtons::YesNoCancel:
    // Any button set with a Cancel button answers Cancel.
    case tDialogButtons::RetryCancel: return tDialogResult::Cancel;
    // Yes/No has no Cancel button, so it answers No.
    case tDialogButtons::YesNo: return tDialogResult::No;
  }
  // A value outside the enum is answered as OK.
  return tDialogResult::Ok;
}

tDialogResult tEndingDialogs::ShowMessage(const tMessageRequest& request) {
  const tDialogResult answer = EscapeAnswer(request.Buttons);
  // Only the text and detail are logged, with the answer given; the caption is not.
  LogFmt("Ending: not shown: box \"%s\"%s%s; answered %s.",
         {request.Text, request.Detail.empty() ? "" : " ", request.Detail, AnswerText(answer)});
  return answer;
}

// The value passed in is returned unchanged.
bool tEndingDialogs::InputText(const std::string& caption, const std::string&, std::string&) {
  return Declined("input box", caption);
}

bool tEndingDialogs::OpenDocument(const std::string& pathOrUrl) { return Declined("document", pathOrUrl); }

bool tEndingDialogs::StartProgram(const std::string& program, const std::vector<std::string>&) {
  return Declined("program", program);
}

bool tEndingDialogs::SaveFileName(const std::string& caption, const std::string&, std::string&, const std::string&) {
  return Declined("file box", caption);
}

bool tEndingDialogs::OpenFileName(const std::string& caption, const std::string&, std::string&) {
  return Declined("file box", caption);
}

bool tEndingDialogs::BrowseFolder(const std::string& caption, std::string&, const tFolderAcceptTest&) {
  return Declined("folder box", caption);
}

// With no inner dialogs, setting the clipboard fails and reading it gives an empty string.
bool tEndingDialogs::SetClipboardText(const std::string& text) { return inner_ && inner_->SetClipboardText(text); }

std::string tEndingDialogs::ClipboardText() { return inner_ ? inner_->ClipboardText() : std::string(); }

}  // namespace tavo
