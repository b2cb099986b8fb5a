/*
 * Holds the window-free logic behind the alert notice and the saved-message viewer. AlertPriority
 * and NoticePriorityLine turn a caption into a subject and the styled line shown for its priority.
 * The installed tAlertWindows pointer lives in a file-level variable. tAlertViewerModel works in a
 * fixed order: Setup resolves the alerts folder, may save the incoming text, calls LoadMessageList
 * and picks index_. Page, Prev, Next and DeleteCurrent then read and move within list_, which
 * stays sorted so that its last entry is the newest.
 */
#include "web/AlertMessages.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/Trash.h"
#include "platform/UserDialogs.h"
#include "web/uWWW.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {
// Not owned here: SetAlertWindows stores the caller's pointer, and the caller must keep the object
// alive while it is installed.
tAlertWindows* gAlertWindows = nullptr;
}  // namespace

int AlertPriority(const std::string& caption, std::string& subject) {
  if (caption.empty()) {
    subject = kDefaultAlertSubject;
    return 0;
  }
  subject = caption;
  int priority = 0;
  // Counts rise in steps. "Update!!" contains "!" and "!!", so it gets priority 2 and the subject
  // "Update!". "A!B!" has no "!!", so it gets priority 1 and keeps its text.
  if (caption.find('!') != std::string::npos) ++priority;
  if (caption.find("!!") != std::string::npos) ++priority;
  // back() is safe here: the caption is non-empty once this point is reached.
  if (priority == 2 && subject.back() == '!') subject.pop_back();
  return priority;
}

tNoticeLine NoticePriorityLine(int priority) {
  switch (priority) {
    // The fields are Text, PointSize, Rgb, Italic and Bold. Routine lines are grey italic at 9
    // points, and urgent lines are bold.
    case 0: return {"This is a routine message.", 9, 0x808080, true, false};
    case 1: return {"This is an important message!", 12, 0x000000, false, false};
    default: return {"This is an urgent message!", 12, 0x000080, false, true};
  }
}

tAlertWindows* AlertWindows() { return gAlertWindows; }
void SetAlertWindows(tAlertWindows* windows) { gAlertWindows = windows; }

std::string AlertsFolderFor(const std::string& programPath) {
  std::string shared;
  if (IsSuiteInstall(programPath)) {
    const auto at = LowerCase(programPath).find("/nz/");
    // The search runs on a lower-cased copy, but the cut is taken from the original, so case is
    // kept: "/opt/App/NZ/prog" gives "/opt/App/NZ/", which becomes "/opt/App/NZ/alerts/".
    shared = at != std::string::npos ? programPath.substr(0, at + 4) : ExtractFilePath(programPath) + "nz/";
  } else {
    shared = AddBackslash(CommonDocsDir()) + "corvanta/";
  }
  return shared + "alerts/";
}

tAlertViewerModel::tAlertViewerModel(const std::string& programPath)
    : programPath_(programPath.empty() ? ExeFileName() : programPath) {}

void tAlertViewerModel::Setup(const std::string& name, const std::string& text) {
  folder_ = AlertsFolderFor(programPath_);
  // EnsureDirExists works on a copy, so folder_ stays exactly as AlertsFolderFor built it. A
  // failure is only logged, and the list then comes out empty.
  std::string folder = folder_;
  if (!EnsureDirExists(folder)) LogFmt("ViewAlert: cannot make the folder %s", {DisplayPath(folder_)});
  std::string shownName = name;
  if (!name.empty() && !IsPlainFileName(name)) {
    LogFmt("ViewAlert: refused the message name <%s>", {name});
    tMessageRequest box;
    box.Text = "The message cannot be saved: its name \"" + name + "\" is not a plain file name.";
    box.Icon = tDialogIcon::Warning;
    UserDialogs().ShowMessage(box);
    // With the name cleared, nothing is saved and the newest message is shown instead.
    shownName.clear();
  }
  // Lower-cased so that it compares equal to tSavedAlert::FileName: "News1.txt" becomes
  // "news1.rtf".
  const std::string fileName = shownName.empty() ? std::string() : LowerCase(ChangeFileExt(shownName, ".rtf"));
  // An empty text saves nothing, but the name still selects an existing file of that name.
  if (!fileName.empty() && !text.empty()) {
    savedFile_ = folder_ + fileName;
    if (!WriteFileAtomic(savedFile_, text)) LogFmt("ViewAlert: cannot save %s", {DisplayPath(savedFile_)});
  }
  LoadMessageList();
  index_ = -1;
  if (fileName.empty()) {
    index_ = static_cast<int>(list_.size()) - 1;
  } else {
    // The last match wins. Two files differing only in case (say "A.rtf" and "a.rtf") both lower
    // to "a.rtf", and the later one in sort order is chosen.
    for (std::size_t i = 0; i < list_.size(); ++i)
      if (list_[i].FileName == fileName) index_ = static_cast<int>(i);
  }
}

