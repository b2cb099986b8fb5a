/*
 * Checks the group-pattern filter's sampled data and its grid model. A quicksort written here
 * fixes the ranking order, and the library's falling-count order and proposal must match it
 * exactly, ties included. Proposals take patterns in falling count order and stop at whichever
 * step lies nearer 7,000 of the 10,000 samples. A scripted random source makes every sample the
 * same combination, so the counters are known. Models of all four kinds are opened to check row
 * counts, grid width, cell texts, headings, recommended ticks and the history columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "FilterUiTestSupport.h"
#include "ScriptedRandom.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "filterui/GroupPatternFilterModel.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::Members;
using test::tScriptedRandom;
using tCounts = tGroupPatternData::tCounts;

tFilterRec Rec(tFiltType kind, int k, int m) { return NewFilterRec(kind, k, m, 1000); }

// The four kinds that share the group-pattern model; the grid and default tests run each of them.
const tFiltType kKinds[] = {ftNeighbors, ftLastDig, ftFirstDig, ftMultiples};

// The proposal's sort as its description words it: pivot the count at the middle
// position, move i up past larger counts and j down past smaller ones, swap while i <= j,
// then sort both parts.
void ReferenceSort(std::vector<int>& list, const tCounts& counts, int lo, int hi) {
  // The pivot is a count value, not a position, so the swaps below can move the pivot's own entry.
  // The order is descending because i skips counts above the pivot and j skips counts below it.
  const std::uint32_t pivot = counts[list[(lo + hi) / 2]];
  int i = lo;
  int j = hi;
  for (;;) {
    while (counts[list[i]] > pivot) i = i + 1;
    while (counts[list[j]] < pivot) j = j - 1;
    // Both scans stop on counts equal to the pivot, so equal counts get swapped with each other;
    // this is why tie order differs from a stable sort.
    if (i <= j) {
      const int t = list[i];
      list[i] = list[j];
      list[j] = t;
      i = i + 1;
      j = j - 1;
    }
    // After the indices cross, entries from lo to j are at least the pivot and entries from i to
    // hi are at most it; any entry between them equals the pivot and is already in place.
    if (i > j) break;
  }
  if (lo < j) ReferenceSort(list, counts, lo, j);
  if (i < hi) ReferenceSort(list, counts, i, hi);
}

class GroupPattern : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
};

TEST_F(GroupPattern, ProposalTakesTheMostFrequentUpToTheTarget) {
  struct tCase {
    std::vector<std::pair<int, std::uint32_t>> counts;
    std::vector<int> want;
  };
  const tCase cases[] = {
      // 4,100 + 2,500 = 6,600; with 1,900 it would overshoot by 1,500, more than 400.
      {{{7, 4100}, {2, 2500}, {30, 1900}, {0, 1500}}, {2, 7}},
      // 6,900 falls 100 short; with 1,000 it would overshoot by 900: not taken.
      {{{3, 5000}, {1, 1900}, {4, 1000}, {0, 100}}, {1, 3}},
      // 6,500 is 500 short; 400 over with the next: taken, and the walk ends.
      {{{3, 5000}, {1, 1500}, {4, 900}, {0, 100}}, {1, 3, 4}},
      // One pattern holding more than the target is taken alone.
      {{{12, 9000}, {5, 1000}}, {12}},
  };
  for (const tCase& c : cases) {
    tCounts counts{};
    // Unlisted indices stay at zero, so they rank last and are never needed to reach the target.
    for (auto [index, n] : c.counts) counts[index] = n;
    EXPECT_EQ(Members(GroupPatternProposal(counts)), c.want);
  }
}

TEST_F(GroupPattern, EqualCountsKeepTheOrderTheQuicksortLeaves) {
  std::mt19937 gen(17);
  // Seed 17 makes the 300 rounds the same on every run. Even rounds draw from four values (0 to
  // 750) and odd rounds from 41 (0 to 10,000), so both heavy and light ties occur.
  for (int round = 0; round < 300; ++round) {
    tCounts counts{};
    // Few distinct values, so ties abound.
    std::uniform_int_distribution<int> value(0, round % 2 == 0 ? 3 : 40);
    for (auto& c : counts) c = static_cast<std::uint32_t>(value(gen)) * 250;
    std::vector<int> reference(kPatternCount);
    for (int i = 0; i < kPatternCount; ++i) reference[i] = i;
    // Sorting the identity list of every pattern index gives the order the library must reproduce
    // exactly.
    ReferenceSort(reference, counts, 0, kPatternCount - 1);
    const auto sorted = PatternsByFallingCount(counts);
    ASSERT_EQ(std::vector<int>(sorted.begin(), sorted.end()), reference) << round;
    // A check independent of the reference: counts never rise along the result.
    for (int i = 1; i < kPatternCount; ++i) ASSERT_GE(counts[sorted[i - 1]], counts[sorted[i]]);
  }
  // Which of two tied patterns is taken is the sort's: here the higher index comes first,
  // where a stable sort would take index 0.
  tCounts tie{};
  tie[7] = 6000;
  tie[0] = 800;
  tie[40] = 800;
  const auto sorted = PatternsByFallingCount(tie);
  EXPECT_EQ(sorted[0], 7);
  EXPECT_EQ(sorted[1], 40);
  EXPECT_EQ(sorted[2], 0);
  // 6,000 + 800 = 6,800 falls 200 short, and the next 800 would overshoot by 600. So the walk
  // stops after 40, and the set lists the two patterns ascending as {7, 40}.
  EXPECT_EQ(Members(GroupPatternProposal(tie)), (std::vector<int>{7, 40}));
}

TEST_F(GroupPattern, ScriptedSamplesGiveKnownCounters) {
  // Every sample is ordinal 1, the numbers 1 to 6 of 49.
  struct tCase {
    tFiltType kind;
    int code;  // the pattern 1-2-3-4-5-6 has
  };
  const tCase cases[] = {
      {ftNeighbors, 0x6000},  // one run of six
      {ftLastDig, 0x0000},    // six different last digits
      {ftFirstDig, 0x6000},   // all below 10
      {ftMultiples, 0x3000},  // 2 with 4 and 6
  };
  for (const tCase& c : cases) {
    // A script holding only 0.0 makes every sample ordinal 1, so all 10,000 samples land on one
    // pattern.
    tScriptedRandom random({0.0});
    tGroupPatternData data(Rec(c.kind, 6, 49), random);
    const int index = PatternIndex(c.code);
    EXPECT_EQ(data.Sampled(index), 10000u) << int(c.kind);
    EXPECT_EQ(data.SampleCount(), 10000u);
    // Eleven patterns are usable for k = 6, whatever the kind.
    EXPECT_EQ(data.UsablePatterns(), 11);
    // A whole opening proposes that pattern alone.
    tScriptedRandom again({0.0});
    // Each consumer gets its own scripted source; both Open and CalcDefaults must end with that
    // one pattern alone.
    tFilterDialogEnv env = test::EnvWithout(49);
    env.Random = &again;
    tGroupPatternFilterModel m(Rec(c.kind, 6, 49), env);
    m.Open();
    EXPECT_EQ(Members(m.Working().Choices), std::vector<int>{index}) << int(c.kind);
    tFilterRec f = Rec(c.kind, 6, 49);
    tScriptedRandom third({0.0});
    env.Random = &third;
    tGroupPatternFilterModel::CalcDefaults(f, env);
    EXPECT_EQ(Members(f.Choices), std::vector<int>{index});
  }
}

TEST_F(GroupPattern, PickSizesOutsideThreeToTenAreRefused) {
  tScriptedRandom random;
  // Pick sizes 2 and 11 lie just outside the accepted 3 to 10.
  EXPECT_THROW(tGroupPatternData(Rec(ftNeighbors, 2, 49), random), ERangeError);
  EXPECT_THROW(tGroupPatternData(Rec(ftLastDig, 11, 49), random), ERangeError);
}

TEST_F(GroupPattern, RowsAndGridWidthByPickSize) {
  struct tCase {
    int k, usable, width;
  };
  // Usable patterns grow with k: 3 at k = 3, 11 at 6, 15 at 7 and 41 at 10. The grid is 395 pixels
  // wide at k = 3 and 6, and 415 at 7 and 10.
  const tCase cases[] = {{3, 3, 395}, {6, 11, 395}, {7, 15, 415}, {10, 41, 415}};
  for (const tCase& c : cases)
    for (tFiltType kind : kKinds) {
      tGroupPatternFilterModel m(Rec(kind, c.k, 49), test::EnvWithout(49));
      m.Open();
      ASSERT_EQ(m.PatternCount(), c.usable) << c.k;
      // Two rows more than the patterns: for k = 10, patterns fill CellText rows 1 to 41 and row
      // 42 holds the selected total.
      EXPECT_EQ(m.GridRowCount(), c.usable + 2);
      EXPECT_EQ(m.GridWidth(), c.width) << c.k;
      EXPECT_TRUE(m.FixedTotals());
      // Rows in display order.
      for (int r = 0; r < c.usable; ++r) EXPECT_EQ(m.Row(r).Pattern, kPatternRowToIndex[r]);
      EXPECT_EQ(m.AllPatterns().Count(), c.usable);
      EXPECT_EQ(m.AllComboText(), "Blue Column refers to of all possible combinations of 49 Numbers.");
      EXPECT_EQ(m.HeadingText(2), "All*");
    }
}

TEST_F(GroupPattern, TextsTitlesAndHints) {
  tGroupPatternFilterModel m5(Rec(ftNeighbors, 10, 49), test::EnvWithout(49));
  m5.Open();
  EXPECT_EQ(m5.CellText(1, 1), "  <b>0</b> [no Neighbors] ");
  EXPECT_EQ(m5.CellText(11, 1), "  <b>(2+2)+2</b> [05-06-15-16-31-32] ");
  EXPECT_EQ(m5.CellText(16, 1), "  <b>8</b> ");
  EXPECT_EQ(m5.CellText(41, 1), "  <b>(3+3+2+2)</b> ");
  EXPECT_EQ(m5.HeadingText(1), "  Neighbors");
  EXPECT_EQ(m5.DefaultHint(), "Set recommended settings.");
  EXPECT_EQ(m5.CellText(42, 1), "Selected Total:  ");

  EXPECT_EQ(GroupPatternText(ftLastDig, 5), "<b>2+2</b> [02-12-33-43]");
  EXPECT_EQ(GroupPatternText(ftFirstDig, 1), "<b>0</b> [no Same 1st Digits]");
  EXPECT_EQ(GroupPatternText(ftFirstDig, 12), "<b>7</b> [03-04-05-06-07-08-09]");
  EXPECT_EQ(GroupPatternText(ftMultiples, 8), "<b>6</b>");
  EXPECT_EQ(GroupPatternText(ftMultiples, 4), "<b>4</b> [03-09-21-27]");
  for (tFiltType kind : kKinds) EXPECT_EQ(GroupPatternText(kind, 23), "<b>9</b>");
  EXPECT_THROW(GroupPatternText(ftLastDig, 42), ERangeError);

  struct tCase {
    tFiltType kind;
    const char* title;
    const char* hint;
  };
  const tCase cases[] = {{ftLastDig, " Last Digits", "Set Recomended Settings"},
                         {ftFirstDig, " First Digits", "Set recommended settings."},
                         {ftMultiples, " Repeated Multiples", "Set recommended settings."}};
  for (const tCase& c : cases) {
    tGroupPatternFilterModel m(Rec(c.kind, 6, 49), test::EnvWithout(49));
    m.Open();
    EXPECT_EQ(m.HeadingText(1), c.title);
    EXPECT_EQ(m.DefaultHint(), c.hint);
  }
}

TEST_F(GroupPattern, DefaultTicksExactlyTheMostFrequentPatterns) {
  for (tFiltType kind : kKinds) {
    tFilterRec f = Rec(kind, 6, 49);
    // A record that already holds a choice counts as edited, so Open keeps that choice instead of
    // proposing.
    f.Choices = test::SetOf({kPatternRowToIndex[10]});  // an edited filter: no proposal on opening
    tGroupPatternFilterModel m(f, test::EnvWithout(49));
    m.Open();
    EXPECT_EQ(Members(m.Working().Choices), std::vector<int>{kPatternRowToIndex[10]});
    m.Default();
    // Default must tick exactly the proposal computed from the same sampled counts the model
    // holds.
    const tNumberSet want = GroupPatternProposal(m.Data()->SampledCounts());
    EXPECT_EQ(m.Working().Choices, want);
    std::uint32_t leastTicked = 10000;
    std::uint32_t mostUnticked = 0;
    for (int i = 0; i < m.PatternCount(); ++i) {
      EXPECT_EQ(m.Ticked(i), want.Has(m.Row(i).Pattern));
      const std::uint32_t n = m.Data()->Sampled(m.Row(i).Pattern);
      if (m.Ticked(i))
        leastTicked = std::min(leastTicked, n);
      else
        mostUnticked = std::max(mostUnticked, n);
    }
    // The ticked set is a prefix of the falling order: no unticked pattern was sampled more often
    // than a ticked one.
    EXPECT_GE(leastTicked, mostUnticked) << int(kind);
    // Patterns that cannot occur with the pick size are never proposed.
    for (int p : Members(want)) EXPECT_TRUE(m.AllPatterns().Has(p)) << p;
    EXPECT_GT(m.TickedShare(), 60.0);
  }
}

TEST_F(GroupPattern, DrawsOfTheHistory) {
  const test::tTestHistory& h = test::Canada649();
  tGroupPatternFilterModel m(Rec(ftLastDig, 6, 49), test::EnvWith(h));
  m.Open();
  EXPECT_TRUE(m.FooterVisible());
  std::uint32_t sum = 0;
  for (int i = 0; i < m.PatternCount(); ++i) sum += m.Row(i).Draws;
  // The row counts add up to the number of in-range draws.
  EXPECT_EQ(sum, static_cast<std::uint32_t>(h.Cvh().DrawsInRange()));
  EXPECT_EQ(m.Working().HistTested, h.Cvh().DrawsInRange());
  EXPECT_EQ(m.FooterText(), "Green columns refer to " + std::to_string(h.Cvh().DrawsInRange()) + " drawings of " +
                                h.Cvh().GameName());
  // Another main count: zero counts, no footer.
  const test::tTestHistory five(test::GameOf(5, 39, {{1, 5, 9, 20, 30}, {2, 3, 4, 5, 6}}));
  // A history of five-number draws does not fit a six-number filter, so its rows stay zero and the
  // footer is hidden.
  tGroupPatternFilterModel other(Rec(ftLastDig, 6, 49), test::EnvWith(five, 49));
  other.Open();
  EXPECT_FALSE(other.FooterVisible());
  for (int i = 0; i < other.PatternCount(); ++i) EXPECT_EQ(other.Row(i).Draws, 0u);
  // Column 3 is the draws column: a history that does not fit shows 0, and no history shows n/a.
  EXPECT_EQ(other.CellText(1, 3), "0  ");
  // No history: "n/a ".
  tGroupPatternFilterModel none(Rec(ftLastDig, 6, 49), test::EnvWithout(49));
  none.Open();
  EXPECT_EQ(none.CellText(1, 3), "n/a ");
}

TEST_F(GroupPattern, AFieldWithoutCombinationsProposesNothing) {
  // Five of four numbers has no combinations, so there are no samples and no proposal, and the
  // share cell reads 0.0%.
  tFilterRec f = Rec(ftNeighbors, 5, 4);
  tGroupPatternFilterModel::CalcDefaults(f, test::EnvWithout(4));
  EXPECT_TRUE(f.Choices.Empty());
  tGroupPatternFilterModel m(f, test::EnvWithout(4));
  m.Open();
  EXPECT_TRUE(m.Working().Choices.Empty());
  EXPECT_EQ(m.CellText(1, 2), "0.0% ");
}

}  // namespace
}  // namespace tavo
