#pragma once
// The unique-gaps (kind 9), spread (kind 10) and standard-deviation (kind 11) filter
// dialogs: each measures one whole number per combination with its filter test. The
// dialog measures random combinations once when it opens, shows from that histogram the
// share of combinations a range keeps, and proposes a window of values grown around the
// most frequent value until it holds about 70 % of the samples.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "filterui/RangeDialogModel.h"

namespace tavo {

class tRandom;

// How many samples measured each value, and the highest value any sample had.
class tValueHistogram {
 public:
  // Draws the samples and measures each with the record's filter test on a copy of the
  // record (the value it leaves in LastValue); a field without combinations draws none.
  // The top value starts at firstTop and falls while its counter is 0.
  tValueHistogram(const tFilterRec& filter, tRandom& random, int samples, int counters, int firstTop);
  // Counters given as they are (tests); the sample count is their sum.
  tValueHistogram(std::vector<std::uint32_t> counts, int firstTop);
  virtual ~tValueHistogram() = default;

  int Counters() const { return static_cast<int>(counts_.size()); }
  std::uint32_t Count(int value) const;
  const std::vector<std::uint32_t>& Counts() const { return counts_; }
  int Top() const { return top_; }
  std::uint32_t SampleCount() const { return samples_; }
  // The proposal's target: the sample count x 7 div 10.
  std::int64_t Target() const { return static_cast<std::int64_t>(samples_) * 7 / 10; }
  // The share (percent) of the samples with a value in low..high: 0 when high < low or
  // without samples; only counters that exist are read (a stored bound may lie beyond).
  double Share(int low, int high) const;

 private:
  void SetTop(int firstTop);

  std::vector<std::uint32_t> counts_;
  std::uint32_t samples_ = 0;
  int top_ = 0;
};

// Kind 9: 100,000 samples, values 0 to 36.
class tUniqData final : public tValueHistogram {
 public:
  tUniqData(const tFilterRec& filter, tRandom& random);
};

// Kind 10: 100,000 samples, values 0 to 99, first top M.
class tSpreadData final : public tValueHistogram {
 public:
  tSpreadData(const tFilterRec& filter, tRandom& random);
};

// Kind 11: 10,000 samples, values 0 to 99, first top M - k + 1.
class tStdDevData final : public tValueHistogram {
 public:
  tStdDevData(const tFilterRec& filter, tRandom& random);
};

// The statistics of the record's kind (9, 10 or 11).
std::unique_ptr<tValueHistogram> MakeValueHistogram(const tFilterRec& filter, tRandom& random);

// The largest value either bound may take: (k - 1)(k - 2) / 2, M, or M - k + 1.
std::int32_t ValueLimit(const tFilterRec& filter);

struct tValueWindow {
  std::int32_t Low = 0;
  std::int32_t High = 0;
  bool operator==(const tValueWindow&) const = default;
};

// The proposal: from the mode (the smallest value of 0..top with the largest count),
// grow by one value at least once and again while the window holds less than the target
// (the lower side only when its count is strictly larger; growth ends at 0 and at top),
// then drop at most one end by the nearness test. None without samples.
std::optional<tValueWindow> GrowValueWindow(const std::vector<std::uint32_t>& counts, int top, std::int64_t target);
std::optional<tValueWindow> GrowValueWindow(const tValueHistogram& histogram);

class tValueRangeFilterModel final : public tRangeDialogModel {
 public:
  using tRangeDialogModel::tRangeDialogModel;
  ~tValueRangeFilterModel() override;

  // The proposal for a record of kind 9, 10 or 11, without a dialog; a field without
  // combinations keeps its settings.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);
  // The window of the histogram as the bounds; false (record unchanged) when there is
  // none.
  static bool ApplyProposal(tFilterRec& filter, const tValueHistogram& histogram);

  const tValueHistogram* Data() const { return data_.get(); }

 protected:
  void Init() override;
  void Propose() override;
  double Share() override;

 private:
  std::unique_ptr<tValueHistogram> data_;
};

}  // namespace tavo
