#pragma once
// The rules of the pick-numbers dialog, without widgets: the wheel's slots (power slots
// first, each region ascending with its empty slots at its end), the picked set, the
// number range and its split into low and high numbers, the counts, the pointer and
// typing state with the highlight they leave, the pads' geometry and hit tests, the texts,
// the opening rules, the range change, "Make Wheel", "Test Numbers" and the number fills.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/NumberSet.h"
#include "engine/uWheel.h"

namespace tavo {

class tConfigdata;
class tCvh;

inline constexpr std::uint8_t kEmptySlot = 127;
inline constexpr int kSlotsPerRow = 20;

// ---- Number pad: number n in column n div 10, row n mod 10.

inline constexpr int kNumberPadHeight = 247;
struct tPadRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const tPadRect&) const = default;
};
tPadRect NumberPadCell(int n);
// The number under (x, y); -1 when none (also for the cells beyond 99).
int NumberPadHit(int x, int y);
// As wide as the cell of high, plus 3.
int NumberPadWidth(int high);

// ---- Slot pad: rows of up to 20 slots, each a label box over a number box.

struct tSlotPadLayout {
  int N = 0;
  int Dpi = 96;
  int HeadingHeight = 0;  // the three heading lines
  int LabelHeight = 14;   // the letter label box

  int SlotWidth() const { return Dpi / 3; }
  int Pitch() const { return Dpi / 3 + 2; }
  int BoxHeight() const { return LabelHeight * 3 / 2; }
  int RowPitch() const { return LabelHeight + BoxHeight() + 4; }
  int Rows() const { return (N + kSlotsPerRow - 1) / kSlotsPerRow; }
  int Width() const { return kSlotsPerRow * Pitch() + 20; }
  int SlotsLeft() const;
  int SlotsTop() const { return HeadingHeight + 6; }
  int Height() const { return SlotsTop() + Rows() * RowPitch() + 6; }
  // Slot i (1..N): its label box and its number box.
  tPadRect LabelRect(int i) const;
  tPadRect BoxRect(int i) const;
  // The slot under (x, y), from the first slot's label to the last slot's box; 0 none.
  int Hit(int x, int y) const;
};

// ---- The fill menu.

struct tFillItem {
  int Tag;
  const char* Caption;
  const char* Hint;  // empty: none
};
extern const std::array<tFillItem, 9> kFillItems;

// Positions 0..127 of a ranking; position 0 and the positions beyond the pool hold 0.
using tNumberRanking = std::array<std::uint8_t, 128>;
// By hits over the history's range: most first (ties to the smaller number) or least
// first (ties to the smaller number).
tNumberRanking RankByHits(const std::array<std::int32_t, 101>& hits, int poolSize, bool most);
// By draws since last seen: most recent first (ties to the smaller number) or oldest first
// (ties to the larger number).
tNumberRanking RankByRecency(const std::array<std::int32_t, 100>& gaps, int poolSize, bool mostRecent);

// ---- The dialog's model.

// The number-range dialog: true on OK with low and high replaced.
using tNumberRangeProc =
    std::function<bool(std::int32_t& low, std::int32_t& high, std::int32_t maxNumber, std::int32_t minCount)>;
// Number Test of a wheel.
using tNumberTestProc = std::function<void(tFilteredWheel& wheel)>;

// What one typed key did.
enum class tKeyOutcome { Cleared, Highlighted, Toggled };
struct tKeyResult {
  tKeyOutcome Outcome = tKeyOutcome::Cleared;
  int Number = -1;           // the number typed so far (Highlighted, Toggled)
  int Slot = 0;              // its slot, 0 none
  bool MovePointer = false;  // put the pointer onto the number's cell
};

class tPickNumbersModel {
 public:
  // Takes the wheel's numbers, the stored range and, with a loaded history, its highest
  // number and statistics (once).
  tPickNumbersModel(tFilteredWheel& wheel, tConfigdata& config);

  int PickSize() const { return def_.PickSize; }
  int NumberCount() const { return n_; }
  int PowerCount() const { return p_; }
  bool HistoryLoaded() const;
  // The current history when one with draws is loaded, else null.
  const tCvh* History() const;

  // Range.
  int Low() const { return low_; }
  int High() const { return high_; }
  int RangeCount() const { return high_ - low_ + 1; }
  int Split() const { return (high_ - low_ + 1) / 2; }
  bool InRange(int n) const { return n >= low_ && n <= high_ && n >= 0 && n <= 99; }
  bool IsLow(int n) const { return n <= Split(); }

