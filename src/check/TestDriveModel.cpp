/*
 * Drives the Test Drive window. Run checks the wheel against the history's current range with an
 * engine built on first use, and keeps the result in run_ along with the file, range, bonus use
 * and prize set it was made with, so that Unchanged can skip repeat runs. The text, total and grid
 * methods read run_ once ready_ is set, and fall back to history or wheel values before that. The
 * actions that change range, bonus, history or prizes return early while running_ is set by the
 * busy guard, then call Run again.
 */
#include "check/TestDriveModel.h"

#include <algorithm>
#include <charconv>

#include "check/DrawRangeModel.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"
#include "files/uLogging.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "store/SavedWheelsFormat.h"
#include "platform/RunProgress.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The busy handler is told about the end of a run also when it raises.
class tBusyGuard {
 public:
  // running_ is set before the handler hears true and cleared before it hears false. The handler
  // is held by reference, so the function it names must outlive the guard, as the member busy_
  // does.
  tBusyGuard(bool& running, const std::function<void(bool)>& handler) : running_(running), handler_(handler) {
    running_ = true;
    if (handler_) handler_(true);
  }
  ~tBusyGuard() {
    running_ = false;
    if (handler_) handler_(false);
  }
  tBusyGuard(const tBusyGuard&) = delete;
  tBusyGuard& operator=(const tBusyGuard&) = delete;

 private:
  bool& running_;
  const std::function<void(bool)>& handler_;
};

// Accepts a whole number padded with blanks and with an optional leading '+'. from_chars must
// consume everything that remains, so " +12 " gives 12 while "12a" and an empty text fail.
bool ParseWhole(const std::string& text, std::int64_t& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  if (begin < end && *begin == '+') ++begin;
  const auto [p, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && p == end;
}

}  // namespace

tTestDriveModel::tTestDriveModel(tFilteredWheel& wheel, tConfigdata& config, std::size_t memoryCap)
    : wheel_(wheel), config_(config), history_(config.Getcvh()), memoryCap_(memoryCap), threads_(DriveThreads()) {}

tTestDriveModel::~tTestDriveModel() = default;

bool tTestDriveModel::HistoryLoaded() const { return history_ && config_.HistoryLoaded(); }

void tTestDriveModel::Initialize() { LoadPrizeSet(); }

void tTestDriveModel::LoadPrizeSet() {
  config_.LoadWinSet(prize_);
  // Caps the bonus levels at kWinSetMaxBonus and remembers which history file the set was loaded
  // for. Run compares that file name to reload the set when the history changes.
  prize_.BonusLevels = static_cast<std::uint8_t>(std::min<int>(prize_.BonusLevels, kWinSetMaxBonus));
  prizeFile_ = HistoryLoaded() ? history_->FileName() : std::string();
}

// ---- Runs

bool tTestDriveModel::Unchanged() const {
  // Any difference in file name (compared by SameText), first or last drawing, bonus use or prize
  // set calls for a new run. Without a finished run, nothing counts as unchanged.
  return hasLastRun_ && SameText(lastFile_, history_->FileName()) && lastFirst_ == history_->FirstDraw() &&
         lastLast_ == history_->LastDraw() && lastBonus_ == history_->BonusUsed() && WinSetsEqual(lastPrize_, prize_);
}

bool tTestDriveModel::Activate() { return Run(); }

void tTestDriveModel::SetBusy(bool on) {
  if (busy_) busy_(on);
}

