/*
 * Answers the cell values, texts, colours and hints of the full-wheel index grid from the pick
 * size k_ and from facts fetched on each call through source_, and adds helpers for the grid's
 * widths and the index tab's other texts. CellCount is the core: every text, colour and hint of a
 * data cell starts from it, while the Highest and HistoryLoaded facts decide the "more numbers
 * than the lottery" cases.
 */
#include "app/FullWheelIndex.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Lottery.h"
#include "history/cvhu.h"
#include "settings/uData.h"

namespace tavo {

tIndexFacts ConfigIndexFacts() {
  tIndexFacts f;
  const tConfigdata* config = Configdata();
  // Without a settings object the defaults stand: pick 6, highest 99, no history.
  if (!config) return f;
  f.ConfigPick = config->PickSize();
  f.Highest = config->HighestNumber();
  f.HistoryLoaded = config->HistoryLoaded();
  if (f.HistoryLoaded) f.GameName = config->History()->GameName();
  return f;
}

tFullWheelIndex::tFullWheelIndex(tIndexFactsSource source) : source_(std::move(source)) {}

void tFullWheelIndex::SetPickSize(int k) {
  // Other values are ignored, keeping k_ in 3..10 so the row and column counts stay positive.
  if (k >= 3 && k <= 10) k_ = k;
}

// At most 8 power columns: k=6 gives 6 columns (heading, No Power, 1 to 4 Power); k=10 gives 10.
int tFullWheelIndex::ColCount() const { return std::min(k_ - 2, 8) + 2; }

std::int64_t tFullWheelIndex::CellCount(int row, int col) const {
  // Heading and out-of-range cells give 0. Example k=6, row 43 (N=49): column 1 gives C(49, 6) =
  // 13,983,816, column 2 gives C(48, 5) = 1,712,304.
  if (row < 1 || col < 1 || row >= RowCount() || col >= ColCount()) return 0;
  const int n = Numbers(row);
  const int p = PowerNumbers(col);
  return Combinations(n - p, k_ - p);
}

std::string tFullWheelIndex::Text(int row, int col) const {
  if (row == 0) {
    if (col == 0) return "Numbers ";
    if (col == 1) return "No Power ";
    return Format("%d Power ", {col - 1});
  }
  if (col == 0) return Format("%d#'s ", {Numbers(row)});
  return Format("%.0n ", {CellCount(row, col)});
}

bool tFullWheelIndex::Grey(int row, int col) const {
  if (row < 1 || col < 1) return false;
  // Too big is grey whatever the history; the number test applies only with a loaded history.
  if (CellCount(row, col) > kMaxUsableWheel) return true;
  // More numbers than the lottery has, whatever the configured pick size.
  const tIndexFacts f = Facts();
  return f.HistoryLoaded && Numbers(row) > f.Highest;
}

bool tFullWheelIndex::SelectedNavy(int row, int col) const {
  if (row < 1 || col < 1) return false;
  // Unlike Grey, this does not ask whether a history is loaded; it compares with Highest as the
  // facts give it.
  return CellCount(row, col) > kMaxUsableWheel || Numbers(row) > Facts().Highest;
}

std::string tFullWheelIndex::PowerText(int col) const {
  if (col <= 1) return {};
  const int p = PowerNumbers(col);
  return Format(" with %d power number%s", {p, p == 1 ? "" : "s"});
}

std::string tFullWheelIndex::DataHint(int row, int col, bool balloon) const {
  const std::int64_t value = CellCount(row, col);
  const int n = Numbers(row);
  // The balloon form leaves the numbers out; the hint spells out k, N, the power text and the
  // count.
  if (value > kMaxUsableWheel) {
    if (balloon) return "This wheel is too big to actually use. It is shown here only for information.";
    return Format(
        "A pick %d full wheel using %d numbers%s would require %s Combinations, which is too big to actually use. "
        "It is shown here only for information.",
        {k_, n, PowerText(col), BigCountText(value)});
  }
  const tIndexFacts f = Facts();
  if (f.HistoryLoaded && n > f.Highest)
    return "This wheel uses more numbers than can be used with your selected lottery " + f.GameName + ".";
  // Counts below a million are printed plainly, larger ones through BigCountText.
  const std::string count = value < 1000000 ? Format("%d", {value}) : BigCountText(value);
  return Format("Click here to make a Pick %d full wheel using %d numbers%s in %s combinations.",
                {k_, n, PowerText(col), count});
}

std::string tFullWheelIndex::Hint(int row, int col) const {
  if (col == 0) {
    if (row == 0) return "This column shows how many numbers will be used in your wheel.";
    return Format("This row shows full wheels using %d numbers.", {Numbers(row)});
  }
  if (row == 0) {
    const int p = PowerNumbers(col);
    // Column 1 (p = 0) reads "NO Power Numbers".
    const std::string count = p == 0 ? std::string("NO") : Format("%d", {p});
    return Format("This column shows wheels with %s Power Number%s.", {count, p == 1 ? "" : "s"});
  }
  return DataHint(row, col, false);
}

std::string tFullWheelIndex::Balloon(int row, int col) const {
  if (row == 0 || col == 0) return Hint(row, col);
  return DataHint(row, col, true);
}

tIndexWidths PlanIndexWidths(int k, const std::function<int(const std::string&)>& textWidth, int textHeight,
                             int lineWidth) {
  tIndexWidths w;
  const int colCount = std::min(k - 2, 8) + 2;
  // A text height of 12 gives rows 14 high.
  w.RowHeight = textHeight * 7 / 6;
  w.Col0 = textWidth("Numbers");
  const int w8 = textWidth("8 Power");
  w.Total = w.Col0;
  for (int c = 1; c < colCount; ++c) {
    // Each data column fits the count C(99, 11 - c) with "#", or "8 Power" if that is wider;
    // column 1 measures C(99, 10).
    const int width = std::max(textWidth(Format("%.0n#", {Combinations(99, 11 - c)})), w8);
    w.Cols.push_back(width);
    w.Total += width + lineWidth;
  }
  // A narrow index is as wide as one of seven columns, so the window keeps its width.
  for (int j = colCount; j < 7; ++j)
    w.Total += std::max(textWidth(Format("%.0n", {Combinations(99, 11 - j)})), w8) + lineWidth;
  // Below pick 7 the data columns are widened to an even share of the total padded for seven
  // columns, so fewer columns fill the same width.
  if (k < 7) {
    const int even = (w.Total - w.Col0 - lineWidth * colCount) / (colCount - 1);
    for (int& width : w.Cols) width = std::max(width, even);
  }
  return w;
}

std::string PickLabelHint(int pick) { return Format("Click to select pick-%d full wheels.", {pick}); }

std::string WheelNameText(int pick) { return Format("Pick %d Full Wheels", {pick}); }

std::string VersionHint(const std::string& title, const std::string& build) {
  return Format("This is %s build %s. Use Help - Check for Update to see if a newer version is available.",
                {title, build});
}

int PickSizeForKey(char key) {
  // "1" selects 10; "2" and every other key give 0.
  if (key == '1') return 10;
  if (key >= '3' && key <= '9') return key - '0';
  return 0;
}

int PickSizeOnLock(int k, bool historyLoaded, int drawSize) {
  if (!historyLoaded || drawSize == k) return 0;
  return std::min(drawSize, 10);
}

std::string HistoryHint(const tHistoryHintFacts& f) {
  if (!f.Loaded) return "Click to pick a history file.";
  std::string bonus;
  // The bonus remark appears only when the bonus numbers are not drawn separately and the game has
  // some.
  if (!f.SeparateBonus && f.BonusCount > 0) {
    if (f.BonusUsed > 0)
      bonus = Format(" -- %d bonus number%s included", {f.BonusUsed, f.BonusUsed == 1 ? "" : "s"});
    else
      bonus = " -- bonus numbers excluded";
  }
  const std::string choice = f.SeparateBonus ? "" : " or to turn on or off bonus numbers";
  // The drawing count is Last - First + 1: First 1 and Last 500 read "500 drawings from 1 to 500".
  return Format(
      "Click to pick a different history.\nRight click to change the range of drawings used%s.\n\n"
      "Selected history: %s\nUsing: %d drawings from %d to %d%s.",
      {choice, f.FileName, f.Last - f.First + 1, f.First, f.Last, bonus});
}

tHistoryHintFacts HistoryHintFacts(const tCvh* h) {
  tHistoryHintFacts f;
  // A null or unloaded history yields Loaded false, which gives the "pick a history file" hint.
  if (!h || !h->IsLoaded()) return f;
  f.Loaded = true;
  f.SeparateBonus = h->HasSeparateBonus();
  f.BonusCount = h->BonusCount();
  f.BonusUsed = h->BonusUsed();
  f.FileName = h->FileName();
  f.First = h->FirstDraw();
  f.Last = h->LastDraw();
  return f;
}

}  // namespace tavo
