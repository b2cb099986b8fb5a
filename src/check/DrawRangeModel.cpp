/*
 * Holds the range dialog's values in start_, stop_, fixedCount_ and the two picker dates, and
 * reads counts and dates from the referenced history without writing to it. The constructor
 * chooses fixed last-N mode or an explicit start and builds one row per pool entry. Each change
 * handler sets its number and refreshes the matching date through DateOf, which clamps into 1..D
 * first, and Ok packs the result.
 */
#include "check/DrawRangeModel.h"

#include <algorithm>
#include <cstdlib>

#include "core/DateUtils.h"
#include "core/Format.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"

namespace tavo {

// Example with 100 drawings, start -500 and end 120: end becomes 100, N is clamped from 500 to
// 100, and start becomes -100. Negating in 64 bits keeps a start of -2147483648 from overflowing.
void ClampDrawRange(int drawCount, std::int32_t& start, std::int32_t& end) {
  end = std::clamp(end, 1, std::max(1, drawCount));
  if (start > 0) {
    start = std::clamp(start, 1, end);
  } else if (start < 0) {
    const std::int64_t n = std::clamp<std::int64_t>(-std::int64_t{start}, 1, end);
    start = static_cast<std::int32_t>(-n);
  }
}

tDrawRangeModel::tDrawRangeModel(tCvh& history, std::int32_t start, std::int32_t end, bool hideBonus)
    : history_(history), draws_(std::max(0, history.DrawCount())) {
  const int bonus = history_.BonusCount();
  hideVisible_ = bonus >= 1 && !history_.HasSeparateBonus();
  if (bonus > 0) {
    hideCaption_ = Format("Hide %s number%s", {history_.BonusName(), bonus > 1 ? "s" : ""});
    hide_ = hideBonus;
  }
  // A history already set to its last N drawings opens in fixed mode with that N, and start_ shows
  // end minus N. Otherwise the start's absolute value is shown, capped at the int32 maximum
  // because llabs of the lowest int32 does not fit.
  if (IsLastDrawsRange(history_)) {
    fixed_ = true;
    fixedCount_ = history_.DrawsInRange();
    start_ = end - fixedCount_;
  } else {
    fixed_ = false;
    start_ = static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(std::int64_t{start}), 2147483647));
  }
  startDate_ = DateOf(start_);
  stop_ = end;
  stopDate_ = DateOf(stop_);
  BuildRows();
}

std::string tDrawRangeModel::Caption() const { return Format("%s Range - %s", {"Set", history_.GameName()}); }

std::int32_t tDrawRangeModel::FixedMinimum() const { return std::min<std::int32_t>(kFixedMinimum, draws_); }

int tDrawRangeModel::MinDate() const { return DateOf(1); }

int tDrawRangeModel::MaxDate() const { return DateOf(draws_); }

std::int32_t tDrawRangeModel::Clamp(std::int32_t drawing) const { return std::clamp(drawing, 1, std::max(1, draws_)); }

int tDrawRangeModel::DateOf(std::int32_t drawing) const { return history_.DrawDate(Clamp(drawing)); }

std::int32_t tDrawRangeModel::FoundDrawing(int day) {
  // A date after the last drawing gives D + 1: the drawings taken stay within 1..D.
  return Clamp(history_.FindDrawByDate(tCvh::DateToPacked(day)));
}

std::int32_t tDrawRangeModel::FirstOfEntry(int i) {
  // D + 1 for an entry after the last drawing (not drawn yet).
  std::int32_t first = std::max(1, history_.FindDrawByDate(PoolEntryDate(history_.Header(), i)));
  if (first > draws_) return draws_ + 1;
  while (first > 1 && history_.DrawDate(first - 1) == history_.DrawDate(first)) --first;
  return first;
}

