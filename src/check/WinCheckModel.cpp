/*
 * Runs Win Check over a wheel's tickets against the winning numbers and keeps the results the
 * window shows. In history mode the numbers come from a drawing of the loaded history; in typed
 * mode they come from the two edits. Check gathers the numbers and trims the bonus numbers to the
 * prize set. It counts winners with CheckWinners over tTicketMasks built once, and it commits the
 * list, numbers and sets only when the count ends. The memo, grid, headings and report then read
 * only these kept results. The prize set comes from the configuration again whenever the history
 * file changes.
 */
#include "check/WinCheckModel.h"

#include <algorithm>
#include <limits>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The busy handler is told about the end of a check also when it raises.
class tBusyGuard {
 public:
  // Holds a reference, not a copy, so the handler must outlive the guard. An empty handler is
  // never called.
  explicit tBusyGuard(const std::function<void(bool)>& handler) : handler_(handler) {
    if (handler_) handler_(true);
  }
  ~tBusyGuard() {
    if (handler_) handler_(false);
  }
  tBusyGuard(const tBusyGuard&) = delete;
  tBusyGuard& operator=(const tBusyGuard&) = delete;

 private:
  const std::function<void(bool)>& handler_;
};

tNumberSet SetOfNumbers(const std::vector<std::uint8_t>& numbers) {
  tNumberSet set;
  for (std::uint8_t n : numbers) set.Include(n);  // numbers above 103 are not held
  return set;
}

}  // namespace

// Rewrites a short date format into the date picker's letters. Any m becomes M, and d and y become
// lowercase. A "/" becomes the separator, quoted when it is a letter, and other letters and quoted
// text become quoted literals. Example: "dd/MM/yyyy" with '.' gives "dd.MM.yyyy".
std::string PickerDateFormat(const std::string& shortDateFormat, char dateSeparator) {
  std::string out;
  auto literal = [&out](const std::string& text) {
    if (text.empty()) return;
    out += '\'';
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    out += '\'';
  };
  for (size_t i = 0; i < shortDateFormat.size(); ++i) {
    const char c = shortDateFormat[i];
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == 'm') {
      out += 'M';  // minutes in Qt's letters
    } else if (lower == 'd' || lower == 'y') {
      out += lower;
    } else if (c == '/') {
      if (IsAlpha(dateSeparator))
        literal(std::string(1, dateSeparator));
      else
        out += dateSeparator;
    } else if (c == '"' || c == '\'') {
      // An unclosed quote takes the rest of the format as literal text.
      const size_t end = shortDateFormat.find(c, i + 1);
      literal(shortDateFormat.substr(i + 1, (end == std::string::npos ? shortDateFormat.size() : end) - i - 1));
      i = end == std::string::npos ? shortDateFormat.size() : end;
    } else if (IsAlpha(c)) {
      literal(std::string(1, c));
    } else {
      out += c;
    }
  }
  return out;
}

tWinCheckModel::tWinCheckModel(tFilteredWheel& wheel, tConfigdata& config, std::int64_t storeCap)
    : wheel_(wheel), config_(config), history_(config.Getcvh()), storeCap_(storeCap), list_(storeCap) {
  LoadPrizeSet();
  checkedPrize_ = prize_;
}

// The capped BonusLevels tells the history how many bonus numbers to use. prizeFile_ records the
// history the set came with, so ChangeHistory reloads the set only when the file changes.
void tWinCheckModel::LoadPrizeSet() {
  config_.LoadWinSet(prize_);
  prize_.BonusLevels = static_cast<std::uint8_t>(std::min<int>(prize_.BonusLevels, kWinSetMaxBonus));
  if (history_) history_->SetBonusUsed(prize_.BonusLevels);
  prizeFile_ = HistoryLoaded() ? history_->FileName() : std::string();
}

tWinCheckModel::~tWinCheckModel() = default;

bool tWinCheckModel::HistoryLoaded() const { return history_ && config_.HistoryLoaded(); }

std::int32_t tWinCheckModel::NewestDraw() const { return HistoryLoaded() ? history_->DrawCount() : 0; }

