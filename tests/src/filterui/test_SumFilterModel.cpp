/*
 * Tests the sum-range filter model. It covers the fallback range used when no sums table fits,
 * proposals taken from a tSumsDb, whether low and high sit evenly around the middle sum, limits
 * that neither the step methods nor typing can pass, the inset texts, and the effect on a real
 * history. The fixture owns one tSumsDb and passes it by pointer through the dialog environment;
 * some tests pass a null pointer instead. Each model is opened before its values or texts are
 * read.
 */
#include <gtest/gtest.h>

#include "FilterUiTestSupport.h"
#include "core/Format.h"
#include "filterui/SumFilterModel.h"
#include "history/usums40.h"
#include "platform/Locale.h"
#include "TestSupport.h"

namespace tavo {
namespace {

using test::EnvWith;
using test::EnvWithout;

// Low and High are stored in 16-bit fields; leaving both at 0 gives a record with no range set.
tFilterRec SumRec(int k, int m, int low = 0, int high = 0) {
  tFilterRec f = NewFilterRec(ftSums, k, m, 1000);
  f.Low = static_cast<std::uint16_t>(low);
  f.High = static_cast<std::uint16_t>(high);
  return f;
}

class SumFilter : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
  tSumsDb sums_;
};

TEST_F(SumFilter, FallbackWithoutATable) {
  struct tCase {
    int k, m, low, high;
  };
  // 15 % of the span rounded down: 5/14 is 31..43, not 30..44; 10/90 takes 120 of 120.15.
  const tCase cases[] = {{5, 14, 31, 43}, {3, 10, 13, 19}, {10, 90, 335, 575}};
  // Each pair runs once with the fixture's empty database and once with none, and both must give
  // the same fallback. In each case the width is twice the rounded-down step: for 3/10 the step of
  // 3.3 or less becomes 3, so 13..19 is 6 wide.
  for (const tCase& c : cases) {
    for (tSumsDb* sums : {&sums_, static_cast<tSumsDb*>(nullptr)}) {
      tFilterRec f = SumRec(c.k, c.m);
      tSumFilterModel::CalcDefaults(f, EnvWithout(c.m, sums));
      EXPECT_EQ(f.Low, c.low) << c.k << "/" << c.m;
      EXPECT_EQ(f.High, c.high) << c.k << "/" << c.m;
    }
  }
}

TEST_F(SumFilter, ProposalFromTheTableIsBalancedAndOneStepUnbalancesIt) {
  tSumFilterModel m(SumRec(6, 49), EnvWithout(49, &sums_));
  m.Open();
  // ProbableSumRange packs its answer for a 0.7 share into one integer, with the low sum in the
  // lower 16 bits and the high sum above them.
  const std::int32_t packed = sums_.ProbableSumRange(6, 49, 0, 0.7L);
  EXPECT_EQ(m.Low(), packed & 0xFFFF);
  EXPECT_EQ(m.High(), packed >> 16);
  EXPECT_TRUE(m.Balanced());
  EXPECT_EQ(m.BalancedText(), "(Balanced)");
  const double share = std::stod(m.ShareText());
  EXPECT_GE(share, 69.0);
  EXPECT_LE(share, 72.0);
  // LowUp moves only the low end, so its distance from the middle no longer matches the high
  // end's; LowDown restores the balance, and ShareDown moves both ends at once.
  m.LowUp();
  EXPECT_FALSE(m.Balanced());
  EXPECT_EQ(m.BalancedText(), "(Unbalanced)");
  EXPECT_EQ(m.BalancedHint(),
            "Low and High sum settings are NOT equally spaced above and  below the Midpoint Sum. This is not "
            "normally recommended unless you want to emphasize lower sums or higher sums.");
  m.LowDown();
  EXPECT_TRUE(m.Balanced());
  m.ShareDown();  // both ends one step in
  EXPECT_TRUE(m.Balanced());
}

TEST_F(SumFilter, WithoutATableTheMiddleIsThatOfAllPossibleSums) {
  // A pair loaded before must not lend its middle sums.
  ASSERT_TRUE(sums_.LoadTable(6, 49));
  tSumFilterModel m(SumRec(5, 14), EnvWithout(14, &sums_));
  m.Open();
  EXPECT_EQ(m.MidSumText(), "37");
  EXPECT_EQ(m.Low(), 31);
  EXPECT_EQ(m.High(), 43);
  EXPECT_TRUE(m.Balanced());
  EXPECT_EQ(m.ShareText(), "0.0");
  m.HighDown();
  EXPECT_FALSE(m.Balanced());
}

TEST_F(SumFilter, Inset) {
  tSumFilterModel m(SumRec(5, 36), EnvWithout(36, &sums_));
  m.Open();
  EXPECT_EQ(m.StrucText(), "5/36");
  EXPECT_EQ(m.CombText(), "376,992");
  // 1+2+3+4+5 = 15 and 32+33+34+35+36 = 170 bound the sums; 376,992 is C(36,5) with a thousands
  // separator.
  EXPECT_EQ(m.LowSumText(), "15");
  EXPECT_EQ(m.HighSumText(), "170");
  // Sums of 5 of 1..36 are symmetric around 92.5.
  EXPECT_EQ(m.MidSumText(), "92-93");
}

TEST_F(SumFilter, LimitsAreReachableAndHold) {
  // Pick 3 of 10: sums 6 to 27.
  tSumFilterModel m(SumRec(3, 10, 6, 27), EnvWithout(10, &sums_));
  m.Open();
  EXPECT_EQ(m.Limits(), UniformRangeLimits(6, 27));
  m.LowDown();
  m.HighUp();
  EXPECT_EQ(m.Low(), 6);
  EXPECT_EQ(m.High(), 27);
  m.ShareUp();
  EXPECT_EQ(m.Low(), 6);
  EXPECT_EQ(m.High(), 27);
  m.TypedLow("0");
  EXPECT_EQ(m.Low(), 6);
  m.TypedHigh("999");
  EXPECT_EQ(m.High(), 27);
  m.TypedLow("27");
  EXPECT_EQ(m.Low(), 27);
  EXPECT_EQ(m.High(), 27);
}

TEST_F(SumFilter, UpperLimitFollowsTheHighestNumberAtOpening) {
  // The record says 36, the program's highest number is 40.
  tSumFilterModel m(SumRec(5, 36, 100, 120), EnvWithout(40, &sums_));
  m.Open();
  // The upper limit uses the environment's highest number, 40+39+38+37+36 = 190, while the inset
  // text still follows the record's 5/36.
  EXPECT_EQ(m.Limits().HighMax, 40 + 39 + 38 + 37 + 36);
  EXPECT_EQ(m.HighSumText(), "170");
}

TEST_F(SumFilter, ShareFromTheTable) {
  tSumFilterModel m(SumRec(5, 36, 15, 170), EnvWithout(36, &sums_));
  m.Open();
  EXPECT_EQ(m.ShareText(), "100.0");
  m.TypedHigh("92");
  // The sums are symmetric around 92.5, so 15..92 covers exactly half of the combinations.
  EXPECT_EQ(m.ShareText(), "50.0");
}

TEST_F(SumFilter, TypingAlsoTakesTabAndCode127) {
  tSumFilterModel m(SumRec(5, 36, 15, 170), EnvWithout(36, &sums_));
  // Tab and code 127 are accepted along with digits, while backspace and the minus sign are
  // refused.
  EXPECT_TRUE(m.AcceptsChar('\t'));
  EXPECT_TRUE(m.AcceptsChar('\x7f'));
  EXPECT_TRUE(m.AcceptsChar('7'));
  EXPECT_FALSE(m.AcceptsChar('\b'));
  EXPECT_FALSE(m.AcceptsChar('-'));
}

TEST_F(SumFilter, EffectOnTheRealHistory) {
  const test::tTestHistory& h = test::Canada649();
  tSumFilterModel m(SumRec(6, 49), EnvWith(h, 49, &sums_));
  m.Open();
  ASSERT_TRUE(m.EffectVisible());
  EXPECT_EQ(m.Working().HistTested, h.Cvh().DrawsInRange());
  EXPECT_GT(m.Working().HistOmitted, 0);
  // The expected text is built with the same Format call from the working copy's omitted and
  // tested counts.
  EXPECT_EQ(m.WouldOmitText(), Format("Would omit %.1n%% of actual drawings.",
                                      {m.Working().HistOmitted * 100.0 / m.Working().HistTested}));
  EXPECT_EQ(m.EffectOnText(), "Effect of this range on " + h.Cvh().GameName() + ":");
}

TEST_F(SumFilter, FieldWithoutCombinationsKeepsItsSettings) {
  // A pick of 6 from 5 numbers has no combinations, so CalcDefaults leaves the stored low and high
  // as they were.
  tFilterRec f = SumRec(6, 5, 10, 0);
  tSumFilterModel::CalcDefaults(f, EnvWithout(49, &sums_));
  EXPECT_EQ(f.Low, 10);
  EXPECT_EQ(f.High, 0);
}

}  // namespace
}  // namespace tavo
