#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <numeric>
#include <random>
#include <vector>

#include "HeldPool.h"
#include "ReferenceEngine.h"
#include "ScopedEngineParameters.h"
#include "ScopedSeams.h"
#include "core/Errors.h"
#include "engine/WorkerPool.h"
#include "engine/uBacktest.h"
#include "engine/uEngineSettings.h"
#include "engine/uWheel.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace tavo {
namespace {

tWheelDef Def(int k, std::vector<int> numbers, int p = 0, int maxNumber = 49) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = static_cast<int>(numbers.size());
  d.PowerCount = p;
  d.MaxNumber = maxNumber;
  d.Numbers[0] = static_cast<std::uint8_t>(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) d.Numbers[i + 1] = static_cast<std::uint8_t>(numbers[i]);
  return d;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v(static_cast<size_t>(to - from + 1));
  std::iota(v.begin(), v.end(), from);
  return v;
}

struct tProgressLog {
  std::vector<std::uint32_t> passed;
  std::vector<std::int32_t> current;
  bool cancelFirst = false;
  tApplyProgressProc Proc() {
    return [this](std::int32_t cur, std::int32_t, std::uint32_t p, bool& cancel) {
      current.push_back(cur);
      passed.push_back(p);
      if (cancelFirst) cancel = true;
    };
  }
};

