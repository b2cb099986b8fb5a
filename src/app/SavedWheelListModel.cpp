/*
 * Turns the saved-wheels store into grid content: helpers split "{history} text" names,
 * ShowPickSize builds the list of store positions to show, and Text, Alignment and Hint answer per
 * cell through PositionOfRow, which maps a grid row to a store position and checks it again
 * against the store's count.
 */
#include "app/SavedWheelListModel.h"

#include <array>

#include "core/QorUtilsText.h"
#include "core/DateUtils.h"
#include "core/Format.h"
#include "store/uSavedWheels.h"
#include "web/uWWW.h"

namespace tavo {

namespace {

constexpr std::array<const char*, kSavedWheelColumns> kHeadings{
    "Saved", "BS", "Nr", "PW", "PS", "F", "R", "Lotto", "Description", "Combinations"};

constexpr std::array<const char*, kSavedWheelColumns> kHeadingHints{
    "This is the date and time your wheel was saved.",
    "The Bet size of each combination.",
    "How many numbers are used in the wheel.",
    "How many Power Numbers are used by the wheel.",
    "The Poolsize used when selecting numbers.",
    "The number of filters \"0\" if it is a full wheel.",
    "Shows \"Y\" if the filters in the wheel can or\r\n\"N\" (if they cannot) be RETRIEVED into a new wheel.\r\n\r\n"
    "Right click and check/uncheck \"Retrievable Filters\" to change.",
    "The lotto you used with this wheel.",
    "Your description of this wheel.",
    "The number of combinations in this wheel.",
};

constexpr const char* kOpenHint = "Doubli-Click to open this wheel. Right click for more options.";

// The text from Skip characters after the first "}" on, trimmed; the whole text without
// a "}".
std::string AfterBrace(const std::string& description, std::size_t skip) {
  const std::size_t close = description.find('}');
  if (close == std::string::npos) return TrimBlanks(description);
  // Skip 2 passes the "}" and the blank MakeDescription puts after it, skip 1 only the "}": for
  // "{A} xyz" the shown text starts at "xyz" and the user text at " xyz", trimmed to "xyz"; a
  // start past the end gives an empty text.
  const std::size_t from = close + skip;
  return from >= description.size() ? std::string() : TrimBlanks(description.substr(from));
}

// An empty cell stays empty instead of becoming a lone blank.
std::string Cell(const std::string& text) { return text.empty() ? text : text + " "; }

}  // namespace

std::string DescriptionHistory(const std::string& description) {
  const std::size_t open = description.find('{');
  if (open == std::string::npos) return {};
  // The closing brace is searched only after the opening one, so "}{A}" gives "A"; a name missing
  // either brace has no history.
  const std::size_t close = description.find('}', open + 1);
  if (close == std::string::npos) return {};
  return description.substr(open + 1, close - open - 1);
}

std::string DescriptionShown(const std::string& description) { return AfterBrace(description, 2); }

std::string DescriptionUserText(const std::string& description) { return AfterBrace(description, 1); }

std::string MakeDescription(const std::string& history, const std::string& text) {
  return "{" + history + "} " + text;
}

bool IsPlainHistoryName(const std::string& name) {
  return IsPlainFileName(name) && name.find("..") == std::string::npos;
}

std::string SavedOnCaption(tDateTime saved) { return "Wheel saved on " + FormatDateTime("mm/dd/yy hh:nn am/pm", saved); }

std::string SavedListHeading(int pick) {
  // Only 3 to 10 name a pick size; 11 and anything else list all.
  if (pick >= 3 && pick <= 10) return Format("Pick-%d Saved Wheels", {pick});
  return "All Saved Wheels";
}

std::string SavedDateText(tDateTime saved) { return DateToStr(saved) + FormatDateTime(" hh:nn am/pm ", saved); }

void tSavedWheelListModel::ShowPickSize(int pick) {
  // Cleared first so the grid, asking Ready, shows nothing while positions_ is half built.
  ready_ = false;
  pick_ = pick >= 3 && pick <= 10 ? pick : kAllPickSizes;
  positions_.clear();
  if (store_) {
    // Walks from the last store position down to 0, so a store of 5 wheels lists 4, 3, 2, 1, 0; a
    // null store leaves the list empty.
    for (int i = store_->Count() - 1; i >= 0; --i)
      if (pick_ == kAllPickSizes || store_->PickSize(i) == pick_) positions_.push_back(i);
  }
  ready_ = true;
}

int tSavedWheelListModel::PositionOfRow(int row) const {
  if (!ready_ || row < 1 || row > ListedCount()) return -1;
  // Row 1 is positions_[0], since row 0 holds the headings.
  const int position = positions_[static_cast<std::size_t>(row - 1)];
  // The position is checked against the store again, as the store can shrink after the list was
  // built.
  return store_ && position < store_->Count() ? position : -1;
}

int tSavedWheelListModel::RowCount() const {
  const int wheels = store_ ? store_->Count() : 0;
  // Counts every wheel of the store, not only the listed ones, plus the heading row: 5 wheels give
  // 20 rows, 30 give 31.
  return std::max(wheels + 1, kSavedWheelMinRows);
}

std::string tSavedWheelListModel::Text(int row, int col) const {
  if (col < 0 || col >= kSavedWheelColumns) return {};
  if (row == 0) return Cell(kHeadings[static_cast<std::size_t>(col)]);
  const int i = PositionOfRow(row);
  if (i < 0) return {};
  const tSavedWheels& s = *store_;
  switch (col) {
    case 0: return Cell(SavedDateText(s.SavedDate(i)));
    case 1: return Cell(std::to_string(s.PickSize(i)));
    case 2: return Cell(std::to_string(s.NumberCount(i)));
    case 3: return Cell(std::to_string(s.PowerCount(i)));
    case 4: return Cell(std::to_string(s.HighestNumber(i)));
    case 5: return Cell(std::to_string(s.FilterCount(i)));
    // Y when the retrievable bit is set in the record's flags.
    case 6: return Cell((s.GetIndexRecord(i).Flags & kSavedRetrievable) != 0 ? "Y" : "N");
    case 7: return Cell(DescriptionHistory(s.WheelName(i)));
    case 8: return Cell(DescriptionShown(s.WheelName(i)));
    default: return Cell(Format("%.0n", {s.CombinationCount(i)}));
  }
}

tCellAlign tSavedWheelListModel::Alignment(int row, int col) const {
  // Lotto and Description read left; the date heading is centred over left-aligned dates; the
  // numbers are right-aligned.
  if (col == 7 || col == 8) return tCellAlign::Left;
  if (col == 0) return row == 0 ? tCellAlign::Center : tCellAlign::Left;
  return tCellAlign::Right;
}

std::string tSavedWheelListModel::HeadingHint(int col) {
  return col >= 0 && col < kSavedWheelColumns ? kHeadingHints[static_cast<std::size_t>(col)] : "";
}

std::string tSavedWheelListModel::Hint(int row, int col) const {
  if (row == 0) return HeadingHint(col);
  // Only rows that map to a store position get the open hint; blank filler rows get none.
  if (col == 0 && PositionOfRow(row) >= 0) return kOpenHint;
  return {};
}

}  // namespace tavo
