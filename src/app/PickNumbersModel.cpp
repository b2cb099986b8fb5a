/*
 * Keeps the pick-numbers dialog's state in one array of slots. Slot 0 holds the count N, slots
 * 1..P are the power region and P+1..N the regular region, each kept ascending with its empty
 * slots at its end. The picked set and the odd and low counts are updated together with the slots
 * on each add and remove. Pointer and typing calls only move the highlight, number and preview,
 * except that presses and a second typed digit add or remove numbers. The buttons hand the slots
 * to the wheel, or to a temporary copy of it.
 */
#include "app/PickNumbersModel.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "history/cvhu.h"
#include "history/uNumberGroups.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {
// Recorded on the wheel's filters when "Make Wheel" changes the numbers under them.
const tFilterWay kNumbersChangedWay("numbers changed under the filters");
}  // namespace

// ---- Pads

tPadRect NumberPadCell(int n) {
  // For example, n = 37 is column 3, row 7, which gives {91, 173, 116, 192}.
  const int col = n / 10, row = n % 10;
  return {29 * col + 4, 24 * row + 5, 29 * col + 29, 24 * row + 24};
}

int NumberPadHit(int x, int y) {
  // Column 10 is accepted here, but it would give 100..109, which the last line refuses. For
  // example, (100, 180) gives column 3, row 7, which is 37.
  const int col = (x - 4) / 29, row = (y - 5) / 24;
  if (row < 0 || row > 9 || col < 0 || col > 10) return -1;
  const int n = 10 * col + row;
  return n <= 99 ? n : -1;
}

// For example, high = 49 uses the cell of 49 in column 4, whose right edge is 145, so the width is
// 148.
int NumberPadWidth(int high) { return NumberPadCell(std::clamp(high, 0, 99)).Right + 3; }

int tSlotPadLayout::SlotsLeft() const {
  // Twenty or more slots fill a whole row, so the row starts at a fixed margin.
  if (N > 19) return 10;
  // The slots are centred, and the -2 drops the gap after the last slot. At 96 dpi the pitch is 34
  // and the width is 700, so N = 6 gives (700 - 202) / 2 = 249.
  return (Width() - (N * Pitch() - 2)) / 2;
}

tPadRect tSlotPadLayout::LabelRect(int i) const {
  // For example, slot 23 is column 2 of row 1.
  const int col = (i - 1) % kSlotsPerRow, row = (i - 1) / kSlotsPerRow;
  const int left = SlotsLeft() + col * Pitch(), top = SlotsTop() + row * RowPitch();
  return {left, top, left + SlotWidth(), top + LabelHeight};
}

tPadRect tSlotPadLayout::BoxRect(int i) const {
  const tPadRect label = LabelRect(i);
  return {label.Left, label.Bottom, label.Right, label.Bottom + BoxHeight()};
}

int tSlotPadLayout::Hit(int x, int y) const {
  // One row pitch covers the label, the box and the gap below them, so any point in it counts as
  // that slot. Likewise the 2-pixel gap after a slot counts as that slot.
  if (N <= 0 || x < SlotsLeft() || y < SlotsTop()) return 0;
  const int col = (x - SlotsLeft()) / Pitch(), row = (y - SlotsTop()) / RowPitch();
  // Points in the right margin beyond the twentieth column hit nothing.
  if (col >= kSlotsPerRow) return 0;
  const int s = kSlotsPerRow * row + col + 1;
  return s <= N ? s : 0;
}

// ---- Opening