TEST(Engine, NoFilterKeepsEveryOrdinal) {
  tFilteredWheel w(Def(3, Range(1, 5)));
  tProgressLog log;
  w.ApplyFilters(log.Proc(), tFilterContext{}, 1000000);
  EXPECT_TRUE(w.Filtered());
  EXPECT_EQ(w.Results(), (tCardinalArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_EQ(log.passed.size(), 1u);  // the final call only
  EXPECT_EQ(log.passed[0], 10u);
  EXPECT_EQ(log.current[0], 10);
}

TEST(Engine, MaxWheelThreeWithThreeAndFourPassing) {
  // Keep every Nth picks exactly the count we want out of 10.
  for (int n : {3, 2}) {  // 3 pass (3,6,9) and 5 pass (2,4,6,8,10)
    tFilteredWheel w(Def(3, Range(1, 5)));
    tFilterRec f = NewFilterRec(ftKeepEveryNth, 3, 49, 10);
    f.xback = static_cast<std::uint8_t>(n);
    w.AddFilter(f);
    tProgressLog log;
    w.ApplyFilters(log.Proc(), tFilterContext{}, n == 3 ? 3 : 4);
    EXPECT_TRUE(w.Filtered());
    if (n == 3) {
      EXPECT_EQ(w.Results(), (tCardinalArray{3, 6, 9}));
      EXPECT_EQ(w.CombinationCount(), 3);
    } else {
      EXPECT_TRUE(w.Results().empty());
      EXPECT_EQ(log.passed.back(), 5u);
      EXPECT_EQ(w.CombinationCount(), 10);  // too many passed: counts as the full wheel
      EXPECT_EQ(w.Title(), FullWheelTitle(w.Definition()));
    }
  }
  // Exactly four passing with a limit of 3: none kept, the last report says 4.
  tFilteredWheel w(Def(3, Range(1, 5)));
  tFilterRec f = NewFilterRec(ftSums, 3, 49, 10);
  f.High = 8;  // 123, 124, 125, 134
  w.AddFilter(f);
  tProgressLog log;
  w.ApplyFilters(log.Proc(), tFilterContext{}, 3);
  EXPECT_TRUE(w.Filtered());
  EXPECT_TRUE(w.Results().empty());
  EXPECT_EQ(log.passed.back(), 4u);
  w.ApplyFilters(log.Proc(), tFilterContext{}, 4);
  EXPECT_EQ(w.Results(), (tCardinalArray{1, 2, 3, 4}));
}

TEST(Engine, NonePassedIsNotTheFullWheel) {
  tFilteredWheel w(Def(3, Range(1, 5)));
  tFilterRec f = NewFilterRec(ftSums, 3, 49, 10);
  f.Low = 100;
  f.High = 200;
  w.AddFilter(f);
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  EXPECT_TRUE(w.Filtered());
  EXPECT_TRUE(w.Results().empty());
  EXPECT_EQ(w.PassedCount(), 0);
  EXPECT_EQ(w.CombinationCount(), 0);
  EXPECT_EQ(w.Title(), "Filtered Wheel 33005 in 0 combinations");
  tCombination c{};
  w.GetCombinationAt(c, 1);
  EXPECT_EQ(c[0], 0);
  w.ResetResults();
  EXPECT_EQ(w.CombinationCount(), 10);
}

TEST(Engine, MaxWheelIsClampedAndResultsSizedToTheTotal) {
  tFilteredWheel w(Def(3, Range(1, 5)));
  w.ApplyFilters({}, tFilterContext{}, 0);  // clamped to 1: 10 pass, none kept
  EXPECT_TRUE(w.Results().empty());
  EXPECT_EQ(w.PassedCount(), 10);
  w.ApplyFilters({}, tFilterContext{}, 1LL << 40);  // no gigabytes asked for
  EXPECT_EQ(w.Results().size(), 10u);
  EXPECT_EQ(ClampedMaxWheel(1LL << 40), 2147483647u);
  EXPECT_EQ(ClampedMaxWheel(-5), 1u);
}

TEST(Engine, HistoryKindSkippedWithoutHistory) {
  tFilteredWheel w(Def(6, Range(1, 20)));
  for (int i = 0; i < 14; ++i) {
    tFilterRec f = NewFilterRec(i == 1 ? ftInPast : i == 13 ? ftSums : ftNone, 6, 49, 0);
    f.High = i == 13 ? 60 : 0;
    w.AddFilter(f);
  }
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  EXPECT_EQ(w.Filters()[1].Tested, 0);
  EXPECT_EQ(w.Filters()[13].Tested, static_cast<std::int32_t>(Combinations(20, 6)));
  EXPECT_GT(w.Filters()[13].Omitted, 0);
  EXPECT_EQ(w.Filters()[0].Tested, static_cast<std::int32_t>(Combinations(20, 6)));
}

TEST(Engine, KeepEveryNthBehindOmitEveryNth) {
  tFilteredWheel w(Def(3, Range(1, 8)));
  tFilterRec omit = NewFilterRec(ftOmitEveryNth, 3, 49, 0);
  omit.xback = 2;
  tFilterRec keep = NewFilterRec(ftKeepEveryNth, 3, 49, 0);
  keep.xback = 2;
  w.AddFilter(omit);
  w.AddFilter(keep);
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  tCardinalArray expect;
  for (std::uint32_t i = 3; i <= 56; i += 4) expect.push_back(i);
  EXPECT_EQ(w.Results(), expect);
  EXPECT_EQ(w.Filters()[0].Tested, 56);
  EXPECT_EQ(w.Filters()[0].Omitted, 28);
  EXPECT_EQ(w.Filters()[1].Tested, 28);
  EXPECT_EQ(w.Filters()[1].Omitted, 14);
}

TEST(Engine, CancelAtTheFirstProgressCallLeavesNothing) {
  test::tRunningClock clock;
  SetClock(&clock);
  tFilteredWheel w(Def(6, Range(1, 30)));
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 0);
  f.Low = 50;
  f.High = 120;
  w.AddFilter(f);
  tProgressLog log;
  log.cancelFirst = true;
  w.ApplyFilters(log.Proc(), tFilterContext{}, 1000000);
  SetClock(nullptr);
  EXPECT_EQ(log.passed.size(), 1u);
  EXPECT_LT(log.current[0], static_cast<std::int32_t>(Combinations(30, 6)));
  EXPECT_FALSE(w.Filtered());
  EXPECT_TRUE(w.Results().empty());
  EXPECT_EQ(w.Filters()[0].Tested, 0);
  EXPECT_EQ(w.Filters()[0].Omitted, 0);
}

TEST(Engine, ProgressAtMostEvery200ms) {
  test::tRunningClock clock;  // every read is 300 ms later: each read reports
  SetClock(&clock);
  tFilteredWheel w(Def(6, Range(1, 30)));
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 0);  // a list that omits nothing is not walked
  f.High = 1000;
  w.AddFilter(f);
  tProgressLog log;
  w.ApplyFilters(log.Proc(), tFilterContext{}, 1000000);
  SetClock(nullptr);
  // The clock is read once per block of at least 4,096 combinations.
  EXPECT_LE(log.current.size(), static_cast<size_t>(Combinations(30, 6) / 4096 + 2));
  EXPECT_GT(log.current.size(), 2u);
  EXPECT_TRUE(std::is_sorted(log.current.begin(), log.current.end()));
  EXPECT_EQ(log.current.back(), static_cast<std::int32_t>(Combinations(30, 6)));
}

TEST(Engine, PowerNumbersWalkOnlyTheirCombinations) {
  tFilteredWheel w(Def(6, {5, 9, 1, 2, 3, 4, 6, 7}, 2));
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  ASSERT_EQ(w.Results().size(), 15u);
  for (std::int64_t i = 1; i <= 15; ++i) {
    tCombination c{};
    w.GetCombinationAt(c, i);
    EXPECT_EQ(c[0], 5);
    EXPECT_EQ(c[1], 9);
  }
}

TEST(Engine, WheelTooLargeIsARangeError) {
  tFilteredWheel w(Def(10, Range(1, 99)));
  EXPECT_THROW(w.ApplyFilters({}, tFilterContext{}, 10), ERangeError);
}

