/*
 * Carries out the saved-wheels tab's commands. Most start from SelectedPosition, which turns the
 * view's selected row into a store position through the list model; those that work on a wheel
 * load it with LoadWheel, hand it to a callback in windows_ or write it to a file, and several end
 * by rebuilding the list with ShowPickSize so the grid matches the store. tBusy marks the view
 * busy around slow store calls, and tMessageWatch counts the messages the store shows itself so
 * that the tab's own error text appears only when none was shown.
 */
#include "app/SavedWheelsController.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/WheelTextWriter.h"
#include "core/Format.h"
#include "engine/uWheel.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "platform/PosixFiles.h"
#include "platform/RunProgress.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"
#include "store/SavedWheelsFormat.h"
#include "store/uSavedWheels.h"
#include "store/uWheelStream.h"

namespace tavo {

namespace {

constexpr const char* kNewHistoryPrompt = "Enter new lottery file name:";
constexpr const char* kBackupFilter = "Saved Wheels Ambrine files (*.swbak)";

// Counts the messages shown while it lives (the store reports some failures itself, and
// the tab then does not say the same again).
class tMessageWatch final : public tUserDialogs {
 public:
  // Installs itself as the process's dialogs while it lives and forwards every call to the dialogs
  // installed before, or to Fallback when none was; only ShowMessage is counted.
  explicit tMessageWatch(tUserDialogs& fallback)
      : inner_(InstalledUserDialogs() ? *InstalledUserDialogs() : fallback), previous_(InstalledUserDialogs()) {
    SetUserDialogs(this);
  }
  // Puts back what was installed before it, null included.
  ~tMessageWatch() override { SetUserDialogs(previous_); }
  int Shown() const { return shown_; }

  tDialogResult ShowMessage(const tMessageRequest& request) override {
    ++shown_;
    return inner_.ShowMessage(request);
  }
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override {
    return inner_.InputText(caption, prompt, value);
  }
  bool InputLimitedText(const std::string& caption, const std::string& prompt, std::string& value,
                        int maxLength) override {
    return inner_.InputLimitedText(caption, prompt, value, maxLength);
  }
  bool OpenDocument(const std::string& pathOrUrl) override { return inner_.OpenDocument(pathOrUrl); }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    return inner_.StartProgram(program, args);
  }
  bool SaveFileName(const std::string& caption, const std::string& filter, std::string& path,
                    const std::string& defaultSuffix) override {
    return inner_.SaveFileName(caption, filter, path, defaultSuffix);
  }
  bool OpenFileName(const std::string& caption, const std::string& filter, std::string& path) override {
    return inner_.OpenFileName(caption, filter, path);
  }
  bool BrowseFolder(const std::string& caption, std::string& folder, const tFolderAcceptTest& accept) override {
    return inner_.BrowseFolder(caption, folder, accept);
  }
  bool SetClipboardText(const std::string& text) override { return inner_.SetClipboardText(text); }
  std::string ClipboardText() override { return inner_.ClipboardText(); }

 private:
  tUserDialogs& inner_;
  tUserDialogs* previous_;
  int shown_ = 0;
};

class tBusy {
 public:
  // Sets the view busy for its lifetime; the destructor clears it on any way out of the scope.
  explicit tBusy(tSavedWheelsView& view) : view_(view) { view_.SetBusy(true); }
  ~tBusy() { view_.SetBusy(false); }
  tBusy(const tBusy&) = delete;
  tBusy& operator=(const tBusy&) = delete;

 private:
  tSavedWheelsView& view_;
};

}  // namespace

// Example: filters, k 6, n 49, p 0 and 163 combinations give "Filt66049 in 163 Comb"; p 2 adds
// "-2" after the 49.
std::string ExportFileBaseName(bool hasFilters, int k, int n, int p, std::int64_t count) {
  return Format("%s%d%d0%.2d%s in %d Comb",
                {hasFilters ? "Filt" : "", k, k, n, p > 0 ? "-" + std::to_string(p) : std::string(), count});
}

tSavedWheelsController::tSavedWheelsController(tConfigdata& config, tSavedWheelListModel& list,
                                               tSavedWheelsView& view, tSavedWheelsWindows windows,
                                               tUserDialogs& dialogs)
    : config_(config), list_(list), view_(view), windows_(std::move(windows)), dialogs_(dialogs) {}

