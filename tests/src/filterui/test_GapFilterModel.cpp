#include <gtest/gtest.h>

#include "FilterUiTestSupport.h"
#include "ScriptedRandom.h"
#include "TestSupport.h"
#include "core/Lottery.h"
#include "filterui/GapFilterModel.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::tScriptedRandom;

tFilterRec Rec(int k, int m) { return NewFilterRec(ftGap, k, m, 1000); }

// A histogram whose cumulative counts at 9 and 10 are f9 and f10 (of 10,000).
tGapData::tCounts Cumulative(std::uint32_t f9, std::uint32_t f10) {
  tGapData::tCounts c{};
  c[4] = f9 / 2;
  c[9] = f9 - f9 / 2;
  c[10] = f10 - f9;
  c[20] = 10000 - f10;
  return c;
}

class Gap : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
};

TEST_F(Gap, ProposalFromTheCumulativeCounts) {
  struct tCase {
    std::uint32_t f9, f10;
    int high;
  };
  const tCase cases[] = {
      {6500, 7400, 10},  // overshoot 400 < shortfall 500
      {6700, 7400, 9},   // overshoot 400 > shortfall 300
      {6800, 7200, 9},   // equal distances: j
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(GapHighProposal(Cumulative(c.f9, c.f10)), c.high) << c.f9 << "/" << c.f10;
    tFilterRec f = Rec(6, 49);
    f.Low = 3;
    ASSERT_TRUE(tGapFilterModel::ApplyProposal(f, tGapData(6, 49, Cumulative(c.f9, c.f10))));
    EXPECT_EQ(f.Low, 0);
    EXPECT_EQ(f.High, c.high);
  }
}

TEST_F(Gap, MoreThanTheTargetAtGapZeroProposesZeroToZero) {
  tGapData::tCounts c{};
  c[0] = 7100;
  c[1] = 2900;
  EXPECT_EQ(GapHighProposal(c), 0);
}

TEST_F(Gap, AWalkThatNeverPassesTheTargetStopsAtTheLastCounter) {
  tGapData::tCounts none{};
  EXPECT_EQ(GapHighProposal(none), std::nullopt);
  tGapData::tCounts few{};
  few[99] = 7000;  // not more than the target
  EXPECT_EQ(GapHighProposal(few), std::nullopt);
  tFilterRec f = Rec(6, 49);
  f.High = 12;
  EXPECT_FALSE(tGapFilterModel::ApplyProposal(f, tGapData(6, 49, none)));
  EXPECT_EQ(f.High, 12);
}

TEST_F(Gap, ScriptedSamplesGiveKnownCountersAndProposals) {
  // 3 of 10: ordinal 1 is 1-2-3 (largest gap 0); 0.0625 x 120 + 1 is ordinal 8, 1-2-10
  // (largest gap 7).
  struct tCase {
    std::vector<double> reals;
    std::uint32_t at0, at7;
    int high;
  };
  const tCase cases[] = {
      {{0.0}, 10000, 0, 0},
      {{0.0625}, 0, 10000, 7},
      {{0.0, 0.0625}, 5000, 5000, 6},  // F(6) = 5,000 falls short by 2,000, F(7) overshoots by 3,000
  };
  for (const tCase& c : cases) {
    tScriptedRandom random(c.reals);
    const tGapData data(3, 10, random);
    EXPECT_EQ(random.Drawn(), 10000u);
    EXPECT_EQ(data.Count(0), c.at0);
    EXPECT_EQ(data.Count(7), c.at7);
    EXPECT_EQ(data.HighestGap(), 7);
    tFilterRec f = Rec(3, 10);
    tFilterDialogEnv env = test::EnvWithout(10);
    tScriptedRandom again(c.reals);
    env.Random = &again;
    tGapFilterModel::CalcDefaults(f, env);
    EXPECT_EQ(f.High, c.high);
  }
}

TEST_F(Gap, ANewRecordGetsTheProposalOnEveryOpening) {
  tFilterRec f = Rec(3, 10);
  tScriptedRandom zero({0.0});
  tFilterDialogEnv env = test::EnvWithout(10);
  env.Random = &zero;
  {
    tGapFilterModel m(f, env);
    m.Open();
    EXPECT_EQ(m.Low(), 0);
    EXPECT_EQ(m.High(), 0);
    m.CopyBack(f);
  }
  // Saved as 0 to 0, the record counts as new again and the next opening proposes anew.
  tScriptedRandom wide({0.0625});
  env.Random = &wide;
  tGapFilterModel m(f, env);
  m.Open();
  EXPECT_EQ(m.High(), 7);
}

