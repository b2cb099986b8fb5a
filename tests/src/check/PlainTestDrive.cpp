/*
 * Replays a wheel against a range of stored drawings directly: each ticket is read in turn and
 * compared with each drawing's main and bonus numbers. It is then counted in the (main, bonus)
 * cell that the win set accepts, giving per-drawing tables and texts plus totals over the range.
 */
#include "PlainTestDrive.h"

#include <algorithm>

#include "core/Format.h"
#include "history/cvhFormat.h"

namespace tavo::test {

namespace {
// Counts the entries of a that occur in b; the break counts each entry of a at most once.
int Common(const std::uint8_t* a, int na, const std::uint8_t* b, int nb) {
  int common = 0;
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j)
      if (a[i] == b[j]) {
        ++common;
        break;
      }
  return common;
}
}  // namespace

tDriveRun PlainTestDrive(tFilteredWheel& wheel, const tCvh& history, std::int32_t first, std::int32_t last,
                         int bonusUsed, const tWinSet& set) {
  tDriveRun run;
  run.Prize = set;
  const int k = wheel.Definition().PickSize;
  const int M = history.MainCount();
  const int B = std::clamp(std::min(bonusUsed, history.BonusCount()), 0, 4);
  run.Top = std::min(k, M);
  run.Bonus = B;
  run.First = std::clamp(first, 1, std::max(1, history.DrawCount()));
  run.Last = std::clamp(last, 0, history.DrawCount());
  // An empty range returns with Last one below First and no drawings read.
  if (run.Last < run.First) {
    run.Last = run.First - 1;
    return run;
  }
  const std::int64_t tickets = wheel.CombinationCount();
  tWheelReader reader(wheel);
  tCombination c{};
  for (std::int32_t d = run.First; d <= run.Last; ++d) {
    const std::uint8_t* numbers = history.DrawRecord(d) + kDrawNumbersOffset;
    tMatchCounts per{};
    for (std::int64_t i = 1; i <= tickets; ++i) {
      reader.GetCombination(c, i);
      const int m = Common(c.data(), k, numbers, M);
      const int b = B > 0 ? Common(c.data(), k, numbers + M, B) : 0;
      // A ticket whose bonus hits have no category of their own falls back to the same main count
      // without bonus.
      if (WinSetHas(set, m, b)) {
        ++run.Totals[static_cast<size_t>(m)][static_cast<size_t>(b)];
        ++per[static_cast<size_t>(m)][static_cast<size_t>(b)];
      } else if (b != 0 && WinSetHas(set, m, 0)) {
        ++run.Totals[static_cast<size_t>(m)][0];
        ++per[static_cast<size_t>(m)][0];
      }
    }
    std::string text;
    for (int j = 0; j <= B; ++j)
      for (int m = run.Top; m >= 0; --m)
        if (WinSetHas(set, m, j) && per[static_cast<size_t>(m)][static_cast<size_t>(j)] != 0)
          text += Format("%d-%d#%s ", {per[static_cast<size_t>(m)][static_cast<size_t>(j)], m,
                                       j > 0 ? Format("+%dB", {j}) : std::string()});
    // Winners holds offsets from First, so the first drawing of the range is 0.
    if (!text.empty()) run.Winners.push_back(d - run.First);
    run.Counts.push_back(per);
    run.Texts.push_back(text);
  }
  return run;
}

}  // namespace tavo::test
