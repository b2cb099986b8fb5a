#pragma once
// The filter manager without widgets: the ordered filter list of one wheel as a grid of
// texts with hints, every action on the list (add one kind through its dialog, add the
// standard kinds with their proposals, edit, copy, delete, clear, move, import the
// filters of a saved wheel), the apply state and the checks of OK. The window
// (gui/fmFilter) lays it out and forwards the user's events; the wheel's own operations
// re-run the list back-test after each change.
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/CellAlign.h"
#include "engine/ufilters.h"
#include "filterui/FilterDialogEnv.h"

namespace tavo {

class tConfig;
class tFilteredWheel;
class tSavedWheels;
struct tSavedWheelRec;

// What the manager reads from the program.
struct tFilterManagerEnv {
  // The kinds' dialogs and proposals read this; the manager takes its history (and
  // MaxWheel) from Dialog.Settings too, the engine settings in force when null.
  tFilterDialogEnv Dialog;
  // The settings store "AllStandard" is read from; null: the built-in standard list.
  const tConfig* Settings = nullptr;
  // The saved-wheels store of the "From Saved Wheel" items and imports; null: none.
  tSavedWheels* Store = nullptr;
};

// The running program's: reopens the history last used with the current pick size
// (tConfigdata::OpenPickHistory) and opens the saved-wheels store when it is not yet, then
// takes the settings object's store, saved wheels and dialog environment.
tFilterManagerEnv OpenProgramFilterManagerEnv();

// One item of the "From Saved Wheel" submenu.
struct tSavedWheelItem {
  int Tag = 0;  // the wheel's index in the store
  std::string Caption;
};

// The widths of the grid's five columns and how much wider the grid must grow to hold
// them (0 when they fit).
struct tFilterGridWidths {
  int Columns[5] = {};
  int Grow = 0;
};

// The delay of the next hint: 200 ms, ten times that once every column's hint was seen.
inline constexpr int kHintPause = 200;

class tFilterManagerModel {
 public:
  static constexpr int kColumnCount = 5;
  static constexpr int kMinRowCount = 10;  // grid rows with the heading row

  // The creation of the window: the standard kinds and the game label.
  tFilterManagerModel(tFilteredWheel& wheel, tFilterManagerEnv env);

  // The opening: next step 0, hint delay 200 ms, the wheel's history back-test on and run,
  // the "From Saved Wheel" items; the grid shows texts from now on.
  void Init();
  bool Ready() const { return ready_; }

  tFilteredWheel& Wheel() const { return wheel_; }
  const tFilterManagerEnv& Env() const { return env_; }
  bool HistoryLoaded() const;
  // Whether the kind's "Specific Filter" item is enabled: a history kind needs a history.
  bool KindEnabled(int kind) const;
  const std::vector<tFiltType>& StandardTypes() const { return standardTypes_; }
  const std::vector<tSavedWheelItem>& SavedItems() const { return savedItems_; }

  // Header texts.
  std::string Caption() const;
  std::string TitleText() const;
  // The numbers as two-digit texts joined by "-", a line break after every 32nd.
  std::string NumbersText() const;
  bool GameVisible() const { return HistoryLoaded(); }
  std::string GameText() const;
  // The net combinations, "%.0n".
  std::string NetText() const;

  // The grid: rows with the heading row (row 0); column 0 is the fixed column.
  int RowCount() const { return rowCount_; }
  int FilterCount() const;
  static std::string Heading(int col);
  std::string Cell(int col, int row) const;
  static tCellAlign Alignment(int col);
  // The column widths from the widths of "%%" and of the headings "Filter Name" and
  // "Parameters" in the heading font and the grid's client width.
  static tFilterGridWidths ColumnWidths(int percentWidth, int nameHeadingWidth, int parametersHeadingWidth,
                                        int clientWidth);
  // The widths of the grid's four scrolling columns within clientWidth, from the widths
  // they want and the least each keeps while another gives up room: the effect columns
  // (2, 3) give up their spare room first, then the parameters (1), then the name (0);
  // when that is not enough all of them shrink alike. The window never grows for them.
  static std::array<int, 4> FitColumnWidths(const std::array<int, 4>& wanted, const std::array<int, 4>& least,
                                            int clientWidth);

  // The hint of a cell ("" for none); each hint asked for moves the hint-delay cycle.
  std::string Hint(int row, int col);
  int HintDelay() const { return hintDelay_; }

