#pragma once
// The dialog of the three kinds that thin a wheel without looking at the numbers: 17 keep
// every Nth, 18 omit every Nth, 19 random reduce (N percent). It opens with or without a
// history, has no Default button and no proposal.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "filterui/FilterDialogModel.h"

namespace tavo {

class tCutFilterModel final : public tFilterDialogModel {
 public:
  using tFilterDialogModel::tFilterDialogModel;

  bool HasDefault() const override { return false; }

  std::int32_t N() const { return Working().xback; }
  // N from / to by kind: 17 1..100, 18 and 19 0..100.
  std::int32_t NMin() const;
  std::int32_t NMax() const { return 100; }
  void Up();
  void Down();
  // The box's text changed (ignored while the dialog writes it): a number within the
  // bounds becomes N; one beyond them makes N the nearer bound, which the box then
  // shows (150 is 100, not the 15 typed before the last digit). A box that
  // holds no number keeps N, but OK then adds or changes nothing, so the effect texts
  // say so until a number is typed or the box is written.
  void TypedChange(std::string_view text);
  bool BoxEmpty() const { return empty_; }
  bool Updating() const { return updating_; }
  // Called by the refresh, with the updating flag set, to write N into the box.
  std::function<void()> WriteN;

  std::string TopMsg() const;
  std::string Units() const;
  // "This setting has no effect." or "This will reduce the wheel by %.1n%%."
  std::string EffectsText() const;
  bool CombLeftVisible() const { return !empty_ && N() != NMin(); }
  // "Resulting combinations: %.0n."
  std::string CombLeftText() const;
  // The percentage of the wheel that stays.
  double KeptShare() const;
  // The wheel's size the estimate starts from: the record's size at creation, or the
  // owner wheel's total when the record does not know it.
  std::int32_t StartingSize() const;

  bool EffectVisible() const { return !empty_ && HistoryUsable(); }
  std::string EffectOnText() const;
  std::string WouldOmitText() const;
  // The widest texts of the effect lines whatever N is: the greatest reduction, the whole
  // wheel's size and every drawing tested omitted.
  std::vector<std::string> EffectsWidest() const;
  std::string CombLeftWidest() const;
  std::string WouldOmitWidest() const;

  // OK with the box's text: false (close as Cancel) when it reads 0.
  static bool OkKeeps(std::string_view boxText);

  void Refresh() override;

 protected:
  // Any loaded history serves.
  bool ComputeHistoryUsable() const override { return HistoryLoaded(); }
  void Init() override;
  void Propose() override {}

 private:
  void SetN(std::int32_t n) { Working().xback = static_cast<std::uint8_t>(n); }
  void WriteBox();
  void Update(bool writeBox);
  bool updating_ = false;
  bool empty_ = false;
};

}  // namespace tavo
