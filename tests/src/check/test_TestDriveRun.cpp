/*
 * Checks that tTestDriveEngine, run over a span of drawings in a loaded history, gives the same
 * totals per main/bonus category, per-drawing counts and texts, and winners as
 * test::PlainTestDrive. Each history is a game description encoded with EncodeCvh and loaded from
 * bytes, and random games vary the pick size, power numbers, bonus pools, ranges, memory caps and
 * thread counts. Further cases compare tTicketMasks' ways of counting (formula, columns, subset
 * counts, walk) with one another, check the column memory cap, and check that thread counts follow
 * the CPU affinity mask.
 */
#include "check/TestDriveRun.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "CheckTestWheels.h"
#include "CvhTestEncoder.h"
#include "PlainTestDrive.h"
#include "core/Lottery.h"
#include "engine/EngineParameters.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "platform/Processes.h"

namespace tavo {
namespace {

using test::FullWheel;
using test::KeptWheel;
using test::Range;

// Builds a prize set holding each (main, bonus) category listed, with BonusLevels set to the given
// count.
tWinSet SetOf(int bonusLevels, std::initializer_list<std::pair<int, int>> tiers) {
  tWinSet set;
  set.BonusLevels = static_cast<std::uint8_t>(bonusLevels);
  for (auto [m, b] : tiers) WinSetInclude(set, m, b, true);
  return set;
}

// A game of the given drawings (main numbers, then bonus numbers), one pool of maxMain.
test::tCvhGame GameOf(int drawSize, int mains, int bonus, const std::vector<std::vector<int>>& draws,
                      int maxMain = 49, bool ownPool = false, int maxBonus = 0) {
  // The first `mains` values of each drawing go to Main and the rest to Bonus, so {1,2,3,4,5,6,7}
  // with mains 6 gives main 1..6 and bonus 7.
  test::tCvhGame g;
  g.DrawSize = drawSize;
  g.MainCount = mains;
  g.BonusCount = bonus;
  if (ownPool) g.GameFlags = cvh::kFlagOwnBonusPool;
  // The single pool is dated a year before the first drawing.
  g.Pools.push_back({test::PackDate(2000, 1, 1), static_cast<std::uint8_t>(maxMain), static_cast<std::uint8_t>(maxBonus)});
  for (size_t i = 0; i < draws.size(); ++i) {
    test::tCvhDraw d;
    // Drawing i is dated 3*i days after the first date, so drawing 2 falls six days later.
    d.Date = AddDaysToPackedDate(test::PackDate(2001, 1, 1), static_cast<int>(i) * 3);
    for (size_t j = 0; j < draws[i].size(); ++j)
      (static_cast<int>(j) < mains ? d.Main : d.Bonus).push_back(static_cast<std::uint8_t>(draws[i][j]));
    g.Draws.push_back(d);
  }
  return g;
}

// A failed load is reported through EXPECT_TRUE, but the object is still returned and the test
// goes on.
std::unique_ptr<tCvh> Load(const test::tCvhGame& game) {
  auto h = std::make_unique<tCvh>();
  EXPECT_TRUE(h->LoadHistoryFromBytes(test::EncodeCvh(game, {}), "game.cvh"));
  return h;
}

// The range is asserted first because Counts and Texts are indexed per drawing, and the
// per-drawing loop names the drawing that differs.
void ExpectSameRun(const tDriveRun& fast, const tDriveRun& plain, const std::string& what) {
  ASSERT_EQ(fast.First, plain.First) << what;
  ASSERT_EQ(fast.Last, plain.Last) << what;
  EXPECT_EQ(fast.Top, plain.Top) << what;
  EXPECT_EQ(fast.Bonus, plain.Bonus) << what;
  EXPECT_EQ(fast.Totals, plain.Totals) << what;
  ASSERT_EQ(fast.Counts.size(), plain.Counts.size()) << what;
  for (size_t i = 0; i < fast.Counts.size(); ++i) {
    EXPECT_EQ(fast.Counts[i], plain.Counts[i]) << what << " drawing " << i;
    EXPECT_EQ(fast.Texts[i], plain.Texts[i]) << what << " drawing " << i;
  }
  EXPECT_EQ(fast.Winners, plain.Winners) << what;
}

TEST(TestDriveRun, ATicketCountsUnderItsOwnCategoryElseWithoutBonus) {
  // One drawing 1..6 + 7. Ticket 1-2-3-4-5-7: five main matches and the bonus; ticket
  // 1-2-3-7-8-9: three and the bonus.
  const auto history = Load(GameOf(6, 6, 1, {{1, 2, 3, 4, 5, 6, 7}}));
  auto fiveWheel = KeptWheel(6, {1, 2, 3, 4, 5, 7}, {1});
  auto threeWheel = KeptWheel(6, {1, 2, 3, 7, 8, 9}, {1});
  struct {
    tFilteredWheel* wheel;
    tWinSet set;
    int m, b;  // the category counted, -1: none
  } cases[] = {
      {fiveWheel.get(), SetOf(1, {{5, 0}, {5, 1}}), 5, 1},
      {fiveWheel.get(), SetOf(1, {{5, 0}}), 5, 0},
      {fiveWheel.get(), SetOf(1, {{6, 0}, {4, 1}}), -1, -1},
      {threeWheel.get(), SetOf(1, {{3, 0}}), 3, 0},
      {threeWheel.get(), SetOf(1, {{3, 1}}), 3, 1},
  };
  // Each case expects exactly one ticket in category [m][b], or nothing when m is -1. Case two
  // shows the fallback: the ticket matches 5+1, only 5+0 is in the set, and it counts as 5+0. Case
  // three shows there is no fallback to fewer mains.
  for (const auto& c : cases) {
    tTestDriveEngine engine(*c.wheel);
    tDriveRun run;
    // Drawings 1 to 1, with one bonus number in use.
    ASSERT_TRUE(engine.Run(*history, 1, 1, 1, c.set, run));
    tDriveTotals expected{};
    if (c.m >= 0) expected[static_cast<size_t>(c.m)][static_cast<size_t>(c.b)] = 1;
    EXPECT_EQ(run.Totals, expected) << c.m << "," << c.b;
    EXPECT_EQ(run.Winners.size(), c.m >= 0 ? 1u : 0u);
    ExpectSameRun(run, test::PlainTestDrive(*c.wheel, *history, 1, 1, 1, c.set), "case");
  }
}

TEST(TestDriveRun, APickFiveWheelReadsTheBonusFromTheSeventhPlace) {
  // Six main numbers and a bonus: the bonus 9 stands in the 7th place.
  const auto history = Load(GameOf(5, 6, 1, {{1, 2, 3, 4, 5, 6, 9}}));
  // The single ticket holds four drawn main numbers and the bonus 9.
  auto wheel = KeptWheel(5, {1, 2, 3, 4, 9}, {1});
  tTestDriveEngine engine(*wheel);
  tDriveRun run;
  ASSERT_TRUE(engine.Run(*history, 1, 1, 1, SetOf(1, {{4, 1}}), run));
  EXPECT_EQ(run.Top, 5);
  EXPECT_EQ(run.Totals[4][1], 1u);
  // Each text entry is "count-mains#", with "+nB" added for bonus categories, and ends in a blank.
  EXPECT_EQ(run.Texts[0], "1-4#+1B ");
  // Without the bonus in use the 9 counts for nothing.
  ASSERT_TRUE(engine.Run(*history, 1, 1, 0, SetOf(1, {{4, 1}, {4, 0}}), run));
  EXPECT_EQ(run.Totals[4][0], 1u);
  EXPECT_EQ(run.Texts[0], "1-4# ");
}

TEST(TestDriveRun, ResultTextsPerBonusLevel) {
  tMatchCounts c{};
  c[5][0] = 2;
  c[4][0] = 12;
  c[3][0] = 150;
  c[5][1] = 1;
  c[3][1] = 7;
  c[4][2] = 3;
  c[2][0] = 99;  // not in the set
  tWinSet set = SetOf(2, {{6, 0}, {5, 0}, {4, 0}, {3, 0}, {5, 1}, {3, 1}, {4, 2}});
  struct {
    int bonus;
    std::string text;
  } cases[] = {{0, "2-5# 12-4# 150-3# "},
               {1, "2-5# 12-4# 150-3# 1-5#+1B 7-3#+1B "},
               {2, "2-5# 12-4# 150-3# 1-5#+1B 7-3#+1B 3-4#+2B "}};
  // Each bonus level up to the requested one adds its categories, main counts descending. 6+0 is
  // in the set but has a count of zero and is left out, and 2+0 is counted but not in the set.
  for (const auto& t : cases) EXPECT_EQ(DriveResultText(c, set, 6, t.bonus), t.text) << t.bonus;
  // Nothing won: empty.
  tMatchCounts none{};
  none[2][0] = 40;
  EXPECT_EQ(DriveResultText(none, set, 6, 2), "");
}

TEST(TestDriveRun, TheRangeIsClampedAndAnEmptyRangeHasNoEntries) {
  const auto history = Load(GameOf(6, 6, 0, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {1, 2, 3, 7, 8, 9}}));
  auto wheel = FullWheel(6, Range(9));
  tTestDriveEngine engine(*wheel);
  tDriveRun run;
  const tWinSet set = SetOf(0, {{3, 0}, {6, 0}});
  // -4..99 is clamped to the three drawings that exist. The second call, 3..2, is an empty range
  // that clears winners and totals.
  ASSERT_TRUE(engine.Run(*history, -4, 99, 0, set, run));
  EXPECT_EQ(run.First, 1);
  EXPECT_EQ(run.Last, 3);
  EXPECT_EQ(run.Drawings(), 3);
  ASSERT_TRUE(engine.Run(*history, 3, 2, 0, set, run));
  EXPECT_EQ(run.Drawings(), 0);
  EXPECT_TRUE(run.Winners.empty());
  EXPECT_EQ(run.Totals, tDriveTotals{});
}

TEST(TestDriveRun, CancelStopsAtTheDrawingReported) {
  std::vector<std::vector<int>> draws;
  for (int i = 0; i < 10; ++i) draws.push_back({1 + i, 11 + i, 21 + i, 31 + i, 2 + i, 12 + i});
  const auto history = Load(GameOf(6, 6, 0, draws));
  auto wheel = FullWheel(6, Range(12));
  tTestDriveEngine engine(*wheel);
  tDriveRun run;
  std::vector<int> seen;
  // The callback receives each drawing number and returns true to stop. Run then returns false,
  // and no drawing after 4 is reported.
  EXPECT_FALSE(engine.Run(*history, 1, 10, 0, SetOf(0, {{1, 0}}), run, [&](std::int32_t d) {
    seen.push_back(d);
    return d == 4;
  }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

// ---- The faster ways agree with the plain loop.

// count distinct ordinals of 1..total, ascending.
std::vector<std::uint32_t> SampleOrdinals(std::mt19937& gen, std::int64_t total, std::int64_t count) {
  // Draws values at random until min(count, total) distinct values are held, so a count above
  // total cannot loop forever. std::set returns them ascending.
  std::set<std::uint32_t> picked;
  std::uniform_int_distribution<std::int64_t> any(1, total);
  while (static_cast<std::int64_t>(picked.size()) < std::min(count, total))
    picked.insert(static_cast<std::uint32_t>(any(gen)));
  return {picked.begin(), picked.end()};
}

// Main numbers drawn, bonus numbers drawn, top main number, whether bonus numbers come from their
// own pool, and the top of that pool.
struct tGameKind {
  int mains, bonus, maxMain;
  bool ownPool;
  int maxBonus;
};

// Main numbers are a shuffled prefix of 1..maxMain. Shared-pool bonus numbers come from the next
// shuffled places, so they never repeat a main number. Own-pool bonus numbers are drawn on their
// own and may equal one.
test::tCvhGame RandomGame(std::mt19937& gen, const tGameKind& kind, int draws) {
  std::vector<std::vector<int>> list;
  for (int i = 0; i < draws; ++i) {
    std::vector<int> pool = Range(kind.maxMain);
    std::shuffle(pool.begin(), pool.end(), gen);
    std::vector<int> d(pool.begin(), pool.begin() + kind.mains);
    for (int b = 0; b < kind.bonus; ++b)
      d.push_back(kind.ownPool ? std::uniform_int_distribution<int>(1, kind.maxBonus)(gen)
                               : pool[static_cast<size_t>(kind.mains + b)]);
    // Some drawings repeat an earlier one, so their counts are reused.
    if (i > 0 && gen() % 4 == 0) d = list[gen() % list.size()];
    list.push_back(d);
  }
  return GameOf(kind.mains, kind.mains, kind.bonus, list, kind.maxMain, kind.ownPool, kind.maxBonus);
}

// Each of the 11 × 5 categories is included with a chance of one in three, and bonus levels are
// capped at 4.
tWinSet RandomSet(std::mt19937& gen, int bonus) {
  tWinSet set;
  set.BonusLevels = static_cast<std::uint8_t>(std::min(bonus, 4));
  for (int m = 0; m <= 10; ++m)
    for (int b = 0; b <= 4; ++b)
      if (gen() % 3 == 0) WinSetInclude(set, m, b, true);
  return set;
}

TEST(TestDriveRun, FastCountsAgreeWithThePlainLoop) {
  std::mt19937 gen(20240611);
  const tGameKind kinds[] = {{6, 1, 49, false, 0}, {6, 0, 49, false, 0}, {5, 1, 69, true, 26},
                             {7, 2, 50, false, 0}, {20, 0, 80, false, 0}, {6, 4, 99, false, 0},
                             {3, 1, 39, true, 12}};
  int runs = 0;
  for (const tGameKind& kind : kinds) {
    const auto history = Load(RandomGame(gen, kind, 12));
    for (int w = 0; w < 6; ++w) {
      // Pick sizes run up to 10 on every third wheel and up to 7 on the others.
      const int k = std::uniform_int_distribution<int>(3, w % 3 == 0 ? 10 : 7)(gen);
      const int maxN = std::min(kind.maxMain, k >= 8 ? 14 : 99);
      // n is at least k+1 and is capped at 14 for k ≥ 8 and at 30 for k ≥ 6. For example, k=8 with
      // maxMain 49 gives n in 9..14.
      const int n = std::uniform_int_distribution<int>(k + 1, std::max(k + 1, std::min(maxN, k >= 6 ? 30 : 99)))(gen);
      // Power numbers appear only on even wheels, at most min(2, k-1) of them.
      const int p = w % 2 == 0 ? std::uniform_int_distribution<int>(0, std::min(2, k - 1))(gen) : 0;
      const std::vector<int> numbers = test::RandomNumbers(gen, n, p, kind.maxMain);
      std::unique_ptr<tFilteredWheel> wheel;
      const std::int64_t all = Combinations(n - p, k - p);
      // Every third wheel is kept, and so is any whose full size would pass 40000 tickets. A kept
      // wheel holds up to 3000 sampled ordinals of the C(n-p, k-p) full tickets.
      if (w % 3 == 1 || all > 40000) {
        wheel = KeptWheel(k, numbers, SampleOrdinals(gen, all, std::min<std::int64_t>(all, 3000)), p, kind.maxMain);
      } else {
        wheel = FullWheel(k, numbers, p, kind.maxMain);
      }
      const tWinSet set = RandomSet(gen, kind.bonus);
      const int bonusUsed = std::uniform_int_distribution<int>(0, kind.bonus)(gen);
      const int first = std::uniform_int_distribution<int>(1, 6)(gen);
      // last may be first-1, which makes the range empty.
      const int last = std::uniform_int_distribution<int>(first - 1, 12)(gen);
      const tDriveRun plain = test::PlainTestDrive(*wheel, *history, first, last, bonusUsed, set);
      // Columns, and (with a small cap) stored masks walked or tickets unranked per walk.
      // On one thread and on several.
      for (std::size_t cap : {tTicketMasks::kMemoryCap, std::size_t{24000}, std::size_t{64}})
        for (int threads : {1, 3}) {
          tTestDriveEngine engine(*wheel, cap);
          engine.SetThreads(threads);
          tDriveRun fast;
          ASSERT_TRUE(engine.Run(*history, first, last, bonusUsed, set, fast));
          ExpectSameRun(fast, plain,
                        "k=" + std::to_string(k) + " n=" + std::to_string(n) + " p=" + std::to_string(p) +
                            " cap=" + std::to_string(cap) + " threads=" + std::to_string(threads) +
                            " mains=" + std::to_string(kind.mains));
          ++runs;
        }
    }
  }
  // 7 kinds × 6 wheels × 3 caps × 2 thread counts give 252 runs. The total falls short only when
  // an ASSERT ended the test early.
  EXPECT_GT(runs, 200);
}

TEST(TestDriveRun, SeveralThreadsAgreeOnALongHistoryAndStopWhenCancelled) {
  std::mt19937 gen(11);
  const auto history = Load(RandomGame(gen, {6, 1, 49, false, 0}, 700));
  // 5000 of the C(20,6) tickets over 700 drawings. The single-thread result is the reference for
  // every thread count.
  auto wheel = KeptWheel(6, Range(20), SampleOrdinals(gen, Combinations(20, 6), 5000));
  tWinSet set;
  DefaultWinSetFor(set, 6, 1);
  tTestDriveEngine one(*wheel);
  tDriveRun single;
  ASSERT_TRUE(one.Run(*history, 1, 700, 1, set, single));
  for (int threads : {2, 4, 8}) {
    tTestDriveEngine many(*wheel);
    many.SetThreads(threads);
    tDriveRun run;
    std::vector<int> seen;
    // The callback never cancels, so Run must succeed and report all 700 drawings.
    ASSERT_TRUE(many.Run(*history, 1, 700, 1, set, run, [&](std::int32_t d) {
      seen.push_back(d);
      return false;
    }));
    ExpectSameRun(run, single, "threads " + std::to_string(threads));
    // Every drawing reported once, in order.
    ASSERT_EQ(seen.size(), 700u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Cancelled at drawing 300: no drawing after it is reported, the workers end.
    seen.clear();
    EXPECT_FALSE(many.Run(*history, 1, 700, 1, set, run, [&](std::int32_t d) {
      seen.push_back(d);
      return d == 300;
    }));
    // The last drawing reported must be the one that cancelled.
    EXPECT_EQ(seen.back(), 300);
  }
}

TEST(TestDriveRun, CountsOfEveryWayAgreeOnOverlappingMasks) {
  // A bonus of its own pool may equal a main number: a place then counts for both.
  std::mt19937 gen(7);
  for (int trial = 0; trial < 40; ++trial) {
    const int k = 3 + trial % 8;
    const int n = std::min(99, k + 1 + static_cast<int>(gen() % 20));
    const int p = trial % 3 == 0 ? 1 : 0;
    const std::vector<int> numbers = test::RandomNumbers(gen, n, p, 99);
    auto full = FullWheel(k, numbers, p, 99);
    const std::int64_t all = Combinations(n - p, k - p);
    // Wheels above 200000 tickets are skipped to keep the all-ordinals vector small.
    if (all > 200000) continue;
    std::vector<std::uint32_t> every(static_cast<size_t>(all));
    for (std::int64_t i = 0; i < all; ++i) every[static_cast<size_t>(i)] = static_cast<std::uint32_t>(i + 1);
    // Keeping every ordinal 1..all gives a kept wheel with the same tickets as the full wheel, so
    // all three counts must match.
    auto kept = KeptWheel(k, numbers, every, p, 99);
    tTicketMasks fullMasks(*full), keptMasks(*kept);
    ASSERT_TRUE(keptMasks.BuildColumns());
    tPlaceMask main, bonus;
    for (int j = 0; j < n; ++j) {
      if (gen() % 3 == 0) main.Set(j);
    }
    // Bonus places are picked independently of main places and may coincide with them.
    for (int b = 0; b < 4; ++b) bonus.Set(static_cast<int>(gen() % n));
    tMatchCounts a{}, b{}, c{};
    fullMasks.CountMatches(main, bonus, a);
    keptMasks.CountMatches(main, bonus, b);
    keptMasks.CountByWalk(main, bonus, c);
    EXPECT_EQ(a, c) << "formula, k=" << k << " n=" << n;
    EXPECT_EQ(b, c) << "columns, k=" << k << " n=" << n;
  }
}

TEST(TestDriveRun, SubsetCountsAgreeWithTheWalk) {
  // Kept wheels of pick 1 to 10 with power numbers and fields above 64 places; drawn
  // places from none to the most a subset count takes, bonus places overlapping.
  std::mt19937 gen(11);
  for (int trial = 0; trial < 60; ++trial) {
    const int k = 1 + trial % 10;
    const int n = std::min(99, k + 1 + static_cast<int>(gen() % (trial % 4 == 0 ? 70 : 14)));
    const int p = trial % 3 == 0 && k > 1 ? 1 : 0;
    const std::vector<int> numbers = test::RandomNumbers(gen, n, p, 99);
    const std::int64_t all = Combinations(n - p, k - p);
    auto kept = KeptWheel(k, numbers, SampleOrdinals(gen, all, std::min<std::int64_t>(all, 3000)), p, 99);
    tTicketMasks masks(*kept);
    // Wheels for which BuildSubsetCounts returns false are skipped.
    if (!masks.BuildSubsetCounts()) continue;
    for (int draw = 0; draw < 8; ++draw) {
      tPlaceMask main, bonus;
      // Fewer than kSubsetPlaces-3 draws of places. Repeated places collapse, so even fewer may be
      // set.
      const int drawn = static_cast<int>(gen() % (tTicketMasks::kSubsetPlaces - 3));
      for (int i = 0; i < drawn; ++i) main.Set(static_cast<int>(gen() % n));
      for (int b = static_cast<int>(gen() % 4); b > 0; --b) bonus.Set(static_cast<int>(gen() % n));
      tMatchCounts fromSubsets{}, walked{};
      masks.CountMatches(main, bonus, fromSubsets);
      masks.CountByWalk(main, bonus, walked);
      EXPECT_EQ(fromSubsets, walked) << "k=" << k << " n=" << n << " p=" << p;
    }
  }
}

TEST(TestDriveRun, ColumnsStayUnderTheMemoryCap) {
  std::mt19937 gen(3);
  auto wheel = KeptWheel(6, Range(40), SampleOrdinals(gen, Combinations(40, 6), 5000));
  // The cap leaves room for the stored masks (5000 tickets × 8 bytes = 40000) plus 100 bytes, and
  // BuildColumns must fail under it.
  tTicketMasks masks(*wheel, 5000 * 8 + 100);
  EXPECT_EQ(masks.Source(), tTicketMasks::tSource::Stored);
  EXPECT_FALSE(masks.BuildColumns());
  tTicketMasks roomy(*wheel);
  EXPECT_TRUE(roomy.BuildColumns());
  // 40 places × 79 words ((5000+63)/64) × 8 bytes = 25280 bytes.
  EXPECT_EQ(roomy.ColumnBytes(), 40u * ((5000 + 63) / 64) * 8);
}

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

// The CPUs of the calling thread's mask, in order.
std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  // If the mask cannot be read, the empty result fails the test's ASSERT.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

// The filtering engine and Test Drive both count the CPUs the process may run on (taskset or
// a container's cpuset), not the machine's: in a thread held to fewer CPUs each gets as many
// threads as it may use.
TEST(RunThreads, FollowTheCpusTheProcessMayUse) {
  const std::vector<int> allowed = AllowedCpus();
  ASSERT_FALSE(allowed.empty());
  const int unpinned = UsableCpuCount();  // within a container's quota, if any
  const struct {
    const char* name;
    int (*threads)();
  } counters[] = {{"filtering engine", &EngineThreadCount}, {"Test Drive", &DriveThreads}};
  // Pins to 1 CPU, 2 CPUs and every allowed CPU, skipping counts larger than the mask.
  for (size_t held : {size_t(1), size_t(2), allowed.size()}) {
    if (held > allowed.size()) continue;
    // sched_setaffinity(0, …) changes only the calling thread, so pinning happens in a new thread
    // and the test thread's mask stays as it was.
    std::thread pinned([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (size_t i = 0; i < held; ++i) CPU_SET(allowed[i], &set);
      ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
      // The expected count is the smaller of the pinned CPUs and the count seen before pinning.
      // With 8 allowed and a container quota of 4, pinning to 2 expects 2.
      const int expected = std::min(static_cast<int>(held), unpinned);
      EXPECT_EQ(UsableCpuCount(), expected);
      for (const auto& c : counters) EXPECT_EQ(c.threads(), expected) << c.name << " on " << held << " CPUs";
    });
    pinned.join();
  }
}

}  // namespace
}  // namespace tavo