tPickNumbersModel::tPickNumbersModel(tFilteredWheel& wheel, tConfigdata& config)
    : wheel_(wheel), config_(config), def_(wheel.Definition()) {
  n_ = def_.NumberCount;
  p_ = def_.PowerCount;
  CheckRange(n_, 1, 99, "Pick numbers: count of numbers outside 1..99");
  CheckRange(p_, 0, n_, "Pick numbers: count of power numbers outside 0..N");
  opening_ = def_.Numbers;
  low_ = std::clamp<int>(config.LowRange(), 0, 99);
  // The stored high for this pick size is raised to at least N, with N capped at 99.
  high_ = std::max(std::min(n_, 99), config.HighRange(def_.PickSize));
  if (config.HistoryLoaded()) {
    tCvh& history = *config.Getcvh();
    // A loaded history replaces the stored high with its pool size.
    high_ = history.PoolSize();
    // A bonus of its own pool is no number of the main field.
    if (history.HasSeparateBonus()) history.SetBonusUsed(0);
    // The statistics are taken once here, after the bonus is switched off, and the fills use these
    // same arrays later.
    CountFrequencies(history, hits_, history.FirstDraw(), history.LastDraw());
    DrawsSinceSeen(history, history.LastDraw(), gaps_);
    historyAtOpening_ = true;
  }
  high_ = std::clamp(high_, 0, 99);

  // Empties every slot and sets slot 0 to N before the wheel's numbers are placed.
  Clear();
  // Power numbers stay in the power region and the others in the regular region, so a
  // power number outside the range never lets a regular number become a power number.
  const int length = std::min<int>(opening_[0], n_);
  for (int i = 1; i <= length; ++i) {
    const int a = opening_[static_cast<std::size_t>(i)];
    if (!InRange(a) || Picked(a)) continue;
    if (i <= p_)
      InsertInRegion(a, 1, p_);
    else
      InsertInRegion(a, p_ + 1, n_);
  }
  // InsertInRegion changes no counts, so the counts are taken here once all numbers are placed.
  for (int i = 1; i <= n_; ++i) {
    const int a = slots_[static_cast<std::size_t>(i)];
    if (a == kEmptySlot) continue;
    oddCount_ += a % 2;
    lowCount_ += IsLow(a) ? 1 : 0;
  }
}

bool tPickNumbersModel::HistoryLoaded() const { return config_.HistoryLoaded(); }

const tCvh* tPickNumbersModel::History() const { return config_.HistoryLoaded() ? config_.Getcvh() : nullptr; }

// ---- Slots

int tPickNumbersModel::SlotOf(int n) const {
  // Without this check, n = 127 would match the first empty slot, because kEmptySlot is 127.
  if (n < 0 || n > 99) return 0;
  for (int i = 1; i <= n_; ++i)
    if (slots_[static_cast<std::size_t>(i)] == n) return i;
  return 0;
}

int tPickNumbersModel::Filled() const {
  int filled = 0;
  for (int i = 1; i <= n_; ++i) filled += slots_[static_cast<std::size_t>(i)] != kEmptySlot ? 1 : 0;
  return filled;
}

int tPickNumbersModel::Available() const {
  int count = 0;
  for (int n = std::max(low_, 0); n <= std::min(high_, 99); ++n) count += Picked(n) ? 0 : 1;
  return count;
}

// Searches in slot order, so an empty power slot is found before any regular one.
int tPickNumbersModel::NextEmptySlot() const {
  for (int i = 1; i <= n_; ++i)
    if (slots_[static_cast<std::size_t>(i)] == kEmptySlot) return i;
  return 0;
}

void tPickNumbersModel::InsertInRegion(int a, int first, int last) {
  // Does nothing when the region is full or has no slots, for example the power region when P = 0.
  // In that case a is not marked as picked either.
  if (first > last || slots_[static_cast<std::size_t>(last)] != kEmptySlot) return;
  int i = first;
  while (slots_[static_cast<std::size_t>(i)] < a) ++i;
  std::uint8_t carry = static_cast<std::uint8_t>(a);
  // Shifts the rest of the region up by one, as far as the first empty slot. For example, [3, 8,
  // -, -] with a = 5 becomes [3, 5, 8, -].
  for (; i <= last; ++i) {
    const std::uint8_t held = slots_[static_cast<std::size_t>(i)];
    slots_[static_cast<std::size_t>(i)] = carry;
    if (held == kEmptySlot) break;
    carry = held;
  }
  picked_.Include(a);
}