void tWinCheckModel::Initialize(std::int32_t drawNumber) {
  helpContext_ = 10500;
  // The wheel's highest number, which may be a power number standing first.
  const bool history = HistoryLoaded() && history_->PoolSize() >= wheel_.HighestNumber();
  SetHistoryMode(history);
  if (HistoryLoaded())
    drawNumber_ = drawNumber == 0 ? NewestDraw() : std::clamp(drawNumber, 1, NewestDraw());
  else
    drawNumber_ = 0;
}

bool tWinCheckModel::Start() {
  // ready_ must be set first: before it, Check only records a drawing's number and returns true.
  ready_ = true;
  return historyMode_ ? RecheckDrawing(drawNumber_) : Check(tNumbersFrom::Edits, drawNumber_);
}

std::string tWinCheckModel::Caption() const { return "Win Checking " + wheel_.Title(); }

std::string tWinCheckModel::YourNumbersText() const {
  return Format("Your %d numbers:", {wheel_.Definition().NumberCount});
}

std::string tWinCheckModel::SavedRefText() const { return Format("[%s]", {wheel_.SavedText()}); }

std::string tWinCheckModel::HistoryText() const {
  return HistoryLoaded() ? history_->GameName() : std::string(kNoLottoSelectedText);
}

std::string tWinCheckModel::EnterNumbersCaption() const {
  return historyMode_ ? "Check Your Numbers" : "Check History";
}

std::string tWinCheckModel::EnterNumbersHint() const {
  return historyMode_ ? "Enter your own numbers to check for winners."
                      : "Use selected history file to check for winners.";
}

// History mode is offered from typed mode whenever a history with draws is loaded, however
// it became current (at start, by the first run's histories, by a saved wheel, by a
// history box).
bool tWinCheckModel::EnterNumbersVisible() const { return historyMode_ || HistoryLoaded(); }

std::string tWinCheckModel::NumCountText() const { return entry_.CountText(); }

void tWinCheckModel::ClearResults() {
  list_.Clear();
  counts_ = {};
  mainNumbers_.clear();
  bonusNumbers_.clear();
  typedBonus_.clear();
  mainSet_.Clear();
  bonusSet_.Clear();
  checked_ = false;
  memo_.clear();
}

void tWinCheckModel::SetHistoryMode(bool on) {
  if (on && !HistoryLoaded()) on = false;
  historyMode_ = on;
  // Each mode change empties both edits and their sets.
  entry_ = tTypedEntry{};
  if (on) {
    if (HistoryLoaded()) RecheckDrawing(drawNumber_);
  } else {
    // The typed mode starts without results, so memo, grid and report agree.
    ClearResults();
  }
}

void tWinCheckModel::ToggleMode() {
  SetHistoryMode(!historyMode_);
  helpContext_ = historyMode_ ? 10500 : 10525;
}

// ---- Drawings

bool tWinCheckModel::CanSpinDown() const { return historyMode_ && HistoryLoaded() && drawNumber_ > 1; }

bool tWinCheckModel::CanSpinUp() const { return historyMode_ && HistoryLoaded() && drawNumber_ < NewestDraw(); }

bool tWinCheckModel::SpinDown() { return CanSpinDown() && RecheckDrawing(drawNumber_ - 1); }

bool tWinCheckModel::SpinUp() { return CanSpinUp() && RecheckDrawing(drawNumber_ + 1); }

int tWinCheckModel::MinDate() const { return HistoryLoaded() ? history_->DrawDate(history_->FirstDraw()) : 0; }

int tWinCheckModel::MaxDate() const { return HistoryLoaded() ? history_->DrawDate(NewestDraw()) + 1 : 0; }

int tWinCheckModel::CurrentDate() const { return HistoryLoaded() ? history_->DrawDate(drawNumber_) : 0; }

bool tWinCheckModel::TakeCalendarDate(int day) {
  if (!historyMode_ || !HistoryLoaded()) return false;
  if (day < history_->DrawDate(history_->FirstDraw()) || day > history_->DrawDate(history_->LastDraw())) return false;
  const int found = history_->FindDrawByDate(tCvh::DateToPacked(day));
  // A found draw outside 1..newest is clamped.
  RecheckDrawing(std::clamp(found, 1, NewestDraw()));
  return true;
}

