#include "filterui/NumRangeModel.h"

#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

namespace {

// Saturating arithmetic: the counts come from the caller unchecked.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

tNumRangeModel::tNumRangeModel(std::int32_t low, std::int32_t high, std::int32_t maxNumber, std::int32_t minCount)
    : low_(low), high_(high), maxNumber_(maxNumber), minCount_(minCount) {
  Recalculate();
}

bool tNumRangeModel::Change(const std::string& lowText, const std::string& highText) {
  // While the user types something that is not a number, the limits stay.
  if (lowText.empty() || highText.empty() || !IsAllDigits(lowText) || !IsAllDigits(highText)) return false;
  low_ = ParseInt(lowText);
  high_ = ParseInt(highText);
  Recalculate();
  return true;
}

void tNumRangeModel::Recalculate() {
  if (high_ > maxNumber_) high_ = maxNumber_;
  lowMax_ = std::max<std::int32_t>(1, Saturate(std::int64_t{high_} - minCount_ - 1));
  // Never above the greatest number allowed: a spin box would raise its maximum to it.
  highMin_ = Saturate(std::min<std::int64_t>(std::int64_t{low_} + minCount_ - 1, maxNumber_));
  if (low_ > lowMax_) low_ = lowMax_;
}

std::string tNumRangeModel::LowestLabel() const { return Format("(0 to %d)", {lowMax_}); }

std::string tNumRangeModel::HighestLabel() const { return Format("(%d to %d)", {highMin_, maxNumber_}); }

bool tNumRangeModel::Accept(std::int32_t lowValue, std::int32_t highValue, std::int32_t& low,
                            std::int32_t& high) const {
  const std::int32_t l = std::max<std::int32_t>(lowValue, 0);
  const std::int32_t h = std::min(highValue, maxNumber_);
  if (std::int64_t{h} - l + 1 < minCount_) return false;
  low = l;
  high = h;
  return true;
}

}  // namespace tavo
