#pragma once
// The tests' user dialogs: answers every question from a script or with its default and
// records what was asked.
#include <string>
#include <vector>

#include "platform/UserDialogs.h"

namespace tavo {

struct tStartRequest {
  std::string Program;
  std::vector<std::string> Args;
};

struct tFolderRequest {
  std::string Caption;
  std::string Start;
  tFolderAcceptTest Accept;
};

class tRecordingDialogs final : public tUserDialogs {
 public:
  tDialogResult ShowMessage(const tMessageRequest& request) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool InputLimitedText(const std::string& caption, const std::string& prompt, std::string& value,
                        int maxLength) override;
  bool OpenDocument(const std::string& pathOrUrl) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path,
                    const std::string& defaultSuffix = {}) override;
  bool OpenFileName(const std::string& caption, const std::string& filter, std::string& path) override;
  bool BrowseFolder(const std::string& caption, std::string& folder, const tFolderAcceptTest& accept = {}) override;
  bool SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override { return Clipboard; }

  std::vector<tMessageRequest> Messages;
  std::vector<std::string> Opened;
  bool OpenResult = true;  // what OpenDocument answers
  std::vector<tStartRequest> Started;
  bool StartResult = true;  // what StartProgram answers
  // Scripted answers, taken in order; the request's default when empty.
  std::vector<tDialogResult> Answers;
  std::vector<std::string> InputPrompts;  // what InputText was asked
  std::vector<std::string> InputCaptions;
  std::vector<std::string> InputValues;   // the text each input box offered
  std::vector<std::string> InputAnswers;  // an empty list means "cancel"
  std::vector<int> InputLimits;           // each box's most characters, -1 for none
  std::vector<std::string> SaveFileCaptions;  // what SaveFileName was asked
  std::vector<std::string> SaveFileSuffixes;
  std::vector<std::string> SaveFileFilters;
  std::vector<std::string> SaveFileProposals;  // the path each save dialog proposed
  std::vector<std::string> SaveFileAnswers;  // taken in order; an empty list means "cancel"
  std::vector<std::string> OpenFileCaptions;
  std::vector<std::string> OpenFileFilters;
  std::vector<std::string> OpenFileProposals;
  std::vector<std::string> OpenFileAnswers;  // taken in order; an empty list means "cancel"
  std::vector<tFolderRequest> FolderRequests;
  // Taken in order; an empty list means "cancel". An answer that fails the request's
  // accept test counts as a cancel, as the real picker's OK would stay disabled.
  std::vector<std::string> FolderAnswers;
  std::string Clipboard;
  int ClipboardWrites = 0;

  // The texts of the messages shown, in order.
  std::vector<std::string> MessageTexts() const;
};

}  // namespace tavo