// ---- randomized equivalence against the plain engine ----

struct tCase {
  tWheelDef def;
  tFilterList filters;
  test::tTestDraws draws;
  tFilterContext context;
};

int PlainValue(tFiltType kind, const tCombination& c, int k, int m) {
  tFilterRec f = NewFilterRec(kind, k, m, 0);
  FilterTest(c, f, tFilterContext{});
  return f.LastValue;
}

// wide: 60 to 99 numbers, on both sides of the engine's switch to 128-bit masks.
tCase RandomCase(std::mt19937& g, bool wide = false) {
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  tCase t;
  int k, n;
  for (;;) {
    k = wide ? rnd(3, 4) : rnd(3, 10);
    n = wide ? rnd(60, k == 3 ? 99 : 66) : rnd(k + 1, std::min(99, k + rnd(2, 40)));
    if (Combinations(n, k) <= (wide ? 800000 : 400000)) break;
  }
  const int p = rnd(0, 4) == 0 ? rnd(1, k - 1) : 0;
  const int m = std::min(99, std::max(n, rnd(n, n + 20)));
  std::vector<int> pool = Range(1, m);
  std::shuffle(pool.begin(), pool.end(), g);
  std::vector<int> nums(pool.begin(), pool.begin() + n);
  const bool scrambled = rnd(0, 9) == 0;  // numbers in no order at all
  if (!scrambled) {
    std::sort(nums.begin(), nums.begin() + p);
    std::sort(nums.begin() + p, nums.end());
  }
  t.def = Def(k, nums, p, m);
  // A history of draws of k numbers (sometimes another count).
  t.draws.mainCount = rnd(0, 5) == 0 ? rnd(3, 8) : k;
  const int drawCount = rnd(1, 120);
  for (int i = 0; i < drawCount; ++i) {
    std::vector<int> d = Range(1, m);
    std::shuffle(d.begin(), d.end(), g);
    d.resize(static_cast<size_t>(std::min(t.draws.mainCount, m)));
    t.draws.Add(d);
  }
  const int first = rnd(1, drawCount);
  const int last = rnd(first, drawCount);
  t.context = rnd(0, 4) == 0 ? tFilterContext{} : t.draws.Context(first, last, m);

  auto sample = [&] {
    tCombination idx{};
    CombinationAt(n, k, idx, rnd(1, static_cast<int>(Combinations(n, k))));
    tCombination c{};
    for (int j = 0; j < k; ++j) c[j] = static_cast<std::uint8_t>(nums[static_cast<size_t>(idx[j] - 1)]);
    return c;
  };
  const int count = rnd(1, 7);
  for (int i = 0; i < count; ++i) {
    const auto kind = static_cast<tFiltType>(rnd(0, 19));
    const int fk = rnd(0, 9) == 0 ? rnd(3, 12) : k;
    tFilterRec f = NewFilterRec(kind, fk, rnd(0, 9) == 0 ? rnd(1, 99) : m, 0);
    f.LastValue = rnd(0, 1000);
    switch (kind) {
      case ftSums: case ftUniqueGaps: case ftSpread: case ftStdDev: {
        const int a = PlainValue(kind, sample(), fk, m), b = PlainValue(kind, sample(), fk, m);
        f.Low = static_cast<std::uint16_t>(std::max(0, std::min(a, b) - rnd(0, 2)));
        f.High = static_cast<std::uint16_t>(std::max(a, b) + rnd(0, 2));
        break;
      }
      case ftGap:
        f.Low = static_cast<std::uint16_t>(rnd(0, 2));
        f.High = static_cast<std::uint16_t>(rnd(1, 25));
        break;
      case ftOdd: case ftLow: case ftNeighbors: case ftLastDig: case ftFirstDig: case ftMultiples:
        for (int j = 0; j < 3; ++j) f.Choices.Include(PlainValue(kind, sample(), fk, f.MaxNumber));
        for (int j = 0; j < 3; ++j) f.Choices.Include(rnd(0, kind <= ftLow ? fk : 40));
        break;
      case ftForced: case ftInLastX: case ftInLastDraw:
        for (int j = rnd(0, 12); j > 0; --j) f.Choices.Include(nums[static_cast<size_t>(rnd(0, n - 1))]);
        f.Low = static_cast<std::uint16_t>(rnd(0, 2));
        f.High = static_cast<std::uint16_t>(rnd(f.Low, fk));
        break;
      case ftInPast:
        f.High = static_cast<std::uint16_t>(rnd(0, fk));
        break;
      case ftMultiHit:
        for (int j = rnd(0, 4); j > 0; --j) f.Choices.Include(nums[static_cast<size_t>(rnd(0, n - 1))]);
        break;
      case ftKeepEveryNth: case ftOmitEveryNth:
        f.xback = static_cast<std::uint8_t>(rnd(0, 5));
        break;
      case ftRandomPct:
        f.xback = static_cast<std::uint8_t>(rnd(0, 60));
        break;
      default:
        break;
    }
    t.filters.push_back(f);
  }
  return t;
}

