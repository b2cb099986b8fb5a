/*
 * Drives the force-numbers dialog's pad and its two bounds. Init fills the selectable set from the
 * owner wheel's numbers, sets the shown range from the history or the environment, and rebuilds
 * the ascending picked list from the record's choices. Mouse events turn pad pixels into numbers,
 * pick or unpick them, and move the hover and last-click highlights. The spin buttons and typed
 * boxes keep Low and High within 0..k and correct them with c. Every change to the record re-runs
 * the back-test when a history is loaded, then calls Changed so the window repaints.
 */
#include "filterui/ForceNumbersModel.h"

#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uBacktest.h"
#include "engine/uWheel.h"
#include "history/cvhu.h"
#include "platform/UserDialogs.h"

namespace tavo {

// Number 37 lies in column 3, row 7, giving {91, 173, 116, 192}: a 25 by 19 cell inside its 29 by
// 24 stride.
tForceNumbersModel::tCellRect tForceNumbersModel::CellRect(int number) {
  const int column = number / 10;
  const int row = number % 10;
  return {kCellWidth * column + 4, kCellHeight * row + 5, kCellWidth * column + 29, kCellHeight * row + 24};
}

// The whole stride counts, so a point in the gap right of or below a cell still gives that cell's
// number. For example, (100, 180) gives column 3, row 7, so 37.
int tForceNumbersModel::NumberAt(int x, int y) {
  if (x < 4 || y < 5) return kNoNumber;
  const int column = (x - 4) / kCellWidth;
  const int row = (y - 5) / kCellHeight;
  if (column > 10 || row > 9) return kNoNumber;
  return column * 10 + row;
}

// A rangeHigh_ of 49 gives column 4 and a width of 29 x 4 + 29 + 3 = 148; the max keeps a negative
// range from giving a negative column.
int tForceNumbersModel::PadWidth() const {
  const int column = std::max(rangeHigh_, 0) / 10;
  return kCellWidth * column + 29 + 3;
}

std::string tForceNumbersModel::CountText() const { return Format("%d Selected", {PickedCount()}); }

tForceNumbersModel::tCellLook tForceNumbersModel::CellLook(int n) const {
  tCellLook look;
  if (!InRange(n)) return look;
  look.Shown = true;
  const bool hot = Highlighted(n);
  // Picked is tested first, so a picked number shows as picked even when it is not one of the
  // wheel's numbers.
  if (Picked(n)) {
    look.Background = hot ? padcolors::kPickedHot : padcolors::kPicked;
    look.Text = padcolors::kBlack;
  } else if (!Selectable(n)) {
    look.Background = padcolors::kWhite;
    look.Text = padcolors::kGrey;
  } else {
    look.Background = hot ? padcolors::kSilver : padcolors::kSelectable;
    look.Text = padcolors::kBlack;
  }
  return look;
}

void tForceNumbersModel::Init() {
  const tFilterRec& w = Working();
  selectable_.Clear();
  if (w.Owner != nullptr) {
    const tWheelNumbers& numbers = w.Owner->Definition().Numbers;
    // numbers[0] holds the count; it is capped at the last index so a larger count cannot read
    // past the array.
    const int n = std::min<int>(numbers[0], static_cast<int>(numbers.size()) - 1);
    for (int i = 1; i <= n; ++i) selectable_.Include(numbers[static_cast<std::size_t>(i)]);
  }
  if (const tCvh* h = History()) {
    // With a history the pad shows the history's pool, starting at 0 only when its lowest number
    // is zero, and capped at 99 to fit the pad.
    rangeLow_ = h->LowestIsZero() != 0 ? 0 : 1;
    rangeHigh_ = std::min(h->PoolSize(), 99);
  } else {
    rangeLow_ = std::clamp(Env().LowRange, 0, 99);
    // Without a history the top is at least MaxNumber + 1, still capped at 99.
    rangeHigh_ = std::min(std::max(Env().HighRange(w.PickSize), w.MaxNumber + 1), 99);
  }
  // The picked list holds at most M numbers of the pad's 0 to 99, ascending; the set
  // follows it.
  picked_.clear();
  tNumberSet kept;
  // Choices beyond the first MaxNumber in ascending order, and any above 99, are dropped from the
  // record here.
  for (int n = 0; n < 100 && static_cast<int>(picked_.size()) < w.MaxNumber; ++n)
    if (w.Choices.Has(n)) {
      picked_.push_back(n);
      kept.Include(n);
    }
  Working().Choices = kept;
  // High 0 marks a record never set, so it starts at 0..k, allowing any count of picked numbers.
  if (w.High == 0) {
    SetLow(0);
    SetHigh(w.PickSize);
  }
  Refresh();
}

void tForceNumbersModel::Refresh() {
  // The flag makes TypedLow and TypedHigh ignore the box changes that WriteBounds itself causes,
  // which would otherwise re-enter Refresh.
  updating_ = true;
  if (WriteBounds) WriteBounds();
  updating_ = false;
  Effect();
  NotifyChanged();
}

void tForceNumbersModel::Effect() {
  if (!HistoryLoaded()) return;
  BacktestFilter(Working(), Env().Context());
}

void tForceNumbersModel::NotifyChanged() {
  if (Changed) Changed();
}

std::string tForceNumbersModel::LottoText() const { return Format("Effects of this filter on %s.", {GameName()}); }

std::string tForceNumbersModel::EffectsText() const {
  const tFilterRec& w = Working();
  // For example, 25 omitted of 200 tested gives 12.5; with no tested drawings the share is 0
  // rather than a division by zero.
  const double share = w.HistTested > 0 ? w.HistOmitted * 100.0 / w.HistTested : 0.0;
  return Format("Omits %.1n%% of the %d drawings.", {share, w.HistTested});
}

void tForceNumbersModel::SetHighlight(int n, bool on) {
  // kNoNumber and numbers off the shown range are ignored, so callers may pass hot_ or
  // lastClicked_ unchecked.
  if (n >= 0 && n < 100 && InRange(n)) highlighted_.set(static_cast<std::size_t>(n), on);
}

void tForceNumbersModel::Pick(int n) {
  Working().Choices.Include(n);
  // Inserting at upper_bound keeps picked_ ascending, as Init built it.
  picked_.insert(std::upper_bound(picked_.begin(), picked_.end(), n), n);
}

void tForceNumbersModel::Unpick(int n) {
  Working().Choices.Exclude(n);
  picked_.erase(std::remove(picked_.begin(), picked_.end(), n), picked_.end());
}

void tForceNumbersModel::MouseDown(int x, int y) {
  if (x >= PadWidth() || y >= kPadHeight) return;
  const int n = NumberAt(x, y);
  if (n == kNoNumber) return;
  // Unpicking needs no check. Picking needs a selectable, shown number and fewer picks than
  // MaxNumber. A refused click returns before the back-test and the repaint.
  if (Picked(n)) {
    Unpick(n);
  } else if (Selectable(n) && InRange(n) && PickedCount() < Working().MaxNumber) {
    Pick(n);
  } else {
    return;
  }
  Effect();
  NotifyChanged();
}

void tForceNumbersModel::MouseMove(int x, int y) {
  const int n = x < PadWidth() && y < kPadHeight ? NumberAt(x, y) : kNoNumber;
  // Only a change of the hovered number clears the old highlight and repaints.
  if (n == hot_) return;
  SetHighlight(hot_, false);
  hot_ = n;
  SetHighlight(n, true);
  NotifyChanged();
}

void tForceNumbersModel::MouseUp(int x, int y) {
  SetHighlight(hot_, false);
  hot_ = kNoNumber;
  const int n = x < PadWidth() && y < kPadHeight ? NumberAt(x, y) : kNoNumber;
  // The release point, not the press point, takes the lasting highlight, which moves there from
  // the previous click.
  if (n != kNoNumber && InRange(n)) {
    SetHighlight(lastClicked_, false);
    SetHighlight(n, true);
    lastClicked_ = n;
  }
  NotifyChanged();
}

void tForceNumbersModel::MouseLeave() {
  SetHighlight(hot_, false);
  hot_ = kNoNumber;
  NotifyChanged();
}

void tForceNumbersModel::Clear() {
  Working().Choices.Clear();
  picked_.clear();
  highlighted_.reset();
  hot_ = kNoNumber;
  lastClicked_ = kNoNumber;
  Effect();
  NotifyChanged();
}

// For example, with 3 picked and k 6, c is 3.
std::int32_t tForceNumbersModel::C() const { return std::min<std::int32_t>(PickedCount(), Working().PickSize); }

void tForceNumbersModel::LowUp() {
  // With k 6, 2 picked and Low 2, the box goes to 3, is pulled back to c = 2, and High is raised
  // to at least Low.
  if (Low() < BoxMax()) SetLow(Low() + 1);
  if (Low() > C()) SetLow(C());
  if (High() < Low()) SetHigh(Low());
  Refresh();
}

void tForceNumbersModel::LowDown() {
  // Lowering Low cannot put it above High, so High is left alone.
  if (Low() > BoxMin()) SetLow(Low() - 1);
  Refresh();
}

void tForceNumbersModel::HighUp() {
  if (High() < BoxMax()) SetHigh(High() + 1);
  // For example, with 2 picked, High 2 goes to 3 and then back to 2.
  if (High() > C()) SetHigh(C());
  Refresh();
}

void tForceNumbersModel::HighDown() {
  if (High() > BoxMin()) SetHigh(High() - 1);
  // Falling below Low jumps to c rather than stopping at Low. For example, with Low 2, High 2 and
  // 4 picked, High goes to 1 and then to 4.
  if (High() < Low()) SetHigh(C());
  Refresh();
}

void tForceNumbersModel::TypedLow(std::string_view text) {
  if (updating_) return;
  // Refresh afterwards writes the clamped value back into the box.
  SetLow(std::clamp(ParseInt(text), BoxMin(), BoxMax()));
  if (High() < Low()) SetHigh(Low());
  Refresh();
}

void tForceNumbersModel::TypedHigh(std::string_view text) {
  if (updating_) return;
  SetHigh(std::clamp(ParseInt(text), BoxMin(), BoxMax()));
  if (High() < Low()) SetHigh(C());
  Refresh();
}

std::string tForceNumbersModel::TooFewMessage(std::int32_t low, int pickedCount) {
  // Low 3 with 1 picked reads "match 3 numbers" and "selected 1 number"; with none picked it reads
  // "selected no numbers".
  const std::string count = pickedCount == 0 ? std::string("no") : Format("%d", {pickedCount});
  return Format("The minimum is set to match %d number%s\r\nbut you have only selected %s number%s.",
                {low, low == 1 ? "" : "s", count, pickedCount == 1 ? "" : "s"}) +
         "\r\n" + "Please select more numbers or reduce\r\n" + "the minimum.";
}

tForceNumbersModel::tOkResult tForceNumbersModel::Ok() {
  // With nothing picked and At Least 0 there is nothing to store, so the dialog closes as Cancel.
  if (PickedCount() == 0 && Low() == 0) return tOkResult::Cancel;
  if (PickedCount() < Low()) {
    tMessageRequest request;
    request.Text = TooFewMessage(Low(), PickedCount());
    request.Icon = tDialogIcon::Information;
    Env().UserDialogsInForce().ShowMessage(request);
    return tOkResult::StayOpen;
  }
  if (High() < Low()) {
    // Refresh writes the corrected High into its box and re-runs the back-test before the record
    // is kept.
    SetHigh(C());
    Refresh();
  }
  return tOkResult::Ok;
}

}  // namespace tavo
