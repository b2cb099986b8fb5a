#include <gtest/gtest.h>

#include <random>
#include <set>

#include "FilterUiTestSupport.h"
#include "ScriptedRandom.h"
#include "TestSupport.h"
#include "engine/uBacktest.h"
#include "files/uLogging.h"
#include "filterui/HistoryFilterModels.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::EnvWith;
using test::GameOf;
using test::Members;
using test::tTestHistory;

tFilterRec Rec(tFiltType kind, int k = 6, int m = 49) { return NewFilterRec(kind, k, m, 1000); }

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int n = from; n <= to; ++n) v.push_back(n);
  return v;
}

// Random draws of distinct numbers, ascending.
std::vector<std::vector<int>> RandomDraws(std::mt19937& gen, int count, int main, int pool, int lowest = 1) {
  std::vector<std::vector<int>> draws;
  std::uniform_int_distribution<int> number(lowest, pool);
  for (int i = 0; i < count; ++i) {
    std::set<int> d;
    while (static_cast<int>(d.size()) < main) d.insert(number(gen));
    draws.emplace_back(d.begin(), d.end());
  }
  return draws;
}

class HistoryKinds : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
};

// ---- kind 13

TEST_F(HistoryKinds, InPastAnExactRepeatIsOmitted) {
  const tTestHistory h(GameOf(6, 49, {Range(1, 6), Range(7, 12), Range(1, 6), {1, 2, 3, 4, 5, 13}}));
  tFilterRec f = Rec(ftInPast);
  tInPastFilterModel m(f, EnvWith(h));
  m.Open();
  // A new record: high k - 1.
  EXPECT_EQ(m.High(), 5);
  EXPECT_EQ(m.LastEffect(), (tInPastEffect{1, 4}));
  EXPECT_EQ(m.WouldOmitText(), "Would omit 25.0% (1/4) of actual drawings.");
  EXPECT_EQ(m.IncommonText(), "in common with any past drawing of Test Lotto.");
  EXPECT_EQ(m.EffectOnText(), "Effect of this filter on Test Lotto:");
  // At 4 the last draw shares five numbers with the first.
  m.HighDown();
  EXPECT_EQ(m.LastEffect(), (tInPastEffect{2, 4}));
  // An omitted draw is not retained: at 1 the third draw is omitted and cannot omit the
  // fourth; the first does.
  for (int i = 0; i < 3; ++i) m.HighDown();
  EXPECT_EQ(m.High(), 1);
  EXPECT_EQ(m.LastEffect(), (tInPastEffect{2, 4}));
}

TEST_F(HistoryKinds, InPastBoxesAndReopening) {
  const tTestHistory h(GameOf(6, 49, {Range(1, 6), Range(7, 12)}));
  tFilterRec f = Rec(ftInPast);
  f.Low = 2;
  f.High = 3;
  tInPastFilterModel m(f, EnvWith(h));
  int writes = 0;
  m.WriteBoxes = [&] {
    EXPECT_TRUE(m.Updating());
    ++writes;
  };
  m.Open();
  EXPECT_EQ(writes, 1);
  for (int i = 0; i < 9; ++i) m.HighUp();
  EXPECT_EQ(m.High(), 6);
  m.TypedHigh("1");
  EXPECT_EQ(m.High(), 1);
  EXPECT_EQ(m.Working().Low, 1);  // lowered to high
  m.HighDown();
  m.HighDown();
  EXPECT_EQ(m.High(), 0);
  EXPECT_EQ(m.Working().Low, 0);
  m.TypedHigh("99");
  EXPECT_EQ(m.High(), 6);
  EXPECT_TRUE(tHistoryFilterModel::AcceptsChar('7'));
  EXPECT_FALSE(tHistoryFilterModel::AcceptsChar('-'));
  // Saved with high 0, the filter reopens with the proposal.
  m.TypedHigh("0");
  m.CopyBack(f);
  tInPastFilterModel again(f, EnvWith(h));
  again.Open();
  EXPECT_EQ(again.High(), 5);
  // Default: the same proposal.
  again.TypedHigh("2");
  again.Default();
  EXPECT_EQ(again.High(), 5);
}

