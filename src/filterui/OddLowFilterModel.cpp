/*
 * Computes, for each pattern i (the count of odd numbers, or of numbers up to L), the exact number
 * of combinations and the number of past draws, and builds from them the grid rows and a proposed
 * set of patterns. tSplitPatternData fills the combination counts in its constructor and the draw
 * tallies through CountDraw, while the two subclasses supply only PatternOf. tOddLowFilterModel
 * rebuilds data_ on each BuildRows, and Propose uses that object. CalcDefaults builds a
 * short-lived statistics object for a record that has no dialog.
 */
#include "filterui/OddLowFilterModel.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "filterui/FilterProposals.h"

namespace tavo {

tSplitPatternData::tSplitPatternData(int pickSize, int maxNumber)
    : pickSize_(std::clamp(pickSize, 0, kPatterns - 1)), split_((maxNumber + 1) / 2) {
  total_ = CombinationsOrZero(maxNumber, pickSize);
  const int other = maxNumber - split_;
  for (int i = 0; i <= pickSize_; ++i)
    counts_[static_cast<std::size_t>(i)] = CombinationsOrZero(split_, i) * CombinationsOrZero(other, pickSize_ - i);
}

std::int64_t tSplitPatternData::Count(int pattern) const {
  return pattern >= 0 && pattern <= pickSize_ ? counts_[static_cast<std::size_t>(pattern)] : 0;
}

std::uint32_t tSplitPatternData::DrawCount(int pattern) const {
  return pattern >= 0 && pattern < kPatterns ? draws_[static_cast<std::size_t>(pattern)] : 0;
}

void tSplitPatternData::CountDraw(const std::uint8_t* main, int count) {
  // Only the first pickSize_ numbers are classified, so extra main numbers cannot push the pattern
  // past the table.
  const int p = PatternOf(main, std::min(count, pickSize_));
  if (p >= 0 && p < kPatterns) ++draws_[static_cast<std::size_t>(p)];
}

tNumberSet tSplitPatternData::Proposal() const {
  tNumberSet set;
  const int k = pickSize_;
  // Target 0.7 x C(M, k) as 7 C / 10.
  const std::int64_t targetNumerator = 7 * total_;
  std::int64_t s = 0;
  // False when the walk ends.
  auto tryPattern = [&](int i) {
    // A pattern outside 0..k is skipped without ending the walk, so the walk goes on along the
    // other side.
    if (i < 0 || i > k) return true;
    switch (NearnessStep(s, Count(i), targetNumerator, 10)) {
      case tNearnessStep::Take:
        set.Include(i);
        s += Count(i);
        return true;
      case tNearnessStep::TakeAndStop:
        set.Include(i);
        return false;
      case tNearnessStep::Stop:
        return false;
    }
    return false;
  };
  // The walk starts at m; k = 6 gives m = 3, and k = 5 gives m = 3.
  const int m = (k + 1) / 2;
  if (!tryPattern(m)) return set;
  for (int d = 1; d <= k; ++d) {
    const int below = m - d;
    const int above = m + d;
    // The side with more combinations is tried first, and a tie goes above. For k = 6 and d = 1,
    // Count(4) is compared with Count(2).
    const bool aboveFirst = Count(above) >= Count(below);
    if (!tryPattern(aboveFirst ? above : below)) break;
    if (!tryPattern(aboveFirst ? below : above)) break;
  }
  return set;
}

int tOddsData::PatternOf(const std::uint8_t* numbers, int count) const {
  int n = 0;
  // The lowest bit is set only for odd numbers.
  for (int i = 0; i < count; ++i) n += numbers[i] & 1;
  return n;
}

int tLowData::PatternOf(const std::uint8_t* numbers, int count) const {
  int n = 0;
  // With M = 49, the numbers 1 to 25 count as low.
  for (int i = 0; i < count; ++i) n += numbers[i] <= Split() ? 1 : 0;
  return n;
}

std::unique_ptr<tSplitPatternData> MakeSplitPatternData(const tFilterRec& filter) {
  if (filter.FilterType == ftOdd) return std::make_unique<tOddsData>(filter.PickSize, filter.MaxNumber);
  if (filter.FilterType == ftLow) return std::make_unique<tLowData>(filter.PickSize, filter.MaxNumber);
  // Any kind other than odd or low ends in RaiseRangeError.
  RaiseRangeError("MakeSplitPatternData: kind 2 or 3 expected");
}

tOddLowFilterModel::~tOddLowFilterModel() = default;

void tOddLowFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv&) {
  // A field without combinations returns early, so the stored Choices stay.
  if (CombinationsOrZero(filter.MaxNumber, filter.PickSize) <= 0) return;
  filter.Choices = MakeSplitPatternData(filter)->Proposal();
}

void tOddLowFilterModel::BuildRows(std::vector<tPatternRow>& rows) {
  data_ = MakeSplitPatternData(Working());
  // Draws are tallied only when the history is usable, and otherwise every DrawCount stays 0.
  if (CountDraws()) ForEachDraw([this](const std::uint8_t* main, int count) { data_->CountDraw(main, count); });
  const int k = data_->PickSize();
  const double total = static_cast<double>(data_->Total());
  const char* format = Working().FilterType == ftOdd ? "  <b>%d</b> Odd - <b>%d</b> Even" : "  <b>%d</b> Low - <b>%d</b> High";
  for (int i = 0; i <= k; ++i) {
    tPatternRow r;
    r.Pattern = i;
    r.Text = Format(format, {i, k - i});
    // For k = 6 and M = 49, pattern 3 gets 4,655,200 x 100 / 13,983,816, about 33.3 %.
    r.AllShare = total > 0 ? static_cast<double>(data_->Count(i)) * 100.0 / total : 0.0;
    r.Draws = data_->DrawCount(i);
    rows.push_back(r);
  }
}

std::string tOddLowFilterModel::ColumnTitle() const {
  if (Working().FilterType == ftOdd) return "  Odd/Even Pattern";
  return Format("  Pattern (Low = 01-%d)", {(Working().MaxNumber + 1) / 2});
}

void tOddLowFilterModel::Propose() {
  // Before BuildRows has created data_, Propose leaves Choices unchanged.
  if (data_) Working().Choices = data_->Proposal();
}

}  // namespace tavo