  // The current row (1 .. RowCount - 1), which the window shows.
  int Current() const { return current_; }
  void SetCurrent(int row);

  // Actions. Each is refused (false, nothing changes) while the filters are applied.
  // "Specific Filter": a fresh record of the kind through its dialog; true when added.
  bool AddSpecific(int kind);
  // "All Defaults": the standard kinds with their proposals appended, the list back-test
  // run once at the end, the results reset.
  bool AddAllDefaults();
  // Edit (double click): the row's filter through its dialog; true when replaced.
  bool Edit(int row);
  // "Copy to New": a copy of the row's filter through its dialog, appended on OK.
  bool CopyToNew(int row);
  // Deletes the filters of the rows, from the bottom row up.
  bool Delete(const std::set<int>& rows);
  bool Clear();
  // Moves keep the filters' combination counters.
  bool MoveUp();
  bool MoveDown();
  // A row dragged from row a to row b.
  bool MoveRow(int from, int to);
  // Appends the filters of the saved wheel of the item's tag with their settings, not
  // yet applied on this wheel (counters 0, this wheel's size); the results stay.
  bool Import(int tag);

  // Apply: without filters, the message and false. Otherwise the results are reset and
  // run() walks the wheel while the manager is busy: the effect columns are blank, there
  // are no hints and every action is refused. The net text is the wheel's afterwards.
  bool Apply(const std::function<void()>& run);
  bool Applying() const { return applying_; }
  // The count Apply hands the progress window: the wheel's total.
  std::uint32_t ApplyTotal() const;

  // OK: true when the manager may close with step 2; otherwise the message says why.
  bool Ok();
  // Cancel and the close box: step 0.
  bool Cancel();
  int NextStep() const { return nextStep_; }

  // The record DefaultFilter builds for a kind, with its proposal; false when the kind
  // has none (then nothing is appended).
  bool DefaultFilter(int kind, tFilterRec& filter) const;
  // The record's kind's dialog; on OK the results are reset and so are the record's
  // combination counters.
  bool EditFilter(tFilterRec& filter);

 private:
  // The filters' combination counters, in list order.
  struct tRunCounters {
    std::int32_t Omitted = 0;
    std::int32_t Tested = 0;
  };
  std::vector<tRunCounters> Counters() const;
  void RestoreCounters(const std::vector<tRunCounters>& counters);
  void AddFilter(const tFilterRec& filter);
  void ReadStandardTypes();
  // The history counts of the whole list, a list of one included, on the history and
  // range in use: at opening a loaded or rebuilt wheel's may be of another, and so may
  // those a list of one keeps after a delete, an import or All Defaults (only right after
  // its dialog are they its own). The combination counters stay.
  void RecountHistory();
  void FillSavedItems();
  bool Usable(const tFilterRec& filter) const;
  tFilterRec FreshRecord(int kind) const;
  std::string NameText(int i) const;
  std::string HistoryText(const tFilterRec& f) const;
  std::string NetCombText(const tFilterRec& f) const;
  std::string HintText(int row, int col) const;

  tFilteredWheel& wheel_;
  tFilterManagerEnv env_;
  std::vector<tFiltType> standardTypes_;
  std::vector<tSavedWheelItem> savedItems_;
  int rowCount_ = kMinRowCount;
  int current_ = 1;
  int nextStep_ = 0;
  bool ready_ = false;
  bool applying_ = false;
  bool importing_ = false;
  std::set<int> hintedColumns_;
  int hintDelay_ = kHintPause;
};

// The key of the m-th "From Saved Wheel" item: "0" to "9", "a" to "z", "A" to "Z", then
// the decimal number.
std::string SavedItemKey(int m);
// The caption of the m-th item for a store's index record: key, name, wheel code, saved
// date and time, and the count of filters ("?" when an older record has none).
std::string SavedItemCaption(int m, const tSavedWheelRec& rec);

// The items whose key is one character (0 to 61).
inline constexpr int kSavedItemKeys = 62;
// The item whose key is the typed character (letters by their case), -1 for none.
int SavedItemOfKey(char key);

// What the "From Saved Wheel" submenu holds of Count items when Rows rows fit on the
// screen it opens on: every item while all fit in one column and each has a key of one
// character; past that, the first Items items and a last row that offers the list of all.
struct tSavedMenuPlan {
  int Items = 0;
  bool List = false;
};
tSavedMenuPlan PlanSavedMenu(int count, int rows);

}  // namespace tavo
