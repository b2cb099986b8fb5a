/*
 * Tests the combination arithmetic: Combinations and CombinationsOrZero, NextCombination stepping
 * in lexicographic order, CombinationAt unranking from a 1-based index, HitCombinations match
 * counts, sum bounds, wheel codes, the scaled count text and number labels.
 * WalkAgreesWithUnranking ties the stepper to the unranker by walking every combination of several
 * sizes. Comb fills the leading slots of a tCombination and leaves the rest zero, so equality
 * compares the unused tail as well.
 */
#include "core/Lottery.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Errors.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

tCombination Comb(std::initializer_list<int> values) {
  tCombination c{};
  int i = 0;
  for (int v : values) c[i++] = static_cast<std::uint8_t>(v);
  return c;
}

TEST(Lottery, CombinationsTableAndOutside) {
  struct Case { int n, k; std::int64_t expected; };
  const Case cases[] = {
      {5, 6, 1}, {99, 10, 15579278510796LL}, {100, 3, 1}, {49, 6, 13983816}, {0, 0, 1},
      {10, 10, 1}, {11, 11, 1}, {5, -1, 1}, {59, 7, 341149446}, {21, 6, 54264},
  };
  for (const Case& c : cases) EXPECT_EQ(Combinations(c.n, c.k), c.expected) << c.n << "," << c.k;
  EXPECT_EQ(CombinationsOrZero(5, 6), 0);
  EXPECT_EQ(CombinationsOrZero(100, 3), 0);
}

TEST(Lottery, NextCombinationSteps) {
  tCombination c = Comb({1, 2, 3});
  // The return value is the first position that changed: {1,2,3} becomes {1,2,4} at position 2,
  // and {1,4,5} becomes {2,3,4} at position 0.
  EXPECT_EQ(NextCombination(c, 5, 3), 2);
  EXPECT_EQ(c, Comb({1, 2, 4}));
  c = Comb({1, 4, 5});
  EXPECT_EQ(NextCombination(c, 5, 3), 0);
  EXPECT_EQ(c, Comb({2, 3, 4}));
  c = Comb({3, 4, 5});
  NextCombination(c, 5, 3);
  // Stepping past the last combination sets the first slot to 0; the walk loops below stop on
  // that.
  EXPECT_EQ(c[0], 0);
}

TEST(Lottery, NextCombinationRefusesSizesBeyondTheArray) {
  tCombination c = Comb({1, 2, 3});
  // k of 26 and n of 256 are refused, and the combination is left as it was; 25 of 26 is still
  // accepted and moves the last slot from 25 to 26.
  EXPECT_THROW(NextCombination(c, 99, 26), ERangeError);
  EXPECT_THROW(NextCombination(c, 256, 3), ERangeError);
  EXPECT_EQ(c, Comb({1, 2, 3}));
  tCombination full{};
  for (int i = 0; i < 25; ++i) full[i] = static_cast<std::uint8_t>(i + 1);
  EXPECT_EQ(NextCombination(full, 26, 25), 24);
  EXPECT_EQ(full[24], 26);
}

TEST(Lottery, CombinationAtEdges) {
  tCombination c{};
  // Index 1 is the lowest combination and C(5,3) = 10 the highest. Index 0 zeroes every slot,
  // including the stale 7s.
  CombinationAt(5, 3, c, 1);
  EXPECT_EQ(c, Comb({1, 2, 3}));
  CombinationAt(5, 3, c, 10);
  EXPECT_EQ(c, Comb({3, 4, 5}));
  c = Comb({7, 7, 7, 7});
  CombinationAt(5, 3, c, 0);
  EXPECT_EQ(c, tCombination{});
  CombinationAt(99, 10, c, Combinations(99, 10));
  EXPECT_EQ(c, Comb({90, 91, 92, 93, 94, 95, 96, 97, 98, 99}));
}

TEST(Lottery, CombinationAtRefusesBrokenLimits) {
  tCombination c{};
  // Refused: an index above C(5,3), a negative index, n of 100, k of 11, and k larger than n.
  EXPECT_THROW(CombinationAt(5, 3, c, 11), ERangeError);
  EXPECT_THROW(CombinationAt(5, 3, c, -1), ERangeError);
  EXPECT_THROW(CombinationAt(100, 3, c, 1), ERangeError);
  EXPECT_THROW(CombinationAt(20, 11, c, 1), ERangeError);
  EXPECT_THROW(CombinationAt(3, 5, c, 1), ERangeError);
}

// Walking with NextCombination visits exactly CombinationAt(1), (2), ... in order.
TEST(Lottery, WalkAgreesWithUnranking) {
  const int sizes[][2] = {{5, 3}, {10, 4}, {12, 6}, {15, 10}, {20, 2}, {7, 7}};
  for (const auto& s : sizes) {
    const int n = s[0], k = s[1];
    tCombination walk{};
    CombinationAt(n, k, walk, 1);
    std::int64_t index = 1;
    tCombination at{};
    // The loop checks after each step, so it ends once walk[0] is 0, and index - 1 is then the
    // number of combinations visited.
    do {
      CombinationAt(n, k, at, index);
      ASSERT_EQ(walk, at) << n << "/" << k << " index " << index;
      ++index;
      NextCombination(walk, n, k);
    } while (walk[0] != 0);
    EXPECT_EQ(index - 1, Combinations(n, k));
  }
}

