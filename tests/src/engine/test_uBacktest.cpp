/*
 * Tests the history backtest of filters: how a loaded draw history fills each filter's HistTested
 * and HistOmitted counters, how history-based filters take their choices from the end of the draw
 * range, random-sample backtests, and agreement of the engine's history kinds with the reference
 * engine. The Backtest fixture encodes a synthetic game, loads it into cvh_, and points the global
 * engine settings at it. TearDown clears those settings. Each test sets cvh_'s first or last draw
 * before preparing or backtesting, because that range decides which draws are read.
 */
#include <gtest/gtest.h>

#include <map>

#include "CvhTestEncoder.h"
#include "ReferenceEngine.h"
#include "engine/uBacktest.h"
#include "engine/uEngineSettings.h"
#include "engine/uWheel.h"
#include "history/cvhu.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"

namespace tavo {
namespace {

// n draws of mainCount numbers out of 1..20 (a game of 49), so that numbers repeat often.
test::tCvhGame Game(int n, int mainCount = 6, bool pool = true) {
  test::tCvhGame game;
  game.MainCount = mainCount;
  game.DrawSize = mainCount;
  tPackedDate date = test::PackDate(2020, 3, 1);
  // Without a pool entry the history reports PoolSize 0, which PoolSizeZeroKeepsTheHighestNumber
  // relies on.
  if (pool) game.Pools = {{date, 49, 0}};
  for (int d = 1; d <= n; ++d) {
    test::tCvhDraw draw;
    draw.Date = date;
    // 11 and 20 share no factor, so i*11 mod 20 differs for each i below 20 and no draw repeats a
    // number. For d=1 the draw starts 8, 19, 10.
    for (int i = 0; i < mainCount; ++i) draw.Main.push_back(static_cast<std::uint8_t>((d * 7 + i * 11) % 20 + 1));
    game.Draws.push_back(draw);
    date = AddDaysToPackedDate(date, 1);
  }
  return game;
}

class Backtest : public ::testing::Test {
 protected:
  void Load(const test::tCvhGame& game) {
    ASSERT_TRUE(cvh_.LoadHistoryFromBytes(test::EncodeCvh(game, {}), "t.cvh"));
    settings_.SetHistory(&cvh_);
    // The global settings point into this fixture, so TearDown must reset them before cvh_ and
    // settings_ are destroyed.
    SetEngineSettings(&settings_);
  }
  void TearDown() override { SetEngineSettings(nullptr); }
  std::vector<int> Main(int i) const {
    // Numbers come back in stored order, so callers sort them before comparing with a set.
    const std::uint8_t* r = cvh_.DrawRecord(i) + kDrawNumbersOffset;
    return std::vector<int>(r, r + cvh_.MainCount());
  }
  static std::vector<int> Members(const tNumberSet& s) {
    std::vector<int> v;
    // Scans every member index 0..103, so the result is in ascending order.
    for (int m = 0; m < 104; ++m)
      if (s.Has(m)) v.push_back(m);
    return v;
  }
  tCvh cvh_;
  tSimpleEngineSettings settings_;
};

tWheelDef Def6() {
  tWheelDef d;
  d.PickSize = 6;
  d.NumberCount = 12;
  d.MaxNumber = 49;
  d.Numbers[0] = 12;
  for (int i = 1; i <= 12; ++i) d.Numbers[i] = static_cast<std::uint8_t>(i * 4);
  return d;
}

// With the history backtest off, adding a filter only clears Filtered. Earlier engine counters
// stay, and the new filter gets no history counts.
TEST_F(Backtest, FlagOffClearsFilteredOnly) {
  Load(Game(50));
  tFilteredWheel w(Def6());
  w.AddFilter(NewFilterRec(ftSums, 6, 49, 0));
  w.ApplyFilters();
  ASSERT_TRUE(w.Filtered());
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 0);
  f.High = 300;
  w.AddFilter(f);
  EXPECT_FALSE(w.Filtered());
  EXPECT_EQ(w.GetFilter(1).HistTested, 0);
  EXPECT_GT(w.GetFilter(0).Tested, 0);
}

TEST_F(Backtest, ListChargesTheFirstFilterThatOmits) {
  Load(Game(50));
  // Draws 11 to 50 give 40 draws. The first filter omits every second one, so 20 draws reach the
  // later filters.
  cvh_.SetFirstDraw(11);
  tFilteredWheel w(Def6());
  w.SetHistoryBacktest(true);
  ASSERT_TRUE(w.HistoryBacktest());
  tFilterRec omit = NewFilterRec(ftOmitEveryNth, 6, 49, 0);
  omit.xback = 2;
  w.AddFilter(omit);
  EXPECT_EQ(w.GetFilter(0).HistTested, 0);  // one filter: nothing changes
  tFilterRec past = NewFilterRec(ftInPast, 6, 49, 0);  // never omits in the list
  w.AddFilter(past);
  tFilterRec sum = NewFilterRec(ftSums, 6, 49, 0);
  sum.High = 150;
  w.AddFilter(sum);
  // 40 draws; Tested is counted after the test: omitted at 0, 2, 4, ...
  EXPECT_EQ(w.GetFilter(0).HistTested, 40);
  EXPECT_EQ(w.GetFilter(0).HistOmitted, 20);
  EXPECT_EQ(w.GetFilter(1).HistTested, 20);
  EXPECT_EQ(w.GetFilter(1).HistOmitted, 0);
  EXPECT_EQ(w.GetFilter(2).HistTested, 20);
  int over = 0;
  // Draws 12, 14, ..., 50 are the 20 that survive the omit filter and reach the sums filter.
  for (int i = 12; i <= 50; i += 2) {
    int s = 0;
    for (int x : Main(i)) s += x;
    over += s > 150;
  }
  EXPECT_EQ(w.GetFilter(2).HistOmitted, over);
  // The backtest touches only the Hist counters. The engine's Tested stays 0.
  for (const tFilterRec& f : w.Filters()) EXPECT_EQ(f.Tested, 0);
}

TEST_F(Backtest, OtherPickSizeChangesNothing) {
  // History draws of 5 numbers do not match the wheel's pick of 6, so the preset HistTested of 9
  // survives AddFilter.
  Load(Game(50, 5));
  tFilteredWheel w(Def6());
  w.SetHistoryBacktest(true);
  tFilterRec f = NewFilterRec(ftInLastDraw, 6, 49, 0);
  f.Choices.Include(33);
  f.HistTested = 9;
  w.AddFilter(NewFilterRec(ftSums, 6, 49, 0));
  w.AddFilter(f);
  EXPECT_EQ(w.GetFilter(1).HistTested, 9);
  PrepareFilter(f);
  EXPECT_EQ(Members(f.Choices), std::vector<int>{33});
  EXPECT_EQ(f.HistTested, 0);  // the counters are cleared all the same
}

TEST_F(Backtest, PreparationReadsTheEndOfTheRange) {
  Load(Game(120));
  cvh_.SetLastDraw(100);
  tFilterRec last = NewFilterRec(ftInLastDraw, 6, 49, 0);
  PrepareFilter(last);
  std::vector<int> expect = Main(100);
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(Members(last.Choices), expect);

  tFilterRec hit = NewFilterRec(ftMultiHit, 6, 49, 0);
  // With High 2, a number must appear at least 3 times in draws 91..100 to be chosen.
  hit.xback = 10;
  hit.High = 2;
  PrepareFilter(hit);
  std::map<int, int> counts;
  for (int i = 91; i <= 100; ++i)
    for (int x : Main(i)) ++counts[x];
  std::vector<int> often;
  for (auto [x, n] : counts)
    if (n >= 3) often.push_back(x);
  EXPECT_EQ(Members(hit.Choices), often);
  EXPECT_FALSE(often.empty());

  tFilterRec lastX = NewFilterRec(ftInLastX, 6, 49, 0);
  lastX.xback = 3;
  PrepareFilter(lastX);
  std::set<int> seen;
  for (int i = 98; i <= 100; ++i)
    for (int x : Main(i)) seen.insert(x);
  EXPECT_EQ(Members(lastX.Choices), std::vector<int>(seen.begin(), seen.end()));
  // A look-back of 0 draws chooses nothing.
  lastX.xback = 0;
  PrepareFilter(lastX);
  EXPECT_TRUE(lastX.Choices.Empty());
}

// Looking back further than the history reaches stops at draw 1 instead of reading draw 1
// again for every missing draw.
TEST_F(Backtest, LookBackStopsAtTheFirstDraw) {
  Load(Game(120));
  cvh_.SetLastDraw(5);
  tFilterRec hit = NewFilterRec(ftMultiHit, 6, 49, 0);
  hit.xback = 10;
  hit.High = 1;
  PrepareFilter(hit);
  std::map<int, int> counts;
  for (int i = 1; i <= 5; ++i)
    for (int x : Main(i)) ++counts[x];
  std::vector<int> often;
  for (auto [x, n] : counts)
    if (n >= 2) often.push_back(x);
  EXPECT_EQ(Members(hit.Choices), often);
}

TEST_F(Backtest, SingleFilterOverTheRange) {
  Load(Game(80));
  // A negative first draw counts back from the end: the last 30 draws, 51..80.
  cvh_.SetFirstDraw(-30);
  tFilterRec f = NewFilterRec(ftSums, 6, 40, 0);
  f.Low = 100;
  f.High = 200;
  BacktestFilter(f, cvh_);
  EXPECT_EQ(f.HistTested, 30);
  int omitted = 0;
  for (int i = 51; i <= 80; ++i) {
    int s = 0;
    for (int x : Main(i)) s += x;
    omitted += s < 100 || s > 200;
  }
  EXPECT_EQ(f.HistOmitted, omitted);
  // BacktestFilter takes the pick size and top number from the history (pool of 49) rather than
  // the 40 it was created with.
  EXPECT_EQ(f.PickSize, 6);
  EXPECT_EQ(f.MaxNumber, 49);
  EXPECT_EQ(f.Tested, 0);
}

TEST_F(Backtest, PoolSizeZeroKeepsTheHighestNumber) {
  Load(Game(20, 6, false));
  ASSERT_EQ(cvh_.PoolSize(), 0);
  tFilterRec f = NewFilterRec(ftGap, 6, 49, 0);
  f.High = 60;
  BacktestFilter(f, cvh_);
  // With no pool, the filter keeps the 49 it was created with.
  EXPECT_EQ(f.MaxNumber, 49);
  EXPECT_EQ(f.HistOmitted, 0);
}

TEST_F(Backtest, RandomSamples) {
  // A fixed seed keeps the sampled omission count reproducible.
  tLcgRandom random(7);
  SetProgramRandom(&random);
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 0);
  f.High = 400;
  BacktestFilterRandom(f, 1000);
  EXPECT_EQ(f.HistTested, 1000);
  EXPECT_EQ(f.HistOmitted, 0);
  EXPECT_EQ(f.Tested, 0);
  f.Low = 150;
  BacktestFilterRandom(f, 1000);
  EXPECT_GT(f.HistOmitted, 300);
  EXPECT_LT(f.HistOmitted, 700);
  // A negative sample count tests nothing and leaves HistTested at 0.
  BacktestFilterRandom(f, -3);
  EXPECT_EQ(f.HistTested, 0);
  // The generator is local, so the global must not keep pointing to it after the test.
  SetProgramRandom(nullptr);
}

