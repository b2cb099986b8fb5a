// Kinds that read the draws of the current history: in past draws and multi-hit.
#include "core/QorUtilsBytes.h"
#include "engine/uFilterTests.h"

namespace tavo::filtertests {

bool TestInPast(const tCombination& c, tFilterRec& f, const tFilterContext& x) {
  // Without a loaded history or any draws, nothing is rejected.
  if (!x.historyLoaded || x.draws.Empty()) return false;
  const int k = ReadCount(f);
  const std::size_t main = x.draws.mainCount > 0 ? static_cast<std::size_t>(x.draws.mainCount) : 0;
  for (int d = x.draws.first; d <= x.draws.last; ++d) {
    // Rejects as soon as one draw from first to last shares more than High numbers with the
    // combination's first k.
    if (CountMatches(c.data(), x.draws.Main(d), static_cast<std::size_t>(k), main) > f.High) return true;
  }
  return false;
}

bool TestMultiHit(const tCombination& c, tFilterRec& f, const tFilterContext& x) {
  f.LastValue = 0;
  if (x.historyLoaded && !f.Choices.Empty()) {
    const int k = ReadCount(f);
    for (int i = 0; i < k; ++i) {
      if (f.Choices.Has(c[i])) {
        // LastValue is the 1-based position of the first number found in Choices, so any member
        // found rejects.
        f.LastValue = i + 1;
        break;
      }
    }
  }
  return f.LastValue != 0;
}

}  // namespace tavo::filtertests