TEST_F(HistoryKinds, InPastFastCountEqualsThePairwiseRuleOnTheRealHistory) {
  const tDrawsView d = DrawsOf(test::Canada649().Cvh());
  const tInPastCounter counter(d);
  for (int high = 0; high <= 7; ++high) EXPECT_EQ(counter.Count(high), test::InPastEffectPairwise(d, high)) << high;
}

TEST_F(HistoryKinds, InPastFastCountEqualsThePairwiseRuleOnRandomHistories) {
  std::mt19937 gen(13);
  struct tGame {
    int draws, main, pool, lowest;
  };
  // Small pools make many repeats; 20 of 80 takes the masks, not the subsets.
  const tGame games[] = {{300, 3, 10, 1}, {400, 6, 49, 1}, {200, 6, 12, 0}, {250, 7, 35, 1},
                         {150, 10, 20, 1}, {120, 20, 80, 1}, {60, 5, 99, 0},  {1, 6, 49, 1}};
  for (const tGame& g : games) {
    const test::tDrawRecords records(RandomDraws(gen, g.draws, g.main, g.pool, g.lowest));
    const tInPastCounter counter(records.View());
    for (int high = 0; high <= g.main + 1; ++high)
      ASSERT_EQ(counter.Count(high), test::InPastEffectPairwise(records.View(), high))
          << g.main << "/" << g.pool << " high " << high;
  }
  // A repeated number in a draw, and numbers above 127, are compared number by number.
  const test::tDrawRecords odd({{1, 1, 2}, {1, 2, 3}, {200, 201, 3}, {200, 4, 5}, {2, 3, 1}});
  const tInPastCounter counter(odd.View());
  for (int high = 0; high <= 3; ++high) EXPECT_EQ(counter.Count(high), test::InPastEffectPairwise(odd.View(), high));
  EXPECT_EQ(tInPastCounter(tDrawsView{}).Count(2), tInPastEffect{});
}

// ---- kind 14

TEST_F(HistoryKinds, LastXHistoryDataNeverTakesTheFirstDrawAndIsTrimmed) {
  const tTestHistory h(GameOf(6, 49, {Range(1, 6), Range(7, 12), Range(13, 18)}));
  const tLastXHistoryData data(Rec(ftInLastX), EnvWith(h));
  EXPECT_EQ(data.Depths(), 2);
  EXPECT_EQ(data.HighestBound(), 6);
  ASSERT_EQ(data.InDraws().size(), 3u);  // 49 entries cut to the depths + 1
  ASSERT_EQ(data.Distinct().size(), 3u);
  EXPECT_EQ(Members(data.InDraws()[0]), Range(13, 18));
  EXPECT_EQ(Members(data.InDraws()[1]), Range(7, 18));
  EXPECT_TRUE(data.InDraws()[2].Empty());
  EXPECT_EQ(data.Distinct(), (std::vector<std::int32_t>{6, 12, 0}));
}

TEST_F(HistoryKinds, LastXHistoryDataGrowsAndStopsAtM) {
  struct tCase {
    int draws, m;
    int depths;
    std::size_t length;
  };
  const tCase cases[] = {
      {13, 4, 12, 13},  // 4 entries, grown by 10 to 14, cut to 13
      {5, 4, 4, 4},     // exactly full: nothing to cut, no extra entry
      {9, 3, 1, 2},     // three numbers seen at once: M reached
  };
  for (const tCase& c : cases) {
    const tTestHistory h(GameOf(3, 10, std::vector<std::vector<int>>(static_cast<std::size_t>(c.draws), {1, 2, 3})));
    const tLastXHistoryData data(Rec(ftInLastX, 3, c.m), EnvWith(h, c.m));
    EXPECT_EQ(data.Depths(), c.depths) << c.draws << " " << c.m;
    EXPECT_EQ(data.InDraws().size(), c.length) << c.draws << " " << c.m;
    EXPECT_EQ(data.Distinct().size(), c.length);
  }
  // No history: no depth.
  const tLastXHistoryData none(Rec(ftInLastX), test::EnvWithout(49));
  EXPECT_EQ(none.Depths(), 0);
  EXPECT_EQ(none.InDraws().size(), 1u);
}

