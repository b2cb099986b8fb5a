/*
 * Builds the histograms behind the kind 9, 10 and 11 range dialogs and turns one into a proposed
 * Low..High window. The sampling constructor runs the record's filter test on random combinations
 * and counts the value each leaves in LastValue, and SetTop fixes the highest value a proposal may
 * reach. GrowValueWindow widens a window from the most frequent value toward the 70 % target,
 * ApplyProposal writes it into the record, and the dialog draws its histogram once in Init and
 * reads every share from it.
 */
#include "filterui/ValueRangeFilterModel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/Errors.h"
#include "filterui/FilterProposals.h"

namespace tavo {

tValueHistogram::tValueHistogram(const tFilterRec& filter, tRandom& random, int samples, int counters, int firstTop)
    : counts_(static_cast<std::size_t>(counters), 0) {
  tSampleDrawer drawer(filter.MaxNumber, filter.PickSize, random);
  if (drawer.CanDraw()) {
    // The kinds' tests read no history.
    static const tFilterContext kNoHistory;
    // FilterRejects leaves its measure in the tested record's LastValue, so a copy is tested and
    // the const record stays as it was.
    tFilterRec copy = filter;
    tCombination c;
    for (int i = 0; i < samples; ++i) {
      drawer.Next(c);
      FilterRejects(copy, c, kNoHistory);
      CheckRange(copy.LastValue, 0, counters - 1, "tValueHistogram value");
      ++counts_[static_cast<std::size_t>(copy.LastValue)];
    }
    // Set only when samples were drawn: where CanDraw is false the count stays 0, so Share gives 0
    // and no window is proposed.
    samples_ = static_cast<std::uint32_t>(samples);
  }
  SetTop(firstTop);
}

tValueHistogram::tValueHistogram(std::vector<std::uint32_t> counts, int firstTop) : counts_(std::move(counts)) {
  // The sample count is the counters' sum; e.g. {3, 5, 2} gives 10 samples and a target of 7.
  for (std::uint32_t c : counts_) samples_ += c;
  SetTop(firstTop);
}

void tValueHistogram::SetTop(int firstTop) {
  // E.g. counts {4, 0, 6, 0, 0} with firstTop 36: the clamp gives 4, then the empty counters 4 and
  // 3 move it down to 2. With no counters the top stays 0.
  top_ = std::clamp(firstTop, 0, std::max(Counters() - 1, 0));
  while (top_ > 0 && Count(top_) == 0) --top_;
}

std::uint32_t tValueHistogram::Count(int value) const {
  return value >= 0 && value < Counters() ? counts_[static_cast<std::size_t>(value)] : 0;
}

double tValueHistogram::Share(int low, int high) const {
  if (high < low || samples_ == 0) return 0;
  std::uint64_t sum = 0;
  const int from = std::max(low, 0);
  const int to = std::min(high, Counters() - 1);
  for (int v = from; v <= to; ++v) sum += counts_[static_cast<std::size_t>(v)];
  return sum * 100.0 / samples_;
}

tUniqData::tUniqData(const tFilterRec& filter, tRandom& random) : tValueHistogram(filter, random, 100000, 37, 36) {}

tSpreadData::tSpreadData(const tFilterRec& filter, tRandom& random)
    : tValueHistogram(filter, random, 100000, 100, filter.MaxNumber) {}

tStdDevData::tStdDevData(const tFilterRec& filter, tRandom& random)
    : tValueHistogram(filter, random, 10000, 100, filter.MaxNumber - filter.PickSize + 1) {}

std::unique_ptr<tValueHistogram> MakeValueHistogram(const tFilterRec& filter, tRandom& random) {
  switch (filter.FilterType) {
    case ftUniqueGaps:
      return std::make_unique<tUniqData>(filter, random);
    case ftSpread:
      return std::make_unique<tSpreadData>(filter, random);
    case ftStdDev:
      return std::make_unique<tStdDevData>(filter, random);
    default:
      RaiseRangeError("MakeValueHistogram: kind outside 9..11");
  }
}

// E.g. kind 9 with k = 6 gives 5 × 4 / 2 = 10, and k of 1 or 2 gives 0; every kind other than 9
// and 10 takes M - k + 1.
std::int32_t ValueLimit(const tFilterRec& f) {
  const std::int32_t k = f.PickSize;
  const std::int32_t m = f.MaxNumber;
  switch (f.FilterType) {
    case ftUniqueGaps:
      return std::max((k - 1) * (k - 2) / 2, 0);
    case ftSpread:
      return m;
    default:
      return std::max(m - k + 1, 0);
  }
}

std::optional<tValueWindow> GrowValueWindow(const std::vector<std::uint32_t>& counts, int top, std::int64_t target) {
  const int n = static_cast<int>(counts.size());
  if (n == 0) return std::nullopt;
  top = std::clamp(top, 0, n - 1);
  auto count = [&](int v) -> std::int64_t { return counts[static_cast<std::size_t>(v)]; };
  int mode = 0;
  for (int v = 1; v <= top; ++v)
    if (count(v) > count(mode)) mode = v;
  if (count(mode) == 0) return std::nullopt;
  int lo = mode;
  int hi = mode;
  std::int64_t s = count(mode);
  // At least once, then while short of the target; both ends reached ends the growth.
  do {
    // With room on both sides, the lower neighbour wins only with a strictly larger count, so a
    // tie grows upward.
    if (lo > 0 && hi < top) {
      if (count(lo - 1) > count(hi + 1))
        s += count(--lo);
      else
        s += count(++hi);
    } else if (lo > 0) {
      s += count(--lo);
    } else if (hi < top) {
      s += count(++hi);
    } else {
      break;
    }
  } while (s < target);
  // The end with the smaller count (the high end on a tie) is dropped when the sum without it lies
  // closer to the target; e.g. target 70, s 78, ends 5 and 12: 73 is 3 away, less than 8, so lo
  // moves up. When growth stopped short, s - target is negative and nothing is dropped.
  if (lo < hi) {
    if (count(lo) < count(hi)) {
      if (std::llabs(target - (s - count(lo))) < s - target) ++lo;
    } else if (std::llabs(target - (s - count(hi))) < s - target) {
      --hi;
    }
  }
  return tValueWindow{lo, hi};
}

std::optional<tValueWindow> GrowValueWindow(const tValueHistogram& h) {
  if (h.SampleCount() == 0) return std::nullopt;
  return GrowValueWindow(h.Counts(), h.Top(), h.Target());
}

tValueRangeFilterModel::~tValueRangeFilterModel() = default;

bool tValueRangeFilterModel::ApplyProposal(tFilterRec& f, const tValueHistogram& histogram) {
  const std::optional<tValueWindow> w = GrowValueWindow(histogram);
  if (!w) return false;
  f.Low = static_cast<std::uint16_t>(w->Low);
  f.High = static_cast<std::uint16_t>(w->High);
  return true;
}

void tValueRangeFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env) {
  if (CombinationsOrZero(filter.MaxNumber, filter.PickSize) <= 0) return;
  const std::unique_ptr<tValueHistogram> data = MakeValueHistogram(filter, env.Generator());
  ApplyProposal(filter, *data);
}

void tValueRangeFilterModel::Init() {
  data_ = MakeValueHistogram(Working(), Env().Generator());
  SetLimits(UniformRangeLimits(0, ValueLimit(Working())));
  ClampBounds();
  ProposeIfNew();
  Refresh();
}

void tValueRangeFilterModel::Propose() {
  if (data_) ApplyProposal(Working(), *data_);
}

double tValueRangeFilterModel::Share() { return data_ ? data_->Share(Low(), High()) : 0; }

}  // namespace tavo
