#pragma once
// What the saved-wheels tab does on command, without widgets: open a stored wheel or a
// single-wheel file into the wheel workflow, Win Check, the retrievable flag, the
// description and its history part, delete, text and binary export, backup, restore and
// the printout of the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ExportRules.h"
#include "app/SavedWheelListModel.h"

namespace tavo {

class tConfigdata;
class tFilteredWheel;
class tRunProgress;
class tUserDialogs;

// What the controller needs of the tab and the main window.
class tSavedWheelsView {
 public:
  virtual ~tSavedWheelsView() = default;
  // The selected grid row (1 .. for the listed wheels; 0 or less: none).
  virtual int SelectedRow() const = 0;
  virtual void SelectRow(int row) = 0;
  // The list was rebuilt or its texts changed.
  virtual void Refresh() = 0;
  // The main window follows the tab's pick size (11: its history box only).
  virtual void SetMainPickSize(int pick) = 0;
  // The hourglass while a long step runs.
  virtual void SetBusy(bool busy) = 0;
  // The main window's print command.
  virtual void PrintList() = 0;
};

// The windows the actions open; an empty entry counts as cancelled.
struct tSavedWheelsWindows {
  // The wheel workflow on a loaded wheel from the given step (2: the viewer).
  std::function<void(tFilteredWheel& wheel, int firstStep)> RunWorkflow;
  std::function<void(tFilteredWheel& wheel, std::int32_t drawNumber)> WinCheck;
  // The export dialog: true on "Export" with the rules replaced.
  std::function<bool(tExportRules& rules)> ExportDialog;
  // The progress window of the text export; empty or null: the hourglass only.
  std::function<std::unique_ptr<tRunProgress>()> NewProgress;
};

// "%s%d%d0%.2d%s in %d Comb": "Filt" when the wheel has filters, the pick size twice, the
// count of numbers with two digits, "-" and the power numbers when there are any, and
// the combination count.
std::string ExportFileBaseName(bool hasFilters, int k, int n, int p, std::int64_t count);

class tSavedWheelsController {
 public:
  tSavedWheelsController(tConfigdata& config, tSavedWheelListModel& list, tSavedWheelsView& view,
                         tSavedWheelsWindows windows, tUserDialogs& dialogs);

  tSavedWheelsWindows& Windows() { return windows_; }
  tSavedWheelListModel& List() { return list_; }

  // The store of the settings, then the list for the pick size.
  void Init(int pick);
  // Rebuilds the list for a pick size and makes the main window follow.
  void ShowPickSize(int pick);

  void Open();
  void WinCheck();
  // The "Retrievable Filters" item: enabled only for a wheel with filters, checked when it
  // is retrievable.
  bool RetrievableEnabled() const;
  bool RetrievableChecked() const;
  void ToggleRetrievable();
  void EditDescription();
  void ChangeHistory();
  void Delete();
  void Export();
  void ExportBinary();
  void ViewBinary();
  void Backup();
  void Restore();
  void Print() { view_.PrintList(); }

 private:
  int SelectedPosition() const;
  // Makes the row of store position I current when it is listed.
  void SelectPosition(int i);
  // The game code of the history file (empty for none) becomes the last state.
  void UseStateOf(const std::string& history);
  // A new wheel read from store position I; null (after a message and a log line) when
  // it cannot be read.
  std::unique_ptr<tFilteredWheel> LoadWheel(int i, const char* action);
  // The history part of the description as a usable name: empty when there is none, and
  // also (after a message) when it is not a plain name.
  std::string UsableHistory(const std::string& description);
  // Steps 2 to 5 of Open on a loaded wheel.
  void OpenLoaded(tFilteredWheel& wheel, const std::string& history);
  void ShowInfo(const std::string& text);
  void ShowError(const std::string& text);

  tConfigdata& config_;
  tSavedWheelListModel& list_;
  tSavedWheelsView& view_;
  tSavedWheelsWindows windows_;
  tUserDialogs& dialogs_;
};

}  // namespace tavo