bool tPickNumbersModel::Add(int a) {
  if (a < 0 || a > 99 || Picked(a) || Full() || !InRange(a)) return false;
  // Slot P is the last power slot, so it is empty exactly when the power region has room.
  if (p_ > 0 && slots_[static_cast<std::size_t>(p_)] == kEmptySlot)
    InsertInRegion(a, 1, p_);
  else
    InsertInRegion(a, p_ + 1, n_);
  const int filled = Filled();
  // The counts are capped at the number of filled slots.
  lowCount_ = std::min(filled, lowCount_ + (IsLow(a) ? 1 : 0));
  oddCount_ = std::min(filled, oddCount_ + a % 2);
  return true;
}

void tPickNumbersModel::Remove(int a) {
  // The number is taken out of the set even when no slot holds it.
  picked_.Exclude(a);
  const int s = SlotOf(a);
  if (s == 0) return;
  const int last = s > p_ ? n_ : p_;
  // Shifts the rest of the number's own region down by one, so the empty slot moves to the
  // region's end. For example, power region [7, 12] with 7 removed becomes [12, -].
  for (int j = s; j < last; ++j) slots_[static_cast<std::size_t>(j)] = slots_[static_cast<std::size_t>(j + 1)];
  slots_[static_cast<std::size_t>(last)] = kEmptySlot;
  oddCount_ = std::max(0, oddCount_ - a % 2);
  lowCount_ = std::max(0, lowCount_ - (IsLow(a) ? 1 : 0));
}

void tPickNumbersModel::Clear() {
  slots_.fill(kEmptySlot);
  slots_[0] = static_cast<std::uint8_t>(n_);
  picked_.Clear();
  oddCount_ = lowCount_ = 0;
  // ClearTyping reads hlNumber_, so it must run before the highlight is reset.
  ClearTyping();
  hlNumber_ = -1;
  hlSlot_ = 0;
  hlPreview_ = -1;
}

void tPickNumbersModel::Toggle(int n) {
  if (n < 0 || n > 99) return;
  if (Picked(n))
    Remove(n);
  else
    Add(n);
}

// ---- Pointer

void tPickNumbersModel::HighlightNumber(int n) {
  hlNumber_ = n;
  hlSlot_ = SlotOf(n);
  hlPreview_ = -1;
}

void tPickNumbersModel::SetTypedPreview(int n) {
  typedPreview_ = n;
  // A number already picked shows its own slot. An unpicked one is shown as a preview in the first
  // empty slot, which is 0 when all slots are full.
  typedSlot_ = SlotOf(n) != 0 ? SlotOf(n) : NextEmptySlot();
  hlNumber_ = n;
  hlSlot_ = typedSlot_;
  hlPreview_ = SlotOf(n) != 0 ? -1 : n;
}

void tPickNumbersModel::NumPadMove(int n) {
  hlNumber_ = InRange(n) ? n : -1;
  // A picked number highlights its slot. With one digit typed, the typed preview stays shown;
  // otherwise no slot is highlighted.
  if (hlNumber_ >= 0 && Picked(n)) {
    hlSlot_ = SlotOf(n);
    hlPreview_ = -1;
  } else if (digits_ == 1) {
    hlSlot_ = typedSlot_;
    hlPreview_ = SlotOf(typedPreview_) != 0 ? -1 : typedPreview_;
  } else {
    hlSlot_ = 0;
    hlPreview_ = -1;
  }
}

void tPickNumbersModel::NumPadLeave() {
  hlNumber_ = -1;
  hlSlot_ = 0;
  hlPreview_ = -1;
}

void tPickNumbersModel::NumPadPress(int n) {
  // A click abandons any half-typed number.
  ClearTyping();
  Toggle(n);
  if (InRange(n)) HighlightNumber(n);
}

void tPickNumbersModel::NumPadRelease(int n) {
  if (!InRange(n)) return;
  lastClicked_ = n;
  HighlightNumber(n);
}

void tPickNumbersModel::SlotPadMove(int s) {
  // Any s outside 1..N is handled as the pointer leaving the pad.
  if (s < 1 || s > n_) {
    SlotPadLeave();
    return;
  }
  hlSlot_ = s;
  hlPreview_ = -1;
  const int value = slots_[static_cast<std::size_t>(s)];
  hlNumber_ = value != kEmptySlot ? value : -1;
}