TEST(Lottery, FirstChangedPositionIsReported) {
  tCombination c = Comb({1, 2, 3, 4});
  tCombination before = c;
  // The loop is capped at 100 steps, below C(9,4) = 126. The break skips the check on the zeroed
  // end state.
  for (int step = 0; step < 100 && c[0] != 0; ++step) {
    before = c;
    const int changed = NextCombination(c, 9, 4);
    if (c[0] == 0) break;
    for (int i = 0; i < changed; ++i) EXPECT_EQ(c[i], before[i]);
    EXPECT_NE(c[changed], before[changed]);
  }
}

TEST(Lottery, HitCombinationsCountsImpossibleAsZero) {
  // Pick 6 of 7 numbers, all 6 winners among them: no ticket matches 4, 3 or 2.
  EXPECT_EQ(HitCombinations(6, 6, 6, 7, 0, 0), 1);
  // With 6 of the 7 numbers winning, a ticket holds exactly 5 winners only when it leaves out one
  // winner and keeps the loser, which gives 6 such tickets.
  EXPECT_EQ(HitCombinations(5, 6, 6, 7, 0, 0), 6);
  for (int a : {4, 3, 2, 1, 0}) EXPECT_EQ(HitCombinations(a, 6, 6, 7, 0, 0), 0) << a;
  // The counts over all a sum to the wheel's size, with and without power numbers.
  struct Case { int b, k, n, p, r; };
  const Case cases[] = {{6, 6, 7, 0, 0}, {3, 6, 20, 0, 0}, {6, 6, 49, 0, 0}, {4, 5, 30, 1, 1}, {4, 5, 30, 2, 1}, {2, 10, 30, 2, 0}};
  for (const Case& c : cases) {
    std::int64_t total = 0;
    for (int a = 0; a <= c.k; ++a) total += HitCombinations(a, c.b, c.k, c.n, c.p, c.r);
    EXPECT_EQ(total, Combinations(c.n - c.p, c.k - c.p)) << c.b << " " << c.k << " " << c.n << " " << c.p << " " << c.r;
  }
}

TEST(Lottery, SumsAndCodes) {
  // 44 + ... + 49 = 279 and 1 + ... + 6 = 21. Summing 1 to 65535 gives 2147450880, which still
  // fits an int; 65536 is refused.
  EXPECT_EQ(HighestSum(6, 49), 279);
  EXPECT_EQ(LowestSum(6), 21);
  EXPECT_EQ(HighestSum(10, 99), 945);
  EXPECT_EQ(HighestSum(65535, 65535), 2147450880);
  EXPECT_THROW(LowestSum(65536), ERangeError);
  EXPECT_THROW(HighestSum(65536, 65536), ERangeError);
  EXPECT_EQ(HighestSum(1, 100000), 100000);
  EXPECT_EQ(WheelCode(6, 49, 0), "66049");
  // A non-zero p appears as a "-p" suffix.
  EXPECT_EQ(WheelCode(5, 36, 1), "55036-1");
  EXPECT_EQ(WheelCode(6, 21, 0), "66021");
  EXPECT_EQ(WheelCode(10, 30, 2), "10A030-2");
}

TEST(Lottery, BigCountText) {
  ScopedFormatSettings english{tFormatSettings{}};
  // Exactly one million still reads as 1,000.0 Thousand, while 1.5 million moves up to Million.
  // The separators follow the pinned settings.
  EXPECT_EQ(BigCountText(999), "999.0 ");
  EXPECT_EQ(BigCountText(1000), "1,000.0 ");
  EXPECT_EQ(BigCountText(1000000), "1,000.0 Thousand");
  EXPECT_EQ(BigCountText(1500000), "1.5 Million");
  EXPECT_EQ(BigCountText(15579278510796LL), "15.6 Trillion");
  tFormatSettings german;
  german.ThousandSeparator = ".";
  german.DecimalSeparator = ',';
  ScopedFormatSettings pinned{german};
  EXPECT_EQ(BigCountText(1500000), "1,5 Million");
}

TEST(Lottery, NumberToLetters) {
  // 1..26 are single capitals, 27..52 doubled small letters, 53..78 doubled capitals, and from 79
  // the pairs are mixed. 0 and 105 give empty text.
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},  {27, "aa"}, {52, "zz"}, {53, "AA"},
                                               {78, "ZZ"}, {79, "aA"}, {99, "uU"}, {0, ""},    {105, ""}};
  for (const auto& [n, label] : cases) EXPECT_EQ(NumberToLetters(n), label) << n;
}

}  // namespace
}  // namespace tavo
