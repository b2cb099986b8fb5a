#pragma once
// Test Drive without its widgets: a wheel back-tested over every drawing of the current
// history's range, with the window's texts (labels, hints, grid rows, popup captions,
// the totals panel), Find Match and Find Next, and the actions that change the history,
// its range, its bonus numbers in use and the prize set, each followed by a run when
// something changed. The window lays this out and forwards its events here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/TestDriveRun.h"
#include "check/WinCheckModel.h"
#include "store/uwinsets.h"

namespace tavo {

class tConfigdata;
class tCvh;
class tFilteredWheel;

inline constexpr const char* kNoHistorySelectedText = "No history file is selected.";
inline constexpr const char* kNoDrawingsMatchText = "No drawings in this lotto history match your Prize Settings";
inline constexpr const char* kFindCaption = "Find Draw next draw iwth specified match";
inline constexpr const char* kFindPrompt = "Enter # match to find, (Ex 5):";
inline constexpr int kTestDriveHelpContext = 10250;
inline constexpr const char* kGridHeadings[3] = {"Draw #", "Date", "Results"};

// The draw-range dialog: true on OK with start, end and the hide-bonus flag replaced.
using tDrawRangeFn = std::function<bool(tCvh& history, std::int32_t& start, std::int32_t& end, bool& hideBonus)>;
// Win Check for the wheel and a drawing.
using tWinCheckFn = std::function<void(tFilteredWheel& wheel, std::int32_t drawing)>;

// A number of the heading area: the power numbers (yellow) first.
struct tDriveHeadingNumber {
  std::string Text;  // two digits, followed by "-" but for the last
  bool Power = false;
  bool operator==(const tDriveHeadingNumber&) const = default;
};

// A row of the totals panel.
struct tDriveTotalRow {
  std::string Category;  // "5", "5 + 1b"
  std::string Total;     // "1,234" or "-"
  bool operator==(const tDriveTotalRow&) const = default;
};

// What the printed results show, taken from the model when printing starts.
struct tDrivePrintRow {
  std::string Draw, Date, Result;  // the result "---" when nothing won
};
struct tDrivePrintData {
  std::string Title;       // "Test Drive Results - " and the game name
  std::string Heading;     // the wheel's saved text
  std::string SubHeading;  // "Pick-6 Filtered Wheel 66049 in 1,000 combinations." or "Pick-6 Full Wheel ..."
  std::vector<std::uint8_t> Numbers;  // the wheel's, power numbers first
  int PowerCount = 0;
  std::int32_t Drawings = 0;  // in the range
  std::string TotalsLine;
  std::string DrawCountText;  // the history's draw count written out
  std::string NewestDate;     // the newest drawing's date
  std::vector<tDrivePrintRow> Rows;
};

class tTestDriveModel {
 public:
  tTestDriveModel(tFilteredWheel& wheel, tConfigdata& config,
                  std::size_t memoryCap = tTicketMasks::kMemoryCap);
  ~tTestDriveModel();

  // The progress window of a run (none: runs without one).
  void SetProgressMaker(tProgressMaker maker) { progressMaker_ = std::move(maker); }
  // Threads a run counts on (the machine's cores by default).
  void SetThreads(int threads) { threads_ = threads; }
  // Told when a run starts (true) and ends (false).
  void SetBusyHandler(std::function<void(bool)> handler) { busy_ = std::move(handler); }

  // Texts and the prize set; no run yet.
  void Initialize();
  // The window became active: a run unless one is under way or nothing changed. True
  // when a run happened (also a cancelled one).
  bool Activate();
  // The run itself (Activate and the actions come here).
  bool Run();

  // ---- State.
  tFilteredWheel& Wheel() { return wheel_; }
  const tWinSet& PrizeSet() const { return prize_; }
  bool Running() const { return running_; }
  bool Cancelled() const { return cancelled_; }
  bool ResultsReady() const { return ready_; }
  // A cancelled run closes the window.
  bool CloseRequested() const { return closeRequested_; }
  const tDriveRun& Results() const { return run_; }
  bool HistoryLoaded() const;
  int HelpContext() const { return kTestDriveHelpContext; }

