#pragma once
// The low/high gaps filter dialog (kind 4): the smallest and the largest gap a
// combination may have (the gap of two consecutive numbers a < b is b - a - 1), the share
// of combinations the range keeps estimated from fresh random samples at every refresh,
// and the proposal from a histogram of the largest gap of random samples.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "filterui/RangeDialogModel.h"

namespace tavo {

class tRandom;

// The smallest and the largest gap of the first k numbers of an ascending combination.
struct tGaps {
  int Smallest = 0;
  int Largest = 0;
};
tGaps GapsOf(const tCombination& sorted, int pickSize);

// The statistics of kind 4: how many of 10,000 random combinations of k of 1..M have
// each largest gap.
class tGapData {
 public:
  static constexpr int kSamples = 10000;
  static constexpr int kCounters = 100;
  using tCounts = std::array<std::uint32_t, kCounters>;

  // Draws the samples; a field without combinations draws none.
  tGapData(int pickSize, int maxNumber, tRandom& random);
  // A histogram given as it is (tests).
  tGapData(int pickSize, int maxNumber, const tCounts& counts);

  int PickSize() const { return pickSize_; }
  int MaxNumber() const { return maxNumber_; }
  int LowestGap() const { return 0; }
  // M - k: the largest gap a combination can have.
  int HighestGap() const { return maxNumber_ - pickSize_; }
  std::uint32_t Count(int gap) const;
  const tCounts& Counts() const { return counts_; }
  // The samples counted (0 when the field holds no combination).
  std::uint32_t SampleCount() const { return samples_; }

 private:
  int pickSize_;
  int maxNumber_;
  tCounts counts_{};
  std::uint32_t samples_ = 0;
};

// The proposed high bound: the smallest j with F(j + 1) > target, F(g) the samples whose
// largest gap is at most g; j + 1 when it passes the target by less than F(j) falls short
// of it, else j. None when no counter up to the last one passes the target.
std::optional<int> GapHighProposal(const tGapData::tCounts& counts, std::int64_t target = 7000);

// The share (percent) of samples kept by low..high, from fresh samples: a sample is
// omitted when its smallest gap is below low or its largest above high. 0 when the
// field holds no combination.
double SampledGapShare(int pickSize, int maxNumber, int low, int high, tRandom& random,
                       int samples = tGapData::kSamples);

class tGapFilterModel final : public tRangeDialogModel {
 public:
  using tRangeDialogModel::tRangeDialogModel;
  ~tGapFilterModel() override;

  // The proposal for a record of kind 4, without a dialog; a field without
  // combinations keeps its settings.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);
  // Low 0 and the proposed high bound of the histogram; false (record unchanged) when
  // there is none.
  static bool ApplyProposal(tFilterRec& filter, const tGapData& data);

  const tGapData* Data() const { return data_.get(); }

 protected:
  void Init() override;
  void Propose() override;
  double Share() override;

 private:
  std::unique_ptr<tGapData> data_;
};

}  // namespace tavo
