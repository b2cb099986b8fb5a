/*
 * A range dialog over the sums of k main numbers. Its limits are the lowest and highest possible
 * sum, its share comes from the sums database, and a label tells whether the range sits evenly
 * around the middle sums. The proposal takes the database's probable range and falls back to a
 * band around the midpoint of the possible sums. Init sets the limits, proposes, formats the
 * middle sums once and refreshes, and AfterRecalculate recomputes the balance after every refresh.
 */
#include "filterui/SumFilterModel.h"

#include "core/Format.h"
#include "core/Lottery.h"
#include "history/usums40.h"

namespace tavo {

tMiddleSums MiddleSums(tSumsDb* sums, int pickSize, int maxNumber) {
  // Without a loaded table, both middle values are one midpoint; for example, sums 21 and 279 give
  // 150.
  if (sums != nullptr && sums->LoadTable(pickSize, maxNumber)) return {sums->MiddleLow(), sums->MiddleHigh()};
  const std::int32_t middle = (LowestSum(pickSize) + HighestSum(pickSize, maxNumber)) / 2;
  return {middle, middle};
}

void tSumFilterModel::ProposeSums(tFilterRec& f, tSumsDb* sums) {
  const int k = f.PickSize;
  const int m = f.MaxNumber;
  std::int32_t low = 0;
  std::int32_t high = 0;
  if (sums != nullptr) {
    const std::int32_t packed = sums->ProbableSumRange(k, m, 0, 0.7L);
    // The low bound is in the lower 16 bits and the high bound in the upper 16 bits; for example,
    // 165 x 65536 + 120 gives low 120 and high 165.
    low = packed & 0xFFFF;
    high = static_cast<std::int32_t>(static_cast<std::uint32_t>(packed) >> 16);
  }
  // A zero pair, from a missing database or a range the database did not give, takes the fallback.
  if (low == 0 && high == 0) {
    const std::int32_t lowest = LowestSum(k);
    const std::int32_t highest = HighestSum(k, m);
    const std::int32_t middle = (lowest + highest) / 2;
    // half is 15 % of the number of possible sums. For example, sums 21 and 279 give 259 sums,
    // half = 3885 / 100 = 38, and a middle of 150 gives 112 to 188.
    const std::int32_t half = (15 * (highest - lowest + 1)) / 100;
    low = middle - half;
    high = middle + half;
  }
  f.Low = static_cast<std::uint16_t>(low);
  f.High = static_cast<std::uint16_t>(high);
}

void tSumFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env) {
  // A field without combinations keeps its stored bounds.
  if (CombinationsOrZero(filter.MaxNumber, filter.PickSize) <= 0) return;
  ProposeSums(filter, env.Sums);
}

void tSumFilterModel::Init() {
  const int k = Working().PickSize;
  // The limits use the environment's HighestNumber, while the labels below use the record's
  // MaxNumber.
  SetLimits(UniformRangeLimits(LowestSum(k), HighestSum(k, Env().HighestNumber)));
  ProposeIfNew();
  const tMiddleSums mid = MiddleSums(Env().Sums, k, Env().HighestNumber);
  // A single number is shown unless the high middle sum is above the low one.
  midSumText_ = mid.High > mid.Low ? Format("%d-%d", {mid.Low, mid.High}) : Format("%d", {mid.Low});
  Refresh();
}

std::string tSumFilterModel::StrucText() const { return Format("%d/%d", {Working().PickSize, Working().MaxNumber}); }

std::string tSumFilterModel::CombText() const {
  return Format("%.0n", {static_cast<double>(CombinationsOrZero(Working().MaxNumber, Working().PickSize))});
}

std::string tSumFilterModel::LowSumText() const { return Format("%d", {LowestSum(Working().PickSize)}); }

std::string tSumFilterModel::MidSumText() const { return midSumText_; }

std::string tSumFilterModel::HighSumText() const {
  return Format("%d", {HighestSum(Working().PickSize, Working().MaxNumber)});
}

double tSumFilterModel::Share() {
  // Without a sums database the share is 0.
  if (Env().Sums == nullptr) return 0;
  return Env().Sums->SumRangePercent(Working().PickSize, Working().MaxNumber, 0, Low(), High());
}

void tSumFilterModel::AfterBacktest() {
  // When the back-test tested no draw, the draws of the range are taken as tested.
  if (Working().HistTested == 0) Working().HistTested = Env().DrawsInRange();
}

void tSumFilterModel::AfterRecalculate() {
  const tMiddleSums mid = MiddleSums(Env().Sums, Working().PickSize, Working().MaxNumber);
  // The range is balanced when it reaches as far above mid.High as below mid.Low; for example,
  // middles 150 and 151 with the range 112 to 189 give 38 and 38.
  balanced_ = (High() - mid.High) == (mid.Low - Low());
}

std::string tSumFilterModel::BalancedText() const { return balanced_ ? "(Balanced)" : "(Unbalanced)"; }

std::string tSumFilterModel::BalancedHint() const {
  return balanced_ ? "Low and High Sum settings are equally spaced above and below the Midpoint sums. This is "
                     "recommended unless you want to emphasize high or low sums."
                   : "Low and High sum settings are NOT equally spaced above and  below the Midpoint Sum. This is "
                     "not normally recommended unless you want to emphasize lower sums or higher sums.";
}

}  // namespace tavo