bool tWinCheckModel::RecheckDrawing(std::int32_t drawNumber) {
  // In typed mode the argument is ignored. The last check's numbers, or the edits when nothing was
  // checked yet, are checked again, and drawNumber_ stays.
  if (!historyMode_) return Check(checked_ ? tNumbersFrom::LastCheck : tNumbersFrom::Edits, drawNumber_);
  if (!HistoryLoaded()) return false;
  // A number before the first draw wraps to the last draw.
  if (drawNumber < history_->FirstDraw()) drawNumber = history_->LastDraw();
  drawNumber = std::clamp(drawNumber, 1, NewestDraw());
  // With the bonus in the pick, no bonus number is taken from the record, since Check takes the
  // smaller of BonusUsed and BonusCount.
  if (config_.BonusInPick()) history_->SetBonusUsed(0);
  return Check(tNumbersFrom::Drawing, drawNumber);
}

// ---- Typed numbers

int WinCheckHighestNumber(const tFilteredWheel& wheel) {
  // Kept to 0..99 because the edits hold two digits per number.
  return std::clamp(std::max(wheel.Definition().MaxNumber, wheel.HighestNumber()), 0, 99);
}

int tWinCheckModel::HighestNumber() const { return WinCheckHighestNumber(wheel_); }

void tWinCheckModel::EditChanged(int edit, const std::string& text) {
  entry_.Text[static_cast<size_t>(edit)] = text;
  ParseEdit(entry_, edit, HighestNumber());
}

tTypedKeyResult tWinCheckModel::Key(int edit, char key, int caret) {
  entry_.Caret = caret;
  return TypedKey(entry_, edit, key, HighestNumber());
}

bool tWinCheckModel::Verify() {
  if (historyMode_) return true;
  const int count =
      static_cast<int>(ParseNumbers(entry_.Text[kMainEdit], kEditLimits[kMainEdit], HighestNumber()).size());
  if (count == 0) {
    InfoBox(kNoNumbersEnteredText);
    return false;
  }
  const int k = wheel_.Definition().PickSize;
  // Example: 4 numbers against pick size 6 bring up the question, and a No stops the check.
  if (count >= k) return true;
  tMessageRequest request;
  request.Text = Format(
      "You have only entered %d number%s to check but your wheel has %d numbers in each combination. Win Check anyway?",
      {count, PluralS(count), k});
  request.Caption = "Verify Checking";
  request.Icon = tDialogIcon::Warning;
  request.Buttons = tDialogButtons::YesNo;
  request.Default = tDialogResult::Yes;
  return UserDialogs().ShowMessage(request) == tDialogResult::Yes;
}

bool tWinCheckModel::CheckNow(int mainCaret) {
  entry_.Caret = mainCaret;
  // Enter completes a one-digit number at the caret and rewrites both edits before Verify parses
  // them.
  TypedKey(entry_, kMainEdit, kKeyEnter, HighestNumber());
  if (!Verify()) return false;
  return Check(historyMode_ ? tNumbersFrom::Drawing : tNumbersFrom::Edits, drawNumber_);
}

// ---- Checking

const tTicketMasks& tWinCheckModel::Tickets() {
  // Built on first use and kept, so later checks reuse the same masks.
  if (!tickets_) tickets_.emplace(wheel_);
  return *tickets_;
}

std::int64_t tWinCheckModel::TicketCount() const { return wheel_.CombinationCount(); }