void tAlertViewerModel::LoadMessageList() {
  list_.clear();
  std::error_code ec;
  // Any iteration error ends the scan quietly, so a missing folder gives an empty list.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code fec;
    if (!MatchesMask(name, "*.rtf") || !it->is_regular_file(fec)) continue;
    const std::string path = folder_ + name;
    // Day keeps only the whole-day part of the file's date.
    list_.push_back({LowerCase(name), path, static_cast<int>(std::floor(FileDate(path)))});
  }
  std::sort(list_.begin(), list_.end(), [](const tSavedAlert& a, const tSavedAlert& b) {
    // Same-day files fall back to name order, so list_.back() is always the newest.
    return a.Day != b.Day ? a.Day < b.Day : a.FileName < b.FileName;
  });
}

tAlertPage tAlertViewerModel::Page() const {
  tAlertPage page;
  if (index_ < 0 || index_ >= static_cast<int>(list_.size())) return page;
  const tSavedAlert& saved = list_[static_cast<std::size_t>(index_)];
  page.Found = true;
  std::string text;
  // An unreadable file still counts as found and is shown with empty text.
  if (!ReadWholeFile(saved.Path, text, kSavedAlertLimit)) LogFmt("ViewAlert: %s is not readable", {DisplayPath(saved.Path)});
  const auto marker = text.find(kParametersMarker);
  if (marker != std::string::npos) {
    // The marker's own field is the first; the tag is the third.
    page.Tag = CsvField(std::string_view(text).substr(marker), ',', 3);
    // Cuts the parameter tail off, so only the text before the marker is shown as rich text.
    text.resize(marker);
  }
  page.Rtf = std::move(text);
  const std::string base = BaseNameLower(saved.FileName);
  page.Caption = Format("Message %s, %s %s", {base, DateToStr(saved.Day), page.Tag});
  page.DeleteHint = Format("Delete this message file (%s.rtf will be recycled).", {base});
  return page;
}

void tAlertViewerModel::Prev() {
  // Does nothing at the first message.
  if (PrevEnabled()) --index_;
}

void tAlertViewerModel::Next() {
  if (NextEnabled()) ++index_;
}

bool tAlertViewerModel::DeleteCurrent() {
  if (index_ < 0 || index_ >= static_cast<int>(list_.size())) return false;
  const tSavedAlert saved = list_[static_cast<std::size_t>(index_)];
  if (!MoveToTrash(saved.Path)) {
    LogFmt("ViewAlert: %s could not be moved to the trash", {DisplayPath(saved.Path)});
    tMessageRequest box;
    box.Text = "The message file " + saved.FileName + " could not be moved to the trash.";
    box.Icon = tDialogIcon::Warning;
    UserDialogs().ShowMessage(box);
    return false;
  }
  list_.erase(list_.begin() + index_);
  // The index now points at the message that followed. When the last one was removed it steps
  // back: deleting index 2 of three leaves index 1, and deleting the only message leaves -1, so
  // Page reports none found.
  if (index_ >= static_cast<int>(list_.size())) --index_;
  return true;
}

// The last entry is the newest because of the sort in LoadMessageList.
std::string tAlertViewerModel::Newest() const { return list_.empty() ? std::string() : list_.back().FileName; }

}  // namespace tavo
