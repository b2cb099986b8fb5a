#pragma once
// Counting and enumeration of combinations: binomial table, lexicographic successor,
// unranking, hit counts of full wheels, sum bounds and a few labels.
#include <array>
#include <cstdint>
#include <string>

namespace tavo {

// One combination: k ascending values (numbers, or indexes into a wheel's numbers) in
// elements 0..k-1, zeros behind. Element i is position i + 1.
using tCombination = std::array<std::uint8_t, 25>;

constexpr int kMaxBinomialN = 99;
constexpr int kMaxBinomialK = 10;

// C(n, k) from the table; 1 for every pair outside it (k < 0, k > n, n > 99, k > 10).
std::int64_t Combinations(int n, int k);

// C(n, k) from the table; 0 outside it.
std::int64_t CombinationsOrZero(int n, int k);

[[noreturn]] void RaiseCombinationSize();

// Advances a combination of k values in 1..n to its successor and returns the index
// (0-based) of the first element that changed. After the last combination the first
// element becomes 0 and the result is -1. Raises ERangeError when k exceeds the 25
// elements or n the byte values.
inline int NextCombination(tCombination& c, int n, int k) {
  if (k > static_cast<int>(std::tuple_size_v<tCombination>) || n > 255) RaiseCombinationSize();
  int i = k - 1;
  int highest = n;  // highest value allowed at element i
  while (i >= 0 && c[i] >= highest) {
    --i;
    --highest;
  }
  if (i < 0) {
    c[0] = 0;
    return -1;
  }
  std::uint8_t v = ++c[i];
  for (int j = i + 1; j < k; ++j) c[j] = ++v;
  return i;
}

// Fills c with the Index-th combination (1-based) of k values out of 1..n in
// lexicographic order; elements behind k become 0. Index 0 gives all zeros.
// Raises ERangeError unless 1 <= k <= min(n, 10), n <= 99 and 0 <= Index <= C(n, k).
void CombinationAt(int n, int k, tCombination& c, std::int64_t index);

// Tickets of a full wheel (k of n numbers, the first p on every ticket) that match
// exactly a of the b winning numbers found among the n, r of those being power numbers.
// A factor outside the binomial table counts 0. Raises ERangeError on overflow.
std::int64_t HitCombinations(int a, int b, int k, int n, int p, int r);

// k(k+1)/2, the sum of 1..k. Raises ERangeError on overflow.
int LowestSum(int k);
// The sum of the k highest numbers of 1..n. Raises ERangeError on overflow.
int HighestSum(int k, int n);

// The short code of a full wheel: "66021" for pick 6 of 21, "10A030-2" for pick 10 of 30
// with 2 power numbers.
std::string WheelCode(int k, int n, int p);

// A count in thousands, millions, ... with one decimal: "1.5 Million", "999.0 ".
std::string BigCountText(std::int64_t count);

// A label of one or two letters: 1..26 "A".."Z", 27..52 "aa".."zz", 53..78 "AA".."ZZ",
// 79..104 "aA".."zZ"; empty outside.
std::string NumberToLetters(int number);

}  // namespace tavo