// The engine walks on one core, on 2 and on 8 threads.
constexpr int kThreadCounts[] = {1, 2, 8};

// The wheel's state that a run may change.
struct tWheelState {
  tCardinalArray results;
  bool filtered = false;
  std::int64_t passed = 0;
  std::int32_t total = 0;
  tFilterList filters;
  bool operator==(const tWheelState&) const = default;
};

tWheelState StateOf(const tFilteredWheel& w) {
  return {w.Results(), w.Filtered(), w.PassedCount(), w.Total(), w.Filters()};
}

::testing::AssertionResult SameRun(const tFilteredWheel& w, const test::tReferenceRun& expect, const tFilterList& ref) {
  if (w.Results() != expect.results) return ::testing::AssertionFailure() << "results differ";
  if (w.PassedCount() != expect.passed) return ::testing::AssertionFailure() << "passed count differs";
  for (size_t i = 0; i < ref.size(); ++i) {
    const tFilterRec& x = w.Filters()[i];
    if (x.Tested != ref[i].Tested || x.Omitted != ref[i].Omitted || x.LastValue != ref[i].LastValue)
      return ::testing::AssertionFailure() << "filter " << i << " kind " << int(x.FilterType) << ": tested " << x.Tested
                                           << "/" << ref[i].Tested << " omitted " << x.Omitted << "/" << ref[i].Omitted
                                           << " value " << x.LastValue << "/" << ref[i].LastValue;
  }
  return ::testing::AssertionSuccess();
}

// Runs the plain engine, then the real one on 1, 2 and 8 threads (wheels of every size
// split, into tasks of at least smallestTask combinations: 1 to 32,768 by the seed when not
// given), on the same wheel, list and seed; they must agree on the results, the passed
// count, every filter's counters and value, and the generator.
::testing::AssertionResult SameAsPlainEngine(const tCase& t, std::int64_t maxWheel, std::uint32_t seed,
                                             std::int64_t smallestTask = 0) {
  if (smallestTask == 0) smallestTask = std::int64_t(1) << (seed * 7 % 16);
  tFilterList ref = t.filters;
  tLcgRandom r1(seed);
  test::tReferenceRun expect;
  {
    test::tScopedRandom random(&r1);
    expect = test::ReferenceApply(t.def, ref, t.context, maxWheel);
  }
  for (int threads : kThreadCounts) {
    test::tScopedEngineThreads parallel(threads, smallestTask);
    tLcgRandom r2(seed);
    test::tScopedRandom random(&r2);
    tFilteredWheel w(t.def);
    w.AssignLoaded(t.def, t.filters, {});
    w.ApplyFilters({}, t.context, maxWheel);
    if (r1.Seed() != r2.Seed()) return ::testing::AssertionFailure() << threads << " threads: generator state differs";
    ::testing::AssertionResult same = SameRun(w, expect, ref);
    if (!same) return ::testing::AssertionFailure() << threads << " threads: " << same.message();
  }
  return ::testing::AssertionSuccess();
}

TEST(Engine, EquivalentToThePlainEngine) {
  std::mt19937 g(20261215);
  for (int round = 0; round < 400; ++round) {
    tCase t = RandomCase(g);
    const std::int64_t maxWheel = g() % 5 == 0 ? static_cast<std::int64_t>(g() % 2000) : 1000000;
    ASSERT_TRUE(SameAsPlainEngine(t, maxWheel, static_cast<std::uint32_t>(round))) << "round " << round;
  }
}

// Wheels of more than 63 numbers walk with 128-bit masks, smaller ones with 64-bit masks.
TEST(Engine, WideWheelsEquivalentToThePlainEngine) {
  std::mt19937 g(6399);
  for (int round = 0; round < 40; ++round) {
    tCase t = RandomCase(g, true);
    ASSERT_TRUE(SameAsPlainEngine(t, 1000000, static_cast<std::uint32_t>(round))) << "round " << round;
  }
}

