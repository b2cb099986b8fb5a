/*
 * Checks the table of sum counts: for each k of n it holds, the count at each sum S is how many
 * k-number combinations from 1..n add up to S. The tests compare tables against combination totals
 * and brute-force enumeration. They also check mirror symmetry and the middle run of equal peak
 * counts. The percent and probable-range queries are covered, including how a failed load leaves
 * the object.
 */
#include "history/usums40.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/Lottery.h"

namespace tavo {
namespace {

// Adds the counts of sums lo..hi inclusive; a range with lo above hi adds nothing and gives 0.
std::uint64_t RangeTotal(const tSumsDb& db, int lo, int hi) {
  std::uint64_t total = 0;
  for (int s = lo; s <= hi; ++s) total += db.SumCount(s);
  return total;
}

TEST(SumsDb, EveryTableAddsUpToTheCombinationCount) {
  tSumsDb db;
  int tables = 0;
  for (int k = 3; k <= 10; ++k) {
    for (int n = 15; n <= 99; ++n) {
      // Pairs without a table must also fail to load, so coverage and loading agree.
      if (!tSumsDb::HasTable(k, n)) {
        EXPECT_FALSE(db.LoadTable(k, n));
        continue;
      }
      ++tables;
      ASSERT_TRUE(db.LoadTable(k, n));
      // For 6 of 49 these are 21 (1+..+6) and 279 (44+..+49).
      const int lo = LowestSum(k), hi = HighestSum(k, n);
      EXPECT_EQ(RangeTotal(db, 0, tSumsDb::kMaxSum), static_cast<std::uint64_t>(Combinations(n, k))) << k << " of " << n;
      EXPECT_EQ(RangeTotal(db, lo, hi), static_cast<std::uint64_t>(Combinations(n, k)));
      // Only 1..k reaches the lowest sum, only the top k numbers reach the highest, and only
      // 1..k-1 with k+1 reaches the lowest plus one.
      EXPECT_EQ(db.SumCount(lo), 1u);
      EXPECT_EQ(db.SumCount(hi), 1u);
      EXPECT_EQ(db.SumCount(lo + 1), 1u);
      // Mapping each number x to n+1-x turns a sum s into lo+hi-s, so the counts mirror around the
      // middle.
      for (int s = lo; s <= hi; ++s) ASSERT_EQ(db.SumCount(s), db.SumCount(lo + hi - s));
    }
  }
  // All pairs with k in 3..10 and n in 15..99 that HasTable accepts.
  EXPECT_EQ(tables, 661);
}

TEST(SumsDb, CountsMatchEnumeration) {
  tSumsDb db;
  for (auto [k, n] : {std::pair{3, 15}, std::pair{6, 20}, std::pair{5, 24}}) {
    std::vector<std::uint64_t> counts(tSumsDb::kMaxSum + 1, 0);
    tCombination c{};
    // Starts at the first combination 1..k; the loop runs until NextCombination returns a negative
    // value.
    for (int i = 0; i < k; ++i) c[i] = static_cast<std::uint8_t>(i + 1);
    do {
      int sum = 0;
      for (int i = 0; i < k; ++i) sum += c[i];
      ++counts[sum];
    } while (NextCombination(c, n, k) >= 0);
    ASSERT_TRUE(db.LoadTable(k, n));
    for (int s = 0; s <= tSumsDb::kMaxSum; ++s) ASSERT_EQ(db.SumCount(s), counts[s]) << k << " of " << n << " sum " << s;
  }
}

TEST(SumsDb, SixOf49) {
  tSumsDb db;
  ASSERT_TRUE(db.LoadTable(6, 49));
  // 13983816 is C(49,6), every 6-of-49 combination.
  EXPECT_EQ(RangeTotal(db, 21, 279), 13983816u);
  EXPECT_EQ(db.SumCount(20), 0u);
  EXPECT_EQ(db.SumCount(280), 0u);
  std::uint64_t largest = 0;
  // By symmetry, the peak should lie at 150, halfway between 21 and 279.
  for (int s = 21; s <= 150; ++s) largest = std::max(largest, db.SumCount(s));
  EXPECT_EQ(largest, db.SumCount(150));
  EXPECT_GE(largest, 1u << 16);  // three bytes in the shipped layout
  EXPECT_LT(largest, 1u << 24);
  EXPECT_EQ(db.MiddleLow(), 150);
  EXPECT_EQ(db.MiddleHigh(), 150);
  EXPECT_DOUBLE_EQ(db.SumRangePercent(6, 49, 0, 21, 279), 100.0);
  // A range wider than the possible sums still gives 100, and a reversed range gives 0.
  EXPECT_DOUBLE_EQ(db.SumRangePercent(6, 49, 0, 0, 1028), 100.0);
  EXPECT_DOUBLE_EQ(db.SumRangePercent(6, 49, 0, 150, 150), 100.0 * db.SumCount(150) / 13983816.0);
  EXPECT_EQ(db.SumRangePercent(6, 49, 0, 200, 100), 0.0);
}

TEST(SumsDb, SmallFieldsAndTheMiddleRun) {
  tSumsDb db;
  ASSERT_TRUE(db.LoadTable(3, 15));
  EXPECT_EQ(db.MiddleLow() <= 24 && db.MiddleHigh() >= 24, true);
  for (int s = 6; s <= 24; ++s) EXPECT_LT(db.SumCount(s), 256u);  // one byte
  ASSERT_TRUE(db.LoadTable(3, 16));  // lo 6 + hi 45 is odd
  EXPECT_EQ(db.SumCount(25), db.SumCount(26));
  EXPECT_LE(db.MiddleLow(), 25);
  EXPECT_GE(db.MiddleHigh(), 26);
  // MiddleLow..MiddleHigh is the run of sums sharing the peak count; the sums just outside it
  // count less.
  for (int s = db.MiddleLow(); s <= db.MiddleHigh(); ++s) EXPECT_EQ(db.SumCount(s), db.SumCount(25));
  EXPECT_LT(db.SumCount(db.MiddleLow() - 1), db.SumCount(25));
  EXPECT_LT(db.SumCount(db.MiddleHigh() + 1), db.SumCount(25));
}

TEST(SumsDb, Coverage) {
  EXPECT_TRUE(tSumsDb::HasTable(10, 80));
  EXPECT_FALSE(tSumsDb::HasTable(10, 81));
  EXPECT_FALSE(tSumsDb::HasTable(10, 99));
  EXPECT_TRUE(tSumsDb::HasTable(9, 99));
  EXPECT_TRUE(tSumsDb::HasTable(3, 15));
  EXPECT_FALSE(tSumsDb::HasTable(3, 14));
  EXPECT_FALSE(tSumsDb::HasTable(2, 49));
  EXPECT_FALSE(tSumsDb::HasTable(11, 49));
  // Tables exist only for k 3..10 and n 15..99, and only up to 80 numbers for k 10.
  EXPECT_FALSE(tSumsDb::HasTable(6, 100));
  // A pick above 10 loads the table of pick 10.
  tSumsDb db;
  ASSERT_TRUE(db.LoadTable(12, 49));
  EXPECT_EQ(RangeTotal(db, 0, tSumsDb::kMaxSum), static_cast<std::uint64_t>(Combinations(49, 10)));
}

TEST(SumsDb, PairWithoutTableAnswersZeroOnEveryCall) {
  tSumsDb db;
  for (int call = 0; call < 3; ++call) {
    EXPECT_FALSE(db.LoadTable(10, 90)) << call;
    // With no table, ProbableSumRange answers 0 and SumRangePercent answers 0.0, on every repeat.
    EXPECT_EQ(db.ProbableSumRange(10, 81, 0, 0.7L), 0) << call;
    EXPECT_EQ(db.ProbableSumRange(10, 90, 0, 0.7L), 0) << call;
    EXPECT_EQ(db.SumRangePercent(10, 90, 0, 55, 900), 0.0) << call;
  }
  // A failed pair leaves no counts behind and does not pose as the pair before it.
  ASSERT_TRUE(db.LoadTable(6, 49));
  const int middleLow = db.MiddleLow();
  EXPECT_FALSE(db.LoadTable(10, 81));
  // After the failed load, SumCount(150) reads 0, yet MiddleLow keeps the value of 6 of 49.
  EXPECT_EQ(db.SumCount(150), 0u);
  EXPECT_EQ(db.MiddleLow(), middleLow);
  ASSERT_TRUE(db.LoadTable(6, 49));
  EXPECT_EQ(RangeTotal(db, 21, 279), 13983816u);
}

TEST(SumsDb, ProbableSumRange) {
  tSumsDb db;
  const std::int32_t middle = db.ProbableSumRange(6, 49, 0, 0.0L);
  // The result packs the low sum into the low 16 bits and the high sum times 65536 above it.
  EXPECT_EQ(middle, db.MiddleLow() + db.MiddleHigh() * 65536);

  const std::int32_t packed = db.ProbableSumRange(6, 49, 0, 0.7L);
  const int low = packed & 0xFFFF, high = packed >> 16;
  // The range is symmetric, so low+high equals 21+279.
  EXPECT_EQ(low + high, 21 + 279);
  const auto target = static_cast<std::uint64_t>(0.7L * 13983816);
  EXPECT_GE(RangeTotal(db, low, high), target);
  // It is the narrowest symmetric range whose count reaches 70% of 13983816; one step narrower
  // falls short.
  EXPECT_LT(RangeTotal(db, low + 1, high - 1), target);
  EXPECT_NEAR(db.SumRangePercent(6, 49, 0, low, high), 70.0, 2.5);

  EXPECT_EQ(db.ProbableSumRange(6, 49, 0, 1.0L), 21 + 279 * 65536);
  // A share above 1 cannot widen the range past the possible sums.
  EXPECT_EQ(db.ProbableSumRange(6, 49, 0, 2.0L), 21 + 279 * 65536);
  // For 10 of 80 these are 1+..+10 = 55 and 71+..+80 = 755.
  EXPECT_EQ(db.ProbableSumRange(10, 80, 0, 1.0L), 55 + 755 * 65536);
}

TEST(SumsDb, SumOutsideTheTableIsARangeError) {
  tSumsDb db;
  // An empty object counts 0 for sums 0..kMaxSum (1028) and throws ERangeError outside that range.
  EXPECT_EQ(db.SumCount(0), 0u);
  EXPECT_EQ(db.SumCount(1028), 0u);
  EXPECT_THROW(db.SumCount(1029), ERangeError);
  EXPECT_THROW(db.SumCount(-1), ERangeError);
  EXPECT_EQ(db.MiddleLow(), 0);
  EXPECT_EQ(db.MiddleHigh(), 0);
}

}  // namespace
}  // namespace tavo
