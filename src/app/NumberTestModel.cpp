/*
 * Counts, for each drawing in the current history's range, how many of the wheel's numbers it hit,
 * keeping one counter per match count, and turns the counts into the window's texts and table
 * rows. Run resets the results and walks FirstDraw..LastDraw through the progress object, which
 * can cancel. It then records the history's main count, drawings and game name for Description and
 * Rows. ChangeHistory swaps the configured history through a chooser callback, so the caller can
 * run the test again.
 */
#include "app/NumberTestModel.h"

#include <algorithm>

#include "app/MainController.h"
#include "core/Format.h"
#include "core/QorUtilsBytes.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "settings/CvhOpenController.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"

namespace tavo {

tNumberTest::tNumberTest(const tFilteredWheel& wheel, tConfigdata& config)
    : def_(wheel.Definition()), config_(config) {
  // NumbersLine and Run use this count as the length of Numbers, which starts at index 1.
  def_.NumberCount = std::clamp(def_.NumberCount, 0, 99);
}

bool tNumberTest::HistoryLoaded() const {
  const tCvh* history = config_.Getcvh();
  return history != nullptr && history->IsLoaded();
}

std::string tNumberTest::WheelNameText() const {
  return Format("Pick-%d %s.", {def_.PickSize, FullWheelTitle(def_)});
}

std::string tNumberTest::YourNumbersText() const { return Format("Your %d numbers:", {def_.NumberCount}); }

// For example, 5 numbers with perLine 2 give "01-02-\n03-04-\n05": each break follows a dash, and
// no dash ends the text.
std::string tNumberTest::NumbersLine(int perLine) const {
  perLine = std::max(perLine, 1);
  const int n = def_.NumberCount;
  std::string line;
  for (int i = 1; i <= n; ++i) {
    line += TwoDigits(def_.Numbers[static_cast<std::size_t>(i)]);
    if (i < n) {
      line += "-";
      if (n > perLine && i % perLine == 0) line += "\n";
    }
  }
  return line;
}

int tNumberTest::NumbersPerLine(int panelWidth, int listLeft, int zeroWidth, int pairWidth) {
  if (pairWidth <= 0) return 1;
  // For example, width 400, left 40, zero 8 and pair 24 give (400-40-8)/24 = 14 numbers per line.
  return std::max(1, (panelWidth - listLeft - zeroWidth) / pairWidth);
}

std::string tNumberTest::HistoryText() const { return HistoryBoxText(config_); }

void tNumberTest::Run(tRunProgress& progress) {
  // The reset happens before the history check, so a run without a loaded history leaves
  // HasResults false.
  counts_.fill(0);
  hasResults_ = false;
  cancelled_ = false;
  if (!HistoryLoaded()) return;
  const tCvh& history = *config_.Getcvh();
  // Capped at 25 so that the match count indexes one of the 26 counters.
  const int m = std::clamp(history.MainCount(), 0, kMaxMatchCounters - 1);
  const int first = history.FirstDraw(), last = history.LastDraw();
  // Sets running_ for the loop and clears it on every exit from Run, including the early breaks.
  struct tRunning {
    bool& flag;
    explicit tRunning(bool& f) : flag(f) { flag = true; }
    ~tRunning() { flag = false; }
  } running(running_);
  progress.SetTexts("Number Test", "", "");
  progress.Start(first, last);
  progress.SetLotto(HistoryText());
  // The wheel's numbers begin at index 1.
  const auto* numbers = def_.Numbers.data() + 1;
  for (int d = first; d <= last; ++d) {
    if (progress.Progress(d)) {
      cancelled_ = true;
      break;
    }
    const std::uint8_t* record = history.DrawRecord(d);
    // A missing record ends the count, keeping what was counted so far.
    if (!record) break;
    const int matches = CountMatches(record + kDrawNumbersOffset, numbers, static_cast<std::size_t>(m),
                                     static_cast<std::size_t>(def_.NumberCount));
    ++counts_[static_cast<std::size_t>(matches)];
  }
  // These are stored after the loop, so a cancelled run shows its partial counts against the whole
  // range's drawing total.
  mainCount_ = m;
  drawings_ = std::max(0, history.DrawsInRange());
  gameName_ = history.GameName();
  hasResults_ = true;
}

std::string tNumberTest::Description() const {
  return Format(
      "This shows how many times your %d numbers matched between none and all %d of the numbers in each of the "
      "past %.0n drawings of the %s Lotto Game.",
      {def_.NumberCount, mainCount_, drawings_, gameName_});
}

std::vector<tNumberTestRow> tNumberTest::Rows() const {
  std::vector<tNumberTestRow> rows;
  for (int m = 0; m <= mainCount_; ++m) {
    const std::uint32_t count = counts_[static_cast<std::size_t>(m)];
    tNumberTestRow row;
    row.Matched = m == 0 ? "None" : IntToText(m);
    row.Count = Format("%.0n", {count});
    // Each share is a percentage of drawings; with no drawings every share is "0" instead of a
    // division by zero.
    row.Share = drawings_ > 0 ? Format("%.1n%%", {count * 100.0 / static_cast<double>(drawings_)}) : "0";
    rows.push_back(row);
  }
  return rows;
}

int tNumberTest::FontSize() const {
  const tCvh* history = config_.Getcvh();
  return HistoryLoaded() && history->MainCount() > 20 ? 10 : 11;
}

bool tNumberTest::ChangeHistory(const tHistoryChooser& choose) {
  if (!choose) return false;
  const std::string current = config_.OpenPickHistory();
  const std::string currentBase = BaseNameLower(current);
  std::string result;
  if (!choose(current, config_.LastState(), config_.DataDir(), config_.GetCvhUpdater(), result)) return false;
  // An empty result means no history: it is cleared and reported as a change.
  if (result.empty()) {
    config_.SetHistory("");
    return true;
  }
  const auto [file, state] = SplitHistoryChoice(result);
  // The same history when the base names agree, ignoring case; a name that merely
  // contains the current one ("ca649" after "ca6") is another history.
  if (!currentBase.empty() && BaseNameLower(file) == currentBase) return false;
  // The state is stored only when one is given and it differs from the last.
  if (!state.empty() && state != config_.LastState()) config_.SetLastState(state);
  config_.SetHistory(file);
  return true;
}

}  // namespace tavo