// A leading sums filter lets the engine charge whole subtrees at once; narrow and wide
// bands, on wheels of every shape, still agree with the plain engine.
TEST(Engine, LeadingSumsFilterEquivalentToThePlainEngine) {
  std::mt19937 g(7031);
  for (int round = 0; round < 300; ++round) {
    tCase t = RandomCase(g);
    const int k = t.def.PickSize;
    const int n = t.def.NumberCount;
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    auto sampleSum = [&] {
      tCombination idx{};
      CombinationAt(n, k, idx, rnd(1, static_cast<int>(Combinations(n, k))));
      int s = 0;
      for (int j = 0; j < k; ++j) s += t.def.Numbers[idx[j]];
      return s;
    };
    tFilterRec f = NewFilterRec(ftSums, k, t.def.MaxNumber, 0);
    const int a = sampleSum(), b = sampleSum();
    f.Low = static_cast<std::uint16_t>(std::max(0, std::min(a, b) - rnd(0, 3)));
    f.High = static_cast<std::uint16_t>(std::max(a, b) + rnd(0, 3));
    if (rnd(0, 5) == 0) f.Low = 0;
    if (rnd(0, 5) == 0) f.High = static_cast<std::uint16_t>(f.Low + rnd(0, 2));
    t.filters.insert(t.filters.begin(), f);
    const std::int64_t maxWheel = g() % 5 == 0 ? static_cast<std::int64_t>(g() % 2000) : 1000000;
    ASSERT_TRUE(SameAsPlainEngine(t, maxWheel, static_cast<std::uint32_t>(round))) << "round " << round;
  }
}

// Digit filters with choice sets that do and do not take a digit absent from the prefix
// (both ways of building the block mask), on wheels of every shape.
TEST(Engine, DigitFiltersEquivalentToThePlainEngine) {
  std::mt19937 g(4409);
  for (int round = 0; round < 300; ++round) {
    tCase t = RandomCase(g);
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    t.filters.clear();
    for (int i = rnd(1, 3); i > 0; --i) {
      tFilterRec f = NewFilterRec(rnd(0, 1) ? ftLastDig : ftFirstDig, t.def.PickSize, t.def.MaxNumber, 0);
      const int density = rnd(1, 9);
      for (int code = 0; code < 41; ++code)
        if (rnd(0, 9) < density) f.Choices.Include(code);
      t.filters.push_back(f);
    }
    ASSERT_TRUE(SameAsPlainEngine(t, 1000000, static_cast<std::uint32_t>(round))) << "round " << round;
  }
}

// Full wheels of consecutive numbers with a list such as players keep (kinds 1 to 11, and
// 13, 14 and 16 over a history), set wide and narrow.
TEST(Engine, PlayersListsOnFullWheelsEquivalentToThePlainEngine) {
  std::mt19937 g(1215);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  auto set = [](std::initializer_list<int> v) {
    tNumberSet s;
    for (int x : v) s.Include(x);
    return s;
  };
  for (const auto& [k, n] : {std::pair{6, 30}, std::pair{5, 40}, std::pair{7, 22}}) {
    for (int narrow = 0; narrow < 2; ++narrow) {
      tCase t;
      t.def = Def(k, Range(1, n), 0, n);
      t.draws.mainCount = k;
      for (int i = 0; i < 60; ++i) {
        std::vector<int> d = Range(1, n);
        std::shuffle(d.begin(), d.end(), g);
        d.resize(static_cast<size_t>(k));
        t.draws.Add(d);
      }
      t.context = t.draws.Context(1, 60, n);
      // Copies: clang 14 cannot capture a structured binding.
      auto rec = [&, k = k, n = n](tFiltType kind, int low, int high, tNumberSet choices = {}, int x = 0) {
        return test::FilterRecOf(kind, k, n, low, high, choices, x);
      };
      const int mid = k * (n + 1) / 2, w = narrow ? mid / 8 : mid / 4;
      t.filters = {rec(ftSums, mid - w, mid + w),
                   rec(ftOdd, 0, 0, set({k / 2 - 1, k / 2, k / 2 + 1})),
                   rec(ftLow, 0, 0, set({k / 2 - 1, k / 2, k / 2 + 1})),
                   rec(ftGap, 0, narrow ? 6 : 12),
                   rec(ftNeighbors, 0, 0, set({0, 1})),
                   rec(ftLastDig, 0, 0, set({1, 2, 5})),
                   rec(ftFirstDig, 0, 0, set({1, 2, 3, 6})),
                   rec(ftMultiples, 0, 0, set({0, 1, 2, 5})),
                   rec(ftUniqueGaps, k - 1 + narrow, (k - 1) * (k - 2) / 2),
                   rec(ftSpread, n / 2, n - 1),
                   rec(ftStdDev, n / 5, n * 3 / 8),
                   rec(ftInPast, 0, rnd(2, k - 2)),
                   rec(ftInLastX, 0, 3, {}, 3),
                   rec(ftMultiHit, 0, 4, {}, 10)};
      for (tFilterRec& f : t.filters) PrepareFilter(f, t.context);
      ASSERT_TRUE(SameAsPlainEngine(t, 1000000, 1)) << k << "/" << n << (narrow ? " narrow" : " wide");
    }
  }
}