bool tTestDriveModel::Run() {
  // Returns false when nothing ran: already running, no usable history, or the same inputs as the
  // last finished run. Returns true after a run that finished or was cancelled.
  if (running_) return false;
  if (!HistoryLoaded()) {
    // Said once for this state; closing the box activates the window again.
    if (!noHistoryShown_) {
      // Results are dropped so the window shows none. The flag is cleared at the next run with a
      // usable history, so the box appears once each time the history is lost.
      noHistoryShown_ = true;
      Log("Test Drive: no history with draws");
      run_ = tDriveRun{};
      ready_ = false;
      hasLastRun_ = false;
      InfoBox(history_ && history_->IsLoaded() ? kNoDrawingsText : kNoHistorySelectedText);
    }
    return false;
  }
  noHistoryShown_ = false;
  // Another history (chosen here or in Win Check) counts under its own prizes.
  if (!SameText(prizeFile_, history_->FileName())) LoadPrizeSet();
  if (Unchanged()) return false;

  tDriveRun run;
  bool done = false;
  cancelled_ = false;
  const bool wasReady = ready_;
  ready_ = false;
  {
    // The guard's scope ends before the results are applied, so the busy handler hears false
    // before the window reads run_.
    tBusyGuard busy(running_, busy_);
    const std::int32_t draws = history_->DrawCount();
    // First is held within 1..D and last within 0..D before the engine sees them. The progress
    // start uses the larger of the two for its end.
    const std::int32_t first = std::clamp(history_->FirstDraw(), 1, draws);
    const std::int32_t last = std::clamp(history_->LastDraw(), 0, draws);
    if (!engine_) {
      engine_ = std::make_unique<tTestDriveEngine>(wheel_, memoryCap_);
      engine_->SetThreads(threads_);
    }
    std::unique_ptr<tRunProgress> progress;
    if (progressMaker_) progress = progressMaker_();
    if (progress) {
      progress->Start(first, std::max(first, last));
      progress->SetLotto(HistoryText());
    }
    tDriveProgress report;
    tCountPump pump;
    if (progress) {
      // Both callbacks capture progress by reference. They are only called inside engine_->Run,
      // while progress still lives in this scope.
      report = [&progress](std::int32_t d) { return progress->Progress(d); };
      pump = [&progress] { return progress->Pump(); };
    }
    done = engine_->Run(*history_, first, last, history_->BonusUsed(), prize_, run, report, pump);
  }
  if (!done) {
    // The previous results stay; the window closes.
    cancelled_ = true;
    closeRequested_ = true;
    // ready_ goes back to its earlier value, so the grid keeps showing the old run_, which the
    // cancelled run never replaced. The last-run key is left as it was.
    ready_ = wasReady;
    Log("Test Drive: run cancelled");
    return true;
  }
  run_ = std::move(run);
  hasLastRun_ = true;
  lastFile_ = history_->FileName();
  lastFirst_ = history_->FirstDraw();
  lastLast_ = history_->LastDraw();
  lastBonus_ = history_->BonusUsed();
  lastPrize_ = prize_;
  ready_ = true;
  return true;
}

// ---- Texts

std::string tTestDriveModel::SystemText() const {
  const tWheelDef& d = wheel_.Definition();
  if (!wheel_.HasFilters()) return Format("Pick-%d %s.", {d.PickSize, FullWheelTitle(d)});
  const std::string power = d.PowerCount > 0 ? "-" + IntToText(d.PowerCount) : std::string();
  // With k 6, 30 numbers and no power numbers, the name reads "Filtered Wheel 66030", and with 2
  // power numbers "-2" follows. This filtered form has no closing period, while the full-wheel
  // form has one.
  return Format("Pick-%d Filtered Wheel %d%d0%.2d%s in %.0n combinations",
                {d.PickSize, d.PickSize, d.PickSize, d.NumberCount, power, std::int64_t{wheel_.CombinationCount()}});
}

std::string tTestDriveModel::YourNumbersText() const {
  return Format("Your %d Wheeled Numbers:", {wheel_.Definition().NumberCount});
}

// A name as long as the store keeps may have been cut: it loses a dangling blank and
// ends in "…".
std::string tTestDriveModel::SavedRefText() const {
  std::string text = wheel_.SavedText();
  if (wheel_.SavedDate() != 0 && static_cast<int>(wheel_.Name().size()) >= kSavedWheelNameMax) {
    // Drops trailing blanks before the ellipsis. A text of blanks only becomes empty, because npos
    // + 1 wraps to 0.
    text.erase(text.find_last_not_of(' ') + 1);
    text += "\x85";  // "…" in Windows-1252
  }
  return Format("(%s)", {text});
}

std::string tTestDriveModel::HistoryText() const {
  return HistoryLoaded() ? history_->GameName() : std::string(kNoLottoSelectedText);
}

std::string tTestDriveModel::TotalCaption() const {
  const std::int32_t draws = HistoryLoaded() ? std::max(0, history_->DrawsInRange()) : 0;
  return Format("Total  (%d draws)", {draws});
}

