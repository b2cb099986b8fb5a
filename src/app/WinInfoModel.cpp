/*
 * Keeps the settings of a full wheel (k_, n_, p_ and pr_) and derives from them the wheel name,
 * its total combinations, the cells of a match table and a print heading. Each up or down step
 * changes one setting within its bounds, adjusts the others to stay consistent and ends in
 * Refresh.
 */
#include "app/WinInfoModel.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Lottery.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"

namespace tavo {

tWinInfoModel::tWinInfoModel(const tWheelDef& d)
    : k_(d.PickSize), n_(d.NumberCount), p_(d.PowerCount), pr_(d.PowerCount) {
  Refresh();
}

void tWinInfoModel::PickUp() {
  // k_ rises to at most 10, and n_ is raised so that it stays above k_.
  if (k_ <= 9) {
    ++k_;
    if (n_ <= k_) n_ = k_ + 1;
  }
  Refresh();
}

void tWinInfoModel::PickDown() {
  // k_ falls to at least 3.
  if (k_ >= 4) {
    --k_;
    // A pick-k wheel holds at most k - 1 power numbers.
    if (p_ >= k_) p_ = k_ - 1;
    pr_ = std::min(pr_, p_);
  }
  Refresh();
}

void tWinInfoModel::NumbersUp() {
  if (n_ <= 98) ++n_;
  Refresh();
}

void tWinInfoModel::NumbersDown() {
  // n_ never falls below k_ + 1.
  if (n_ > k_ + 1) --n_;
  Refresh();
}

void tWinInfoModel::PowerUp() {
  // p_ rises to at most 4 and to at most k_ - 2; pr_ follows it up.
  if (p_ < 4 && p_ < k_ - 2) {
    ++p_;
    pr_ = p_;
  }
  Refresh();
}

void tWinInfoModel::PowerDown() {
  if (p_ >= 1) {
    --p_;
    if (pr_ > p_) pr_ = p_;
  }
  Refresh();
}

void tWinInfoModel::RightUp() {
  if (pr_ < p_) ++pr_;
  Refresh();
}

void tWinInfoModel::RightDown() {
  if (pr_ >= 1) --pr_;
  Refresh();
}

void tWinInfoModel::Refresh() {
  // Without power numbers, pr_ is always 0.
  if (p_ == 0) pr_ = 0;
}

std::string tWinInfoModel::WheelName() const { return "Full Wheel " + WheelCode(k_, n_, p_); }

// With k 6, n 10 and p 1, this is Combinations(9, 5) = 126.
std::int64_t tWinInfoModel::Total() const { return Combinations(n_ - p_, k_ - p_); }

std::string tWinInfoModel::TotalText(std::int64_t total) {
  const std::string big = total > 1000 ? Format(" (%s)", {BigCountText(total)}) : std::string();
  return Format("Total Combinations: %.0n%s", {total, big});
}

std::string tWinInfoModel::TotalText() const { return TotalText(Total()); }

int tWinInfoModel::ColCount() const { return std::clamp(k_, 1, 6); }

std::string tWinInfoModel::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  // Row 0 holds the headings: column c names match k - c + 1, so k 6 gives Match 6 to Match 2.
  if (row == 0) return col == 0 ? "Correct" : Format("Match %d ", {k_ - col + 1});
  const int correct = k_ - row + 1;
  // Row r counts k - r + 1 correct; values below 10 get a leading blank.
  if (col == 0) return (correct < 10 ? " " : "") + IntToText(correct);
  // A match larger than the correct count is shown as -.
  if (col <= k_ - correct) return "-";
  // No draw holds pr of the power numbers and correct - pr of the others.
  if (correct < pr_ || correct - pr_ > n_ - p_) return "- ";
  const int match = k_ - col + 1;
  return Format("%.0n", {HitCombinations(match, correct, k_, n_, p_, pr_)});
}

std::string tWinInfoModel::ColumnWidthText(int col) {
  // A sample text that grows by two characters for each column after the first.
  std::string text = "Match 10";
  for (int i = 1; i < col; ++i) text += "II";
  return text;
}

std::string tWinInfoModel::PrintHeading() const {
  const std::string power = p_ > 0 ? Format(" and %d of %d Power Numbers", {pr_, p_}) : std::string();
  return Format("Pick-%d Wheel with %d Numbers%s", {k_, n_, power});
}

}  // namespace tavo