// Two random filters draw in the order of a walk one combination at a time.
TEST(Engine, TwoRandomFiltersInterleaveTheirDraws) {
  tWheelDef def = Def(5, Range(1, 25));
  tFilterList list;
  for (int x : {30, 0, 40}) {
    tFilterRec f = NewFilterRec(x ? ftRandomPct : ftKeepEveryNth, 5, 49, 0);
    f.xback = static_cast<std::uint8_t>(x ? x : 2);
    list.push_back(f);
  }
  tFilterList ref = list;
  tLcgRandom r1(99), r2(99);
  SetProgramRandom(&r1);
  const test::tReferenceRun expect = test::ReferenceApply(def, ref, tFilterContext{}, 1000000);
  SetProgramRandom(&r2);
  tFilteredWheel w(def);
  w.AssignLoaded(def, list, {});
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  SetProgramRandom(nullptr);
  EXPECT_EQ(w.Results(), expect.results);
  EXPECT_EQ(r1.Seed(), r2.Seed());
  for (size_t i = 0; i < ref.size(); ++i) EXPECT_EQ(w.Filters()[i].Omitted, ref[i].Omitted) << i;
}

// The pick-9 tie of kind 11 inside a wheel: the combination sits on the rounding edge.
TEST(Engine, StdDevTieMatchesThePlainEngine) {
  tWheelDef def = Def(9, {5, 8, 13, 14, 17, 18, 23, 25, 27, 30, 31});
  for (int low : {7, 8}) {
    tFilterRec f = NewFilterRec(ftStdDev, 9, 49, 0);
    f.Low = static_cast<std::uint16_t>(low);
    f.High = 7;
    tFilterList ref{f};
    const test::tReferenceRun expect = test::ReferenceApply(def, ref, tFilterContext{}, 1000000);
    tFilteredWheel w(def);
    w.AddFilter(f);
    w.ApplyFilters({}, tFilterContext{}, 1000000);
    EXPECT_EQ(w.Results(), expect.results);
    EXPECT_EQ(w.Filters()[0].Omitted, ref[0].Omitted);
  }
  // Ordinal 1 is the tie itself (value 7): kept by 7..7, omitted by 8..20.
  tFilterRec f = NewFilterRec(ftStdDev, 9, 49, 0);
  f.Low = 7;
  f.High = 7;
  tFilteredWheel w(def);
  w.AddFilter(f);
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  ASSERT_FALSE(w.Results().empty());
  EXPECT_EQ(w.Results()[0], 1u);
}

// Kinds 17 to 19 depend on the order of the walk; on several threads they and every filter
// after them run over the survivors in order. Each of them at every place of a list.
TEST(Engine, OrderDependentKindsAtEveryPlaceOnAllThreadCounts) {
  std::mt19937 g(1719);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  for (int round = 0; round < 40; ++round) {
    tCase t = RandomCase(g);
    if (WheelTotal(t.def) > 150000) continue;
    const auto kind = static_cast<tFiltType>(rnd(ftKeepEveryNth, ftRandomPct));
    tFilterRec f = NewFilterRec(kind, t.def.PickSize, t.def.MaxNumber, 0);
    f.xback = static_cast<std::uint8_t>(kind == ftRandomPct ? rnd(1, 60) : rnd(1, 5));
    for (std::size_t at = 0; at <= t.filters.size(); ++at) {
      tCase u = t;
      u.filters.insert(u.filters.begin() + static_cast<std::ptrdiff_t>(at), f);
      ASSERT_TRUE(SameAsPlainEngine(u, 1000000, static_cast<std::uint32_t>(round))) << "round " << round << " at " << at;
    }
  }
}

// Neighbours of a field whose highest number wraps round to 1: with the field 1..k and the
// numbers 1..k in the wheel, one combination holds every number of the field in one run.
// Fields a little larger, and choice sets that keep and omit it, on every pick size.
TEST(Engine, NeighborsOfAFieldInOneRunEquivalentToThePlainEngine) {
  std::mt19937 g(5105);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  for (int k = 3; k <= 10; ++k) {
    for (int field = k; field <= k + 2; ++field) {
      for (int keep = 0; keep < 3; ++keep) {
        tCase t;
        int n = k + rnd(1, 8);
        while (Combinations(n, k) > 100000) --n;
        t.def = Def(k, Range(1, n), 0, std::max(n, field));
        tFilterRec f = NewFilterRec(ftNeighbors, k, field, 0);
        tCombination all{};
        for (int j = 0; j < k; ++j) all[j] = static_cast<std::uint8_t>(j + 1);
        if (keep != 1) f.Choices.Include(PlainValue(ftNeighbors, all, k, field));
        if (keep == 2)
          for (int j = 0; j < 3; ++j) f.Choices.Include(rnd(0, 40));
        t.filters = {f};
        ASSERT_TRUE(SameAsPlainEngine(t, 1000000, static_cast<std::uint32_t>(k * 10 + keep)))
            << "pick " << k << ", field " << field << ", keep " << keep;
      }
    }
  }
}

