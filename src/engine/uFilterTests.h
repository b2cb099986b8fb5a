#pragma once
// The filter tests, one per kind, and the shared helpers of the pattern kinds.
#include "engine/ufilters.h"

namespace tavo::filtertests {

using tTestProc = bool (*)(const tCombination&, tFilterRec&, const tFilterContext&);

// Numbers read from a combination: PickSize, at most 25.
inline int ReadCount(const tFilterRec& f) { return f.PickSize > 25 ? 25 : f.PickSize; }

// The pattern code of group sizes: ordered largest first, the first four as hex digits.
int PatternCodeOf(int* sizes, int count);

bool TestSums(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestOdd(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestLow(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestUniqueGaps(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestSpread(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestStdDev(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestMembers(const tCombination& c, tFilterRec& f, const tFilterContext& x);  // 12, 14, 15

bool TestGap(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestNeighbors(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestLastDig(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestFirstDig(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestMultiples(const tCombination& c, tFilterRec& f, const tFilterContext& x);

bool TestInPast(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestMultiHit(const tCombination& c, tFilterRec& f, const tFilterContext& x);

bool TestKeepEveryNth(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestOmitEveryNth(const tCombination& c, tFilterRec& f, const tFilterContext& x);
bool TestRandomPct(const tCombination& c, tFilterRec& f, const tFilterContext& x);

// Kind 11's value in extended precision, in the stated order.
int StdDevValue(const tCombination& c, int k);

}  // namespace tavo::filtertests