void tSavedWheelsController::Init(int pick) {
  // The other commands reach the store only through the list, so they see none before Init.
  list_.SetStore(config_.SavedWheels());
  ShowPickSize(pick);
}

void tSavedWheelsController::ShowPickSize(int pick) {
  list_.ShowPickSize(pick);
  view_.Refresh();
  // The list's pick size, not the argument, so a value outside 3 to 10 reaches the main window as
  // 11.
  view_.SetMainPickSize(list_.PickSize());
}

// -1 when the selected row is the heading, a filler row or past the list.
int tSavedWheelsController::SelectedPosition() const { return list_.PositionOfRow(view_.SelectedRow()); }

void tSavedWheelsController::ShowInfo(const std::string& text) {
  tMessageRequest request;
  request.Text = text;
  dialogs_.ShowMessage(request);
}

void tSavedWheelsController::ShowError(const std::string& text) {
  tMessageRequest request;
  request.Text = text;
  request.Icon = tDialogIcon::Error;
  dialogs_.ShowMessage(request);
}

std::unique_ptr<tFilteredWheel> tSavedWheelsController::LoadWheel(int i, const char* action) {
  tSavedWheels* store = list_.Store();
  // A bad position returns null without a message; only a failed read is logged and shown.
  if (!store || i < 0 || i >= store->Count()) return nullptr;
  tWheelDef def;
  def.PickSize = store->PickSize(i);
  def.NumberCount = store->NumberCount(i);
  // The wheel is built with the record's sizes before the store fills it.
  def.PowerCount = store->PowerCount(i);
  auto wheel = std::make_unique<tFilteredWheel>(def);
  bool loaded = false;
  {
    tBusy busy(view_);
    loaded = store->LoadWheel(*wheel, i);
  }
  if (loaded) return wheel;
  // The log counts wheels from 1.
  LogFmt("SavedWheels tab: %s of saved wheel %d failed - the wheel cannot be read.", {action, i + 1});
  ShowError("The saved wheel \"" + store->WheelName(i) +
            "\" cannot be read, so nothing has been done with it. The Saved Wheels file may be damaged.");
  return nullptr;
}

std::string tSavedWheelsController::UsableHistory(const std::string& description) {
  const std::string history = DescriptionHistory(description);
  // An empty history passes silently; a name IsPlainHistoryName refuses is logged, explained to
  // the user and dropped.
  if (history.empty() || IsPlainHistoryName(history)) return history;
  LogFmt("SavedWheels tab: lottery file name \"%s\" of a saved wheel is not a plain name - not used.", {history});
  ShowInfo("The lottery file name \"" + history + "\" of this wheel is not a plain file name, so it is not used.");
  return {};
}

void tSavedWheelsController::Open() {
  const int i = SelectedPosition();
  std::unique_ptr<tFilteredWheel> wheel = LoadWheel(i, "Open");
  if (!wheel) return;
  // A wheel of another pick size switches the list to that size first; the rows change with it, so
  // the wheel's row is selected again.
  if (wheel->Definition().PickSize != list_.PickSize()) {
    ShowPickSize(wheel->Definition().PickSize);
    SelectPosition(i);
  }
  const std::string history = UsableHistory(list_.Store()->WheelName(i));
  // The state first: the pick size's entry keeps the file with its own state.
  UseStateOf(history);
  if (!history.empty()) config_.SetHistory(history);
  // Saved indexes count from 1; 0 marks a wheel not tied to a store record, as the binary commands
  // use.
  wheel->SetSavedIndex(i + 1);
  OpenLoaded(*wheel, history);
  // Selected once more after OpenLoaded rebuilt the list.
  SelectPosition(i);
}

void tSavedWheelsController::UseStateOf(const std::string& history) {
  // A file listed under several states keeps the one it was chosen with; else its game
  // code.
  std::string code = history.empty() ? std::string() : config_.StateChosenWith(history);
  if (code.empty() && !history.empty()) code = GameCodeFromFileName(history);
  // Written only when it differs; an empty history sets an empty state.
  if (code != config_.LastState()) config_.SetLastState(code);
}

void tSavedWheelsController::SelectPosition(int i) {
  const std::vector<int>& listed = list_.Positions();
  const auto it = std::find(listed.begin(), listed.end(), i);
  // The row is the position's place in the listed order plus 1; a position not listed leaves the
  // selection as it was.
  if (it != listed.end()) view_.SelectRow(static_cast<int>(it - listed.begin()) + 1);
}

