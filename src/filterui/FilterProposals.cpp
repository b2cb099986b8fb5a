#include "filterui/FilterProposals.h"

#include <cmath>

#include "core/Errors.h"
#include "platform/Random.h"

namespace tavo {

tNearnessStep NearnessStep(std::int64_t s, std::int64_t n, std::int64_t targetNumerator,
                           std::int64_t targetDenominator) {
  // s + n < T  <=>  d (s + n) < t;  (s + n) - T < T - s  <=>  d (2s + n) < 2t.
  if (targetDenominator * (s + n) < targetNumerator) return tNearnessStep::Take;
  if (targetDenominator * (2 * s + n) < 2 * targetNumerator) return tNearnessStep::TakeAndStop;
  return tNearnessStep::Stop;
}

tSampleDrawer::tSampleDrawer(int maxNumber, int pickSize, tRandom& random)
    : maxNumber_(maxNumber), pickSize_(pickSize), total_(CombinationsOrZero(maxNumber, pickSize)), random_(random) {
  // CombinationAt unranks k of at most 10 numbers.
  if (pickSize < 1 || pickSize > kMaxBinomialK) total_ = 0;
}

std::int64_t tSampleDrawer::NextOrdinal() {
  if (total_ <= 0) RaiseRangeError("tSampleDrawer: the field holds no combination");
  const double r = random_.NextReal();
  std::int64_t ordinal = static_cast<std::int64_t>(std::trunc(r * static_cast<double>(total_))) + 1;
  // A generator value just below 1 must not ask for C + 1.
  if (ordinal > total_) ordinal = total_;
  if (ordinal < 1) ordinal = 1;
  return ordinal;
}

void tSampleDrawer::Next(tCombination& sample) { CombinationAt(maxNumber_, pickSize_, sample, NextOrdinal()); }

}  // namespace tavo
