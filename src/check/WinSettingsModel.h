#pragma once
// The "Prizes Settings" dialog without its widgets: a grid of check boxes, one row per
// count of main numbers matched and one column per count of bonus numbers matched, the
// count of bonus numbers that take part, "Defaults", and the set built and stored on OK.
#include <string>
#include <vector>

#include "store/uwinsets.h"

namespace tavo {

class tConfigdata;

inline constexpr const char* kNoPrizeCheckedText =
    "If all prize categories are unchecked, no prizes can be shown.\r\nPlease check at least one category.";

class tWinSettingsModel {
 public:
  // historyMode: about the current history, and OK stores the set; else the set of the
  // current pick size, kept by the caller.
  tWinSettingsModel(bool historyMode, const tWinSet& set, tConfigdata& config);

  // Label, spin edit and grid from the working set (also after "Defaults").
  void Prepare();
  // "Defaults": the default set of the pick size and the history's bonus numbers.
  void Defaults();
  // The spin edit changed: the set's bonus count and the grid follow; boxes changed
  // since the last build are not kept.
  void SetSpinValue(int value);

  const std::string& LottoName() const { return lottoName_; }
  bool SpinVisible() const { return spinVisible_; }
  int SpinMax() const { return spinMax_; }
  int SpinValue() const { return spinValue_; }
  // Rows of main matches d .. 0 (d the draw size, at most 10).
  int DrawSize() const { return drawSize_; }

  // The grid with its heading row and column.
  int RowCount() const { return drawSize_ + 2; }
  int ColCount() const { return set_.BonusLevels + 2; }
  std::string Cell(int col, int row) const;
  bool HasCheck(int col, int row) const { return row >= 1 && col >= 1 && row < RowCount() && col < ColCount(); }
  bool Checked(int col, int row) const;
  void SetChecked(int col, int row, bool on);
  // The tier a cell stands for.
  int MainOfRow(int row) const { return drawSize_ - (row - 1); }

  // OK: the set from the boxes. With no box checked the message is shown and false
  // returned (nothing is stored, the working set stays). In history mode the set is
  // stored in section "WinCheck" under the history's base name.
  bool Accept();

  const tWinSet& Set() const { return set_; }
  bool HistoryMode() const { return historyMode_; }

 private:
  void BuildGrid();

  bool historyMode_;
  tWinSet set_;
  tConfigdata& config_;
  std::string lottoName_;
  bool spinVisible_ = true;
  int spinMax_ = 4;
  int spinValue_ = 0;
  int drawSize_ = 0;
  std::vector<std::vector<bool>> checks_;  // [row][col]
};

}  // namespace tavo
