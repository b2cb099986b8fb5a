/*
 * Builds the block walk's two shared tables once each, on first use, as function-local statics.
 */
#include "engine/EngineTables.h"

#include <algorithm>

#include "engine/uFilterTests.h"

namespace tavo::engine {

tSmallBinomials::tSmallBinomials() {
  for (int n = 0; n < 128; ++n) {
    c[n][0] = 1;
    // Pascal's rule, with C(n - 1, n) taken as 0, e.g. C(4, 2) = C(3, 1) + C(3, 2) = 3 + 3 = 6; r
    // stops at 10, and entries past n stay 0.
    for (int r = 1; r <= 10 && r <= n; ++r) c[n][r] = c[n - 1][r - 1] + (r <= n - 1 ? c[n - 1][r] : 0);
  }
}

const tSmallBinomials& SmallBinomials() {
  static const tSmallBinomials table;
  return table;
}

tPatternSteps::tPatternSteps() {
  for (int i = 0; i < kPatternCount; ++i) {
    int sizes[5];
    int count = 0;
    // Unpacks the nonzero 4-bit fields of the code, from bits 12 to 15 down to bits 0 to 3, as
    // group sizes.
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int g = (kPatternCodes[i] >> shift) & 15;
      if (g) sizes[count++] = g;
    }
    for (int c = 0; c <= 10; ++c) {
      int t[5];
      int n = count;
      std::copy(sizes, sizes + count, t);
      if (c == 1) {
        t[n++] = 2;
      } else if (c >= 2) {
        // Grows the first group of exactly c members.
        int* hit = std::find(t, t + n, c);
        if (hit == t + n) {
          next[i][c] = 255;  // no group of that size
          continue;
        }
        ++*hit;
      }
      next[i][c] = static_cast<std::uint8_t>(PatternIndex(filtertests::PatternCodeOf(t, n)));
    }
  }
}

const tPatternSteps& PatternSteps() {
  static const tPatternSteps table;
  return table;
}

}  // namespace tavo::engine
