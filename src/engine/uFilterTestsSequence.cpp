// Kinds that depend on the order of the walk: keep every Nth, omit every Nth, random
// reduce.
#include "engine/uFilterTests.h"
#include "platform/Random.h"

namespace tavo::filtertests {

bool TestKeepEveryNth(const tCombination&, tFilterRec& f, const tFilterContext&) {
  if (f.xback == 0) return false;
  return f.Tested % f.xback != 0;
}

bool TestOmitEveryNth(const tCombination&, tFilterRec& f, const tFilterContext&) {
  if (f.xback == 0) return false;
  return f.Tested % f.xback == 0;
}

bool TestRandomPct(const tCombination&, tFilterRec& f, const tFilterContext&) {
  if (f.xback == 0) return false;
  return ProgramRandom().NextBelow(100) < f.xback;
}

}  // namespace tavo::filtertests
