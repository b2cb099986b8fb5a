/*
 * Back-tests filters against history. PrepareFilter clears a filter's counters and, for the kinds
 * that take their numbers from recent draws, rebuilds its Choices. BacktestFilter then runs
 * FilterTest on each draw of the range, and BacktestFilterRandom on n combinations picked by
 * random ordinal, adding to HistOmitted and HistTested. The list forms charge each draw to the
 * first filter that omits it, and RecountFilters keeps the run's Omitted and Tested while marking
 * the results stale when any filter's Choices changed.
 */
#include "engine/uBacktest.h"

#include <algorithm>
#include <cmath>

#include "engine/uWheel.h"
#include "history/cvhu.h"
#include "platform/Random.h"

namespace tavo {

namespace {

tFilterContext ContextOf(const tCvh& history) {
  tFilterContext x;
  // A loaded history with no draws counts as not loaded, so draws stays default and PrepareFilter
  // stops after clearing the counters.
  x.historyLoaded = history.IsLoaded() && history.DrawCount() > 0;
  if (x.historyLoaded) x.draws = DrawsOf(history);
  return x;
}

// The main numbers of draw i as a combination (at most 25 of them).
void DrawCombination(const tDrawsView& d, int i, tCombination& c) {
  c.fill(0);
  // Copies at most 25 numbers; the rest of c stays 0 from the fill above.
  const int count = std::clamp(d.mainCount, 0, 25);
  const std::uint8_t* m = d.Main(i);
  for (int j = 0; j < count; ++j) c[j] = m[j];
}

}  // namespace

void PrepareFilter(tFilterRec& f, const tFilterContext& x) {
  f.LastValue = 0;
  f.Omitted = 0;
  f.Tested = 0;
  f.HistOmitted = 0;
  f.HistTested = 0;
  // Choices are rebuilt only when the draws hold as many main numbers as the filter picks;
  // otherwise the old Choices stay.
  if (!x.historyLoaded || x.draws.Empty() || x.draws.mainCount != f.PickSize) return;
  if (f.FilterType != ftInLastX && f.FilterType != ftInLastDraw && f.FilterType != ftMultiHit) return;
  f.Choices.Clear();
  const tDrawsView& d = x.draws;
  const int newest = d.last;
  const int main = std::clamp(d.mainCount, 0, 255);
  // The X newest draws of the range, never reading before draw 1.
  const int oldest = std::max(newest - static_cast<int>(f.xback) + 1, 1);
  switch (f.FilterType) {
    case ftInLastX:
      for (int i = newest; i >= oldest; --i) {
        const std::uint8_t* m = d.Main(i);
        for (int j = 0; j < main; ++j) f.Choices.Include(m[j]);
      }
      break;
    case ftInLastDraw: {
      const std::uint8_t* m = d.Main(newest);
      for (int j = 0; j < main; ++j) f.Choices.Include(m[j]);
      break;
    }
    case ftMultiHit: {
      int counts[256] = {};
      for (int i = newest; i >= oldest; --i) {
        const std::uint8_t* m = d.Main(i);
        for (int j = 0; j < main; ++j) ++counts[m[j]];
      }
      // A number is included when it appears more than High times; with High 1, a number in two of
      // the X draws qualifies.
      const int top = std::min<int>(f.MaxNumber, 99);
      for (int v = 0; v <= top; ++v)
        if (counts[v] > f.High) f.Choices.Include(v);
      break;
    }
    default:
      break;
  }
}

void PrepareFilter(tFilterRec& filter) { PrepareFilter(filter, CurrentFilterContext()); }

void BacktestFilter(tFilterRec& f, const tFilterContext& x) {
  PrepareFilter(f, x);
  const std::uint8_t pickSize = f.PickSize;
  // FilterTest sees the draws' own size while testing; the filter's pick size is put back
  // afterwards.
  f.PickSize = static_cast<std::uint8_t>(std::clamp(x.draws.mainCount, 0, 255));
  // A history without pool entries reports 0; the filter keeps its own highest number.
  if (x.draws.poolSize > 0) f.MaxNumber = static_cast<std::uint8_t>(std::min(x.draws.poolSize, 255));
  if (x.historyLoaded && !x.draws.Empty()) {
    tCombination c;
    for (int i = x.draws.first; i <= x.draws.last; ++i) {
      DrawCombination(x.draws, i, c);
      if (FilterTest(c, f, x)) ++f.HistOmitted;
      ++f.HistTested;
      ++f.Tested;
    }
  }
  f.PickSize = pickSize;
  // Tested only counts during the loop; HistOmitted and HistTested keep the result.
  f.Tested = 0;
}

void BacktestFilter(tFilterRec& filter, const tCvh& history) { BacktestFilter(filter, ContextOf(history)); }

void BacktestFilterRandom(tFilterRec& f, std::int32_t n, const tFilterContext& x) {
  PrepareFilter(f, x);
  // Index runs from 1 to total: with total 10, a real of 0.95 truncates to 9, giving index 10; the
  // check below keeps a product that truncates to total within range.
  const double total = static_cast<double>(Combinations(f.MaxNumber, f.PickSize));
  tRandom& random = ProgramRandom();
  tCombination c;
  for (std::int32_t i = 0; i < n; ++i) {
    std::int64_t index = static_cast<std::int64_t>(std::trunc(random.NextReal() * total)) + 1;
    if (index > static_cast<std::int64_t>(total)) index = static_cast<std::int64_t>(total);
    CombinationAt(f.MaxNumber, f.PickSize, c, index);
    if (FilterTest(c, f, x)) ++f.HistOmitted;
    ++f.HistTested;
    ++f.Tested;
  }
  f.Tested = 0;
}

void BacktestFilterRandom(tFilterRec& filter, std::int32_t n) {
  BacktestFilterRandom(filter, n, CurrentFilterContext());
}

void tFilteredWheel::PrepareFilters() {
  const tFilterContext x = CurrentFilterContext();
  for (tFilterRec& f : filters_) PrepareFilter(f, x);
}

void tFilteredWheel::BacktestFilters() { BacktestFilters(CurrentFilterContext()); }

namespace {

// The list's pick size is that of its first filter.
bool ListMeasurable(const tFilterList& filters, const tFilterContext& x) {
  return !filters.empty() && x.historyLoaded && !x.draws.Empty() && x.draws.mainCount == filters[0].PickSize;
}

// Each draw of the range is charged to the first filter that omits it.
void CountListOnDraws(tFilterList& filters, const tFilterContext& x) {
  for (tFilterRec& f : filters) PrepareFilter(f, x);
  tCombination c;
  for (int i = x.draws.first; i <= x.draws.last; ++i) {
    DrawCombination(x.draws, i, c);
    for (tFilterRec& f : filters) {
      // A filter of kind ftInPast is counted as tested but never charged, so the draw moves on to
      // the next filter.
      const bool omits = f.FilterType != ftInPast && FilterRejects(f, c, x);
      ++f.HistTested;
      ++f.Tested;
      if (omits) {
        ++f.HistOmitted;
        break;
      }
    }
  }
  for (tFilterRec& f : filters) f.Tested = 0;
}

}  // namespace

void tFilteredWheel::BacktestFilters(const tFilterContext& x) {
  filtered_ = false;
  // filtered_ is cleared even when the list is too short or back-testing is off.
  if (!historyBacktest_ || filters_.size() < 2) return;
  if (!ListMeasurable(filters_, x)) return;
  CountListOnDraws(filters_, x);
}

void tFilteredWheel::RecountFilters(const tFilterContext& x) {
  // The copy restores the run's Omitted and Tested, which PrepareFilter clears, and lets the
  // Choices be compared after the rebuild.
  const tFilterList before = filters_;
  if (ListMeasurable(filters_, x)) {
    CountListOnDraws(filters_, x);
  } else {
    // Without a measurable history the history counts are zeroed rather than left from an earlier
    // range.
    for (tFilterRec& f : filters_) f.HistOmitted = f.HistTested = 0;
  }
  bool sameNumbers = true;
  for (std::size_t i = 0; i < filters_.size(); ++i) {
    filters_[i].Omitted = before[i].Omitted;
    filters_[i].Tested = before[i].Tested;
    sameNumbers = sameNumbers && filters_[i].Choices == before[i].Choices;
  }
  // The results were made with the numbers as they were.
  if (!sameNumbers) filtered_ = false;
}

}  // namespace tavo
