#pragma once
// The saved-wheels tab's list without widgets: the selected pick size (3 to 10, 11 for
// all), the store positions shown (newest first), and the grid's texts, alignments and
// hints. Row 0 of the grid is the heading row; rows 1 .. hold the listed wheels, and the
// grid has a row for every wheel of the store, at least 20 rows in all.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CellAlign.h"
#include "platform/Clock.h"

namespace tavo {

class tSavedWheels;

inline constexpr int kAllPickSizes = 11;
inline constexpr int kSavedWheelColumns = 10;
inline constexpr int kSavedWheelMinRows = 20;

// A description "{%s} %s" split: the history part is the text between the first "{" and
// the next "}"; the shown description starts at the second character after the first
// "}" and the editable one at the first, both trimmed (the whole text without a "}").
std::string DescriptionHistory(const std::string& description);
std::string DescriptionShown(const std::string& description);
std::string DescriptionUserText(const std::string& description);
// "{history} text", the form the store keeps.
std::string MakeDescription(const std::string& history, const std::string& text);

// A history name that may be joined to the history folder: letters, digits, ".", "_"
// and "-", no ".." (so no separator and no way out of the folder).
bool IsPlainHistoryName(const std::string& name);

// "Wheel saved on " and the saved date as "mm/dd/yy hh:nn am/pm".
std::string SavedOnCaption(tDateTime saved);
// The printed list's page heading for the pick size shown: "Pick-%d Saved Wheels", or
// "All Saved Wheels" when every pick size is listed.
std::string SavedListHeading(int pick);
// The grid's date: the locale's short date, " hh:nn am/pm ".
std::string SavedDateText(tDateTime saved);

class tSavedWheelListModel {
 public:
  // The store may be null (no saved wheels).
  void SetStore(tSavedWheels* store) { store_ = store; }
  tSavedWheels* Store() const { return store_; }

  // Rebuilds the list for pick size P (3..10, 11 for all); other values count as all.
  void ShowPickSize(int pick);
  int PickSize() const { return pick_; }
  // False while the list is rebuilt: the grid shows nothing meanwhile.
  bool Ready() const { return ready_; }

  // Store positions, one per listed row, newest first.
  const std::vector<int>& Positions() const { return positions_; }
  int ListedCount() const { return static_cast<int>(positions_.size()); }
  // The store position of grid row Row (1 ..), -1 when the row is not in the list.
  int PositionOfRow(int row) const;

  // The grid: heading row and one row per wheel of the store, at least 20.
  int RowCount() const;
  int ColCount() const { return kSavedWheelColumns; }
  // The text of a cell (row 0: the headings); every non-empty text ends in one blank.
  std::string Text(int row, int col) const;
  tCellAlign Alignment(int row, int col) const;
  static std::string HeadingHint(int col);
  // The hint of a cell: the heading hints in row 0, the open hint in column 0 of a
  // listed row, else none.
  std::string Hint(int row, int col) const;

 private:
  tSavedWheels* store_ = nullptr;
  int pick_ = kAllPickSizes;
  bool ready_ = false;
  std::vector<int> positions_;
};

}  // namespace tavo
