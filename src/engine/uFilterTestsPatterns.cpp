// Kinds that look at the arrangement of the numbers: gaps, and the group patterns of
// neighbours, last digits, first digits and multiples.
#include "engine/uFilterTests.h"

namespace tavo::filtertests {

namespace {

// Ascending copy of the first k numbers (insertion sort).
void SortedCopy(const tCombination& c, int k, std::uint8_t* s) {
  for (int i = 0; i < k; ++i) {
    const std::uint8_t v = c[i];
    int j = i;
    while (j > 0 && s[j - 1] > v) {
      s[j] = s[j - 1];
      --j;
    }
    s[j] = v;
  }
}

int DigitPattern(const tCombination& c, int k, bool lastDigit) {
  int counts[26] = {};
  // Buckets by last digit (n % 10) or by tens (n / 10); the 26 buckets cover every index either
  // can give for numbers up to 99.
  for (int i = 0; i < k; ++i) ++counts[lastDigit ? c[i] % 10 : c[i] / 10];
  int groups[26];
  int n = 0;
  for (int d = 0; d < 26; ++d)
    if (counts[d] >= 2) groups[n++] = counts[d];
  return PatternIndex(PatternCodeOf(groups, n));
}

}  // namespace

int PatternCodeOf(int* sizes, int count) {
  // Sorts the caller's array in place, largest first, so the array is changed.
  for (int i = 1; i < count; ++i) {
    const int v = sizes[i];
    int j = i;
    while (j > 0 && sizes[j - 1] < v) {
      sizes[j] = sizes[j - 1];
      --j;
    }
    sizes[j] = v;
  }
  int code = 0;
  // Each of the first four sizes becomes one hex digit, missing ones 0, so sizes 2 and 3 give
  // 0x3200. Sizes past the fourth are dropped.
  for (int i = 0; i < 4; ++i) code = code * 16 + (i < count ? sizes[i] : 0);
  return code;
}

bool TestGap(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  std::uint8_t s[25];
  SortedCopy(c, k, s);
  int minGap = 255;
  int maxGap = 0;
  for (int i = 0; i + 1 < k; ++i) {
    const int gap = s[i + 1] - s[i] - 1;
    if (gap < minGap) minGap = gap;
    if (gap > maxGap) maxGap = gap;
  }
  // The largest gap goes in the high byte and the smallest in the low byte. A gap counts the
  // numbers skipped, so 3 and 7 give 3.
  f.LastValue = maxGap * 256 + minGap;
  // Low bounds the smallest gap and High bounds the largest.
  return minGap < f.Low || maxGap > f.High;
}

bool TestNeighbors(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  std::uint8_t s[25];
  SortedCopy(c, k, s);
  // The field is treated as circular: when both 1 and MaxNumber are drawn, the run at 1 is linked
  // to the top.
  const bool wrap = k > 0 && s[0] == 1 && s[k - 1] == f.MaxNumber;
  int groups[5] = {};
  int g = 0;
  bool link = false;
  for (int i = 0; i < k; ++i) {
    const bool prevLink = i == 0 ? wrap : link;
    link = i < k - 1 && s[i + 1] == s[i] + 1;
    if (prevLink || link) {
      ++groups[g];
      // On a wrap, the first group also takes one for the top number joined to 1.
      if (i == 0 && prevLink) ++groups[g];
    }
    // A group closes where the run breaks; once g reaches 4, every later run adds to the fifth
    // slot.
    if (!link && groups[g] != 0 && g < 4) ++g;
  }
  // PatternCodeOf sorts the five slots and encodes only the four largest.
  const int value = PatternIndex(PatternCodeOf(groups, 5));
  f.LastValue = value;
  return !f.Choices.Has(value);
}

bool TestLastDig(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int value = DigitPattern(c, ReadCount(f), true);
  f.LastValue = value;
  return !f.Choices.Has(value);
}

bool TestFirstDig(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int value = DigitPattern(c, ReadCount(f), false);
  f.LastValue = value;
  return !f.Choices.Has(value);
}

bool TestMultiples(const tCombination& c, tFilterRec& f, const tFilterContext&) {
  const int k = ReadCount(f);
  int counts[25] = {};
  bool claimed[25] = {};
  for (int i = 0; i + 1 < k; ++i) {
    const int d = c[i];
    if (d < 2) continue;
    for (int j = i + 1; j < k; ++j) {
      // Each later number is claimed by its first earlier divisor. A divisor's count starts at 2
      // on its first multiple, counting itself, so 3 6 9 gives 3 for divisor 3. Numbers below 2
      // divide nothing here.
      if (!claimed[j] && c[j] % d == 0) {
        claimed[j] = true;
        if (counts[i] == 0) ++counts[i];
        ++counts[i];
      }
    }
  }
  int groups[5];
  int n = 0;
  for (int i = 0; i < k && n < 5; ++i)
    if (counts[i] >= 2) groups[n++] = counts[i];
  const int value = PatternIndex(PatternCodeOf(groups, n));
  f.LastValue = value;
  return !f.Choices.Has(value);
}

}  // namespace tavo::filtertests
