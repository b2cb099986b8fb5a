#pragma once
// The odd/even (kind 2) and low/high (kind 3) filter dialogs: pattern i of a combination
// is its count of odd numbers, or of numbers up to L = (M + 1) div 2; both kinds have the
// same exact counts per pattern, C(L, i) x C(M - L, k - i).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "filterui/PatternDialogModel.h"

namespace tavo {

// The statistics of kinds 2 and 3: exact counts of all combinations per pattern (0 for a
// pattern no combination can have) and the draws of the history's range per pattern.
class tSplitPatternData {
 public:
  static constexpr int kPatterns = 11;  // 0 .. 10
  tSplitPatternData(int pickSize, int maxNumber);
  virtual ~tSplitPatternData() = default;

  int PickSize() const { return pickSize_; }
  // L = (M + 1) div 2.
  int Split() const { return split_; }
  std::int64_t Count(int pattern) const;
  // C(M, k) (0 when the field holds none).
  std::int64_t Total() const { return total_; }
  std::uint32_t DrawCount(int pattern) const;
  // Adds one draw of its k main numbers.
  void CountDraw(const std::uint8_t* main, int count);
  // The pattern of a combination.
  virtual int PatternOf(const std::uint8_t* numbers, int count) const = 0;

  // The set outward from the middle pattern, the larger side first, that keeps about
  // 70 % of all combinations (compared exactly).
  tNumberSet Proposal() const;

 private:
  int pickSize_;
  int split_;
  std::int64_t total_ = 0;
  std::array<std::int64_t, kPatterns> counts_{};
  std::array<std::uint32_t, kPatterns> draws_{};
};

// Kind 2: the count of odd numbers.
class tOddsData final : public tSplitPatternData {
 public:
  using tSplitPatternData::tSplitPatternData;
  int PatternOf(const std::uint8_t* numbers, int count) const override;
};

// Kind 3: the count of numbers up to L.
class tLowData final : public tSplitPatternData {
 public:
  using tSplitPatternData::tSplitPatternData;
  int PatternOf(const std::uint8_t* numbers, int count) const override;
};

class tOddLowFilterModel final : public tPatternDialogModel {
 public:
  using tPatternDialogModel::tPatternDialogModel;
  ~tOddLowFilterModel() override;

  // The proposal for a record of kind 2 or 3, without a dialog; a field without
  // combinations keeps its settings.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);

  const tSplitPatternData* Data() const { return data_.get(); }

 protected:
  void BuildRows(std::vector<tPatternRow>& rows) override;
  std::string ColumnTitle() const override;
  void Propose() override;

 private:
  std::unique_ptr<tSplitPatternData> data_;
};

// The statistics object of the record's kind (2 or 3).
std::unique_ptr<tSplitPatternData> MakeSplitPatternData(const tFilterRec& filter);

}  // namespace tavo
