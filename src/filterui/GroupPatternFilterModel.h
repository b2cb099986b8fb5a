#pragma once
// The group-pattern filter dialogs: neighbouring numbers (kind 5), last digits (6), first
// digits (7) and multiples (8). Each sorts a combination into one of the 41 patterns of
// the engine's pattern table by the groups of its numbers (the code index its filter
// test leaves in LastValue); the dialog lists the patterns usable for the pick size with
// their share of 10,000 random combinations and their count in past draws, and proposes
// the most frequent patterns up to about 70 % of the samples.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "filterui/PatternDialogModel.h"

namespace tavo {

class tRandom;

// The statistics of one of the kinds 5 to 8: per code index the count of sampled
// combinations and of draws of the history's range, and U, the patterns usable for the
// pick size.
class tGroupPatternData {
 public:
  static constexpr int kSamples = 10000;
  using tCounts = std::array<std::uint32_t, kPatternCount>;

  // Draws the samples and classifies them with the record's filter test on a copy of the
  // record. Raises ERangeError for a pick size outside 3..10 and for a code index outside
  // 0..40. A field without combinations draws none.
  tGroupPatternData(const tFilterRec& filter, tRandom& random);
  // Sampled counts given as they are (tests); the same checks.
  tGroupPatternData(const tFilterRec& filter, const tCounts& sampled);

  int UsablePatterns() const { return usable_; }
  std::uint32_t Sampled(int index) const { return sampled_.at(static_cast<std::size_t>(index)); }
  std::uint32_t Draws(int index) const { return draws_.at(static_cast<std::size_t>(index)); }
  const tCounts& SampledCounts() const { return sampled_; }
  std::uint32_t SampleCount() const { return samples_; }
  // The code index of a combination (the record's test on the copy).
  int Classify(const tCombination& combination);
  // Adds one draw of its main numbers to the draw counts.
  void CountDraw(const std::uint8_t* main, int count);

 private:
  tFilterRec copy_;
  int usable_ = 0;
  tCounts sampled_{};
  tCounts draws_{};
  std::uint32_t samples_ = 0;
};

// The statistics classes of the four kinds share one layout.
using tNeighborData = tGroupPatternData;
using tLastDigitData = tGroupPatternData;
using tFirstDigitData = tGroupPatternData;
using tMultDigitData = tGroupPatternData;

// The code indexes 0..40 by falling count, in the order the proposal's quicksort leaves
// them (equal counts keep the order that sort gives).
std::array<int, kPatternCount> PatternsByFallingCount(const tGroupPatternData::tCounts& counts);
// The proposal: the indexes in that order while the running total stays below the
// target; the one that reaches it only when its overshoot is smaller than the shortfall.
tNumberSet GroupPatternProposal(const tGroupPatternData::tCounts& counts, std::int64_t target = 7000);

// The display text of a display row (1..41) of kind 5, 6, 7 or 8, with its "<b>" markup.
std::string GroupPatternText(int kind, int displayRow);

class tGroupPatternFilterModel final : public tPatternDialogModel {
 public:
  using tPatternDialogModel::tPatternDialogModel;
  ~tGroupPatternFilterModel() override;

  // The proposal for a record of kind 5 to 8, without a dialog; a field without
  // combinations keeps its settings.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);

  bool FixedTotals() const override { return true; }
  std::string AllComboText() const override;
  // The hint of the Default button.
  std::string DefaultHint() const;
  // The grid's width in pixels: 395, and 415 with 14 or more rows (room for the scroll
  // bar).
  int GridWidth() const { return GridRowCount() >= 14 ? 415 : 395; }

  const tGroupPatternData* Data() const { return data_.get(); }

 protected:
  void BuildRows(std::vector<tPatternRow>& rows) override;
  std::string ColumnTitle() const override;
  void Propose() override;

 private:
  std::unique_ptr<tGroupPatternData> data_;
};

}  // namespace tavo
