#pragma once
// The range dialogs (kinds 1, 4, 9, 10, 11): a low and a high bound with spin buttons and
// typed entry, a read-only share box whose buttons narrow and widen the range, and the
// range's effect on the past draws.
//
// A kind derives from tRangeDialogModel and implements, besides Propose() and
// CalcDefaults of the frame (FilterDialogModel.h):
//   - Init(): build the statistics, SetLimits(...), the kind's labels, ProposeIfNew(),
//     Refresh();
//   - Share(): the percentage of all combinations that the working copy's range keeps;
//   - optionally AfterRecalculate() (labels of its own) and TypedCharsExtra() (more
//     characters the bound boxes accept).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "filterui/FilterDialogModel.h"

namespace tavo {

// The limits of a range dialog's bounds.
struct tRangeLimits {
  // The spin buttons of the low box and of the high box keep each bound within these.
  std::int32_t LowMin = 0, LowMax = 0;
  std::int32_t HighMin = 0, HighMax = 0;
  // A typed bound is clamped into these.
  std::int32_t TypedMin = 0, TypedMax = 0;
  // The share box's buttons move both bounds within these.
  std::int32_t ShareMin = 0, ShareMax = 0;
  bool operator==(const tRangeLimits&) const = default;
};

// The same limits for every box.
tRangeLimits UniformRangeLimits(std::int32_t min, std::int32_t max);

class tRangeDialogModel : public tFilterDialogModel {
 public:
  using tFilterDialogModel::tFilterDialogModel;

  std::int32_t Low() const { return Working().Low; }
  std::int32_t High() const { return Working().High; }
  const tRangeLimits& Limits() const { return limits_; }

  // The spin buttons; each ends with a refresh.
  void LowUp();
  void LowDown();
  void HighUp();
  void HighDown();
  // The share box: down narrows the range at both ends, up widens it.
  void ShareDown();
  void ShareUp();

  // A bound box lost the focus with this text (ignored while the dialog writes the
  // boxes): read with ParseInt, clamped, taken as the bound; the other bound follows
  // when they cross; then refresh.
  void TypedLow(std::string_view text);
  void TypedHigh(std::string_view text);
  // The characters the bound boxes accept: digits (some kinds accept more).
  bool AcceptsChar(char c) const;

  // Set while the dialog writes the bounds into the boxes.
  bool Updating() const { return updating_; }
  // Called by the refresh, with the updating flag set, to write both bounds into the
  // window's boxes.
  std::function<void()> WriteBounds;

  // Texts of the boxes and the labels.
  static std::string BoundText(std::int32_t value);
  std::string LowText() const { return BoundText(Low()); }
  std::string HighText() const { return BoundText(High()); }
  // The share with one decimal ("%.1n").
  std::string ShareText() const;
  double ShareValue() const { return share_; }
  // The effect labels are shown only when the history is usable.
  bool EffectVisible() const { return HistoryUsable(); }
  // "Effect of this range on %s:"
  std::string EffectOnText() const;
  // "Would omit %.1n%% of actual drawings." ("n/a" when no draw was counted).
  std::string WouldOmitText() const;

  // Writes the bounds (updating flag set) and recalculates.
  void Refresh() override;

 protected:
  void SetLimits(const tRangeLimits& limits) { limits_ = limits; }
  // Bounds from a stored record are cut into the typed limits, as a typed bound is.
  void ClampBounds();
  virtual double Share() = 0;
  virtual void AfterRecalculate() {}
  virtual bool TypedCharsExtra(char) const { return false; }
  // The back-test found no draw; kind 1 then takes the draws of the range as tested.
  virtual void AfterBacktest() {}

 private:
  void Recalculate();
  void SetLow(std::int32_t v) { Working().Low = static_cast<std::uint16_t>(v); }
  void SetHigh(std::int32_t v) { Working().High = static_cast<std::uint16_t>(v); }

  tRangeLimits limits_;
  bool updating_ = false;
  double share_ = 0;
};

}  // namespace tavo