// Threads of the engine's pool that cannot be started: the run goes on with those it has
// (none: on the calling thread alone) and gives what the plain engine gives.
TEST(Engine, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
  engine::tWorkerPool& pool = engine::tWorkerPool::Instance();
  std::mt19937 g(2718);
  for (int startable : {0, 1, 3}) {
    // Every thread of the pool busy, so that each worker of a run needs a new one.
    test::tHeldPool held(pool);
    ASSERT_EQ(held.Held(), pool.Size());
    int starts = 0, refused = 0;
    pool.SetThreadStart([&](std::function<void()> serve) {
      if (starts == startable) {
        ++refused;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      ++starts;
      return std::thread(std::move(serve));
    });
    for (int round = 0; round < 12; ++round)
      ASSERT_TRUE(SameAsPlainEngine(RandomCase(g), 1000000, static_cast<std::uint32_t>(round)))
          << startable << " threads to be had, round " << round;
    held.Release();
    EXPECT_GT(refused, 0) << startable;
    EXPECT_EQ(starts, startable);
  }
}

// The limit on the results, on both sides of the count that passes, on every thread count.
TEST(Engine, MaxWheelCutOffsOnAllThreadCounts) {
  std::mt19937 g(3141);
  for (int round = 0; round < 20; ++round) {
    tCase t = RandomCase(g);
    tFilterList ref = t.filters;
    tLcgRandom random(static_cast<std::uint32_t>(round));  // the generator state of the runs below
    std::int64_t passed = 0;
    {
      test::tScopedRandom scoped(&random);
      passed = test::ReferenceApply(t.def, ref, t.context, 2147483647).passed;
    }
    for (std::int64_t limit : {std::int64_t(1), passed - 1, passed, passed + 1}) {
      if (limit < 1) continue;
      ASSERT_TRUE(SameAsPlainEngine(t, limit, static_cast<std::uint32_t>(round))) << limit;
    }
  }
}

TEST(Engine, WheelTooLargeLeavesTheWheelUnchangedOnAllThreadCounts) {
  const tWheelDef def = Def(10, Range(1, 99));
  tFilterList list{NewFilterRec(ftSums, 10, 99, 0)};
  EXPECT_THROW(test::ReferenceApply(def, list, tFilterContext{}, 10), ERangeError);
  for (int threads : kThreadCounts) {
    test::tScopedEngineThreads parallel(threads);
    tFilteredWheel w(def);
    w.AssignLoaded(def, list, {7, 8, 9});
    const tWheelState before = StateOf(w);
    EXPECT_THROW(w.ApplyFilters({}, tFilterContext{}, 10), ERangeError);
    EXPECT_EQ(StateOf(w), before) << threads;
  }
}

// What a cancelling progress procedure saw.
struct tCancelLog {
  int cancelAt = 1;  // the call that cancels
  int calls = 0;
  bool cancelled = false;  // set in a call before the last
  bool ended = false;      // the last call (current = total) came
  std::int32_t lastCurrent = -1;
  std::vector<std::string> faults;
  tApplyProgressProc Proc() {
    return [this](std::int32_t current, std::int32_t total, std::uint32_t, bool& cancel) {
      ++calls;
      if (ended) faults.push_back("a call after the last");
      if (cancelled) faults.push_back("a call after the cancel");
      if (current < lastCurrent) faults.push_back("the position went back");
      lastCurrent = current;
      if (current == total) {
        ended = true;
      } else if (calls == cancelAt) {
        cancel = true;
        cancelled = true;
      }
    };
  }
};

// Cancel at any moment, on every thread count: a cancelled run leaves the wheel as it was
// (results, flags, counters, values) and nothing behind, so that the next run is whole.
TEST(Engine, CancelAtAnyMomentLeavesTheWheelUnchanged) {
  test::tRunningClock clock;  // every progress check reports
  test::tScopedClock scopedClock(&clock);
  std::mt19937 g(911);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  int runs = 0, cancelledRuns = 0;
  for (int round = 0; round < 40; ++round) {
    tCase t = RandomCase(g);
    if (WheelTotal(t.def) < 50000) continue;
    for (int threads : kThreadCounts) {
      test::tScopedEngineThreads parallel(threads, std::int64_t(1) << rnd(6, 12));
      tLcgRandom random(static_cast<std::uint32_t>(round));
      test::tScopedRandom scopedRandom(&random);
      tFilteredWheel w(t.def);
      if (rnd(0, 1)) {
        tFilterList junk = t.filters;
        for (tFilterRec& f : junk) {
          f.Tested = rnd(0, 99);
          f.Omitted = rnd(0, 99);
          f.LastValue = rnd(0, 99);
        }
        w.AssignLoaded(t.def, junk, {1, 2, 3});
      } else {
        w.AssignLoaded(t.def, t.filters, {});
        w.ApplyFilters({}, t.context, 1000000);  // a wheel filtered before
      }
      const tWheelState before = StateOf(w);
      tCancelLog log;
      log.cancelAt = rnd(1, 4);
      w.ApplyFilters(log.Proc(), t.context, 1000000);
      ++runs;
      ASSERT_TRUE(log.faults.empty()) << log.faults.front();
      if (log.cancelled) {
        ++cancelledRuns;
        ASSERT_FALSE(log.ended);
        ASSERT_TRUE(StateOf(w) == before) << "round " << round << ", " << threads << " threads";
      } else {
        ASSERT_TRUE(log.ended);
      }
      // The next run, from the same list and generator state as the plain engine's.
      tFilterList ref = w.Filters();
      random.SetSeed(77);
      const test::tReferenceRun expect = test::ReferenceApply(t.def, ref, t.context, 1000000);
      const std::uint32_t after = random.Seed();
      random.SetSeed(77);
      w.ApplyFilters({}, t.context, 1000000);
      ASSERT_EQ(random.Seed(), after);
      ASSERT_TRUE(SameRun(w, expect, ref)) << "round " << round << ", " << threads << " threads";
    }
  }
  EXPECT_GT(cancelledRuns, runs / 2);
}

// On several threads the calling thread reports the combined position: never backwards,
// below the total until the one last call, which gives the total and what passed.
TEST(Engine, ProgressOfASplitWalk) {
  test::tRunningClock clock;
  test::tScopedClock scopedClock(&clock);
  test::tScopedEngineThreads parallel(8, 4096);
  tFilteredWheel w(Def(6, Range(1, 30)));
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 0);
  f.Low = 60;
  f.High = 110;
  w.AddFilter(f);
  tProgressLog log;
  w.ApplyFilters(log.Proc(), tFilterContext{}, 1000000);
  const auto total = static_cast<std::int32_t>(Combinations(30, 6));
  ASSERT_GE(log.current.size(), 2u);
  EXPECT_TRUE(std::is_sorted(log.current.begin(), log.current.end()));
  EXPECT_EQ(std::count(log.current.begin(), log.current.end(), total), 1);
  EXPECT_EQ(log.current.back(), total);
  EXPECT_EQ(log.passed.back(), static_cast<std::uint32_t>(w.PassedCount()));
  EXPECT_EQ(static_cast<std::int64_t>(w.Results().size()), w.PassedCount());
}

