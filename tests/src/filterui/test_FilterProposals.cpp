/*
 * Tests the proposal helpers that decide how far a running total may grow toward a target and that
 * draw random combinations by ordinal. NearnessStep is checked case by case against plain and
 * scaled targets, while tSampleDrawer is fed scripted uniform values so that each drawn ordinal
 * and combination can be predicted exactly.
 */
#include <gtest/gtest.h>

#include "ScriptedRandom.h"
#include "core/Errors.h"
#include "filterui/FilterProposals.h"

namespace tavo {
namespace {

TEST(NearnessStep, Cases) {
  struct tCase {
    std::int64_t s, n, target;
    tNearnessStep want;
  };
  // Below the target a step is taken; past it, the step is taken and ends the run only if the
  // overshoot is smaller than the remaining shortfall.
  const tCase cases[] = {
      {0, 100, 7000, tNearnessStep::Take},
      {6899, 100, 7000, tNearnessStep::Take},          // 6,999 stays below
      {6900, 100, 7000, tNearnessStep::TakeAndStop},   // reaches it exactly: no overshoot
      {6600, 1900, 7000, tNearnessStep::Stop},         // overshoot 1,500 against shortfall 400
      {6500, 900, 7000, tNearnessStep::TakeAndStop},   // overshoot 400 against shortfall 500
      {6800, 400, 7000, tNearnessStep::Stop},          // equal distances: not taken
      {7000, 0, 7000, tNearnessStep::Stop},
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(NearnessStep(c.s, c.n, c.target), c.want) << c.s << " + " << c.n;
  }
}

TEST(NearnessStep, FractionalTargetComparedExactly) {
  // Pick 5 of 36: T = 0.7 x 376,992 = 263,894.4.
  const std::int64_t t7 = 7 * 376992;
  // With scale 10 the sum is compared as ten times its value: 2,496,960 is below 2,638,944.
  EXPECT_EQ(NearnessStep(124848, 124848, t7, 10), tNearnessStep::Take);
  EXPECT_EQ(NearnessStep(249696, 55080, t7, 10), tNearnessStep::Stop);  // 40,881.6 against 14,198.4
  // A total of exactly 0.7 C reaches the target.
  EXPECT_EQ(NearnessStep(0, 7, 7 * 10, 10), tNearnessStep::TakeAndStop);
  EXPECT_EQ(NearnessStep(0, 6, 7 * 10, 10), tNearnessStep::Take);
}

TEST(SampleDrawer, OrdinalsOverTheWholeField) {
  test::tScriptedRandom random({0.0, 0.5, 0.9999999999999999});
  tSampleDrawer d(49, 6, random);
  ASSERT_TRUE(d.CanDraw());
  EXPECT_EQ(d.Total(), 13983816);
  EXPECT_EQ(d.NextOrdinal(), 1);
  // Ordinals are floor(u × C) + 1: 0.5 × 13,983,816 gives 6,991,908, then 6,991,909.
  EXPECT_EQ(d.NextOrdinal(), 6991909);
  // Just below 1: the last combination, never C + 1.
  EXPECT_EQ(d.NextOrdinal(), 13983816);
}

TEST(SampleDrawer, SamplesAreTheCombinationsAtTheOrdinals) {
  test::tScriptedRandom random({0.0, 0.9999999999999999});
  tSampleDrawer d(10, 3, random);
  tCombination c;
  d.Next(c);
  // Ordinal 1 gives the first combination, and a zero follows the k numbers.
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{1, 2, 3, 0}));
  d.Next(c);
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{8, 9, 10, 0}));
  EXPECT_EQ(random.Drawn(), 2u);
}

TEST(SampleDrawer, AFieldWithoutCombinationsDrawsNone) {
  test::tScriptedRandom random({0.5});
  for (auto [m, k] : {std::pair{5, 6}, std::pair{120, 6}, std::pair{30, 12}}) {
    tSampleDrawer d(m, k, random);
    EXPECT_FALSE(d.CanDraw()) << m << "/" << k;
    EXPECT_THROW(d.NextOrdinal(), ERangeError);
  }
  // Neither CanDraw nor the throwing NextOrdinal consumes a scripted value.
  EXPECT_EQ(random.Drawn(), 0u);
}

}  // namespace
}  // namespace tavo
