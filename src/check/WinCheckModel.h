#pragma once
// Win Check without its widgets: every ticket of a wheel checked against a drawing of
// the current history (history mode) or against typed numbers (typed mode), the winners
// under the prize set, the memo, the grid's texts, the heading's numbers, stepping
// through drawings, changing the history and the prize set. The window lays this out
// and forwards its events here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/TicketMasks.h"
#include "check/TypedEntry.h"
#include "check/WinReport.h"
#include "check/uWinCheck.h"
#include "core/NumberSet.h"
#include "platform/RunProgress.h"
#include "settings/CvhOpenController.h"
#include "store/uwinsets.h"

namespace tavo {

class tConfigdata;
class tCvh;
class tFilteredWheel;

// Checks of more tickets than this run under the progress window.
constexpr std::int64_t kWinCheckProgressTickets = 1'000'000;

inline constexpr const char* kNoNumbersEnteredText = "You have not entered any numbers to check.";
inline constexpr const char* kNoLottoSelectedText = "No Lotto Selected";

// The "Select History File" dialog: true when the user chose; result "path;state", or
// empty for "No File".
using tSelectHistoryFn = std::function<bool(const std::string& currentFile, const std::string& lastState,
                                            const std::string& dataDir, const std::string& updaterExe,
                                            std::string& result)>;
// The prize settings dialog: true on OK with the set replaced.
using tPrizeDialogFn = std::function<bool(bool historyMode, tWinSet& set)>;
// The number pad: true on OK with both sets replaced.
using tNumberPadFn = std::function<bool(tNumberSet& main, tNumberSet& bonus)>;
// Makes the progress window of a long check.
using tProgressMaker = std::function<std::unique_ptr<tRunProgress>()>;

// A number shown in the heading panel.
struct tHeadingNumber {
  std::string Text;
  bool Highlight = false;  // yellow
  bool operator==(const tHeadingNumber&) const = default;
};

// The lottery's highest number for a wheel: the highest of its field (and of its own
// numbers), at most 99.
int WinCheckHighestNumber(const tFilteredWheel& wheel);

// The Qt letters of a short date format of FormatDateTime ("m/d/yyyy" -> "M/d/yyyy").
std::string PickerDateFormat(const std::string& shortDateFormat, char dateSeparator);

class tWinCheckModel {
 public:
  // Takes the current history and the stored prize set; the history's bonus numbers in
  // use become the set's bonus count. A change of history takes that history's set.
  tWinCheckModel(tFilteredWheel& wheel, tConfigdata& config, std::int64_t storeCap = kMaxStoredWinners);
  ~tWinCheckModel();

  // The progress window of long checks (none: checks run without one).
  void SetProgressMaker(tProgressMaker maker) { progressMaker_ = std::move(maker); }
  // Told when a check starts (true) and ends (false).
  void SetBusyHandler(std::function<void(bool)> handler) { busy_ = std::move(handler); }

  // Texts, mode and drawing for drawNumber (0: the newest); no check yet.
  void Initialize(std::int32_t drawNumber);
  // The ready flag and the first check.
  bool Start();

  // ---- Texts and state the window shows.
  std::string Caption() const;
  std::string YourNumbersText() const;
  std::string SavedRefText() const;
  std::string HistoryText() const;  // the game name, or "No Lotto Selected"
  int HelpContext() const { return helpContext_; }
  bool HistoryMode() const { return historyMode_; }
  std::string EnterNumbersCaption() const;
  std::string EnterNumbersHint() const;
  bool EnterNumbersVisible() const;
  std::string NumCountText() const;
  const std::vector<std::string>& MemoLines() const { return memo_; }
  tFilteredWheel& Wheel() { return wheel_; }
  const tWinSet& PrizeSet() const { return prize_; }
  bool Ready() const { return ready_; }

  // ---- Modes.
  void SetHistoryMode(bool on);
  // "Check Your Numbers" / "Check History".
  void ToggleMode();

  // ---- Drawings (history mode).
  std::int32_t DrawNumber() const { return drawNumber_; }
  bool CanSpinDown() const;
  bool CanSpinUp() const;
  bool SpinDown();
  bool SpinUp();
  // The calendar closed on a date (a day number); false when it lies outside the
  // range's drawings.
  bool TakeCalendarDate(int day);
  // Day numbers of the date picker.
  int MinDate() const;
  int MaxDate() const;
  int CurrentDate() const;
  // Checks the drawing again (a draw number below the range's first becomes its last).
  bool RecheckDrawing(std::int32_t drawNumber);

  // ---- Typed numbers.
  const tTypedEntry& Entry() const { return entry_; }
  // The edit's text changed by other means than a key (paste, cut, delete): parsed.
  void EditChanged(int edit, const std::string& text);
  tTypedKeyResult Key(int edit, char key, int caret);
  // The lottery's highest number (typed numbers above it are refused).
  int HighestNumber() const;
  // "Check Now": Enter as if pressed in the main edit, the verification, the check.
  bool CheckNow(int mainCaret);
  bool Verify();

  // ---- The last completed check.
  const tWinList& List() const { return list_; }
  const tWinCounts& Counts() const { return counts_; }
  const std::vector<std::uint8_t>& MainNumbers() const { return mainNumbers_; }
  const std::vector<std::uint8_t>& BonusNumbers() const { return bonusNumbers_; }
  int MainMatched() const;
  int BonusMatched() const;
  int PowerMatched() const;
  std::int64_t TicketCount() const;
  const tTicketMasks& Tickets();

  // ---- Grid and heading.
  std::int64_t GridRowCount() const { return gridRows_; }
  std::string GridText(int col, std::int64_t row);
  std::vector<tHeadingNumber> HeadingWheelNumbers() const;
  std::vector<tHeadingNumber> HeadingDrawNumbers() const;

  // ---- Other windows.
  void ChangeHistory(const tSelectHistoryFn& select);
  void PrizeSettings(const tPrizeDialogFn& dialog);
  void NumberPad(const tNumberPadFn& pad);

  // The report's snapshot.
  tWinReportData ReportData();

 private:
  enum class tNumbersFrom { Drawing, Edits, LastCheck };
  bool Check(tNumbersFrom from, std::int32_t drawNumber);
  void WriteMemo();
  int WheelMatched(const std::vector<std::uint8_t>& numbers) const;
  bool HistoryLoaded() const;
  // The prize set stored for the current history (else the default); the history's bonus
  // numbers in use become its bonus count.
  void LoadPrizeSet();
  void ClearResults();
  std::int32_t NewestDraw() const;

  tFilteredWheel& wheel_;
  tConfigdata& config_;
  tCvh* history_;
  std::int64_t storeCap_;
  bool historyMode_ = false;
  bool ready_ = false;
  int helpContext_ = 10500;
  tWinSet prize_{};
  std::string prizeFile_;  // the history the prize set is of
  std::int32_t drawNumber_ = 0;
  tTypedEntry entry_;

  // The last completed check.
  tWinList list_;
  tWinCounts counts_{};
  tWinSet checkedPrize_{};
  std::vector<std::uint8_t> mainNumbers_;
  std::vector<std::uint8_t> bonusNumbers_;  // those that took part
  std::vector<std::uint8_t> typedBonus_;    // all of them
  tNumberSet mainSet_;
  tNumberSet bonusSet_;
  bool checked_ = false;
  std::int64_t gridRows_ = 10;
  std::vector<std::string> memo_;

  std::optional<tTicketMasks> tickets_;
  tProgressMaker progressMaker_;
  std::function<void(bool)> busy_;
};

}  // namespace tavo