void tDrawRangeModel::BuildRows() {
  rows_.clear();
  const int entries = PoolEntryCount(history_.Header());
  const int bonus = history_.BonusCount();
  for (int i = 0; i < entries; ++i) {
    tStructureRow row;
    // The clamp turns the D + 1 of an entry not drawn yet into D: a last entry after all 500
    // drawings gives the row "500 to 500".
    row.First = Clamp(FirstOfEntry(i));
    if (i + 1 < entries) {
      // One before the first drawing of the next period, so that two drawings on the
      // day of a change do not put one drawing into both periods.
      row.Last = Clamp(FirstOfEntry(i + 1) - 1);
    } else {
      row.Last = Clamp(draws_);
    }
    row.DrawRange = Format("%d to %d", {row.First, row.Last});
    row.DateRange = history_.DrawDateText(row.First) + " - " + history_.DrawDateText(row.Last);
    row.NumbersUsed = Format("%d/%d", {history_.MainCount(), PoolEntryMax(history_.Header(), i)});
    if (bonus > 0) {
      if (history_.HasSeparateBonus())
        row.NumbersUsed += Format(" + pb %d/%d", {bonus, history_.PoolBonusMax(i)});
      else if (bonus == 1)
        row.NumbersUsed += " + b";
      else
        row.NumbersUsed += Format(" + %db", {bonus});
    }
    rows_.push_back(std::move(row));
  }
}

void tDrawRangeModel::FixedRangeClicked(bool checked) {
  fixed_ = checked;
  // Leaving fixed mode puts the start at the first drawing of the newest structure period, or at 1
  // when the header has no pool entries.
  if (!checked) {
    const int entries = PoolEntryCount(history_.Header());
    start_ = entries > 0 ? Clamp(FirstOfEntry(entries - 1)) : 1;
    startDate_ = DateOf(start_);
  }
}

void tDrawRangeModel::FixedCountClicked() {
  if (!fixed_) FixedRangeClicked(true);
}

void tDrawRangeModel::SetFixedCount(std::int32_t value) {
  // The upper bound never drops below the lower one: with 3 drawings both are 3, so any value
  // becomes 3.
  fixedCount_ = std::clamp(value, FixedMinimum(), std::max(FixedMinimum(), FixedMaximum()));
}

bool tDrawRangeModel::SelectRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (fixed_) FixedRangeClicked(false);
  const tStructureRow& r = rows_[static_cast<size_t>(row)];
  start_ = r.First;
  stop_ = r.Last;
  startDate_ = DateOf(start_);
  stopDate_ = DateOf(stop_);
  return true;
}

void tDrawRangeModel::StartChanged(std::int32_t value) {
  // The newest drawings are at most all of them; 0 is no drawing, so the first one (the box
  // then shows what OK takes).
  start_ = value == 0 ? 1 : std::max(value, -draws_);
  // A negative (last N) start shows drawing 1's date. A start past the stop is pulled back to one
  // before it: stop 50 and a typed 80 give start 49.
  std::int32_t a = std::max(value, 1);
  if (stop_ < a) {
    start_ = std::max(stop_ - 1, 1);
    a = start_;
  }
  startDate_ = DateOf(a);
}

void tDrawRangeModel::StopChanged(std::int32_t value) {
  stop_ = value;
  // Only the shown date is bounded below by start + 1 (or fixed count + 1), and stop_ keeps the
  // typed value unless it passes D. With start 10, a typed 5 keeps stop 5 but shows drawing 11's
  // date.
  std::int64_t a = fixed_ ? std::max<std::int64_t>(value, std::int64_t{fixedCount_} + 1)
                          : std::max<std::int64_t>(value, std::int64_t{start_} + 1);
  // The end never passes the last drawing, with the fixed range too.
  if (a > draws_) {
    a = draws_;
    stop_ = draws_;
  }
  stopDate_ = DateOf(static_cast<std::int32_t>(a));
}

std::int32_t tDrawRangeModel::ValidateStop(std::int32_t typed) {
  // The 64-bit compare keeps D minus the fixed count from overflowing. A rejected value above the
  // start becomes D, and any other becomes the start: with D 100 and start 10, 150 gives 100 and 5
  // gives 10.
  const bool valid = fixed_ ? (typed > std::int64_t{draws_} - fixedCount_ && typed <= draws_)
                            : (start_ < typed && typed <= draws_);
  if (!valid) stop_ = start_ < typed ? draws_ : start_;
  else stop_ = typed;
  stopDate_ = DateOf(stop_);
  return stop_;
}

void tDrawRangeModel::StartDatePicked(int day) {
  start_ = FoundDrawing(day);
  startDate_ = day;
}

void tDrawRangeModel::StopDatePicked(int day) {
  stop_ = FoundDrawing(day);
  stopDate_ = day;
}

tDrawRangeModel::tResult tDrawRangeModel::Ok() const {
  tResult r;
  r.Start = fixed_ ? -fixedCount_ : start_;
  r.End = stop_;
  r.HideBonus = hide_;
  return r;
}

}  // namespace tavo