TEST_F(Gap, TheShareComesFromFreshSamplesAtEveryRefresh) {
  tScriptedRandom random({0.0, 0.0625});
  tFilterDialogEnv env = test::EnvWithout(10);
  env.Random = &random;
  tFilterRec f = Rec(3, 10);
  f.High = 6;
  tGapFilterModel m(f, env);
  m.Open();
  // 10,000 for the histogram, 10,000 for the first share.
  EXPECT_EQ(random.Drawn(), 20000u);
  EXPECT_EQ(m.ShareText(), "50.0");  // the samples of gap 7 are omitted
  m.HighUp();
  EXPECT_EQ(random.Drawn(), 30000u);
  EXPECT_EQ(m.ShareText(), "100.0");
  m.LowUp();  // 1-2-3 and 1-2-10 have a smallest gap 0
  EXPECT_EQ(m.ShareText(), "0.0");
}

TEST_F(Gap, LimitsOfTheBoxes) {
  // Pick 5 of 36: low up to 36 div 5 = 7, high up to 31, the share box up to 32.
  tFilterRec f = Rec(5, 36);
  f.High = 30;
  tGapFilterModel m(f, test::EnvWithout(36));
  m.Open();
  EXPECT_EQ(m.Limits(), (tRangeLimits{0, 7, 0, 31, 0, 31, 0, 32}));
  for (int i = 0; i < 10; ++i) m.LowUp();
  EXPECT_EQ(m.Low(), 7);
  for (int i = 0; i < 5; ++i) m.HighUp();
  EXPECT_EQ(m.High(), 31);
  m.ShareUp();
  EXPECT_EQ(m.High(), 32);
  EXPECT_EQ(m.Low(), 6);
  m.ShareUp();
  EXPECT_EQ(m.High(), 32);
  // Typed values are clamped to 0 .. M - k.
  m.TypedHigh("99");
  EXPECT_EQ(m.High(), 31);
  m.TypedLow("20");
  EXPECT_EQ(m.Low(), 20);
  EXPECT_EQ(m.High(), 31);
}

TEST_F(Gap, EffectOnTheHistory) {
  tFilterRec f = Rec(6, 49);
  f.High = 20;
  tGapFilterModel m(f, test::EnvWith(test::Canada649()));
  m.Open();
  EXPECT_TRUE(m.EffectVisible());
  EXPECT_EQ(m.Working().HistTested, test::Canada649().Cvh().DrawsInRange());
  EXPECT_GT(m.Working().HistOmitted, 0);
  EXPECT_EQ(m.EffectOnText(), "Effect of this range on " + test::Canada649().Cvh().GameName() + ":");
  // Another main count: no effect.
  const test::tTestHistory five(test::GameOf(5, 39, {{1, 5, 9, 20, 30}}));
  tGapFilterModel other(f, test::EnvWith(five, 49));
  other.Open();
  EXPECT_FALSE(other.EffectVisible());
  EXPECT_EQ(other.Working().HistTested, 0);
}

TEST_F(Gap, AFieldWithoutCombinationsDrawsNothingAndProposesNothing) {
  tScriptedRandom random({0.5});
  tFilterDialogEnv env = test::EnvWithout(4);
  env.Random = &random;
  tFilterRec f = Rec(5, 4);
  tGapFilterModel::CalcDefaults(f, env);
  EXPECT_EQ(f.High, 0);
  tGapFilterModel m(f, env);
  m.Open();
  EXPECT_EQ(m.High(), 0);
  EXPECT_EQ(m.ShareText(), "0.0");
  EXPECT_EQ(random.Drawn(), 0u);
}

TEST_F(Gap, RealSamplesProposeAboutSeventyPercent) {
  tFilterRec f = Rec(6, 49);
  tGapFilterModel m(f, test::EnvWithout(49));
  m.Open();
  EXPECT_EQ(m.Low(), 0);
  // The largest gap of 6 of 49 is at most 16 in a little more than 70 % of combinations.
  EXPECT_GE(m.High(), 14);
  EXPECT_LE(m.High(), 18);
  EXPECT_GT(m.ShareValue(), 60.0);
  EXPECT_LT(m.ShareValue(), 80.0);
}

}  // namespace
}  // namespace tavo
