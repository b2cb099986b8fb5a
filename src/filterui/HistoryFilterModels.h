#pragma once
// The dialogs of the four kinds that judge a combination against the draws of the
// current history: 13 in past draws, 14 in the last x draws, 15 in the last draw and 16
// multi-hit. Their windows open only while a history with draws is loaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filterui/FilterDialogModel.h"

namespace tavo {

struct tDrawsView;

// The effect of kind 13 on the draws of a range: each draw from the first to the last is
// tested; the first is retained; a later draw that shares more than high numbers with
// any retained earlier draw is omitted (and not retained), else retained.
struct tInPastEffect {
  std::int32_t Omitted = 0;
  std::int32_t Tested = 0;
  bool operator==(const tInPastEffect&) const = default;
};

// Counts that effect for any high bound without comparing every pair of draws number by
// number: a draw is omitted exactly when one of its (high + 1)-subsets lies inside a
// retained draw, so with few such subsets per draw they are looked up in a hash table of
// the retained draws' subsets; otherwise each pair is compared as two 128-bit masks.
// Draws with a repeated number or a number above 127 are compared number by number.
class tInPastCounter {
 public:
  explicit tInPastCounter(const tDrawsView& draws);
  tInPastEffect Count(int high) const;
  std::int32_t Draws() const { return static_cast<std::int32_t>(sorted_.size()); }

 private:
  tInPastEffect CountBySubsets(int size) const;
  tInPastEffect CountByMasks(int high) const;
  tInPastEffect CountByNumbers(int high) const;

  std::vector<std::vector<std::uint8_t>> sorted_;  // each draw's main numbers, ascending
  std::vector<std::uint64_t> masks_;               // two words per draw
  bool plain_ = true;                              // distinct numbers below 128 in every draw
  mutable std::vector<std::uint64_t> table_;       // the subset table, reused
};

// The statistics of kind 14, built for one record from the current history: entry j of
// InDraws holds the union of the main numbers of the last j + 1 draws of the range, entry
// j of Distinct its count. The walk back from the last draw stops once M numbers were
// seen and never takes the range's first draw.
class tLastXHistoryData {
 public:
  tLastXHistoryData(const tFilterRec& filter, const tFilterDialogEnv& env);

  std::int32_t LowestBound() const { return 0; }
  std::int32_t HighestBound() const { return highest_; }
  // The depths filled (the arrays hold one more, empty entry when they were longer).
  int Depths() const { return depths_; }
  const std::vector<tNumberSet>& InDraws() const { return inDraws_; }
  const std::vector<std::int32_t>& Distinct() const { return distinct_; }

 private:
  std::int32_t highest_ = 0;
  int depths_ = 0;
  std::vector<tNumberSet> inDraws_;
  std::vector<std::int32_t> distinct_;
};

// What the four dialogs share: boxes written under an updating flag, and the effect line.
class tHistoryFilterModel : public tFilterDialogModel {
 public:
  using tFilterDialogModel::tFilterDialogModel;

  bool Updating() const { return updating_; }
  // Writes the record's values into the boxes; called with the updating flag set.
  std::function<void()> WriteBoxes;
  // The boxes accept digits only.
  static bool AcceptsChar(char c) { return c >= '0' && c <= '9'; }
  // "Effect of this filter on %s:" (kinds 13, 16) or "Effect of this range on %s:".
  virtual std::string EffectOnText() const = 0;
  virtual bool EffectVisible() const { return true; }
  // "Would omit %.1n%% (%d/%d) of actual drawings."
  virtual std::string WouldOmitText() const;
  // The widest text WouldOmitText gives for the drawings tested: every one omitted.
  virtual std::string WouldOmitWidest() const;

  void Refresh() override;

 protected:
  virtual void Effect() = 0;
  static std::string WouldOmit(std::int32_t omitted, std::int32_t tested, const char* word);
  // The history's count of main numbers equals the pick size (kinds 14, 16).
  bool MainCountMatches() const;

 private:
  bool updating_ = false;
};

// What kinds 14 and 15 share: a combination keeps at least Low and at most High numbers
// of a set; both bounds run from 0 to the pick size, and moving one past the other moves
// that one too (High stepped below Low wraps to the pick size).
class tContainsFilterModel : public tHistoryFilterModel {
 public:
  using tHistoryFilterModel::tHistoryFilterModel;

