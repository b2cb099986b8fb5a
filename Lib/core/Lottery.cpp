/*
 * Combinatorics of lottery wheels: counts, unranking of a combination from its index, hit counts,
 * sum bounds and short labels. The binomial counts all read one table built at compile time, so n
 * above 99 or k above 10 falls outside it.
 */
#include "core/Lottery.h"

#include "core/Errors.h"
#include "core/Format.h"

namespace tavo {

namespace {

struct tBinomialTable {
  std::int64_t cell[kMaxBinomialN + 1][kMaxBinomialK + 1] = {};
  constexpr tBinomialTable() {
    for (int n = 0; n <= kMaxBinomialN; ++n) {
      cell[n][0] = 1;
      if (n <= kMaxBinomialK) cell[n][n] = 1;
      const int top = n - 1 < kMaxBinomialK ? n - 1 : kMaxBinomialK;
      // Pascal's rule. Cells with k above n stay 0, so each row is correct up to the column limit.
      for (int k = 1; k <= top; ++k) cell[n][k] = cell[n - 1][k - 1] + cell[n - 1][k];
    }
  }
};

constexpr tBinomialTable kTable;
static_assert(kTable.cell[99][10] == 15579278510796LL);
static_assert(kTable.cell[49][6] == 13983816LL);

inline bool InTable(int n, int k) { return k >= 0 && k <= n && n <= kMaxBinomialN && k <= kMaxBinomialK; }

}  // namespace

void RaiseCombinationSize() { RaiseRangeError("NextCombination size"); }

std::int64_t Combinations(int n, int k) { return InTable(n, k) ? kTable.cell[n][k] : 1; }

std::int64_t CombinationsOrZero(int n, int k) { return InTable(n, k) ? kTable.cell[n][k] : 0; }

void CombinationAt(int n, int k, tCombination& c, std::int64_t index) {
  if (n > kMaxBinomialN || k < 1 || k > kMaxBinomialK || k > n) RaiseRangeError("CombinationAt pick size");
  if (index < 0 || index > kTable.cell[n][k]) RaiseRangeError("CombinationAt index");
  c.fill(0);
  if (index == 0) return;
  std::int64_t s = 0;
  int v = 0;
  for (int i = 1; i <= k - 1; ++i) {
    std::int64_t last = 0;
    // Adds C(n - v, k - i), the count of combinations whose element i is v, until index is
    // reached, then steps back one block. For n 4, k 2, index 4: v 1 adds 3 and v 2 adds 2, s
    // drops back to 3, element 0 is 2 and the last is 2 + 1 = 3.
    while (s < index) {
      ++v;
      last = (n - v >= 0) ? kTable.cell[n - v][k - i] : 0;
      s += last;
    }
    s -= last;
    c[i - 1] = static_cast<std::uint8_t>(v);
  }
  c[k - 1] = static_cast<std::uint8_t>(v + (index - s));
}

std::int64_t HitCombinations(int a, int b, int k, int n, int p, int r) {
  const std::int64_t left = CombinationsOrZero(b - r, a - r);
  const std::int64_t right = CombinationsOrZero(n - b - (p - r), k - a - (p - r));
  // Winning power numbers are on every ticket, so a - r of the b - r other winners are picked. The
  // other slots come from numbers that neither win nor are power numbers. A factor of 0 makes the
  // product 0.
  return CheckedMul(left, right);
}

namespace {
// m(m+1)/2 in 64 bits.
std::int64_t Triangle(int m) { return static_cast<std::int64_t>(m) * (static_cast<std::int64_t>(m) + 1) / 2; }
}  // namespace

int LowestSum(int k) { return CheckedCast<int>(Triangle(k)); }

// HighestSum(6, 49) is 1225 - 946 = 279, the sum of 44..49.
int HighestSum(int k, int n) { return CheckedCast<int>(Triangle(n) - Triangle(n - k)); }

std::string WheelCode(int k, int n, int p) {
  std::string code = std::to_string(k);
  // A pick of 10 or more writes 'A' as its second character, as in "10A030".
  code += k < 10 ? static_cast<char>('0' + k) : 'A';
  code += '0';
  code += static_cast<char>('0' + n / 10);
  code += static_cast<char>('0' + n % 10);
  if (p > 0) {
    code += '-';
    code += static_cast<char>('0' + p);
  }
  return code;
}

std::string BigCountText(std::int64_t count) {
  static const char* const kWords[] = {"",         "Thousand",    "Million",    "Billion",
                                       "Trillion", "Quadrillion", "Quintillion", "Sextillion"};
  double x = static_cast<double>(count);
  int step = 0;
  // 1500000 divides twice to 1.5 with step 2, giving "1.5 Million"; exactly 1000 is not divided.
  while (x > 1000) {
    x /= 1000;
    ++step;
  }
  return Format("%.1n %s", {x, kWords[step]});
}

std::string NumberToLetters(int number) {
  if (number >= 1 && number <= 26) return std::string(1, static_cast<char>('A' + number - 1));
  if (number >= 27 && number <= 52) return std::string(2, static_cast<char>('a' + number - 27));
  if (number >= 53 && number <= 78) return std::string(2, static_cast<char>('A' + number - 53));
  if (number >= 79 && number <= 104) {
    std::string s(1, static_cast<char>('a' + number - 79));
    s += static_cast<char>('A' + number - 79);
    return s;
  }
  return {};
}

}  // namespace tavo