void tSavedWheelsController::OpenLoaded(tFilteredWheel& wheel, const std::string& history) {
  // ViewBinary reaches this without Open's call, so the state is chosen here as well.
  UseStateOf(history);
  wheel.SetFiltered(true);
  if (windows_.RunWorkflow) windows_.RunWorkflow(wheel, 2);
  // Rebuilt after the workflow returns, with the list's current pick size.
  ShowPickSize(list_.PickSize());
}

void tSavedWheelsController::WinCheck() {
  const int i = SelectedPosition();
  std::unique_ptr<tFilteredWheel> wheel = LoadWheel(i, "Win Check");
  if (!wheel) return;
  const std::string history = UsableHistory(list_.Store()->WheelName(i));
  // With no usable history the current one is emptied rather than left as it was.
  if (!history.empty()) {
    config_.SetHistory(history);
  } else if (tCvh* current = config_.Getcvh()) {
    current->Clear();
  }
  wheel->SetSavedIndex(i + 1);
  wheel->SetFiltered(true);
  if (windows_.WinCheck) windows_.WinCheck(*wheel, 0);
  // The wheel is released before the main window is told to show all pick sizes.
  wheel.reset();
  // Win Check may have changed or cleared the current history.
  view_.SetMainPickSize(kAllPickSizes);
}

bool tSavedWheelsController::RetrievableEnabled() const {
  const int i = SelectedPosition();
  // Only a wheel with filters has a retrievable flag to change.
  return i >= 0 && list_.Store()->HasFilters(i);
}

bool tSavedWheelsController::RetrievableChecked() const {
  const int i = SelectedPosition();
  return i >= 0 && list_.Store()->GetRetrievable(i);
}

void tSavedWheelsController::ToggleRetrievable() {
  const int i = SelectedPosition();
  if (i < 0 || !RetrievableEnabled()) return;
  tSavedWheels& store = *list_.Store();
  // Flipped in memory, shown, then the store's index is written.
  store.SetRetrievable(i, !store.GetRetrievable(i));
  view_.Refresh();
  store.WriteIndex();
}

void tSavedWheelsController::EditDescription() {
  const int i = SelectedPosition();
  if (i < 0) return;
  tSavedWheels& store = *list_.Store();
  const std::string description = store.WheelName(i);
  std::string text = DescriptionUserText(description);
  const std::string history = DescriptionHistory(description);
  // The box takes what the record keeps after the history part.
  const int room = std::max(0, kSavedWheelNameMax - static_cast<int>(MakeDescription(history, "").size()));
  // Cancelling leaves the record untouched.
  if (!dialogs_.InputLimitedText(SavedOnCaption(store.SavedDate(i)), "Enter new Description:", text, room)) return;
  store.Rename(i, MakeDescription(history, text));
  view_.Refresh();
}

void tSavedWheelsController::ChangeHistory() {
  const int i = SelectedPosition();
  if (i < 0) return;
  tSavedWheels& store = *list_.Store();
  const std::string description = store.WheelName(i);
  std::string name = DescriptionHistory(description);
  std::string prompt = kNewHistoryPrompt;
  // Asks until a name passes both checks or the box is cancelled; the rejected name stays in the
  // box and the prompt says why.
  for (;;) {
    if (!dialogs_.InputText(SavedOnCaption(store.SavedDate(i)), prompt, name)) return;
    tCvhHeader header{};
    // Only a plain name is joined to the history folder; another counts as not found.
    const bool plain = IsPlainHistoryName(name);
    if (!plain) LogFmt("SavedWheels tab: Change History refused the name \"%s\" - not a plain name.", {name});
    if (!plain || !ReadHistoryHeader(header, config_.HistoryPathOf(name))) {
      prompt = std::string("File not found. Please re-Enter\r\n") + kNewHistoryPrompt;
      continue;
    }
    // The draw size in the file's header must equal the wheel's pick size.
    if (header[cvh::kDrawSize] != store.PickSize(i)) {
      prompt = std::string("Bet size of this file does not mactch this wheel.\r\n") + kNewHistoryPrompt;
      continue;
    }
    break;
  }
  // Only the history part changes; the user's text is kept.
  store.Rename(i, MakeDescription(name, DescriptionUserText(description)));
  view_.Refresh();
}

