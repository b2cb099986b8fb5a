#pragma once
// A wheel back-tested over a range of drawings: per drawing the tickets of each prize
// category, grand totals, the result texts and the winning drawings.
//
// A ticket counts under its own category (m, b) when the prize set holds it, else under
// (m, 0) when it has bonus matches and the set holds that (unlike Win Check). The rule
// depends on (m, b) alone, so each drawing counts its tickets per exact pair once (by
// the ticket masks' fastest way) and applies the rule to the counts; drawings with the
// same numbers among the wheel's reuse the first one's counts.
//
// With more than one thread the drawings are counted in blocks on worker threads, each
// drawing's counts and text in its own slot, while the calling thread reports the
// drawings in order and adds the totals: results, their order and the totals are those
// of the single-thread run. The workers stay a few blocks ahead of the drawing reported
// (so a pause in the progress window holds them) and stop between drawings and between
// stretches of tickets once the run is cancelled.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "check/TicketMasks.h"
#include "store/uwinsets.h"

namespace tavo {

class tCvh;
class tFilteredWheel;

// Grand totals, [main matches 0..25][bonus matches 0..4].
constexpr int kDriveTotalMains = 26;
using tDriveTotals = std::array<std::array<std::uint64_t, kCountBonuses>, kDriveTotalMains>;

// The tickets of each exact (m, b) pair put into the categories of the set.
tMatchCounts ApplyDriveRule(const tMatchCounts& exact, const tWinSet& set);

// A drawing's result text from its category counts: "%d-%d#%s " items per bonus level j
// from 0 to min(bonus, 4), main matches from top down to 0, for each category of the
// set with tickets ("+%dB" for j > 0). Empty exactly when no ticket won.
std::string DriveResultText(const tMatchCounts& categories, const tWinSet& set, int top, int bonus);

struct tDriveRun {
  std::int32_t First = 0;  // drawings of the range; no entries when Last < First
  std::int32_t Last = -1;
  int Top = 0;    // min(pick size, main numbers of a drawing)
  int Bonus = 0;  // bonus numbers in use, 0..4
  tWinSet Prize{};
  tDriveTotals Totals{};
  std::vector<tMatchCounts> Counts;  // per drawing of the range, by category
  std::vector<std::string> Texts;    // per drawing of the range
  std::vector<std::int32_t> Winners;  // indexes of the non-empty texts, ascending

  std::int32_t Drawings() const { return static_cast<std::int32_t>(Texts.size()); }
};

// Told each drawing before it is counted; true cancels the run.
using tDriveProgress = std::function<bool(std::int32_t drawing)>;

class tTestDriveEngine {
 public:
  explicit tTestDriveEngine(const tFilteredWheel& wheel, std::size_t memoryCap = tTicketMasks::kMemoryCap);

  const tTicketMasks& Tickets() const { return tickets_; }
  // Threads that count (1: the calling thread alone).
  void SetThreads(int threads) { threads_ = threads < 1 ? 1 : threads; }
  int Threads() const { return threads_; }

  // The drawings first..last of the history (clamped to its draws), with bonusUsed bonus
  // numbers (at most the history's and 4). False when cancelled; run is then partial.
  bool Run(const tCvh& history, std::int32_t first, std::int32_t last, int bonusUsed, const tWinSet& set,
           tDriveRun& run, const tDriveProgress& progress = {}, const tCountPump& pump = {}) const;

 private:
  struct tDrawMasks {
    tPlaceMask Main, Bonus;
  };
  bool RunThreads(tDriveRun& run, const std::vector<std::int32_t>& firstOf, const std::vector<tDrawMasks>& masks,
                  const tWinSet& set, const tDriveProgress& progress, const tCountPump& pump) const;

  tTicketMasks tickets_;
  int threads_ = 1;
};

// The threads a run may use: one per CPU the process may use.
int DriveThreads();

}  // namespace tavo