bool tWinCheckModel::Check(tNumbersFrom from, std::int32_t drawNumber) {
  if (!ready_) {
    if (from == tNumbersFrom::Drawing) drawNumber_ = drawNumber;
    return true;
  }
  std::vector<std::uint8_t> main, bonus;
  switch (from) {
    case tNumbersFrom::Drawing: {
      if (!HistoryLoaded()) return false;
      const std::uint8_t* record = history_->DrawRecord(drawNumber);
      if (!record) return false;
      const int m = history_->MainCount();
      // At most 4 bonus numbers take part; the record holds BonusCount of them.
      const int b = std::clamp(std::min(history_->BonusUsed(), history_->BonusCount()), 0, kWinSetMaxBonus);
      // The record holds the m main numbers from kDrawNumbersOffset and the bonus numbers right
      // after them.
      main.assign(record + kDrawNumbersOffset, record + kDrawNumbersOffset + m);
      bonus.assign(record + kDrawNumbersOffset + m, record + kDrawNumbersOffset + m + b);
      break;
    }
    case tNumbersFrom::Edits:
      main = ParseNumbers(entry_.Text[kMainEdit], kEditLimits[kMainEdit], HighestNumber());
      {
        const tNumberSet mainSet = SetOfNumbers(main);
        // A typed bonus number that is also a main number is left out.
        bonus = ParseNumbers(entry_.Text[kBonusEdit], kEditLimits[kBonusEdit], HighestNumber(), &mainSet);
      }
      break;
    case tNumbersFrom::LastCheck:
      main = mainNumbers_;
      // A recheck takes the full typed bonus list, not the trimmed one.
      bonus = typedBonus_;
      break;
  }
  // Of the bonus numbers as many take part as the prize set uses; the typed ones are kept
  // for a set that uses more.
  const std::vector<std::uint8_t> typedBonus = bonus;
  // Example: with three typed bonus numbers and BonusLevels 1, the first takes part and all three
  // stay in typedBonus_.
  if (bonus.size() > prize_.BonusLevels) bonus.resize(prize_.BonusLevels);
  const tNumberSet mainSet = SetOfNumbers(main);
  const tNumberSet bonusSet = SetOfNumbers(bonus);

  // Results go to a local list and are moved in only when the check finished.
  tWinList list(storeCap_);
  bool done;
  {
    tBusyGuard busy(busy_);
    const tTicketMasks& tickets = Tickets();
    std::unique_ptr<tRunProgress> progress;
    // A progress window appears only above kWinCheckProgressTickets tickets. Ticket numbers it
    // shows are capped at the int32 maximum.
    if (progressMaker_ && tickets.Count() > kWinCheckProgressTickets) progress = progressMaker_();
    tCheckProgress report;
    if (progress) {
      const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(tickets.Count(), 2147483647));
      progress->SetTexts("Win Check", "Checking Ticket:", "(Tickets %d to %d)");
      progress->Start(1, last);
      progress->SetLotto(historyMode_ ? HistoryText() : wheel_.Title());
      // The report returns the opposite of what Progress returns.
      report = [&progress](std::int64_t ticket) {
        return !progress->Progress(static_cast<std::int32_t>(std::min<std::int64_t>(ticket, 2147483647)));
      };
    }
    done = CheckWinners(tickets, mainSet, bonusSet, prize_, list, report);
  }
  // A cancelled check leaves everything as the last completed one left it.
  if (!done) return false;
  list_ = std::move(list);
  counts_ = list_.Counts();
  checkedPrize_ = prize_;
  mainNumbers_ = std::move(main);
  bonusNumbers_ = std::move(bonus);
  typedBonus_ = typedBonus;
  mainSet_ = mainSet;
  bonusSet_ = bonusSet;
  checked_ = true;
  if (from == tNumbersFrom::Drawing) drawNumber_ = drawNumber;
  // Only more than 9 winners change the grid's row count, to winners plus one and capped at int
  // max. Smaller lists leave the count as it was.
  if (list_.Count() > 9) gridRows_ = std::min<std::int64_t>(list_.Count() + 1, std::numeric_limits<int>::max());
  WriteMemo();
  return true;
}

// The checked numbers that are among the wheel's numbers.
int tWinCheckModel::WheelMatched(const std::vector<std::uint8_t>& numbers) const {
  const tWheelDef& def = wheel_.Definition();
  // Numbers[0] is skipped, because the wheel's numbers sit at 1..NumberCount.
  return CommonNumbers(numbers.data(), static_cast<int>(numbers.size()), def.Numbers.data() + 1, def.NumberCount);
}

int tWinCheckModel::MainMatched() const { return WheelMatched(mainNumbers_); }

int tWinCheckModel::BonusMatched() const { return WheelMatched(bonusNumbers_); }

int tWinCheckModel::PowerMatched() const {
  const tWheelDef& def = wheel_.Definition();
  if (def.PowerCount <= 0) return 0;
  // The power numbers are the wheel's first PowerCount numbers.
  return CommonNumbers(def.Numbers.data() + 1, def.PowerCount, mainNumbers_.data(),
                       static_cast<int>(mainNumbers_.size()));
}