void tPickNumbersModel::SlotPadLeave() {
  if (digits_ == 1) {
    hlSlot_ = typedSlot_;
    hlNumber_ = typedPreview_;
    hlPreview_ = SlotOf(typedPreview_) != 0 ? -1 : typedPreview_;
    return;
  }
  hlSlot_ = 0;
  hlNumber_ = -1;
  hlPreview_ = -1;
}

void tPickNumbersModel::SlotPadPress(int s) {
  if (s < 1 || s > n_) return;
  const int value = slots_[static_cast<std::size_t>(s)];
  if (value == kEmptySlot) return;
  Remove(value);
  // Removing shifts the next number of the region into this slot, so the highlight is taken again
  // from what the slot now holds.
  SlotPadMove(s);
}

// ---- Typing

void tPickNumbersModel::ClearTyping() {
  // The typed number loses its highlight only while it still has it.
  if (InRange(typed_) && hlNumber_ == typed_) hlNumber_ = -1;
  if (digits_ == 1) {
    hlSlot_ = 0;
    hlPreview_ = -1;
  }
  digits_ = 0;
  typed_ = -1;
  typedSlot_ = 0;
  typedPreview_ = -1;
}

tKeyResult tPickNumbersModel::Key(char c) {
  tKeyResult result;
  // The number typed before loses its highlight before this key is handled.
  if (InRange(typed_)) {
    if (hlNumber_ == typed_) hlNumber_ = -1;
    hlSlot_ = 0;
    hlPreview_ = -1;
  }
  if (c < '0' || c > '9') {
    ClearTyping();
    return result;
  }
  const int digit = c - '0';
  if (digits_ == 0) {
    tens_ = digit;
    // tens_ and ones_ outlive ClearTyping, so a first digit previews with the ones digit kept from
    // the last entry. For example, with range 1..49 and 37 typed before, '4' previews 47, while
    // '5' tries 57 and then 50 and clears.
    if (!InRange(tens_ * 10 + ones_)) ones_ = 0;
    digits_ = 1;
  } else {
    ones_ = digit;
    digits_ = 2;
  }
  const int n = tens_ * 10 + ones_;
  // A lone first digit of 0 is kept (as in 01..09) even when 0 is outside the range. Such a digit
  // gets no pointer move.
  if (!(InRange(n) || (digits_ == 1 && n == 0))) {
    ClearTyping();
    hlSlot_ = 0;
    hlPreview_ = -1;
    return result;
  }
  SetTypedPreview(n);
  result.Outcome = tKeyOutcome::Highlighted;
  result.Number = n;
  result.Slot = hlSlot_;
  // The second digit completes the number and toggles it. For example, with range 1..49, '2'
  // previews 20 and then '7' toggles 27.
  if (digits_ == 2) {
    NumPadPress(n);  // n is in the range here
    result.Outcome = tKeyOutcome::Toggled;
    result.Slot = SlotOf(n);
    digits_ = 0;
  }
  if (InRange(n)) {
    typed_ = n;
    result.MovePointer = true;
  }
  return result;
}

// ---- Texts

std::string tPickNumbersModel::HeadingTitle() const {
  const int k = def_.PickSize;
  return Format("Pick %d Win %d with %d Right %s", {k, k, k, WheelCode(k, n_, p_)});
}

std::string tPickNumbersModel::HeadingCombinations() const {
  // Power numbers are fixed in every combination, so only the regular ones are chosen. For
  // example, N = 10, P = 0 and a pick size of 6 give 210, with no words added.
  const std::int64_t count = Combinations(n_ - p_, def_.PickSize - p_);
  const std::string words = count > 999 ? Format(" (%s)", {BigCountText(count)}) : std::string();
  return Format("%.0n Combinations%s", {count, words});
}

std::string tPickNumbersModel::HeadingNumbers() const { return Format("Your %d Numbers to Wheel", {n_}); }

std::string tPickNumbersModel::Instruction() const { return Format("Click your %d numbers", {n_}); }

