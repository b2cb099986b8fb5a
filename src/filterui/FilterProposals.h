#pragma once
// The pieces the proposals of the filter dialogs share: the nearness rule that settles
// the element reaching the target, and the drawer of random combinations of the game's
// field.
#include <cstdint>

#include "core/Lottery.h"

namespace tavo {

class tRandom;

enum class tNearnessStep {
  Take,         // the running total with the element stays below the target: go on
  TakeAndStop,  // it reaches the target, and its overshoot is smaller than the shortfall
  Stop,         // it reaches the target, and the shortfall without it is not larger
};

// The step for an element of count n after a running total s, against the target
// targetNumerator / targetDenominator, compared exactly: the element is taken while
// s + n < target; the first that reaches it is taken only when (s + n) - target <
// target - s.
tNearnessStep NearnessStep(std::int64_t s, std::int64_t n, std::int64_t targetNumerator,
                           std::int64_t targetDenominator = 1);

// Random combinations of k numbers of 1..M: r from the generator, ordinal Trunc(r x C) + 1
// clamped to C = C(M, k), the combination at that ordinal. A field with no combination
// (C 0, outside the binomial table) draws none.
class tSampleDrawer {
 public:
  tSampleDrawer(int maxNumber, int pickSize, tRandom& random);
  // C(M, k) > 0.
  bool CanDraw() const { return total_ > 0; }
  std::int64_t Total() const { return total_; }
  // The next ordinal, 1 .. C; raises ERangeError when CanDraw is false.
  std::int64_t NextOrdinal();
  // The next sample, sorted ascending in positions 1..k.
  void Next(tCombination& sample);

 private:
  int maxNumber_;
  int pickSize_;
  std::int64_t total_;
  tRandom& random_;
};

}  // namespace tavo