TEST_F(HistoryKinds, LastXProposalOnTheRealHistory) {
  const tTestHistory& h = test::Canada649();
  const tDrawsView d = DrawsOf(h.Cvh());
  // The smallest count of last draws whose numbers cover at least 25 different numbers.
  tNumberSet seen;
  int x = 0;
  for (int i = d.last; i > d.first && seen.Count() < 25; --i) {
    for (int j = 0; j < 6; ++j) seen.Include(d.Main(i)[j]);
    ++x;
  }
  tLastXFilterModel m(Rec(ftInLastX), EnvWith(h));
  m.Open();
  EXPECT_EQ(m.Low(), 3);
  EXPECT_EQ(m.High(), 6);
  EXPECT_EQ(m.X(), x);
  EXPECT_EQ(m.Working().Choices, seen);
  EXPECT_EQ(m.NumbersText(), "(" + std::to_string(seen.Count()) + " numbers)");
  EXPECT_EQ(m.EffectOnText(), "Effect of this range on " + h.Cvh().GameName() + ":");
  EXPECT_EQ(m.Working().HistTested, h.Cvh().DrawsInRange());
  EXPECT_NE(m.WouldOmitText().find("of actual drawings."), std::string::npos);
  // The same through CalcDefaults.
  tFilterRec f = Rec(ftInLastX);
  tLastXFilterModel::CalcDefaults(f, EnvWith(h));
  EXPECT_EQ(f.xback, x);
  EXPECT_EQ(f.Low, 3);
  EXPECT_EQ(f.High, 6);
  EXPECT_EQ(f.Choices, seen);
  // Stepping back a depth takes that depth's union.
  m.XUp();
  EXPECT_EQ(m.X(), x + 1);
  EXPECT_GE(m.Working().Choices.Count(), seen.Count());
}

TEST_F(HistoryKinds, LastXWithAnotherMainCountIsSimulated) {
  const tTestHistory five(GameOf(5, 49, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}));
  test::tScriptedRandom random({0.1, 0.5, 0.9});
  tFilterDialogEnv env = EnvWith(five);
  env.Random = &random;
  tLastXFilterModel m(Rec(ftInLastX), env);
  m.Open();
  EXPECT_FALSE(m.HistoryUsable());
  EXPECT_EQ(m.EffectOnText(), "Effect of this range on random 6/49 data:");
  EXPECT_EQ(m.Working().HistTested, 10000);
  EXPECT_EQ(random.Drawn(), 10000u);
  const std::string text = m.WouldOmitText();
  EXPECT_NE(text.find("/10000) of simulated drawings."), std::string::npos) << text;
}