bool tTestDriveModel::RangeVisible() const { return HistoryLoaded(); }

std::string tTestDriveModel::RangeHint() const {
  if (!HistoryLoaded()) return std::string();
  const std::int32_t first = history_->FirstDraw(), last = history_->LastDraw();
  std::string hint = Format("Range is %d drawings, draw #%d to #%d (%s to %s).  Click to change.",
                            {history_->DrawsInRange(), first, last, history_->DrawDateText(first),
                             history_->DrawDateText(last)});
  if (history_->BonusCount() > 0 && !history_->HasSeparateBonus())
    hint += history_->BonusUsed() > 0 ? " Bonus numbers are being included." : " Bonus numbers are being ignored.";
  return hint;
}

bool tTestDriveModel::BonusVisible() const {
  return HistoryLoaded() && history_->BonusCount() > 0 && !history_->HasSeparateBonus();
}

std::string tTestDriveModel::BonusCaption() const {
  return HistoryLoaded() && history_->BonusUsed() > 0 ? "B+" : "B-";
}

std::string tTestDriveModel::BonusHint() const {
  const bool none = !HistoryLoaded() || history_->BonusUsed() == 0;
  const bool own = HistoryLoaded() && history_->HasSeparateBonus();
  return Format("%s numbers are %s. Click to %s them.",
                {own ? "Powerball" : "Bonus", none ? "EXCLUDED" : "INCLUDED", none ? "include" : "exclude"});
}

std::vector<tDriveHeadingNumber> tTestDriveModel::HeadingNumbers() const {
  const tWheelDef& d = wheel_.Definition();
  std::vector<tDriveHeadingNumber> out;
  const int n = std::clamp(d.NumberCount, 0, 99);
  for (int i = 0; i < n; ++i) {
    tDriveHeadingNumber number;
    // Numbers in the definition start at index 1. The first PowerCount of them are marked as power
    // numbers, and every text but the last ends in a dash.
    number.Text = TwoDigits(d.Numbers[static_cast<size_t>(i) + 1]);
    if (i + 1 < n) number.Text += '-';
    number.Power = i < d.PowerCount;
    out.push_back(std::move(number));
  }
  return out;
}

int tTestDriveModel::Top() const {
  if (ready_) return run_.Top;
  const int k = wheel_.Definition().PickSize;
  // Before a run, the highest match shown is the pick size, or the history's main count when that
  // is smaller.
  return HistoryLoaded() ? std::min(k, history_->MainCount()) : k;
}

int tTestDriveModel::BonusInUse() const {
  if (ready_) return run_.Bonus;
  if (!HistoryLoaded()) return 0;
  return std::clamp(std::min(history_->BonusUsed(), history_->BonusCount()), 0, kWinSetMaxBonus);
}

std::vector<tDriveTotalRow> tTestDriveModel::TotalRows() const {
  std::vector<tDriveTotalRow> rows;
  const tWinSet& set = ready_ ? run_.Prize : prize_;
  // Rows go by bonus level upward and, within each level, by match count downward, skipping
  // categories the prize set lacks. With top 6, one level and a full set, this gives 6 to 0, then
  // 6 + 1b to 0 + 1b. Zero totals, and every total before a run, show "-".
  const int levels = std::min<int>(BonusInUse(), set.BonusLevels);
  const int top = std::clamp(Top(), 0, kDriveTotalMains - 1);
  for (int j = 0; j <= levels; ++j)
    for (int m = top; m >= 0; --m) {
      if (!WinSetHas(set, m, j)) continue;
      tDriveTotalRow row;
      row.Category = IntToText(m) + (j > 0 ? Format(" + %db", {j}) : std::string());
      const std::uint64_t total = ready_ ? run_.Totals[static_cast<size_t>(m)][static_cast<size_t>(j)] : 0;
      row.Total = total == 0 ? std::string("-") : Format("%.0n", {total});
      rows.push_back(std::move(row));
    }
  return rows;
}

// ---- Grid

std::int64_t tTestDriveModel::GridRowCount() const {
  if (!ready_) return 1;
  const std::int64_t rows = onlyWinners_ ? static_cast<std::int64_t>(run_.Winners.size()) : run_.Drawings();
  return std::max<std::int64_t>(1, rows);
}