void tWinCheckModel::WriteMemo() {
  memo_.clear();
  const int m = static_cast<int>(mainNumbers_.size());
  const int b = static_cast<int>(bonusNumbers_.size());
  const int k = wheel_.Definition().PickSize;
  const int p = wheel_.Definition().PowerCount;
  memo_.push_back("You Matched:");
  memo_.push_back(Format("%s %d of %d Numbers", {"", MainMatched(), m}));
  if (b > 0) memo_.push_back(Format("%s %d of %d Bonus Numbers", {"", BonusMatched(), b}));
  if (p > 0) memo_.push_back(Format("%s %d of %d Power Numbers", {"", PowerMatched(), p}));
  memo_.push_back("");
  memo_.push_back("Matches");
  // Bonus levels ascend in the outer loop, and main matches descend from the smaller of pick size
  // and main numbers. Only pairs the checked prize set holds get a line, and a pair with no
  // winners shows "-". Example: pick 6 with 6 main and 1 bonus lists 6..0, then 6..0 + 1 Bonus, as
  // far as the set has them.
  for (int i = 0; i <= b; ++i) {
    for (int j = std::min(k, m); j >= 0; --j) {
      if (!WinSetHas(checkedPrize_, j, i)) continue;
      const std::int64_t count = list_.CountOf(j, i);
      memo_.push_back(Format("  %2d%s: %s", {j, b > 0 ? Format(" + %d Bonus", {i}) : std::string(),
                                               count > 0 ? Format("%5d", {count}) : std::string("    -")}));
    }
  }
  memo_.push_back("");
  memo_.push_back("Winning Tickets:");
  memo_.push_back(Format("%s %5.0n of %5.0n", {"", list_.Count(), TicketCount()}));
}

// ---- Grid and heading

std::string tWinCheckModel::GridText(int col, std::int64_t row) {
  // Rows at or past gridRows_ are blank.
  if (row >= gridRows_) return {};
  return WinGridText(wheel_, list_, mainSet_, bonusSet_, col, row);
}

std::vector<tHeadingNumber> tWinCheckModel::HeadingWheelNumbers() const {
  const tWheelDef& def = wheel_.Definition();
  tNumberSet drawn = mainSet_;
  for (std::uint8_t n : bonusNumbers_) drawn.Include(n);
  std::vector<tHeadingNumber> out;
  for (int j = 1; j <= def.NumberCount; ++j) {
    const int n = def.Numbers[static_cast<size_t>(j)];
    // Every number but the last is followed by "-". A number is marked only in history mode when
    // it was drawn as main or bonus.
    out.push_back({TwoDigits(n) + (j < def.NumberCount ? "-" : ""), historyMode_ && drawn.Has(n)});
  }
  return out;
}

std::vector<tHeadingNumber> tWinCheckModel::HeadingDrawNumbers() const {
  std::vector<tHeadingNumber> out;
  if (!historyMode_ || !checked_) return out;
  const tWheelDef& def = wheel_.Definition();
  tNumberSet wheelSet;
  for (int j = 1; j <= def.NumberCount; ++j) wheelSet.Include(def.Numbers[static_cast<size_t>(j)]);
  const bool zeroShown = history_ && (history_->Header()[cvh::kGameFlags] & cvh::kFlagLowestZero) != 0;
  std::vector<std::uint8_t> all = mainNumbers_;
  all.insert(all.end(), bonusNumbers_.begin(), bonusNumbers_.end());
  for (size_t i = 0; i < all.size(); ++i) {
    const int n = all[i];
    // A blank follows the last main number, the last number and any 0. A 0 shows as spaces unless
    // the history's flag asks for it. A number is marked when the wheel holds it.
    const bool blankAfter = i + 1 == mainNumbers_.size() || i + 1 == all.size() || n == 0;
    std::string text = n == 0 && !zeroShown ? std::string("    ") : TwoDigits(n);
    text += blankAfter ? " " : "-";
    out.push_back({text, wheelSet.Has(n)});
  }
  return out;
}

// ---- Other windows

