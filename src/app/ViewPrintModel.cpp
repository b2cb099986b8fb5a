/*
 * Connects the wheel viewer's geometry, scrolling and painting to one wheel, and runs its save
 * flow against a store. Init measures the rows and columns and sets the scroll maximum, and Resize
 * later recomputes the row height and the visible rows. Scroll, MouseWheel and Key turn a position
 * into a new one, and PaintRows reads only the rows that TopOf selects for that position.
 * tConfigWheelStore forwards each store question to the settings object's saved-wheels store,
 * opening it first and answering false, zero or empty when there is none.
 */
#include "app/ViewPrintModel.h"

#include <algorithm>

#include "app/SavedWheelListModel.h"
#include "app/WheelPrintPlan.h"
#include "check/DrawRangeModel.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"
#include "files/QorUtilsFiles.h"
#include "history/cvhu.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"

namespace tavo {

namespace {

// NumbersText breaks the line after every 33rd number and HeaderLines rounds up, so 34 numbers
// give two lines.
constexpr int kNumbersPerHeaderLine = 33;

// The store is opened on every call before it is asked for; the result may be null, and each
// caller checks it.
tSavedWheels* OpenedStore(tConfigdata& config) {
  config.OpenSavedWheels();
  return config.SavedWheels();
}

}  // namespace

// ---- The settings object's store

bool tConfigWheelStore::HasRoomFor(const tFilteredWheel& wheel) {
  tSavedWheels* store = OpenedStore(config_);
  return store && store->HasRoomFor(wheel);
}

std::uint64_t tConfigWheelStore::SpaceNeeded(const tFilteredWheel& wheel) {
  tSavedWheels* store = OpenedStore(config_);
  return store ? store->SpaceNeeded(wheel) : 0;
}

std::uint64_t tConfigWheelStore::FreeBytes() {
  tSavedWheels* store = OpenedStore(config_);
  return store ? store->FreeBytes() : 0;
}

std::string tConfigWheelStore::Folder() {
  tSavedWheels* store = OpenedStore(config_);
  return store ? store->Folder() : std::string();
}

bool tConfigWheelStore::SaveWheel(tFilteredWheel& wheel) {
  tSavedWheels* store = OpenedStore(config_);
  return store && store->SaveWheel(wheel);
}

// ---- The viewer

tViewPrintModel::tViewPrintModel(tFilteredWheel& wheel) : wheel_(wheel), caption_(wheel.Title()) {}

// A negative combination count from the wheel counts as 0.
std::int64_t tViewPrintModel::Count() const { return std::max<std::int32_t>(0, wheel_.CombinationCount()); }

void tViewPrintModel::ComputeRowsVisible(int clientHeight) {
  // Never 0 rows: a paint then shows one row and never seeks past the last combination.
  rowsVisible_ = std::max(1, (clientHeight - rowsTop_ - kMargin) / rowHeight_);
}

void tViewPrintModel::Init(int textHeight, int clientHeight, const tTextWidth& textWidth) {
  caption_ = wheel_.Title();
  rowHeight_ = std::max(1, textHeight);
  // Rows start below a margin, one text line for the caption and a second margin: text height 12
  // gives 3 + 12 + 3 = 18.
  rowsTop_ = kMargin + rowHeight_ + kMargin;
  ComputeRowsVisible(clientHeight);
  // The maximum is at least RowsVisible, so a wheel shorter than the window gets a maximum equal
  // to the rows and a disabled bar.
  scrollMax_ = static_cast<int>(std::max<std::int64_t>(Count(), rowsVisible_));

  // The line column is as wide as "9999 " followed by the count as the rows format it.
  lineWidth_ = textWidth(Format("9999 %.0n", {Count()}));
  std::string pattern;
  // The combination column fits k two-digit numbers with dashes, or the " Combinations " heading
  // when that is wider.
  for (int i = 0; i < wheel_.Definition().PickSize; ++i) pattern += "99-";
  combWidth_ = std::max(textWidth(pattern), textWidth(" Combinations "));
}

void tViewPrintModel::Resize(int textHeight, int clientHeight) {
  // Unlike Init, which takes the text height as it is, a resize uses 7/6 of it: 12 gives 14.
  rowHeight_ = std::max(1, textHeight * 7 / 6);
  ComputeRowsVisible(clientHeight);
}

int tViewPrintModel::Scroll(tScrollCode code, int position) const {
  switch (code) {
    case tScrollCode::LineUp:
      return position >= 1 ? position - 1 : position;
    case tScrollCode::LineDown:
      return position < scrollMax_ ? position + 1 : position;
    // Pages move RowsVisible - 1 so one row stays in view: from 10 with 20 rows visible, PageDown
    // gives 29, capped at ScrollMax.
    case tScrollCode::PageUp:
      return std::max(0, position - rowsVisible_ + 1);
    case tScrollCode::PageDown:
      return std::min(scrollMax_, position + rowsVisible_ - 1);
    case tScrollCode::Other:
      break;
  }
  return position;
}

int tViewPrintModel::MouseWheel(bool down, bool shift, int position) const {
  if (shift) return Scroll(down ? tScrollCode::LineDown : tScrollCode::LineUp, position);
  return Scroll(down ? tScrollCode::PageDown : tScrollCode::PageUp, position);
}

int tViewPrintModel::Key(tViewKey key, int position) const {
  // The position is first clamped through TopOf, so each key starts from what is shown; last is
  // the top of the final full page, 80 for 100 combinations and 20 rows.
  const int last = static_cast<int>(TopOf(scrollMax_));
  const int top = static_cast<int>(TopOf(position));
  // A page is at least one row, so Page Up and Page Down still move when only one row fits.
  const int page = std::max(1, rowsVisible_ - 1);
  switch (key) {
    case tViewKey::LineUp:
      return std::max(0, top - 1);
    case tViewKey::LineDown:
      return std::min(last, top + 1);
    case tViewKey::PageUp:
      return std::max(0, top - page);
    case tViewKey::PageDown:
      return std::min(last, top + page);
    case tViewKey::Home:
      return 0;
    case tViewKey::End:
      return last;
  }
  return top;
}

std::int64_t tViewPrintModel::TopOf(int position) const {
  const std::int64_t count = Count();
  // With fewer combinations than rows the top is always 0; with none, count - shown is 0, so the
  // clamp range stays valid.
  const std::int64_t shown = std::min<std::int64_t>(rowsVisible_, count);
  return std::clamp<std::int64_t>(position, 0, count - shown);
}

std::vector<tViewRow> tViewPrintModel::PaintRows(int position) {
  const std::int64_t count = Count();
  const std::int64_t top = TopOf(position);
  const int k = wheel_.Definition().PickSize;
  std::vector<tViewRow> rows(static_cast<std::size_t>(rowsVisible_));
  tWheelReader reader(wheel_);
  // One seek to the first shown combination (numbered from 1) lets the loop read the next ones in
  // order; an empty wheel seeks nothing.
  if (top < count) reader.SeekCombination(top + 1);
  tCombination c{};
  for (int slot = 0; slot < rowsVisible_; ++slot) {
    tViewRow& row = rows[static_cast<std::size_t>(slot)];
    row.Top = rowsTop_ + slot * rowHeight_;
    const std::int64_t i = top + 1 + slot;
    // Slots past the last combination keep Index 0 and the Empty fill, with only their Top set.
    if (i > count) continue;
    reader.GetCombination(c, i);
    row.Index = i;
    // The fill follows the slot, not the combination, so slot colours stay fixed while the list
    // scrolls.
    row.Fill = slot % 2 == 0 ? tViewSlotFill::White : tViewSlotFill::Yellow;
    row.LineText = Format("%.0n:", {i});
    row.Combination = JoinTwoDigits(c.data(), k);
    int sum = 0;
    for (int j = 0; j < k; ++j) sum += c[static_cast<std::size_t>(j)];
    row.SumText = Format("(%d)", {sum});
  }
  return rows;
}

std::string tViewPrintModel::TitleText() const {
  return Format("Your %d numbers:", {wheel_.Definition().NumberCount});
}

std::string tViewPrintModel::NumbersText() const {
  const tWheelDef& d = wheel_.Definition();
  // At most 99 numbers are shown, and Numbers is read from index 1.
  const int n = std::clamp(d.NumberCount, 0, 99);
  std::string text;
  for (int i = 1; i <= n; ++i) {
    // A line break comes before the 34th, 67th and so on, a dash before every other number.
    if (i > 1) text += (i - 1) % kNumbersPerHeaderLine == 0 ? "\n" : "-";
    text += TwoDigits(d.Numbers[static_cast<std::size_t>(i)]);
  }
  return text;
}

int tViewPrintModel::HeaderLines() const {
  return (std::max(0, wheel_.Definition().NumberCount) + kNumbersPerHeaderLine - 1) / kNumbersPerHeaderLine;
}

bool tViewPrintModel::WinInfoAllowed() const {
  if (!wheel_.HasFilters()) return true;
  InfoBox(
      "The specific win guarantee for a filtered wheel cannot be calculated by a formula but must be determined by "
      "comparing each combination of a full wheel with each combination in your filtered wheel.");
  return false;
}

bool tViewPrintModel::TestDriveAllowed(const tConfigdata& config) const {
  if (config.HistoryLoaded()) return true;
  // A history that is there but empty: said as the range button says it.
  const tCvh* history = config.Getcvh();
  if (history && history->IsLoaded())
    InfoBox(kNoDrawingsText);
  else
    InfoBox("This feature requires access to a history file from Pellion Plus or Pellion Brennock history files.");
  return false;
}

std::string tViewPrintModel::SpaceText(std::uint64_t bytes) {
  // From 10240 bytes on, whole kilobytes rounded to nearest (10240 gives "10 kb"); below, three
  // decimals, so 1536 bytes give "1.500 kb".
  if (bytes > 10239) return Format("%.0n kb", {(bytes + 512) / 1024});
  return Format("%.3n kb", {static_cast<double>(bytes) / 1024.0});
}

std::string tViewPrintModel::NoRoomText(std::uint64_t bytes, const std::string& folder, std::uint64_t freeBytes) {
  return Format(
      "This wheel requires %s space on drive %s but that drive has only %.0n kb freespace available. There is no "
      "room to save this wheel here.\r\rIf drive %s is a flash drive, then you will have much more room for saved "
      "wheels if you install the flash drive on this computer or clone the flash drive to a larger drive.",
      {SpaceText(bytes), folder, freeBytes / 1024, folder});
}

bool tViewPrintModel::Save(tConfigdata& config, tWheelStore& store, const tSaveWheelDialog& dialog) {
  if (wheel_.IsSaved()) {
    InfoBox("This wheel has already been saved.");
    return false;
  }
  const std::string autoName = config.NextAutoName();
  // With a history loaded, the proposed name joins the history file's lower-case base name and the
  // automatic name; the dialog may change it.
  if (config.HistoryLoaded())
    wheel_.SetName(MakeDescription(BaseNameLower(config.Getcvh()->FileName()), autoName));
  else
    wheel_.SetName(autoName);
  // No dialog or a cancel leaves the wheel unsaved with the proposed name, and the automatic name
  // is not given back here.
  if (!dialog || !dialog(wheel_)) return false;

  // Once the dialog has saved, the automatic name has been counted, so this failure and the next
  // give it back through UncountSWNumber.
  if (!store.HasRoomFor(wheel_)) {
    tMessageRequest m;
    m.Caption = "Out of Disk Space";
    m.Icon = tDialogIcon::Error;
    m.Text = NoRoomText(store.SpaceNeeded(wheel_), store.Folder(), store.FreeBytes());
    UserDialogs().ShowMessage(m);
    config.UncountSWNumber();
    return false;
  }
  // A refused or failed save has been shown by the store; the wheel stays unsaved, and
  // its automatic name is not used up.
  if (!store.SaveWheel(wheel_)) {
    config.UncountSWNumber();
    return false;
  }
  // Only the caption changes here; Caption reports it until the viewer closes.
  caption_ += " (saved)";
  return true;
}

}  // namespace tavo