TEST_F(HistoryKinds, LastXWithTooShortAHistory) {
  test::TempDir dir;
  InitLog(dir.File("tavo.ini"), true);
  const tTestHistory h(GameOf(6, 49, {Range(1, 6), Range(7, 12), Range(13, 18)}));
  tFilterRec f = Rec(ftInLastX);
  tLastXFilterModel m(f, EnvWith(h));
  m.Open();
  LogEnabled = false;
  const std::string log = test::ReadFileBytes(dir.File("tavo.log"));
  LogFileName.clear();
  EXPECT_NE(log.find("LastHistoryform.error afilter.xback = 3. length(adata.fInDraws) = 3"), std::string::npos)
      << log;
  // x lies beyond the depths: no depth is read; the count is that of the set the record
  // holds, which the back-test builds from the last x draws of the range.
  EXPECT_EQ(m.X(), 3);
  EXPECT_EQ(Members(m.Working().Choices), Range(1, 18));
  EXPECT_EQ(m.NumbersText(), "(18 numbers)");
  EXPECT_EQ(m.Low(), 3);
  EXPECT_EQ(m.High(), 6);
  m.XUp();
  EXPECT_EQ(m.X(), 3);
  // Down to a depth: that depth's union.
  m.XDown();
  EXPECT_EQ(m.X(), 2);
  EXPECT_EQ(Members(m.Working().Choices), Range(7, 18));
  EXPECT_EQ(m.NumbersText(), "(12 numbers)");
}

TEST_F(HistoryKinds, LastXBeyondTheDepthsShowsTheSetItKeeps) {
  // A history too short for the proposal and a game of another main count, so the
  // back-test leaves the set as it is.
  const tTestHistory h(GameOf(5, 49, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}));
  tFilterRec f = Rec(ftInLastX);
  f.Choices = test::SetOf({4, 8, 15});
  tLastXFilterModel m(f, EnvWith(h));
  m.Open();
  EXPECT_EQ(m.X(), 2);  // one depth
  EXPECT_EQ(Members(m.Working().Choices), (std::vector<int>{4, 8, 15}));
  EXPECT_EQ(m.NumbersText(), "(3 numbers)");
}

TEST_F(HistoryKinds, LastXLookBackStaysWithinAByte) {
  // 300 draws of 1..49 never show 99 different numbers: about 300 depths.
  std::mt19937 gen(5);
  const tTestHistory h(GameOf(6, 49, RandomDraws(gen, 300, 6, 49)));
  tFilterRec f = Rec(ftInLastX, 6, 99);
  tLastXFilterModel m(f, EnvWith(h, 99));
  m.Open();
  EXPECT_EQ(m.Data()->Depths(), 299);
  EXPECT_EQ(m.XMax(), 255);
  EXPECT_EQ(m.X(), 255);
  m.XUp();
  EXPECT_EQ(m.X(), 255);
  EXPECT_EQ(m.Working().Choices, m.Data()->InDraws()[254]);
}

TEST_F(HistoryKinds, LastXBoxes) {
  const tTestHistory& h = test::Canada649();
  tFilterRec f = Rec(ftInLastX);
  f.Low = 2;
  f.High = 4;
  f.xback = 5;
  tLastXFilterModel m(f, EnvWith(h));
  m.Open();
  EXPECT_EQ(m.X(), 5);  // not new
  m.LowUp();
  m.LowUp();
  m.LowUp();
  EXPECT_EQ(m.Low(), 5);
  EXPECT_EQ(m.High(), 5);  // raised to low
  m.HighDown();
  EXPECT_EQ(m.High(), 6);  // below low: k
  m.TypedHigh("1");
  EXPECT_EQ(m.High(), 1);
  EXPECT_EQ(m.Low(), 1);
  m.TypedLow("8");
  EXPECT_EQ(m.Low(), 6);
  EXPECT_EQ(m.High(), 6);
  for (int i = 0; i < 10; ++i) m.XDown();
  EXPECT_EQ(m.X(), 1);
  EXPECT_EQ(m.NumbersText(), "(6 numbers)");
}

// ---- kind 15