  // ---- Texts.
  std::string SystemText() const;       // lbSystem
  std::string YourNumbersText() const;  // lbYourNumbers
  std::string SavedRefText() const;     // lbSavedRef
  std::string HistoryText() const;      // edSelectedCvh
  std::string TotalCaption() const;     // Panel3
  bool RangeVisible() const;
  std::string RangeHint() const;
  bool BonusVisible() const;
  std::string BonusCaption() const;  // "B+" / "B-"
  std::string BonusHint() const;
  std::vector<tDriveHeadingNumber> HeadingNumbers() const;
  // The totals panel: its categories with their totals.
  std::vector<tDriveTotalRow> TotalRows() const;

  // ---- Grid (rows count from 1; row 0 is the heading row).
  bool OnlyWinners() const { return onlyWinners_; }
  void SetOnlyWinners(bool on) { onlyWinners_ = on; }
  std::int64_t GridRowCount() const;  // data rows, at least 1
  // The entry of the result texts a row stands for; nullopt for a row without one.
  std::optional<std::int32_t> RowEntry(std::int64_t row) const;
  std::optional<std::int32_t> RowDrawing(std::int64_t row) const;
  std::string GridText(int col, std::int64_t row) const;
  // The rich-text hint of a cell; empty for none.
  std::string GridHint(int col, std::int64_t row) const;

  // ---- Popup menu.
  bool PopupAllowed() const { return !running_; }
  std::string ShowWinnersCaption(std::int64_t row) const;
  std::string BonusMenuCaption() const;

  // ---- Actions.
  // Win Check for the drawing of the row (a double click or the popup); false when the
  // row offers none.
  bool ShowWinners(std::int64_t row, const tWinCheckFn& winCheck);
  // Find Match from the current row: the row found, or nullopt.
  std::optional<std::int64_t> FindMatch(std::int64_t currentRow);
  std::optional<std::int64_t> FindNext(std::int64_t currentRow);
  const std::string& FindText() const { return findText_; }
  void ToggleBonus();
  void ChangeRange(const tDrawRangeFn& dialog);
  void ChangeHistory(const tSelectHistoryFn& select);
  void PrizeSettings(const tPrizeDialogFn& dialog);
  // Printing may go on: false after the refusal's message.
  bool PrintAllowed() const;
  // The entries the print lists: the winning drawings with the winners-only flag on,
  // else every drawing of the range.
  std::vector<std::int32_t> PrintEntries() const;
  // The totals line of the print.
  std::string TotalsLine() const;
  tDrivePrintData PrintData() const;

 private:
  bool Unchanged() const;
  // The prize set stored for the current history.
  void LoadPrizeSet();
  int Top() const;
  int BonusInUse() const;
  void SetBusy(bool on);

  tFilteredWheel& wheel_;
  tConfigdata& config_;
  tCvh* history_;
  std::size_t memoryCap_;
  int threads_ = 1;
  tWinSet prize_{};
  std::string prizeFile_;  // the history the prize set is of
  std::unique_ptr<tTestDriveEngine> engine_;
  tDriveRun run_;
  bool onlyWinners_ = true;
  bool running_ = false;
  bool cancelled_ = false;
  bool ready_ = false;
  bool closeRequested_ = false;
  bool noHistoryShown_ = false;

  // The last run.
  bool hasLastRun_ = false;
  std::string lastFile_;
  std::int32_t lastFirst_ = 0, lastLast_ = 0;
  // The history's bonus numbers in use: Win Check sets them, and the grid, totals and
  // bonus button must show one state.
  int lastBonus_ = 0;
  tWinSet lastPrize_{};

  std::string findText_;
  std::int64_t findStart_ = 0;

  tProgressMaker progressMaker_;
  std::function<void(bool)> busy_;
};

}  // namespace tavo
