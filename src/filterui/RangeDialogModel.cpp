/*
 * Moves a range dialog's low and high bounds in response to spin buttons, share buttons and typed
 * text; where a move makes the bounds cross, the other bound follows. Every change ends in
 * Refresh, which writes the bounds into the window's boxes and then recomputes the share and, with
 * a usable history, back-tests the filter. The updating_ flag, set during the refresh, makes
 * TypedLow and TypedHigh ignore the texts that WriteBounds puts into the boxes.
 */
#include "filterui/RangeDialogModel.h"

#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uBacktest.h"

namespace tavo {

tRangeLimits UniformRangeLimits(std::int32_t min, std::int32_t max) {
  return tRangeLimits{min, max, min, max, min, max, min, max};
}

void tRangeDialogModel::LowUp() {
  if (Low() < limits_.LowMax) SetLow(Low() + 1);
  // With low = high = 10, LowUp gives low 11 and raises high to 11.
  if (High() < Low()) SetHigh(Low());
  Refresh();
}

void tRangeDialogModel::LowDown() {
  if (Low() > limits_.LowMin) SetLow(Low() - 1);
  Refresh();
}

void tRangeDialogModel::HighUp() {
  if (High() < limits_.HighMax) SetHigh(High() + 1);
  Refresh();
}

void tRangeDialogModel::HighDown() {
  if (High() > limits_.HighMin) SetHigh(High() - 1);
  if (Low() > High()) SetLow(High());
  Refresh();
}

void tRangeDialogModel::ShareDown() {
  // Narrowing: with low 10 and high 11, the step gives 11 and 10, and the check below then sets
  // low to 10, so the bounds meet.
  if (Low() < limits_.ShareMax) SetLow(Low() + 1);
  if (High() > limits_.ShareMin) SetHigh(High() - 1);
  if (Low() > High()) SetLow(High());
  Refresh();
}

void tRangeDialogModel::ShareUp() {
  if (Low() > limits_.ShareMin) SetLow(Low() - 1);
  if (High() < limits_.ShareMax) SetHigh(High() + 1);
  Refresh();
}

void tRangeDialogModel::TypedLow(std::string_view text) {
  if (updating_) return;
  // The parsed number is clamped into TypedMin..TypedMax before it becomes the bound.
  SetLow(std::clamp(ParseInt(text), limits_.TypedMin, limits_.TypedMax));
  if (Low() > High()) SetHigh(Low());
  Refresh();
}

void tRangeDialogModel::TypedHigh(std::string_view text) {
  if (updating_) return;
  SetHigh(std::clamp(ParseInt(text), limits_.TypedMin, limits_.TypedMax));
  if (High() < Low()) SetLow(High());
  Refresh();
}

void tRangeDialogModel::ClampBounds() {
  // Only clamps each bound and leaves their order as it was.
  SetLow(std::clamp(Low(), limits_.TypedMin, limits_.TypedMax));
  SetHigh(std::clamp(High(), limits_.TypedMin, limits_.TypedMax));
}

bool tRangeDialogModel::AcceptsChar(char c) const { return (c >= '0' && c <= '9') || TypedCharsExtra(c); }

std::string tRangeDialogModel::BoundText(std::int32_t value) { return Format("%d", {value}); }

std::string tRangeDialogModel::ShareText() const { return Format("%.1n", {share_}); }

std::string tRangeDialogModel::EffectOnText() const { return Format("Effect of this range on %s:", {GameName()}); }

std::string tRangeDialogModel::WouldOmitText() const {
  const tFilterRec& w = Working();
  if (w.HistTested <= 0) return "Would omit n/a of actual drawings.";
  // For example, 40 omitted of 500 tested gives 8.0 %.
  return Format("Would omit %.1n%% of actual drawings.", {w.HistOmitted * 100.0 / w.HistTested});
}

void tRangeDialogModel::Refresh() {
  // The guard clears the flag on any exit, including an exception from WriteBounds or Recalculate.
  struct tUpdating {
    bool& flag;
    explicit tUpdating(bool& f) : flag(f) { flag = true; }
    ~tUpdating() { flag = false; }
  } updating(updating_);
  // Because the flag is set, focus events caused by writing the boxes return early in TypedLow and
  // TypedHigh instead of setting the bounds again.
  if (WriteBounds) WriteBounds();
  Recalculate();
}

void tRangeDialogModel::Recalculate() {
  const tFilterContext x = Env().Context();
  // The order is: prepare the working filter, compute the share, back-test and run AfterBacktest
  // only when the history is usable, then run AfterRecalculate.
  PrepareFilter(Working(), x);
  share_ = Share();
  if (HistoryUsable()) {
    BacktestFilter(Working(), x);
    AfterBacktest();
  }
  AfterRecalculate();
}

}  // namespace tavo