// A pause is a wait inside the progress procedure; the workers hold meanwhile and the run
// ends as if it had not been paused.
TEST(Engine, PauseInsideTheProgressProcedure) {
  test::tRunningClock clock;
  test::tScopedClock scopedClock(&clock);
  std::mt19937 g(2718);
  for (int round = 0; round < 6; ++round) {
    tCase t = RandomCase(g);
    tFilterList ref = t.filters;
    tLcgRandom r1(5), r2(5);
    test::tReferenceRun expect;
    {
      test::tScopedRandom random(&r1);
      expect = test::ReferenceApply(t.def, ref, t.context, 1000000);
    }
    test::tScopedEngineThreads parallel(8, 256);
    test::tScopedRandom random(&r2);
    tFilteredWheel w(t.def);
    w.AssignLoaded(t.def, t.filters, {});
    int calls = 0;
    w.ApplyFilters(
        [&](std::int32_t current, std::int32_t total, std::uint32_t, bool&) {
          if (current < total && ++calls % 3 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        t.context, 1000000);
    EXPECT_EQ(r1.Seed(), r2.Seed());
    ASSERT_TRUE(SameRun(w, expect, ref)) << "round " << round;
  }
}

// Huge pages asked for a large buffer or not: the results are the same.
TEST(Engine, ResultsOnHugePagesAndOnSmallOnes) {
  const tWheelDef def = Def(6, Range(1, 35));
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 0);
  f.Low = 70;
  f.High = 150;
  tFilterList ref{f};
  const test::tReferenceRun expect = test::ReferenceApply(def, ref, tFilterContext{}, 2000000);
  for (bool huge : {false, true}) {
    tEngineParameters p = EngineParameters();
    p.hugePages = huge;
    p.hugePagesFrom = 0;  // the whole buffer, small as it is
    test::tScopedEngineParameters parameters(p);
    tFilteredWheel w(def);
    w.AddFilter(f);
    w.ApplyFilters({}, tFilterContext{}, 2000000);
    EXPECT_TRUE(SameRun(w, expect, ref)) << huge;
    EXPECT_GT(w.Results().size(), 1000000u);
  }
}

}  // namespace
}  // namespace tavo
