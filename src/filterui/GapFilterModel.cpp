/*
 * Estimates a field's gap statistics by drawing random combinations through tSampleDrawer.
 * tGapData counts the largest gap of 10,000 samples, GapHighProposal turns that histogram into the
 * proposed high bound, and SampledGapShare draws fresh samples to measure what a low..high range
 * keeps. The dialog model builds its data once in Init, sets the bounds' limits from M and k,
 * proposes on a new record, and uses the sampled share at every refresh. CalcDefaults gives the
 * same proposal without a dialog.
 */
#include "filterui/GapFilterModel.h"

#include <algorithm>

#include "core/Errors.h"
#include "filterui/FilterProposals.h"

namespace tavo {

// For example, {3, 4, 9} gives gaps 0 and 4, so smallest 0 and largest 4. Fewer than two numbers
// give 0 and 0. Smallest starts at 255 so that the first gap replaces it.
tGaps GapsOf(const tCombination& s, int pickSize) {
  const int k = std::clamp(pickSize, 0, static_cast<int>(s.size()));
  tGaps g;
  if (k < 2) return g;
  g.Smallest = 255;
  for (int i = 0; i + 1 < k; ++i) {
    const int gap = s[static_cast<std::size_t>(i + 1)] - s[static_cast<std::size_t>(i)] - 1;
    g.Smallest = std::min(g.Smallest, gap);
    g.Largest = std::max(g.Largest, gap);
  }
  return g;
}

tGapData::tGapData(int pickSize, int maxNumber, tRandom& random) : pickSize_(pickSize), maxNumber_(maxNumber) {
  tSampleDrawer drawer(maxNumber, pickSize, random);
  if (!drawer.CanDraw()) return;
  tCombination c;
  for (int i = 0; i < kSamples; ++i) {
    drawer.Next(c);
    const int largest = GapsOf(c, pickSize).Largest;
    // A largest gap beyond the 100 counters raises rather than writing outside the array.
    CheckRange(largest, 0, kCounters - 1, "tGapData gap");
    ++counts_[static_cast<std::size_t>(largest)];
  }
  samples_ = kSamples;
}

tGapData::tGapData(int pickSize, int maxNumber, const tCounts& counts)
    : pickSize_(pickSize), maxNumber_(maxNumber), counts_(counts) {
  for (std::uint32_t c : counts) samples_ += c;
}

std::uint32_t tGapData::Count(int gap) const {
  return gap >= 0 && gap < kCounters ? counts_[static_cast<std::size_t>(gap)] : 0;
}

// With target 7000, F(3) 6500 and F(4) 7200: 200 over is less than 500 short, so the result is 4.
// With F(4) 7600 instead, the result is 3.
std::optional<int> GapHighProposal(const tGapData::tCounts& counts, std::int64_t target) {
  // F(j) and F(j + 1) as the walk goes; it ends at the last counter.
  std::int64_t below = counts[0];
  for (int j = 0; j + 1 < tGapData::kCounters; ++j) {
    const std::int64_t above = below + counts[static_cast<std::size_t>(j + 1)];
    if (above > target) return above - target < target - below ? j + 1 : j;
    below = above;
  }
  return std::nullopt;
}

double SampledGapShare(int pickSize, int maxNumber, int low, int high, tRandom& random, int samples) {
  tSampleDrawer drawer(maxNumber, pickSize, random);
  if (!drawer.CanDraw() || samples <= 0) return 0;
  tCombination c;
  int omitted = 0;
  for (int i = 0; i < samples; ++i) {
    drawer.Next(c);
    const tGaps g = GapsOf(c, pickSize);
    if (g.Smallest < low || g.Largest > high) ++omitted;
  }
  // For example, 2,500 omitted of 10,000 gives 75.
  return std::max(0.0, (samples - omitted) * 100.0 / samples);
}

tGapFilterModel::~tGapFilterModel() = default;

bool tGapFilterModel::ApplyProposal(tFilterRec& f, const tGapData& data) {
  if (data.SampleCount() == 0) return false;
  const std::optional<int> high = GapHighProposal(data.Counts());
  if (!high) return false;
  f.Low = 0;
  f.High = static_cast<std::uint16_t>(*high);
  return true;
}

void tGapFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env) {
  // The check spares drawing tGapData for a field that would count no samples.
  if (CombinationsOrZero(filter.MaxNumber, filter.PickSize) <= 0) return;
  const tGapData data(filter.PickSize, filter.MaxNumber, env.Generator());
  ApplyProposal(filter, data);
}

void tGapFilterModel::Init() {
  const int k = Working().PickSize;
  const int m = Working().MaxNumber;
  data_ = std::make_unique<tGapData>(k, m, Env().Generator());
  // M 49 and k 6 give top 43: High and typed values reach 43, Low reaches 49 / 6 = 8, and the
  // share scale reaches 44.
  const int top = std::max(m - k, 0);
  tRangeLimits limits;
  limits.LowMin = 0;
  limits.LowMax = k > 0 ? m / k : 0;
  limits.HighMin = 0;
  limits.HighMax = top;
  limits.TypedMin = 0;
  limits.TypedMax = top;
  limits.ShareMin = 0;
  limits.ShareMax = top + 1;
  SetLimits(limits);
  ProposeIfNew();
  Refresh();
}

void tGapFilterModel::Propose() {
  if (data_) ApplyProposal(Working(), *data_);
}

// Needs data_, which only Init builds.
double tGapFilterModel::Share() {
  // The field of the opening: a back-test may have set the working copy's highest number
  // to the history's pool size since.
  return SampledGapShare(data_->PickSize(), data_->MaxNumber(), Low(), High(), Env().Generator());
}

}  // namespace tavo