TEST_F(HistoryKinds, InLastBoxes) {
  const tTestHistory& h = test::Canada649();
  tInLastFilterModel m(Rec(ftInLastDraw), EnvWith(h));
  m.Open();
  EXPECT_EQ(m.Low(), 0);
  EXPECT_EQ(m.High(), 6);
  EXPECT_EQ(m.Working().Choices.Count(), 6);  // the last draw's numbers
  EXPECT_EQ(m.Working().HistTested, h.Cvh().DrawsInRange());
  EXPECT_EQ(m.WouldOmitText(), "Would omit 0.0% (0/" + std::to_string(h.Cvh().DrawsInRange()) +
                                   ") of actual drawings.");
  m.TypedHigh("2");
  m.TypedLow("2");
  EXPECT_EQ(m.Low(), 2);
  EXPECT_EQ(m.High(), 2);
  EXPECT_GT(m.Working().HistOmitted, 0);
  // One press of the high box's down button makes high k.
  m.HighDown();
  EXPECT_EQ(m.High(), 6);
  for (int i = 0; i < 9; ++i) m.LowUp();
  EXPECT_EQ(m.Low(), 6);
  m.Default();
  EXPECT_EQ(m.Low(), 0);
  EXPECT_EQ(m.High(), 6);
  EXPECT_EQ(m.EffectOnText(), "Effect of this range on " + h.Cvh().GameName() + ":");
}

// ---- kind 16

TEST_F(HistoryKinds, MultiHit) {
  const tTestHistory& h = test::Canada649();
  tMultiHitFilterModel m(Rec(ftMultiHit), EnvWith(h));
  m.Open();
  EXPECT_EQ(m.High(), 3);
  EXPECT_EQ(m.X(), 10);
  EXPECT_TRUE(m.EffectVisible());
  tFilterRec f = Rec(ftMultiHit);
  f.High = 3;
  f.xback = 10;
  BacktestFilter(f, h.Cvh());
  EXPECT_EQ(m.Working().HistOmitted, f.HistOmitted);
  EXPECT_EQ(m.Working().HistTested, f.HistTested);
  for (int i = 0; i < 12; ++i) m.HitsUp();
  EXPECT_EQ(m.High(), 10);
  m.TypedHits("0");
  m.HitsDown();
  EXPECT_EQ(m.High(), 0);
  for (int i = 0; i < 45; ++i) m.XUp();
  EXPECT_EQ(m.X(), 50);
  m.TypedX("70");
  EXPECT_EQ(m.X(), 50);
  m.TypedX("7");
  EXPECT_EQ(m.X(), 7);
  m.TypedHits("12");
  EXPECT_EQ(m.High(), 10);
  EXPECT_EQ(m.EffectOnText(), "Effect of this filter on " + h.Cvh().GameName() + ":");
}

TEST_F(HistoryKinds, MultiHitWithAnotherMainCountShowsNoEffect) {
  const tTestHistory five(GameOf(5, 49, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}}));
  tMultiHitFilterModel m(Rec(ftMultiHit), EnvWith(five));
  m.Open();
  EXPECT_FALSE(m.EffectVisible());
  EXPECT_EQ(m.Working().HistTested, 0);
  // Saved with high 0, it reopens with the proposal.
  tFilterRec f = Rec(ftMultiHit);
  f.xback = 20;
  tMultiHitFilterModel again(f, EnvWith(five));
  again.Open();
  EXPECT_EQ(again.High(), 3);
  EXPECT_EQ(again.X(), 10);
}

TEST_F(HistoryKinds, ProposalsWithoutADialog) {
  tFilterRec past = Rec(ftInPast, 7, 35);
  tInPastFilterModel::CalcDefaults(past, test::EnvWithout(35));
  EXPECT_EQ(past.High, 6);
  tFilterRec hit = Rec(ftMultiHit);
  tMultiHitFilterModel::CalcDefaults(hit, test::EnvWithout(49));
  EXPECT_EQ(hit.High, 3);
  EXPECT_EQ(hit.xback, 10);
  EXPECT_EQ(hit.Low, 0);
  tFilterRec last = Rec(ftInLastDraw, 5, 39);
  tInLastFilterModel::CalcDefaults(last, test::EnvWithout(39));
  EXPECT_EQ(last.Low, 0);
  EXPECT_EQ(last.High, 5);
}

}  // namespace
}  // namespace tavo
