/*
 * Holds the prize dialog's working set and derives the label, bonus spin edit and check-box grid
 * from it. The constructor and Defaults go through Prepare, which bounds the bonus count by the
 * history or by kWinSetMaxBonus and then rebuilds the boxes with BuildGrid. SetSpinValue also
 * rebuilds them. Accept reads the boxes back into a new set and, in history mode, writes it to the
 * configuration.
 */
#include "check/WinSettingsModel.h"

#include <algorithm>

#include "core/Format.h"
#include "files/QorUtilsFiles.h"
#include "history/cvhu.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {
// The bonus numbers a set can hold tiers for.
int BonusLimit(int bonusCount) { return std::clamp(bonusCount, 0, kWinSetMaxBonus); }
}  // namespace

tWinSettingsModel::tWinSettingsModel(bool historyMode, const tWinSet& set, tConfigdata& config)
    : historyMode_(historyMode), set_(set), config_(config) {
  // Clamped before Prepare, so a stored set carrying too many bonus levels starts the spin edit
  // within range.
  set_.BonusLevels = static_cast<std::uint8_t>(BonusLimit(set_.BonusLevels));
  Prepare();
}

void tWinSettingsModel::Prepare() {
  const tCvh* history = config_.HistoryLoaded() ? config_.History() : nullptr;
  if (historyMode_) {
    lottoName_ = history ? history->GameName() : std::string();
    // The header's bonus count is a byte of the file: at most 4 take part.
    const int bonus = history ? BonusLimit(history->BonusCount()) : 0;
    // The set's bonus count is lowered to what the history draws: a 2-bonus set on a history with
    // 1 bonus number keeps 1. Without a history it becomes 0 and the spin edit is hidden.
    set_.BonusLevels = static_cast<std::uint8_t>(std::min<int>(set_.BonusLevels, bonus));
    spinVisible_ = bonus > 0;
    spinMax_ = bonus;
    spinValue_ = set_.BonusLevels;
    drawSize_ = history ? std::min(history->DrawSize(), 10) : 0;
  } else {
    spinVisible_ = true;
    spinMax_ = kWinSetMaxBonus;
    spinValue_ = set_.BonusLevels;
    lottoName_ = Format("Default for Pick-%d Wheels", {config_.PickSize()});
    drawSize_ = std::min(config_.PickSize(), 10);
  }
  // With no negative draw size, RowCount is at least 2: the heading row and the Match 0 row.
  drawSize_ = std::max(drawSize_, 0);
  BuildGrid();
}

void tWinSettingsModel::BuildGrid() {
  // Every box is reset first. Column c stands for c - 1 bonus matches and row r for drawSize_ - (r
  // - 1) main matches, so with draw size 6, row 1 is Match 6 and row 7 is Match 0.
  checks_.assign(static_cast<size_t>(RowCount()), std::vector<bool>(static_cast<size_t>(ColCount()), false));
  for (int row = 1; row < RowCount(); ++row)
    for (int col = 1; col < ColCount(); ++col)
      checks_[static_cast<size_t>(row)][static_cast<size_t>(col)] = WinSetHas(set_, MainOfRow(row), col - 1);
}

void tWinSettingsModel::Defaults() {
  config_.DefaultWinSet(set_);
  Prepare();
}

void tWinSettingsModel::SetSpinValue(int value) {
  spinValue_ = std::clamp(value, 0, spinMax_);
  // ColCount follows set_.BonusLevels, so the count must be set before BuildGrid sizes the grid.
  set_.BonusLevels = static_cast<std::uint8_t>(spinValue_);
  BuildGrid();
}

std::string tWinSettingsModel::Cell(int col, int row) const {
  if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount()) return {};
  if (row == 0) {
    if (col == 0) return "Match";
    if (col == 1) return "No Bonus";
    return Format("%d Bonus", {col - 1});
  }
  const int j = MainOfRow(row);
  // Column 0 and the No Bonus column both show the bare main count. With draw size 6, row 1 reads
  // "6" and column 3 reads "6 + 2 bonus".
  if (col <= 1) return Format("%d", {j});
  return Format("%d + %d bonus", {j, col - 1});
}

bool tWinSettingsModel::Checked(int col, int row) const {
  return HasCheck(col, row) && checks_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void tWinSettingsModel::SetChecked(int col, int row, bool on) {
  if (HasCheck(col, row)) checks_[static_cast<size_t>(row)][static_cast<size_t>(col)] = on;
}

bool tWinSettingsModel::Accept() {
  tWinSet built;
  WinSetClear(built);
  // Only ticked boxes inside the current grid enter the new set, so tiers outside the rows or
  // columns are dropped.
  built.BonusLevels = static_cast<std::uint8_t>(spinValue_);
  for (int col = 1; col < ColCount(); ++col)
    for (int row = 1; row < RowCount(); ++row)
      if (Checked(col, row)) WinSetInclude(built, MainOfRow(row), col - 1, true);
  // An empty set is refused before anything is stored.
  if (WinSetCount(built) == 0) {
    InfoBox(kNoPrizeCheckedText);
    return false;
  }
  set_ = built;
  if (historyMode_ && config_.HistoryLoaded()) {
    // The set is stored under the history file's base name in lower case. When that name is empty
    // nothing is written, although set_ has already been replaced.
    const std::string key = BaseNameLower(config_.History()->FileName());
    if (!key.empty()) {
      tWinSet def;
      config_.DefaultWinSet(def);
      // A named write makes its section current; the caller's current section stays.
      const std::string previous = config_.CurrentSection;
      config_.WriteStringDef(kWinCheckSection, key, WinSetToText(set_), WinSetToText(def));
      config_.CurrentSection = previous;
    }
  }
  return true;
}

}  // namespace tavo