void tSavedWheelsController::Delete() {
  const int row = view_.SelectedRow();
  const int i = list_.PositionOfRow(row);
  if (i < 0) return;
  // Taken before the delete, to tell whether the bottom listed row went.
  const int listed = list_.ListedCount();
  list_.Store()->Delete(i);
  list_.ShowPickSize(list_.PickSize());
  view_.Refresh();
  // Deleting the bottom row of 5 selects row 4; deleting row 1 of 1 leaves the selection to the
  // view.
  if (row == listed && row > 1) view_.SelectRow(row - 1);
}

void tSavedWheelsController::Export() {
  const int i = SelectedPosition();
  std::unique_ptr<tFilteredWheel> wheel = LoadWheel(i, "Export");
  if (!wheel) return;
  wheel->SetSavedIndex(i + 1);
  wheel->SetFiltered(true);
  tExportRules rules;
  // The rules are kept in the configuration as text and parsed on each export.
  ExportRulesFromText(rules, config_.ExportRules());
  if (windows_.ExportDialog && windows_.ExportDialog(rules)) {
    // Stored when the rules dialog is accepted, even if the file dialog is then cancelled, and
    // again after writing.
    config_.SetExportRules(ExportRulesToText(rules));
    const tWheelDef& def = wheel->Definition();
    std::string name = ExportFileBaseName(wheel->HasFilters(), def.PickSize, def.NumberCount, def.PowerCount,
                                          wheel->CombinationCount());
    std::erase(name, ',');
    std::string path = config_.DialogFolder(config_.ExportDir()) + name;
    // The dialog adds ".txt" before it asks whether to replace a file.
    if (dialogs_.SaveFileName("Export Wheel", "Text Files (*.txt)", path, "txt")) {
      // An extension is added only when the file part has no dot at all, so "a.b" stays as typed.
      if (ExtractFileName(path).find('.') == std::string::npos) path += ".txt";
      std::unique_ptr<tRunProgress> progress = windows_.NewProgress ? windows_.NewProgress() : nullptr;
      tExportResult result = tExportResult::Failed;
      // With a progress window from NewProgress the writer gets it; otherwise the view is just
      // marked busy for the write.
      if (progress) {
        result = WriteWheelText(*wheel, rules, path, dialogs_, std::move(progress));
      } else {
        tBusy busy(view_);
        result = WriteWheelText(*wheel, rules, path, dialogs_);
      }
      // A folder is remembered only once a file was written there.
      if (result == tExportResult::Written) config_.SetExportDir(ExtractFilePath(path));
      config_.SetExportRules(ExportRulesToText(rules));
    }
  }
  // The wheel is released before the list is rebuilt, whatever the dialogs answered.
  wheel.reset();
  ShowPickSize(list_.PickSize());
}

void tSavedWheelsController::ExportBinary() {
  const int i = SelectedPosition();
  std::unique_ptr<tFilteredWheel> wheel = LoadWheel(i, "Export Binary");
  if (!wheel) return;
  // 0: the file is not tied to a store record.
  wheel->SetSavedIndex(0);
  wheel->SetFiltered(true);
  std::string path = config_.DialogFolder(config_.ExportDir()) + BinaryFileName(*wheel);
  if (dialogs_.SaveFileName("Export Binary Saved Wheel", "Binary Saved Wheels (*.bsw)", path, "bsw")) {
    std::ostringstream out;
    // The whole wheel is serialised into memory first and handed to ReplaceFileAtomically in one
    // piece.
    SaveToStream(*wheel, out);
    const tReplaceResult written = ReplaceFileAtomically(path, out.str());
    if (written.Ok) {
      LogFmt("ExportBin: success to file %s.", {path});
    } else {
      LogFmt("ExportBin: failed to write file %s: %s.", {path, ReplaceFailureText(written)});
      // Only a failed write gets a message; success is only logged.
      ShowError("The wheel could not be written to " + path + ": " + ReplaceFailureText(written) +
                ". A file of that name that was there before has been left as it was.");
    }
  }
  wheel.reset();
  ShowPickSize(list_.PickSize());
}

