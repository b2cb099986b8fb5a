#pragma once
// The sum filter dialog (kind 1): the lowest and highest sum a combination may have,
// the share of all combinations from the sum table, whether the range is balanced around
// the middle sums, and the proposal around the middle that keeps about 70 %.
#include <cstdint>
#include <string>

#include "filterui/RangeDialogModel.h"

namespace tavo {

class tSumsDb;

// The middle sums of k of 1..M: those of the sum table when it has the pair, else both
// (lowest + highest possible sum) div 2.
struct tMiddleSums {
  std::int32_t Low = 0;
  std::int32_t High = 0;
};
tMiddleSums MiddleSums(tSumsDb* sums, int pickSize, int maxNumber);

class tSumFilterModel final : public tRangeDialogModel {
 public:
  using tRangeDialogModel::tRangeDialogModel;

  // The proposal for a record of kind 1 (pick size and highest number set), without a
  // dialog; a field without combinations keeps its settings.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);
  // The proposal rule: the sum table's range of share 0.7 around the middle; without a
  // table the middle of all possible sums +- 15 % of their span, rounded down.
  static void ProposeSums(tFilterRec& filter, tSumsDb* sums);

  // The inset.
  std::string StrucText() const;    // "5/36"
  std::string CombText() const;     // C(M, k), "%.0n"
  std::string LowSumText() const;
  std::string MidSumText() const;   // "96" or "95-96"
  std::string HighSumText() const;
  // "(Balanced)" or "(Unbalanced)" and the hint.
  bool Balanced() const { return balanced_; }
  std::string BalancedText() const;
  std::string BalancedHint() const;

 protected:
  void Init() override;
  void Propose() override { ProposeSums(Working(), Env().Sums); }
  double Share() override;
  void AfterRecalculate() override;
  void AfterBacktest() override;
  bool TypedCharsExtra(char c) const override { return c == '\t' || c == '\x7f'; }

 private:
  std::string midSumText_;
  bool balanced_ = false;
};

}  // namespace tavo