void tWinCheckModel::ChangeHistory(const tSelectHistoryFn& select) {
  // The state before the dialog is kept, to tell afterwards whether anything changed.
  const bool wasLoaded = HistoryLoaded();
  const std::string wasFile = history_ ? history_->FileName() : std::string();
  const int wasDraws = NewestDraw();

  const std::string current = config_.OpenPickHistory();
  std::string result;
  const bool chosen = select && select(LowerCase(current), config_.LastState(), config_.DataDir(),
                                       config_.GetCvhUpdater(), result);
  bool changed = false;
  if (chosen) {
    const auto [path, state] = SplitHistoryChoice(result);
    // An empty path clears the history.
    if (path.empty()) {
      config_.SetHistory("");
      changed = true;
    } else {
      const std::string base = BaseNameLower(path);
      const std::string currentBase = BaseNameLower(current);
      // The same base name keeps the loaded history. A different or empty name loads the path, and
      // its newest draw becomes current.
      if (base.empty() || currentBase.empty() || base != currentBase) {
        if (state != config_.LastState()) config_.SetLastState(state);
        config_.SetHistory(path);
        changed = true;
        if (HistoryLoaded()) drawNumber_ = NewestDraw();
      }
    }
  }
  // Whatever the dialog returned, the history may have changed under the window (the
  // look-up of the pick's last history reloads or clears it): read it again. Another
  // history is checked under its own prizes, as a window opened on it would be.
  const std::string file = HistoryLoaded() ? history_->FileName() : std::string();
  if (!SameText(file, prizeFile_)) LoadPrizeSet();
  if (!HistoryLoaded()) {
    Log("Win Check: no history with draws after the history dialog");
    if (historyMode_) SetHistoryMode(false);
    return;
  }
  // The kept draw number may lie past a shorter history's last draw.
  drawNumber_ = std::clamp(drawNumber_, 1, NewestDraw());
  const bool differs = changed || !wasLoaded || !SameText(wasFile, history_->FileName()) || wasDraws != NewestDraw();
  if (historyMode_ && differs) RecheckDrawing(drawNumber_);
}

void tWinCheckModel::PrizeSettings(const tPrizeDialogFn& dialog) {
  tWinSet copy = prize_;
  // The dialog edits a copy; on false, prize_ stays as it was.
  if (!dialog || !dialog(historyMode_, copy)) return;
  prize_ = copy;
  if (historyMode_) {
    // The history is told the new bonus count before the drawing is read again.
    if (history_) history_->SetBonusUsed(prize_.BonusLevels);
    RecheckDrawing(drawNumber_);
  } else if (checked_) {
    // The results follow the prize categories they are shown under.
    Check(tNumbersFrom::LastCheck, drawNumber_);
  }
}

void tWinCheckModel::NumberPad(const tNumberPadFn& pad) {
  tNumberSet main = entry_.Main;
  tNumberSet bonus = entry_.Bonus;
  // The pad edits copies; on false nothing changes, else both edits are rewritten from the sets.
  if (!pad || !pad(main, bonus)) return;
  entry_.Main = main;
  entry_.Bonus = bonus;
  RewriteEdits(entry_);
}

tWinReportData tWinCheckModel::ReportData() {
  tWinReportData data;
  data.Wheel = &wheel_;
  data.List = list_;
  data.MainNumbers = mainNumbers_;
  data.BonusNumbers = bonusNumbers_;
  data.MainSet = mainSet_;
  data.BonusSet = bonusSet_;
  data.HistoryMode = historyMode_;
  data.DrawNumber = drawNumber_;
  data.GameName = HistoryLoaded() ? history_->GameName() : std::string();
  data.DrawDate = HistoryLoaded() ? history_->DrawDateText(drawNumber_) : std::string();
  data.MainMatched = MainMatched();
  data.BonusMatched = BonusMatched();
  data.PowerMatched = PowerMatched();
  data.Counts = counts_;
  // This is the prize set the list was counted under, not one changed since.
  data.Prize = checkedPrize_;
  data.TicketCount = TicketCount();
  data.Title = wheel_.Title();
  data.SavedText = wheel_.SavedText();
  return data;
}

}  // namespace tavo
