#pragma once
// The full-wheel index of the main window: for pick size k, one row per count of numbers
// N (row r holds N = r + k) and one column per count of power numbers p (column c holds
// p = c - 1), each cell the number of combinations C(N - p, k - p). Row 0 and column 0
// hold the headings. Texts, colours and hints are answered when asked, from the facts of
// the settings object in force, so a change of history shows at the next paint.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavo {

class tCvh;

// The largest wheel that can be made (the largest signed 32-bit value).
inline constexpr std::int64_t kMaxUsableWheel = 2147483647;

inline constexpr const char* kNoLottoSelected = "No Lotto Selected";
inline constexpr const char* kHistoryBoxHint = "Click to change to a different history file";
inline constexpr const char* kLockedHint =
    "The lotto file and pick size buttons are connected. Changing the pick size will automatically select the "
    "last lotto file used with it.\r\n\r\nUncheck this box to disconnect the lotto file from the pick size "
    "buttons so different pick size wheels can be used with the same lottery.";
inline constexpr const char* kUnlockedHint =
    "The lotto file and pick size buttons are NOT connected. Changing the pick size will NOT select a different "
    "lotto file.\r\n\r\nCheck this box or select a different lottery to re-connect them.";

// What the index needs of the settings object.
struct tIndexFacts {
  int ConfigPick = 6;          // the configured pick size K
  int Highest = 99;            // the game's highest number H
  bool HistoryLoaded = false;  // a history with at least one draw
  std::string GameName;        // of the loaded history
};
using tIndexFactsSource = std::function<tIndexFacts()>;
// The facts of the settings object in force; without one, no history and H = 99.
tIndexFacts ConfigIndexFacts();

class tFullWheelIndex {
 public:
  explicit tFullWheelIndex(tIndexFactsSource source = ConfigIndexFacts);

  // Only 3..10 change the pick size.
  void SetPickSize(int k);
  int PickSize() const { return k_; }

  // Rows and columns with the heading row and column.
  int RowCount() const { return 100 - k_; }
  int ColCount() const;
  int Numbers(int row) const { return row + k_; }
  int PowerNumbers(int col) const { return col - 1; }
  // The value of a cell; 0 in row or column 0.
  std::int64_t CellCount(int row, int col) const;

  std::string Text(int row, int col) const;
  // Data cells shown in grey: too large to make, or more numbers than the lottery has.
  bool Grey(int row, int col) const;
  // Data cells whose selected text is navy instead of black.
  bool SelectedNavy(int row, int col) const;
  std::string Hint(int row, int col) const;
  // The texts of the cell balloons (not shown: the grid shows the hints).
  std::string Balloon(int row, int col) const;

  tIndexFacts Facts() const { return source_ ? source_() : tIndexFacts{}; }

 private:
  std::string PowerText(int col) const;
  std::string DataHint(int row, int col, bool balloon) const;

  tIndexFactsSource source_;
  int k_ = 6;
};

// ---- Widths of the index grid, measured with the grid's font.
struct tIndexWidths {
  int RowHeight = 0;
  int Col0 = 0;                // the heading column
  std::vector<int> Cols;       // data columns 1.. (index 0 is column 1)
  int Total = 0;               // the grid's client width
};
// textWidth measures a text in the grid's font (cell margins included); lineWidth is the
// grid line's width.
tIndexWidths PlanIndexWidths(int k, const std::function<int(const std::string&)>& textWidth, int textHeight,
                             int lineWidth);

// ---- The main window's other texts and rules of the index tab.
std::string PickLabelHint(int pick);
std::string WheelNameText(int pick);
std::string VersionHint(const std::string& title, const std::string& build);
// The pick size a key selects ("1" is 10, "3" to "9"); 0 for any other key.
int PickSizeForKey(char key);
// The pick size that checking the lock box selects: the history's draw size (at most 10)
// when a history with draws is loaded and its draw size differs from k; else 0.
int PickSizeOnLock(int k, bool historyLoaded, int drawSize);

// The history box's hint.
struct tHistoryHintFacts {
  bool Loaded = false;
  bool SeparateBonus = false;
  int BonusCount = 0;
  int BonusUsed = 0;
  std::string FileName;
  int First = 0;
  int Last = 0;
};
std::string HistoryHint(const tHistoryHintFacts& facts);
tHistoryHintFacts HistoryHintFacts(const tCvh* history);

}  // namespace tavo
