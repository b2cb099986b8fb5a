#pragma once
// The force-numbers filter dialog (kind 12): the user picks some of the wheel's numbers on
// a number pad and sets how many of them a combination must hold at least and at most.
// It opens with or without a history, has a Clear button in place of Default and no
// proposal. The pad's geometry, colours and mouse rules live here; the window paints
// what this model says.
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "filterui/FilterDialogModel.h"

namespace tavo {

// Colours of the pad as the window system's colour references ($BBGGRR).
namespace padcolors {
inline constexpr std::uint32_t kTeal = 0x808000;
inline constexpr std::uint32_t kSelectable = 0xDCF8FF;
inline constexpr std::uint32_t kPicked = 0x3FFFFF;
inline constexpr std::uint32_t kPickedHot = 0x00A5FF;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kGrey = 0x808080;
inline constexpr std::uint32_t kBlack = 0x000000;
}  // namespace padcolors

class tForceNumbersModel final : public tFilterDialogModel {
 public:
  // The pad: number n in column n div 10 and row n mod 10.
  static constexpr int kCellWidth = 29;
  static constexpr int kCellHeight = 24;
  static constexpr int kPadHeight = 247;
  static constexpr int kNoNumber = -1;

  struct tCellRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom exclusive
    bool operator==(const tCellRect&) const = default;
  };
  // The cell of a number: x from 29 c + 4 to 29 c + 29, y from 24 r + 5 to 24 r + 24.
  static tCellRect CellRect(int number);
  // Where the number's two digits are drawn (5 and 3 pixels inside the cell).
  static int TextX(int number) { return CellRect(number).Left + 5; }
  static int TextY(int number) { return CellRect(number).Top + 3; }
  // The number whose column (x - 4) div 29 (0..10) and row (y - 5) div 24 (0..9) hold the
  // point, or kNoNumber outside them.
  static int NumberAt(int x, int y);

  struct tCellLook {
    bool Shown = false;  // false: teal and empty
    std::uint32_t Background = padcolors::kTeal;
    std::uint32_t Text = padcolors::kBlack;
  };

  using tFilterDialogModel::tFilterDialogModel;

  bool HasDefault() const override { return false; }

  // The numbers shown on the pad.
  int RangeLow() const { return rangeLow_; }
  int RangeHigh() const { return rangeHigh_; }
  bool InRange(int n) const { return n >= rangeLow_ && n <= rangeHigh_; }
  // The pad's width: the column of the highest number shown, plus 3 pixels.
  int PadWidth() const;

  // One of the owner wheel's numbers (only these can be picked).
  bool Selectable(int n) const { return selectable_.Has(n); }
  bool Picked(int n) const { return Working().Choices.Has(n); }
  const std::vector<int>& PickedList() const { return picked_; }
  int PickedCount() const { return static_cast<int>(picked_.size()); }
  // "%d Selected"
  std::string CountText() const;
  // The number drawn highlighted (under the mouse, or clicked last).
  bool Highlighted(int n) const { return n >= 0 && n < 100 && highlighted_.test(static_cast<std::size_t>(n)); }
  tCellLook CellLook(int n) const;

  // The pad's mouse, at pad coordinates.
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void MouseLeave();
  // Clear: nothing picked, every number plain.
  void Clear();

  // "At Least" and "At Most" (0..k).
  std::int32_t Low() const { return Working().Low; }
  std::int32_t High() const { return Working().High; }
  std::int32_t BoxMin() const { return 0; }
  std::int32_t BoxMax() const { return Working().PickSize; }
  // The spin buttons: the box moves by 1 within 0..k, then the handler corrects it with
  // c = min(picked count, k).
  void LowUp();
  void LowDown();
  void HighUp();
  void HighDown();
  // A box left with a typed number (ignored while the dialog writes the boxes): clamped
  // to 0..k; "At Least" above "At Most" raises it; "At Most" below "At Least" becomes c.
  void TypedLow(std::string_view text);
  void TypedHigh(std::string_view text);
  bool Updating() const { return updating_; }
  // Writes low and high into the boxes; called with the updating flag set.
  std::function<void()> WriteBounds;
  // The pad, the count or the effect changed.
  std::function<void()> Changed;

  // The effect labels, only with a history.
  bool EffectVisible() const { return HistoryLoaded(); }
  // "Effects of this filter on %s."
  std::string LottoText() const;
  // "Omits %.1n%% of the %d drawings."
  std::string EffectsText() const;

  enum class tOkResult { Cancel, StayOpen, Ok };
  // OK: nothing picked and "At Least" 0 closes as Cancel; fewer picked than "At Least"
  // tells the user and stays open; otherwise OK ("At Most" below "At Least" then becomes
  // c, so no empty range is stored).
  tOkResult Ok();
  // The message of too few numbers picked.
  static std::string TooFewMessage(std::int32_t low, int pickedCount);

 protected:
  // Any loaded history serves.
  bool ComputeHistoryUsable() const override { return HistoryLoaded(); }
  void Init() override;
  void Propose() override {}
  void Refresh() override;

 private:
  std::int32_t C() const;
  void SetLow(std::int32_t v) { Working().Low = static_cast<std::uint16_t>(v); }
  void SetHigh(std::int32_t v) { Working().High = static_cast<std::uint16_t>(v); }
  void Pick(int n);
  void Unpick(int n);
  void SetHighlight(int n, bool on);
  void Effect();
  void NotifyChanged();

  tNumberSet selectable_;
  std::vector<int> picked_;
  int rangeLow_ = 1;
  int rangeHigh_ = 0;
  int hot_ = kNoNumber;
  int lastClicked_ = kNoNumber;
  std::bitset<100> highlighted_;
  bool updating_ = false;
};

}  // namespace tavo