void tSavedWheelsController::ViewBinary() {
  std::string path = config_.DialogFolder(config_.ExportDir());
  if (!dialogs_.OpenFileName("View Saved Binary Wheel", "Binary Saved Wheel (*.bsw)", path)) return;
  // Nothing at all by that name: nothing to say. Anything else that is no wheel's file (a
  // FIFO, a device, a link to one) is said to be so, unopened.
  if (!PathExists(path)) return;
  // Starts from an empty definition; the sizes used afterwards are those of the loaded wheel.
  tFilteredWheel wheel{tWheelDef{}};
  bool loaded = false;
  {
    tBusy busy(view_);
    loaded = LoadWheelFile(wheel, path);
  }
  if (!loaded) {
    LogFmt("ViewExternalWheel Failed to load external Wheel %s.", {path});
    ShowError("The file " + path + " is not a saved wheel that can be read, so it has not been opened.");
    return;
  }
  // Switches the list to the file's pick size before the workflow runs.
  if (wheel.Definition().PickSize != list_.PickSize()) ShowPickSize(wheel.Definition().PickSize);
  // A single-wheel file carries no description, so no history becomes current.
  wheel.SetSavedIndex(0);
  OpenLoaded(wheel, {});
}

void tSavedWheelsController::Backup() {
  tSavedWheels* store = list_.Store();
  if (!store) return;
  // A null store returns silently; an empty one is reported and no file dialog is shown.
  if (store->Count() == 0) {
    ShowInfo("Saved Wheel File is Empty.");
    return;
  }
  // The dialog opens in the backup folder with the last backup file's name.
  std::string path = config_.DialogFolder(config_.BackupDir()) + ExtractFileName(config_.BackupFile());
  if (!dialogs_.SaveFileName("Backup Saved Wheels File", kBackupFilter, path, "swbak")) return;
  bool done = false;
  int told = 0;
  {
    tBusy busy(view_);
    // Constructed inside tBusy's scope and destroyed before it, so the earlier dialogs are back
    // before the busy mark is cleared.
    tMessageWatch watch(dialogs_);
    done = store->Backup(path);
    told = watch.Shown();
  }
  if (done) {
    // Offered again next time only once a backup was written there.
    config_.SetBackupFile(path);
    ShowInfo("Saved Wheels Library has been backed up to " + path + ".");
  } else {
    LogFmt("SavedWheels tab: backup to %s failed.", {path});
    // A nonzero error code adds its system text; 0 adds no reason.
    const int err = store->BackupError();
    // Shown only when the store showed no message of its own during the backup.
    if (told == 0)
      ShowError("Saved Wheels Library could not be backed up to " + path +
                (err != 0 ? ": " + std::string(std::strerror(err)) : std::string()) +
                ". Your saved wheels have not been changed.");
  }
}

void tSavedWheelsController::Restore() {
  tSavedWheels* store = list_.Store();
  if (!store) return;
  // Only a store holding wheels asks first, with No as the default answer.
  if (store->Count() > 0) {
    tMessageRequest question;
    question.Caption = "Restore Saved Wheels";
    question.Text =
        "This action will replace all of your currently saved wheels. If you want them saved you must make a backup "
        "before restoring.\r\n\r\nContinue with Restore? ";
    question.Icon = tDialogIcon::Warning;
    question.Buttons = tDialogButtons::YesNo;
    question.Default = tDialogResult::No;
    if (dialogs_.ShowMessage(question) != tDialogResult::Yes) return;
  }
  std::string path = config_.DialogFolder(config_.BackupDir()) + ExtractFileName(config_.BackupFile());
  if (!dialogs_.OpenFileName("Restore Saved Wheels from Backup", kBackupFilter, path)) return;
  // A missing file is reported before the store is touched.
  if (!FileExists(path)) {
    ShowError("The file " + path + " does not exist. Your saved wheels have not been changed.");
    return;
  }
  bool done = false;
  int told = 0;
  {
    tBusy busy(view_);
    tMessageWatch watch(dialogs_);
    done = store->Restore(path);
    told = watch.Shown();
  }
  // Rebuilt whether or not the restore succeeded.
  list_.ShowPickSize(list_.PickSize());
  view_.Refresh();
  if (done) {
    ShowInfo("Saved Wheels library has been restored from backup: " + path + ".");
  } else {
    LogFmt("SavedWheels tab: restore from %s failed.", {path});
    // As with backup, the tab's own error appears only when the store said nothing.
    if (told == 0) ShowError("Saved Wheels library could not be restored from " + path + ".");
  }
}

}  // namespace tavo
