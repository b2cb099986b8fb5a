// Kinds that measure one count or value of the numbers: sum, odd, low, unique gaps,
// spread, standard deviation and the member counts of kinds 12, 14 and 15.
#include <cmath>

#include "engine/uFilterTests.h"

namespace tavo::filtertests {

namespace {
// A test returning true rejects the combination; Low and High are inclusive, so a value equal to
// either is kept.
inline bool OutOfRange(int value, const tFilterRec& f) { return value < f.Low || value > f.High; }
}  // namespace

bool TestSums(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  int sum = 0;
  for (int i = 0; i < k; ++i) sum += c[i];
  f.LastValue = sum;
  return OutOfRange(sum, f);
}

bool TestOdd(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  int odd = 0;
  // c[i] & 1 is 1 for an odd number, so odd ends as the count of odd numbers; the combination is
  // rejected when that count is not in Choices.
  for (int i = 0; i < k; ++i) odd += c[i] & 1;
  f.LastValue = odd;
  return !f.Choices.Has(odd);
}

bool TestLow(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  // A number up to half the field, rounded up, counts as low: MaxNumber 49 gives half 25, so 25 is
  // low and 26 is high.
  const int half = (f.MaxNumber + 1) / 2;
  int low = 0;
  for (int i = 0; i < k; ++i) low += c[i] <= half ? 1 : 0;
  f.LastValue = low;
  return !f.Choices.Has(low);
}

bool TestUniqueGaps(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  bool seen[256] = {};
  int distinct = 0;
  for (int i = 0; i < k; ++i) {
    for (int j = i + 1; j < k; ++j) {
      const int d = c[i] > c[j] ? c[i] - c[j] : c[j] - c[i];
      if (!seen[d]) {
        seen[d] = true;
        ++distinct;
      }
    }
  }
  // Subtracts k - 1, the fewest distinct differences k distinct numbers can have. For example, 1 2
  // 3 gives differences 1, 2 (value 0), and 1 2 4 gives 1, 3, 2 (value 1).
  const int value = distinct - (k - 1);
  f.LastValue = value;
  return OutOfRange(value, f);
}

bool TestSpread(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  int lowest = 99;
  int highest = 0;
  for (int i = 0; i < k; ++i) {
    if (c[i] < lowest) lowest = c[i];
    if (c[i] > highest) highest = c[i];
  }
  // Counts the values the range covers, both ends included: 5 to 12 gives 8.
  const int value = highest - lowest + 1;
  f.LastValue = value;
  return OutOfRange(value, f);
}

int StdDevValue(const tCombination& c, int k) {
  if (k < 2) return 0;
  long double sum = 0;
  for (int i = 0; i < k; ++i) sum += c[i];
  const long double mean = sum / k;
  long double squares = 0;
  for (int i = 0; i < k; ++i) {
    const long double d = c[i] - mean;
    squares += d * d;
  }
  // Sample deviation, divided by k - 1, rounded half up by adding 0.5 and truncating. For example,
  // 1 3 5 has mean 3 and squares 4 + 0 + 4 = 8, so sqrt(8 / 2) = 2.
  const long double v = std::sqrt(squares / (k - 1)) + 0.5L;
  return static_cast<int>(std::trunc(v));
}

bool TestStdDev(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int value = StdDevValue(c, ReadCount(f));
  f.LastValue = value;
  return OutOfRange(value, f);
}

bool TestMembers(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  int count = 0;
  // Kinds 12, 14 and 15 all map to this test in kTests, each with its own Choices; the count is
  // held against Low and High.
  for (int i = 0; i < k; ++i) count += f.Choices.Has(c[i]) ? 1 : 0;
  f.LastValue = count;
  return OutOfRange(count, f);
}

}  // namespace tavo::filtertests
