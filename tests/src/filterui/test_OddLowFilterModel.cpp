/*
 * Tests the odd/even and low/high filter model for several pick-k-of-m fields. It covers the exact
 * pattern counts from MakeSplitPatternData, the pattern choices CalcDefaults proposes, and the
 * texts, shares and draw counts an opened dialog shows. Each dialog test builds a
 * tOddLowFilterModel from a record and an environment with or without a history, then calls Open
 * before reading cells, rows or the working copy. The fixture holds English format settings for
 * the whole test, so percent texts compare as plain strings.
 */
#include <gtest/gtest.h>

#include "FilterUiTestSupport.h"
#include "core/Lottery.h"
#include "filterui/OddLowFilterModel.h"
#include "platform/Locale.h"
#include "TestSupport.h"

namespace tavo {
namespace {

using test::EnvWith;
using test::EnvWithout;
using test::Members;

// Every record in this file is built with the same last argument; only the kind and the pick k of
// field m vary.
tFilterRec Rec(tFiltType kind, int k, int m) { return NewFilterRec(kind, k, m, 1000); }

class OddLow : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
};

TEST_F(OddLow, ExactCountsOfPick5Of36) {
  for (tFiltType kind : {ftOdd, ftLow}) {
    const auto data = MakeSplitPatternData(Rec(kind, 5, 36));
    std::vector<std::int64_t> counts;
    // Count(i) is the number of combinations with i odd (or low) numbers. For 5 of 36 there are 18
    // odd and 18 even numbers, and low means 1 to 18. So pattern 1 is 18 × C(18,4) = 18 × 3,060 =
    // 55,080, and pattern 2 is 153 × 816 = 124,848; both kinds give the same counts.
    for (int i = 0; i <= 5; ++i) counts.push_back(data->Count(i));
    EXPECT_EQ(counts, (std::vector<std::int64_t>{8568, 55080, 124848, 124848, 55080, 8568})) << int(kind);
    EXPECT_EQ(data->Total(), 376992);
  }
}

TEST_F(OddLow, Proposals) {
  struct tCase {
    int k, m;
    std::vector<int> want;
  };
  // 5/36: pattern 4 overshoots by 40,881.6, more than the shortfall of 14,198.4.
  // 6/36: patterns 2 and 4 tie, so 4 is tried first.
  // 6/49: pattern 2 passes 70 % by less than the shortfall before it.
  const tCase cases[] = {
      {5, 36, {2, 3}}, {6, 36, {3, 4}}, {6, 49, {2, 3, 4}}, {3, 36, {1, 2}},
  };
  for (const tCase& c : cases)
    for (tFiltType kind : {ftOdd, ftLow}) {
      tFilterRec f = Rec(kind, c.k, c.m);
      // With no history, CalcDefaults writes the chosen patterns into f.Choices from the
      // combination counts alone.
      tOddLowFilterModel::CalcDefaults(f, EnvWithout(c.m));
      EXPECT_EQ(Members(f.Choices), c.want) << c.k << "/" << c.m << " kind " << int(kind);
    }
}

TEST_F(OddLow, ProposalSharesShownInTheTotalsRow) {
  struct tCase {
    int k, m;
    const char* share;
  };
  const tCase cases[] = {{5, 36, "66.2% "}, {6, 36, "58.2% "}, {6, 49, "81.1% "}, {3, 36, "77.1% "}};
  for (const tCase& c : cases) {
    tOddLowFilterModel m(Rec(ftOdd, c.k, c.m), EnvWithout(c.m));
    m.Open();
    // The last grid row is the totals row, and column 2 holds the share of all combinations
    // covered by the proposed patterns, with a trailing space.
    EXPECT_EQ(m.CellText(m.GridRowCount() - 1, 2), c.share) << c.k << "/" << c.m;
  }
}

TEST_F(OddLow, TitlesAndRowTexts) {
  tOddLowFilterModel odd(Rec(ftOdd, 6, 49), EnvWithout(49));
  odd.Open();
  EXPECT_EQ(odd.HeadingText(1), "  Odd/Even Pattern");
  EXPECT_EQ(odd.PatternCount(), 7);
  // Grid row 1 holds pattern 0, so pattern p sits in row p + 1; six picks give the seven patterns
  // 0 to 6.
  EXPECT_EQ(odd.CellText(1, 1), "  <b>0</b> Odd - <b>6</b> Even");
  EXPECT_EQ(odd.CellText(4, 1), "  <b>3</b> Odd - <b>3</b> Even");
  EXPECT_EQ(odd.AllComboText(), "Blue Column refers to all possible combinations of 49 Numbers.");

  tOddLowFilterModel low49(Rec(ftLow, 6, 49), EnvWithout(49));
  low49.Open();
  EXPECT_EQ(low49.HeadingText(1), "  Pattern (Low = 01-25)");
  EXPECT_EQ(low49.CellText(7, 1), "  <b>6</b> Low - <b>0</b> High");
  tOddLowFilterModel low36(Rec(ftLow, 6, 36), EnvWithout(36));
  low36.Open();
  EXPECT_EQ(low36.HeadingText(1), "  Pattern (Low = 01-18)");
}

TEST_F(OddLow, ImpossiblePatternsOfASmallFieldCountZero) {
  // 5 of 7: 4 odd and 3 even numbers; no combination has fewer than 1 odd or more than 4.
  tOddLowFilterModel m(Rec(ftOdd, 5, 7), EnvWithout(7));
  m.Open();
  const tSplitPatternData& d = *m.Data();
  // 1..7 holds 4 odd and 3 even numbers, so patterns 0 and 1 would need more than 3 evens and
  // pattern 5 more than 4 odds. All C(7,5) = 21 combinations fall into patterns 2 to 4.
  EXPECT_EQ(d.Count(0), 0);
  EXPECT_EQ(d.Count(5), 0);
  EXPECT_EQ(d.Count(2) + d.Count(3) + d.Count(4), 21);
  EXPECT_EQ(m.CellText(1, 2), "0.0% ");
  EXPECT_EQ(m.CellText(6, 2), "0.0% ");
}

TEST_F(OddLow, DrawsOfTheRealHistoryAreClassified) {
  const test::tTestHistory& h = test::Canada649();
  for (tFiltType kind : {ftOdd, ftLow}) {
    tOddLowFilterModel m(Rec(kind, 6, 49), EnvWith(h, 49));
    m.Open();
    ASSERT_TRUE(m.FooterVisible());
    // Every draw in range lands in exactly one pattern row, so the rows' draw counts must add up
    // to the tested count.
    const int inRange = h.Cvh().DrawsInRange();
    EXPECT_EQ(m.Working().HistTested, inRange);
    std::uint32_t sum = 0;
    for (int i = 0; i < m.PatternCount(); ++i) sum += m.Row(i).Draws;
    EXPECT_EQ(sum, static_cast<std::uint32_t>(inRange)) << int(kind);
    // The middle patterns are the most frequent in real draws too.
    EXPECT_GT(m.Row(3).Draws, m.Row(0).Draws);
    EXPECT_GT(m.Row(3).Draws, m.Row(6).Draws);
  }
}

TEST_F(OddLow, DrawMeasures) {
  const std::uint8_t draw[6] = {1, 2, 25, 26, 48, 49};
  // Of 1, 2, 25, 26, 48, 49, the numbers 1, 25 and 49 are odd. In 6/49 low means 1 to 25, which
  // gives 1, 2 and 25; in 6/36 low means 1 to 18, which gives only 1 and 2.
  EXPECT_EQ(tOddsData(6, 49).PatternOf(draw, 6), 3);
  // Low numbers are 1 to 25.
  EXPECT_EQ(tLowData(6, 49).PatternOf(draw, 6), 3);
  EXPECT_EQ(tLowData(6, 36).PatternOf(draw, 6), 2);
}

TEST_F(OddLow, ClickAndOkOnTheOddDialog) {
  const test::tTestHistory& h = test::Canada649();
  tOddLowFilterModel m(Rec(ftOdd, 6, 49), EnvWith(h, 49));
  m.Open();
  ASSERT_EQ(Members(m.Working().Choices), (std::vector<int>{2, 3, 4}));
  // Adding pattern 5 to the proposed 2 to 4 means CheckOk counts as omitted only the draws outside
  // all four chosen rows.
  m.Toggle(5);
  ASSERT_TRUE(m.CheckOk());
  const std::uint32_t kept = m.Row(2).Draws + m.Row(3).Draws + m.Row(4).Draws + m.Row(5).Draws;
  EXPECT_EQ(m.Working().HistOmitted, h.Cvh().DrawsInRange() - static_cast<std::int32_t>(kept));
}

}  // namespace
}  // namespace tavo