// The engine with the history kinds over a loaded history agrees with the plain engine.
TEST_F(Backtest, EngineHistoryKindsMatchThePlainEngine) {
  Load(Game(300));
  cvh_.SetFirstDraw(-200);
  tWheelDef d;
  d.PickSize = 6;
  d.NumberCount = 22;
  d.MaxNumber = 49;
  d.Numbers[0] = 22;
  // Picks the 22 even numbers 2..44.
  for (int i = 1; i <= 22; ++i) d.Numbers[i] = static_cast<std::uint8_t>(i * 2);
  tFilterList list;
  for (int high : {1, 2, 3}) {
    tFilterRec past = NewFilterRec(ftInPast, 6, 49, 0);
    past.High = static_cast<std::uint16_t>(high);
    list.push_back(past);
  }
  tFilterRec lastX = NewFilterRec(ftInLastX, 6, 49, 0);
  lastX.xback = 5;
  lastX.High = 2;
  // The list order becomes lastX, three InPast filters, then MultiHit.
  list.insert(list.begin(), lastX);
  tFilterRec hit = NewFilterRec(ftMultiHit, 6, 49, 0);
  hit.xback = 30;
  hit.High = 5;
  list.push_back(hit);
  for (tFilterRec& f : list) PrepareFilter(f);
  // ReferenceApply writes its counters into ref, so the wheel gets its own copy in list.
  tFilterList ref = list;
  const test::tReferenceRun expect = test::ReferenceApply(d, ref, CurrentFilterContext(), 1000000);
  tFilteredWheel w(d);
  w.AssignLoaded(d, list, {});
  w.ApplyFilters();
  EXPECT_EQ(w.Results(), expect.results);
  for (size_t i = 0; i < ref.size(); ++i) {
    EXPECT_EQ(w.Filters()[i].Tested, ref[i].Tested) << i;
    EXPECT_EQ(w.Filters()[i].Omitted, ref[i].Omitted) << i;
    EXPECT_EQ(w.Filters()[i].LastValue, ref[i].LastValue) << i;
  }
  // ref[1] is the InPast filter with High 1. Requiring omissions from it makes sure the comparison
  // covers a filter that actually removes combinations.
  EXPECT_GT(ref[1].Omitted, 0);
}

}  // namespace
}  // namespace tavo