std::optional<std::int32_t> tTestDriveModel::RowEntry(std::int64_t row) const {
  // Grid rows count from 1. The result is the drawing's offset from run_.First, taken from Winners
  // in winners-only mode and otherwise row - 1.
  if (!ready_ || running_ || row < 1) return std::nullopt;
  if (onlyWinners_) {
    if (row > static_cast<std::int64_t>(run_.Winners.size())) return std::nullopt;
    return run_.Winners[static_cast<size_t>(row - 1)];
  }
  if (row > run_.Drawings()) return std::nullopt;
  return static_cast<std::int32_t>(row - 1);
}

std::optional<std::int32_t> tTestDriveModel::RowDrawing(std::int64_t row) const {
  const auto entry = RowEntry(row);
  if (!entry) return std::nullopt;
  return run_.First + *entry;
}

std::string tTestDriveModel::GridText(int col, std::int64_t row) const {
  if (!HistoryLoaded()) return std::string();
  const auto entry = RowEntry(row);
  if (!entry) return std::string();
  const std::int32_t drawing = run_.First + *entry;
  switch (col) {
    case 0:
      return IntToText(drawing);
    case 1:
      return history_->DrawDateText(drawing);
    case 2: {
      const std::string& text = run_.Texts[static_cast<size_t>(*entry)];
      return text.empty() ? std::string("---") : text;
    }
    default:
      return std::string();
  }
}

std::string tTestDriveModel::GridHint(int col, std::int64_t row) const {
  if (running_ || !HistoryLoaded() || run_.Winners.empty() || (col != 1 && col != 2)) return std::string();
  const auto drawing = RowDrawing(row);
  if (!drawing) return std::string();
  const std::uint8_t* record = history_->DrawRecord(*drawing);
  if (!record) return std::string();
  const tWheelDef& d = wheel_.Definition();
  tNumberSet wheelNumbers;
  for (int i = 1; i <= std::clamp(d.NumberCount, 0, 99); ++i) wheelNumbers.Include(d.Numbers[static_cast<size_t>(i)]);
  const int mains = std::clamp(history_->MainCount(), 0, 255);
  const int total = mains + run_.Bonus;
  std::string numbers;
  for (int i = 0; i < total; ++i) {
    const int n = record[kDrawNumbersOffset + i];
    const std::string two = TwoDigits(n);
    // Wheel numbers are bolded. Two blanks follow the last main number and the last number, and a
    // dash follows the others: six mains and one bonus give "01-02-03-04-05-06  07  ".
    numbers += wheelNumbers.Has(n) ? "<b>" + two + "</b>" : two;
    numbers += (i == mains - 1 || i == total - 1) ? "  " : "-";
  }
  return Format("<font size=\"11\">%d %s %s</font>\rDouble-Click row to see winners",
                {*drawing, history_->DrawDateText(*drawing), numbers});
}

// ---- Popup

std::string tTestDriveModel::ShowWinnersCaption(std::int64_t row) const {
  if (row <= 0) return "Nothing to show for the column headings row";
  const auto entry = RowEntry(row);
  if (!entry) return "No winners to show for this draw";
  const std::string& text = run_.Texts[static_cast<size_t>(*entry)];
  // An empty text, or one starting with '-', gives the no-winners caption.
  if (text.empty() || text[0] == '-') return "No winners to show for this draw";
  return Format("Click to show Winners for draw %d", {run_.First + *entry});
}

std::string tTestDriveModel::BonusMenuCaption() const {
  if (!HistoryLoaded() || history_->BonusCount() == 0 || history_->HasSeparateBonus()) return "-";
  return Format("Click to %s %s numbers.",
                {history_->BonusUsed() == 0 ? "INCLUDE" : "EXCLUDE", history_->BonusName()});
}

// ---- Actions

bool tTestDriveModel::ShowWinners(std::int64_t row, const tWinCheckFn& winCheck) {
  if (running_ || !HistoryLoaded()) return false;
  // Both refusing captions start with 'N' and the accepting one with 'C', so this prefix test
  // reuses the caption's checks.
  if (ShowWinnersCaption(row).rfind('N', 0) == 0) return false;
  const auto drawing = RowDrawing(row);
  if (!drawing || *drawing < run_.First || *drawing > run_.Last) return false;
  if (winCheck) winCheck(wheel_, *drawing);
  return true;
}