  std::int32_t Low() const { return Working().Low; }
  std::int32_t High() const { return Working().High; }
  std::int32_t BoundMax() const { return Working().PickSize; }
  void LowUp();
  void LowDown();
  void HighUp();
  void HighDown();
  void TypedLow(std::string_view text);
  void TypedHigh(std::string_view text);

 private:
  void SetLow(std::int32_t v) { Working().Low = static_cast<std::uint16_t>(v); }
  void SetHigh(std::int32_t v) { Working().High = static_cast<std::uint16_t>(v); }
};

// Kind 13.
class tInPastFilterModel final : public tHistoryFilterModel {
 public:
  using tHistoryFilterModel::tHistoryFilterModel;
  ~tInPastFilterModel() override;

  // Low 0, high k - 1.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);

  std::int32_t High() const { return Working().High; }
  std::int32_t HighMax() const { return Working().PickSize; }
  void HighUp();
  void HighDown();
  void TypedHigh(std::string_view text);

  // "in common with any past drawing of %s."
  std::string IncommonText() const;
  std::string EffectOnText() const override;
  std::string WouldOmitText() const override;
  std::string WouldOmitWidest() const override;
  const tInPastEffect& LastEffect() const { return effect_; }

 protected:
  bool ComputeHistoryUsable() const override { return HistoryLoaded(); }
  void Init() override;
  void Propose() override { CalcDefaults(Working(), Env()); }
  void Effect() override;

 private:
  void SetHigh(std::int32_t v);
  std::unique_ptr<tInPastCounter> counter_;
  tInPastEffect effect_;
};

// Kind 14.
class tLastXFilterModel final : public tContainsFilterModel {
 public:
  using tContainsFilterModel::tContainsFilterModel;
  ~tLastXFilterModel() override;

  static constexpr int kRandomSamples = 10000;
  // The proposal with the record's statistics built from the current history.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);
  // Low k div 2, high k, x the smallest depth whose distinct count reaches (M + 1) div 2
  // and the union of the last x draws as the set; without such a depth x is one more than
  // the depths (at most 255), the set stays and the log says so.
  static void ProposeLastX(tFilterRec& filter, const tLastXHistoryData& data);

  std::int32_t X() const { return Working().xback; }
  // The look-back box's upper bound: the depths, at most 255 (the record keeps x in a
  // byte).
  std::int32_t XMax() const;
  void XUp();
  void XDown();

  // "(%d numbers)"
  std::string NumbersText() const;
  std::string EffectOnText() const override;
  // "Would omit %.1n%% (%d/%d) of actual drawings." or "... of simulated drawings."
  std::string WouldOmitText() const override;
  std::string WouldOmitWidest() const override;
  const tLastXHistoryData* Data() const { return data_.get(); }

 protected:
  void Init() override;
  void Propose() override;
  void Effect() override;

 private:
  bool DepthShown() const { return X() >= 1 && X() <= (data_ ? data_->Depths() : 0); }
  std::unique_ptr<tLastXHistoryData> data_;
};

// Kind 15.
class tInLastFilterModel final : public tContainsFilterModel {
 public:
  using tContainsFilterModel::tContainsFilterModel;

  // Low 0, high k (the dialog's own Default; the filter manager proposes nothing).
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);

  std::string EffectOnText() const override;

 protected:
  bool ComputeHistoryUsable() const override { return HistoryLoaded(); }
  void Init() override;
  void Propose() override { CalcDefaults(Working(), Env()); }
  void Effect() override;
};

// Kind 16.
class tMultiHitFilterModel final : public tHistoryFilterModel {
 public:
  using tHistoryFilterModel::tHistoryFilterModel;

  static constexpr std::int32_t kHitsMax = 10;
  static constexpr std::int32_t kXMax = 50;
  // High 3, x 10.
  static void CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env);

  std::int32_t High() const { return Working().High; }
  std::int32_t X() const { return Working().xback; }
  void HitsUp();
  void HitsDown();
  void XUp();
  void XDown();
  void TypedHits(std::string_view text);
  void TypedX(std::string_view text);

  std::string EffectOnText() const override;
  bool EffectVisible() const override { return HistoryUsable(); }

 protected:
  void Init() override;
  void Propose() override { CalcDefaults(Working(), Env()); }
  void Effect() override;

 private:
  void SetHigh(std::int32_t v) { Working().High = static_cast<std::uint16_t>(v); }
  void SetX(std::int32_t v) { Working().xback = static_cast<std::uint8_t>(v); }
};

}  // namespace tavo
