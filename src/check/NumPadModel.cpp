/*
 * Holds the main and bonus selections as two number sets, one hover flag per number, and the label
 * texts. MouseDown changes the sets and rewrites the labels. MouseMove, MouseLeave and MouseUp
 * only move hover flags, which FillColor and NumberColor read together with State to colour each
 * cell.
 */
#include "check/NumPadModel.h"

#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

tNumPadModel::tNumPadModel(int lowest, int highest, const tNumberSet& main, const tNumberSet& bonus)
    : lowest_(std::clamp(lowest, 0, 99)), highest_(std::clamp(highest, 0, 99)), main_(main), bonus_(bonus) {
  WriteLabels();
}

tNumPadRect tNumPadModel::CellRect(int n) {
  // Number 37 lies in column 3, row 7, which gives left 91, top 173, right 116 and bottom 192.
  const int col = n / 10;
  const int row = n % 10;
  return {col * kCellWidth + kLeft, row * kCellHeight + kTop, col * kCellWidth + kCellWidth,
          row * kCellHeight + kCellHeight};
}

int tNumPadModel::HitTest(int x, int y, int width, int height) {
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  // Division toward zero: points in the gaps count for the cell to their left and above.
  const int col = (x - kLeft) / kCellWidth;
  const int row = (y - kTop) / kCellHeight;
  // Only row and column are checked, not the field, so callers test InField as MouseDown does. For
  // example, x 100 and y 50 give column 3, row 1, which is number 31.
  if (row < 0 || row > 9 || col < 0 || col > kMaxColumn) return -1;
  return col * 10 + row;
}

int tNumPadModel::PadWidth() const { return CellRect(highest_).Right + 3; }

// A highest number of 49 gives 58 * 29 / 10 + 7 = 175.
int tNumPadModel::PictureWidth() const { return (highest_ + 9) * kCellWidth / 10 + 7; }

void tNumPadModel::MouseDown(int n, bool bonusClick) {
  if (n < 0 || !InField(n)) return;
  // Counted from the sets: numbers given from outside the field count too.
  const int mainCount = main_.Count();
  const int bonusCount = bonus_.Count();
  // A plain click on a selected number only removes it. A bonus click moves the number to the
  // other set when that set has room, so a bonus click on a bonus number turns it into a main
  // number.
  if (main_.Has(n)) {
    main_.Exclude(n);
    if (bonusClick && bonusCount < kBonusLimit) bonus_.Include(n);
  } else if (bonus_.Has(n)) {
    bonus_.Exclude(n);
    if (bonusClick && mainCount < kMainLimit) main_.Include(n);
  } else if (bonusClick) {
    if (bonusCount < kBonusLimit) bonus_.Include(n);
  } else if (mainCount < kMainLimit) {
    main_.Include(n);
  }
  WriteLabels();
}

void tNumPadModel::MouseMove(int n) {
  if (InField(underMouse_)) DrawNormal(underMouse_);
  if (n >= 0 && InField(n)) DrawHover(n);
  underMouse_ = n;
}

void tNumPadModel::MouseLeave() {
  if (InField(underMouse_)) DrawNormal(underMouse_);
}

void tNumPadModel::MouseUp(int n) {
  if (InField(underMouse_)) DrawNormal(underMouse_);
  if (n >= 0 && InField(n)) {
    const int previous = lastReleased_;
    if (InField(previous)) DrawNormal(previous);
    // The released cell keeps its hover colours until another release or Clear. underMouse_ takes
    // the previously released number, and the next MouseMove draws that one normal.
    lastReleased_ = n;
    DrawHover(n);
    underMouse_ = previous;
  }
}

void tNumPadModel::Clear() {
  main_.Clear();
  bonus_.Clear();
  hovered_.fill(false);
  WriteLabels();
}

void tNumPadModel::DrawNormal(int n) {
  if (n >= 0 && n < static_cast<int>(hovered_.size())) hovered_[static_cast<size_t>(n)] = false;
}

void tNumPadModel::DrawHover(int n) {
  if (n >= 0 && n < static_cast<int>(hovered_.size())) hovered_[static_cast<size_t>(n)] = true;
}

bool tNumPadModel::Hovered(int n) const {
  return n >= 0 && n < static_cast<int>(hovered_.size()) && hovered_[static_cast<size_t>(n)];
}

tPadCellState tNumPadModel::State(int n) const {
  if (!InField(n)) return tPadCellState::Outside;
  if (main_.Has(n)) return tPadCellState::Main;
  if (bonus_.Has(n)) return tPadCellState::Bonus;
  return tPadCellState::Plain;
}

tColorRef tNumPadModel::FillColor(int n) const {
  const bool hover = Hovered(n);
  switch (State(n)) {
    case tPadCellState::Outside:
      return kTeal;
    case tPadCellState::Plain:
      // Hover picks the first colour of each pair. Cells outside the field keep kTeal either way.
      return hover ? 0xC0C0C0 : 0xDCF8FF;
    case tPadCellState::Bonus:
      return hover ? 0x00FF00 : 0x0000FF;
    case tPadCellState::Main:
      return hover ? 0x00A5FF : 0x3FFFFF;
  }
  return kTeal;
}

tColorRef tNumPadModel::NumberColor(int n) const {
  return State(n) == tPadCellState::Bonus && !Hovered(n) ? 0xFFFFFF : 0x000000;
}

void tNumPadModel::WriteLabels() {
  lb1_.clear();
  lb2_.clear();
  lbBonus_.clear();
  int mains = 0, bonuses = 0;
  auto append = [](std::string& label, int n) {
    if (!label.empty()) label += '-';
    label += TwoDigits(n);
  };
  for (int n = lowest_; n <= highest_; ++n) {
    if (main_.Has(n)) {
      // Main numbers go to lb1 until it reaches 30 characters. With two-character numbers it takes
      // eleven (lengths 2, 5, ..., 29, then 32), and the rest go to lb2.
      append(lb1_.size() < 30 ? lb1_ : lb2_, n);
      ++mains;
    } else if (bonus_.Has(n)) {
      append(lbBonus_, n);
      ++bonuses;
    }
  }
  // Counts only numbers within the field, unlike the limits applied in MouseDown.
  lbCount_ = Format("%d/%d Selected", {mains, bonuses});
}

}  // namespace tavo
