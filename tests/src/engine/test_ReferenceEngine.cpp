/*
 * Tests the plain reference engine on its own, since the real engine is checked against it. The
 * tests cover the unfiltered walk, filter order and counters, the all-or-none limit, skipping
 * history filters without history, cancellation and the 32-bit total limit.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ReferenceEngine.h"
#include "core/Errors.h"
#include "platform/Clock.h"

namespace tavo {
namespace {

// The plain engine is the yardstick of the real one, so it is held to the walk's own cases.

tWheelDef Def(int k, int n) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = n;
  d.MaxNumber = 49;
  // Slot 0 holds the count, and positions 1..n hold the numbers 1..n.
  d.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) d.Numbers[i] = static_cast<std::uint8_t>(i);
  return d;
}

TEST(ReferenceEngine, NoFilterKeepsOneToTen) {
  tFilterList none;
  const test::tReferenceRun run = test::ReferenceApply(Def(3, 5), none, tFilterContext{}, 1000000);
  EXPECT_TRUE(run.completed);
  // C(5,3) = 10 combinations, all kept.
  EXPECT_EQ(run.results, (tCardinalArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(run.passed, 10);
}

TEST(ReferenceEngine, KeepEveryNthBehindOmitEveryNth) {
  tFilterRec omit = NewFilterRec(ftOmitEveryNth, 3, 49, 0);
  omit.xback = 2;
  tFilterRec keep = NewFilterRec(ftKeepEveryNth, 3, 49, 0);
  keep.xback = 2;
  tFilterList list{omit, keep};
  const test::tReferenceRun run = test::ReferenceApply(Def(3, 8), list, tFilterContext{}, 1000000);
  tCardinalArray expect;
  // Omit-every-2nd tests all C(8,3) = 56 and drops 28. Keep-every-2nd sees only the 28 survivors
  // and drops 14 more, leaving 3, 7, 11 … 55.
  for (std::uint32_t i = 3; i <= 56; i += 4) expect.push_back(i);
  EXPECT_EQ(run.results, expect);
  EXPECT_EQ(list[0].Tested, 56);
  EXPECT_EQ(list[0].Omitted, 28);
  EXPECT_EQ(list[1].Tested, 28);
  EXPECT_EQ(list[1].Omitted, 14);
}

TEST(ReferenceEngine, MaxWheelKeepsAllOrNone) {
  tFilterRec sum = NewFilterRec(ftSums, 3, 49, 0);
  sum.High = 8;  // 123, 124, 125, 134
  for (int limit : {3, 4}) {
    tFilterList list{sum};
    std::uint32_t lastPassed = 0;
    const test::tReferenceRun run = test::ReferenceApply(
        Def(3, 5), list, tFilterContext{}, limit,
        [&](std::int32_t, std::int32_t, std::uint32_t passed, bool&) { lastPassed = passed; });
    // The final report gives all 4 passed, even above the limit.
    EXPECT_EQ(lastPassed, 4u);
    EXPECT_EQ(run.passed, 4);
    // With limit 3 the 4 passes overflow, so nothing is stored.
    if (limit == 3)
      EXPECT_TRUE(run.results.empty());
    else
      EXPECT_EQ(run.results, (tCardinalArray{1, 2, 3, 4}));
  }
}

TEST(ReferenceEngine, HistoryKindSkippedWithoutHistory) {
  tFilterRec past = NewFilterRec(ftInPast, 3, 49, 0);
  tFilterRec sum = NewFilterRec(ftSums, 3, 49, 0);
  sum.High = 8;
  tFilterList list{past, sum};
  test::ReferenceApply(Def(3, 5), list, tFilterContext{}, 1000000);
  // The history filter is never tested, and the sums filter sees all 10.
  EXPECT_EQ(list[0].Tested, 0);
  EXPECT_EQ(list[1].Tested, 10);
  // Six of the 10 sums exceed 8.
  EXPECT_EQ(list[1].Omitted, 6);
}

TEST(ReferenceEngine, CancelLeavesNothing) {
  // Each tick read advances 300, so the first progress check fires.
  test::tRunningClock clock;
  SetClock(&clock);
  tFilterRec sum = NewFilterRec(ftSums, 3, 49, 0);
  sum.High = 30;
  tFilterList list{sum};
  int calls = 0;
  const test::tReferenceRun run = test::ReferenceApply(Def(3, 20), list, tFilterContext{}, 1000000,
                                                       [&](std::int32_t, std::int32_t, std::uint32_t, bool& cancel) {
                                                         ++calls;
                                                         cancel = true;
                                                       });
  SetClock(nullptr);
  // One call: the cancel stops the walk before the final report.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(run.completed);
  EXPECT_TRUE(run.results.empty());
  // The cancel resets the counters to zero.
  EXPECT_EQ(list[0].Tested, 0);
  EXPECT_EQ(list[0].Omitted, 0);
}

// A total beyond 32 bits is a range error, as in the real engine.
TEST(ReferenceEngine, WheelTooLargeIsARangeError) {
  tFilterList none;
  // C(99,10) is beyond 32 bits, so the error comes before any walking.
  EXPECT_THROW(test::ReferenceApply(Def(10, 99), none, tFilterContext{}, 10), ERangeError);
}

}  // namespace
}  // namespace tavo