  // Slots and picks.
  std::uint8_t Slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }
  const tWheelNumbers& Slots() const { return slots_; }
  bool IsPowerSlot(int i) const { return i >= 1 && i <= p_; }
  bool Picked(int n) const { return picked_.Has(n); }
  const tNumberSet& PickedSet() const { return picked_; }
  // The slot holding n, 0 none.
  int SlotOf(int n) const;
  int Filled() const;
  bool Full() const { return Filled() >= n_; }
  int OddCount() const { return oddCount_; }
  int LowCount() const { return lowCount_; }
  // Unpicked numbers of low..high.
  int Available() const;

  // Adds a to the power slots while one is empty, else to the regular slots; nothing
  // when a is picked, all slots are filled or a is outside the range. True when added.
  bool Add(int a);
  void Remove(int a);
  void Clear();
  // Toggles as a press on the number pad does.
  void Toggle(int n);

  // Pointer on the number pad (n = -1: no number) and on the slot pad (s = 0: no slot).
  void NumPadMove(int n);
  void NumPadLeave();
  void NumPadPress(int n);
  void NumPadRelease(int n);
  void SlotPadMove(int s);
  void SlotPadLeave();
  void SlotPadPress(int s);
  // What is drawn highlighted: one number of the pad and one slot; an empty highlighted
  // slot shows the preview number (a first typed digit), -1 none.
  int HighlightedNumber() const { return hlNumber_; }
  int HighlightedSlot() const { return hlSlot_; }
  int SlotPreview() const { return hlPreview_; }
  int LastClicked() const { return lastClicked_; }

  // A typed character.
  tKeyResult Key(char c);
  int TypedDigits() const { return digits_; }
  int TypedNumber() const { return typed_; }

  // Texts.
  std::string HeadingTitle() const;
  std::string HeadingCombinations() const;
  std::string HeadingNumbers() const;
  std::string Instruction() const;
  std::string CountText() const;
  std::string OddEvenText() const;
  std::string LowHighText() const;
  static std::string OddEvenHint() { return "Selected Odd/Even Numbers"; }
  std::string LowHighHint() const;
  std::string RangeCaption() const;
  std::string RangeHint() const;
  std::string TestHint() const;
  // The game name; empty without a loaded history (the label is hidden then).
  std::string GameName() const;
  // Said once the dialog shows, when the range cannot hold the wheel's numbers; empty
  // otherwise.
  std::string OpeningMessage() const;

  // The range button: runs the range dialog; on OK stores the range, clears the slots
  // and answers true.
  bool ChangeRange(const tNumberRangeProc& rangeDialog);
  // "Make Wheel": with too few numbers says so and answers false; else hands the numbers
  // and the highest number to the wheel (resetting its results and saved state when the
  // numbers changed) and answers true.
  bool MakeWheel();
  bool NumbersChanged() const;
  // "Test Numbers": with too few numbers says so; else runs the test on a temporary wheel
  // of the slots.
  void TestNumbers(const tNumberTestProc& numberTest);

  // The fills (tags 0 to 8 of kFillItems).
  bool FillVisible(int tag) const;
  void Fill(int tag);
  const std::array<std::int32_t, 101>& Hits() const { return hits_; }
  const std::array<std::int32_t, 100>& Gaps() const { return gaps_; }

 private:
  void InsertInRegion(int a, int first, int last);
  void ClearTyping();
  void SetTypedPreview(int n);
  int NextEmptySlot() const;
  void HighlightNumber(int n);
  bool HistoryRangeCheck() const;
  void FillWholeRange();
  void FillRandom();
  void FillBalancedRandom();
  void FillByRanking(const tNumberRanking& ranking);
  void FillRecency(const tNumberRanking& ranking);
  void FillSpecialMix();
  void FillGroupsBalanced();
  void FillGroupsPlain();
  int RandomStart() const;

  tFilteredWheel& wheel_;
  tConfigdata& config_;
  tWheelDef def_;
  int n_ = 0;
  int p_ = 0;
  tWheelNumbers opening_{};
  tWheelNumbers slots_{};
  tNumberSet picked_;
  int low_ = 1;
  int high_ = 49;
  int oddCount_ = 0;
  int lowCount_ = 0;
  std::array<std::int32_t, 101> hits_{};
  std::array<std::int32_t, 100> gaps_{};
  bool historyAtOpening_ = false;

  int hlNumber_ = -1;
  int hlSlot_ = 0;
  int hlPreview_ = -1;
  int lastClicked_ = -1;
  int digits_ = 0;
  int tens_ = 0;
  int ones_ = 0;
  int typed_ = -1;
  int typedSlot_ = 0;
  int typedPreview_ = -1;
};

}  // namespace tavo