std::optional<std::int64_t> tTestDriveModel::FindMatch(std::int64_t currentRow) {
  findText_.clear();
  std::string value;
  if (!UserDialogs().InputText(kFindCaption, kFindPrompt, value)) return std::nullopt;
  std::int64_t n = 0;
  // A cancelled box, unreadable text or 0 ends the search without a message. findText_ was cleared
  // first, so a later FindNext goes straight to the not-found box.
  if (!ParseWhole(value, n) || n == 0) return std::nullopt;
  findStart_ = currentRow;
  // The search text is "-N#": 5 gives "-5#", which is looked for as a substring of column 2. The
  // current row becomes the row where the search stops.
  findText_ = Format("-%d#", {n});
  return FindNext(currentRow);
}

std::optional<std::int64_t> tTestDriveModel::FindNext(std::int64_t currentRow) {
  if (!findText_.empty()) {
    const std::int64_t rows = GridRowCount();
    std::int64_t r = std::clamp<std::int64_t>(currentRow, 1, rows);
    // At most every other row once: the start row may be gone after the winners-only
    // switch.
    for (std::int64_t step = 1; step < rows; ++step) {
      // Wraps from the last row to row 1 and stops at findStart_ or after rows - 1 steps. With 10
      // rows, current row 9 and start row 9, it tries row 10, then rows 1 to 8.
      r = r >= rows ? 1 : r + 1;
      if (r == findStart_) break;
      if (GridText(2, r).find(findText_) != std::string::npos) return r;
    }
  }
  InfoBox(Format("%s not found.", {findText_}));
  return std::nullopt;
}

void tTestDriveModel::ToggleBonus() {
  if (running_ || !HistoryLoaded() || history_->BonusCount() == 0) return;
  // Switches between no bonus numbers and all of them. The last-run key is cleared so that Run
  // does not skip the rerun.
  history_->SetBonusUsed(history_->BonusUsed() > 0 ? 0 : history_->BonusCount());
  hasLastRun_ = false;
  lastFile_.clear();
  Run();
}

void tTestDriveModel::ChangeRange(const tDrawRangeFn& dialog) {
  if (running_ || !HistoryLoaded() || !dialog) return;
  std::int32_t start = history_->FirstDraw();
  std::int32_t end = history_->LastDraw();
  const bool wasHidden = history_->BonusUsed() == 0;
  bool hide = wasHidden;
  if (!dialog(*history_, start, end, hide)) return;
  // The dialog may have let the history go (it never should): read it again.
  if (!HistoryLoaded()) return;
  bool changed = false;
  // A dialog that returns 0 for either end leaves the range as it is. Other values are clamped to
  // the history before they are stored.
  if (start != 0 && end != 0) {
    ClampDrawRange(history_->DrawCount(), start, end);
    history_->SetFirstDraw(start);
    history_->SetLastDraw(end);
    changed = true;
  }
  // The hide box only counts when the history has bonus numbers. Hidden means BonusUsed is 0.
  if (hide != wasHidden && history_->BonusCount() > 0) {
    history_->SetBonusUsed(hide ? 0 : history_->BonusCount());
    hasLastRun_ = false;
    lastFile_.clear();
    changed = true;
  }
  if (changed) Run();
}

void tTestDriveModel::ChangeHistory(const tSelectHistoryFn& select) {
  if (running_ || !select) return;
  std::string offered = config_.OpenPickHistory();
  if (offered.empty()) offered = config_.HistoryDir();
  std::string result;
  if (!select(offered, config_.LastState(), config_.DataDir(), config_.GetCvhUpdater(), result)) {
    Run();  // the look-up of the pick's history may have changed it
    return;
  }
  const auto [path, state] = SplitHistoryChoice(result);
  // An empty path unloads the history. The state is stored only when it differs from the last one.
  if (!path.empty()) {
    if (state != config_.LastState()) config_.SetLastState(state);
    config_.SetHistory(path);
  } else {
    config_.SetHistory("");
  }
  // The rerun is skipped only when the offered file was chosen again and a history is loaded.
  if (!SameText(path, offered) || !HistoryLoaded()) Run();
}