std::string tPickNumbersModel::CountText() const { return Format("%d of %d", {Filled(), n_}); }

std::string tPickNumbersModel::OddEvenText() const {
  return Format("O / E: %d / %d", {oddCount_, Filled() - oddCount_});
}

std::string tPickNumbersModel::LowHighText() const {
  return Format("L / H: %d / %d", {lowCount_, Filled() - lowCount_});
}

std::string tPickNumbersModel::LowHighHint() const {
  // For example, the range 1..49 gives Split 24, so the low numbers are 1-24 and the high numbers
  // 25-49.
  return Format("Selected Low [%d-%d] and High Numbers [%d-%d].", {low_, Split(), Split() + 1, high_});
}

std::string tPickNumbersModel::RangeCaption() const { return Format("Range %.2d-%.2d", {low_, high_}); }

std::string tPickNumbersModel::RangeHint() const {
  return Format("Number Range is set for %.2d to %.2d. Click here to change the range.", {low_, high_});
}

std::string tPickNumbersModel::TestHint() const {
  return Filled() < n_ ? "You haven't selected enough numbers to use this option."
                       : "Click here to test your set of numbers against past drawings.";
}

std::string tPickNumbersModel::GameName() const {
  const tCvh* history = config_.Getcvh();
  return history && history->IsLoaded() ? history->GameName() : std::string();
}

std::string tPickNumbersModel::OpeningMessage() const {
  // For example, the range 1..10 with a wheel of 12 numbers returns the message.
  if (RangeCount() >= n_) return {};
  return Format("The number range %.2d-%.2d holds fewer numbers than the %d numbers of this wheel. "
                "Click the range button to choose a wider range.",
                {low_, high_, n_});
}

// ---- Buttons

bool tPickNumbersModel::ChangeRange(const tNumberRangeProc& rangeDialog) {
  if (!rangeDialog) return false;
  // The range dialog may go up to the history's pool size, or to 99 without a history.
  const std::int32_t greatest = HistoryLoaded() ? config_.Getcvh()->PoolSize() : 99;
  std::int32_t low = low_, high = high_;
  if (!rangeDialog(low, high, greatest, n_)) return false;
  // Only a low of 0 or 1 is stored, while the model still takes any low the dialog returns.
  if (low == 0 || low == 1) config_.SetLowRange(low);
  config_.SetHighRange(def_.PickSize, high);
  low_ = std::clamp<int>(low, 0, 99);
  high_ = std::clamp<int>(high, 0, 99);
  // Every pick is dropped, including those inside the new range.
  Clear();
  return true;
}

bool tPickNumbersModel::NumbersChanged() const {
  for (int i = 1; i <= n_; ++i)
    if (slots_[static_cast<std::size_t>(i)] != opening_[static_cast<std::size_t>(i)]) return true;
  // A definition that held a different count of numbers also counts as a change.
  return opening_[0] != n_;
}

bool tPickNumbersModel::MakeWheel() {
  if (Filled() < n_) {
    InfoBox("You haven't selected enough Numbers.");
    return false;
  }
  const bool changed = NumbersChanged();
  // Slot 0 of the slots holds N, the same layout the definition's numbers use.
  wheel_.SetNumbers(slots_);
  wheel_.SetMaxNumber(high_);
  if (changed) {
    wheel_.ResetResults();
    wheel_.SetSavedIndex(0);
    if (wheel_.HasFilters()) wheel_.SetFiltersCameBy(kNumbersChangedWay);
  }
  return true;
}

void tPickNumbersModel::TestNumbers(const tNumberTestProc& numberTest) {
  if (Filled() < n_) {
    InfoBox("You have not picked enough numbers.");
    return;
  }
  tWheelDef definition = wheel_.Definition();
  definition.Numbers = slots_;
  definition.MaxNumber = high_;
  // Only this copy gets the slots and the high number, so the wheel itself keeps its numbers and
  // results.
  tFilteredWheel temporary(definition);
  if (numberTest) numberTest(temporary);
}

}  // namespace tavo