void tTestDriveModel::PrizeSettings(const tPrizeDialogFn& dialog) {
  if (running_ || !dialog) return;
  tWinSet set;
  // The dialog edits the set saved in the configuration, not prize_, and its result is capped as
  // in LoadPrizeSet.
  config_.LoadWinSet(set);
  if (!dialog(true, set)) return;
  set.BonusLevels = static_cast<std::uint8_t>(std::min<int>(set.BonusLevels, kWinSetMaxBonus));
  // A bonus count changed alone starts nothing.
  if (WinSetsEqual(set, prize_)) return;
  prize_ = set;
  prizeFile_ = HistoryLoaded() ? history_->FileName() : std::string();
  config_.SaveWinSet(set, 0);
  if (history_) history_->SetBonusUsed(set.BonusLevels);
  Run();
}

bool tTestDriveModel::PrintAllowed() const {
  // Winners-only printing needs a finished run with at least one winner.
  if (onlyWinners_ && (!ready_ || run_.Winners.empty())) {
    InfoBox(kNoDrawingsMatchText);
    return false;
  }
  return true;
}

std::vector<std::int32_t> tTestDriveModel::PrintEntries() const {
  if (!ready_) return {};
  if (onlyWinners_) return run_.Winners;
  std::vector<std::int32_t> all(static_cast<size_t>(run_.Drawings()));
  for (std::int32_t i = 0; i < run_.Drawings(); ++i) all[static_cast<size_t>(i)] = i;
  return all;
}

std::string tTestDriveModel::TotalsLine() const {
  std::string line;
  if (ready_) {
    const tWinSet& set = run_.Prize;
    const int levels = std::min(run_.Bonus, kWinSetMaxBonus);
    // For each match count from the top down, bonus levels 1 and up come before the plain count.
    // Zero totals and categories outside the prize set are left out. With both categories in the
    // set, one 5 + b and three plain 5-matches give "1-5+b 3-5#".
    for (int m = std::clamp(run_.Top, 0, kDriveTotalMains - 1); m >= 0; --m) {
      for (int j = 1; j <= levels; ++j) {
        const std::uint64_t n = run_.Totals[static_cast<size_t>(m)][static_cast<size_t>(j)];
        if (!WinSetHas(set, m, j) || n == 0) continue;
        line += j == 1 ? Format("%d-%d+b ", {n, m}) : Format("%d-%d+%db ", {n, m, j});
      }
      const std::uint64_t n0 = run_.Totals[static_cast<size_t>(m)][0];
      if (WinSetHas(set, m, 0) && n0 != 0) line += Format("%d-%d# ", {n0, m});
    }
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line.empty() ? std::string("No matches") : line;
}

tDrivePrintData tTestDriveModel::PrintData() const {
  tDrivePrintData data;
  const tWheelDef& d = wheel_.Definition();
  data.Title = "Test Drive Results - " + (HistoryLoaded() ? history_->GameName() : std::string());
  data.Heading = wheel_.SavedText();
  data.SubHeading = wheel_.HasFilters() ? SystemText() + "." : SystemText();
  for (int i = 1; i <= std::clamp(d.NumberCount, 0, 99); ++i) data.Numbers.push_back(d.Numbers[static_cast<size_t>(i)]);
  data.PowerCount = d.PowerCount;
  data.Drawings = ready_ ? run_.Drawings() : 0;
  data.TotalsLine = TotalsLine();
  if (HistoryLoaded()) {
    data.DrawCountText = IntToText(history_->DrawCount());
    data.NewestDate = history_->DrawDateText(history_->DrawCount());
  }
  for (std::int32_t entry : PrintEntries()) {
    const std::int32_t drawing = run_.First + entry;
    const std::string& text = run_.Texts[static_cast<size_t>(entry)];
    data.Rows.push_back({IntToText(drawing), HistoryLoaded() ? history_->DrawDateText(drawing) : std::string(),
                         text.empty() ? std::string("---") : text});
  }
  return data;
}

}  // namespace tavo
