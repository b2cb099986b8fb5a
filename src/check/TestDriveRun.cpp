#include "check/TestDriveRun.h"

#include <algorithm>
#include <numeric>

#include "core/Format.h"
#include "core/NumberSet.h"
#include "engine/uWheel.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"

namespace tavo {

tMatchCounts ApplyDriveRule(const tMatchCounts& exact, const tWinSet& set) {
  tMatchCounts out{};
  for (int m = 0; m < kCountMains; ++m)
    for (int b = 0; b < kCountBonuses; ++b) {
      const std::uint32_t n = exact[static_cast<size_t>(m)][static_cast<size_t>(b)];
      if (n == 0) continue;
      if (WinSetHas(set, m, b))
        out[static_cast<size_t>(m)][static_cast<size_t>(b)] += n;
      else if (b != 0 && WinSetHas(set, m, 0))
        out[static_cast<size_t>(m)][0] += n;
    }
  return out;
}

std::string DriveResultText(const tMatchCounts& categories, const tWinSet& set, int top, int bonus) {
  std::string text;
  const int levels = std::clamp(bonus, 0, kWinSetMaxBonus);
  const int highest = std::clamp(top, 0, kCountMains - 1);
  for (int j = 0; j <= levels; ++j)
    for (int m = highest; m >= 0; --m) {
      const std::uint32_t n = categories[static_cast<size_t>(m)][static_cast<size_t>(j)];
      if (n == 0 || !WinSetHas(set, m, j)) continue;
      text += Format("%d-%d#%s ", {n, m, j > 0 ? Format("+%dB", {j}) : std::string()});
    }
  return text;
}

tTestDriveEngine::tTestDriveEngine(const tFilteredWheel& wheel, std::size_t memoryCap) : tickets_(wheel, memoryCap) {
  tickets_.BuildColumns();
}

namespace {

struct tDrawKey {
  tPlaceMask Main, Bonus;
  bool operator<(const tDrawKey& o) const {
    if (Main.Hi != o.Main.Hi) return Main.Hi < o.Main.Hi;
    if (Main.Lo != o.Main.Lo) return Main.Lo < o.Main.Lo;
    if (Bonus.Hi != o.Bonus.Hi) return Bonus.Hi < o.Bonus.Hi;
    return Bonus.Lo < o.Bonus.Lo;
  }
  bool operator==(const tDrawKey&) const = default;
};

}  // namespace

bool tTestDriveEngine::Run(const tCvh& history, std::int32_t first, std::int32_t last, int bonusUsed,
                           const tWinSet& set, tDriveRun& run, const tDriveProgress& progress,
                           const tCountPump& pump) const {
  run = tDriveRun{};
  run.Prize = set;
  const int draws = history.IsLoaded() ? history.DrawCount() : 0;
  const int mains = std::clamp(history.MainCount(), 0, 255);
  run.Top = std::min(tickets_.PickSize(), mains);
  run.Bonus = std::clamp(std::min(bonusUsed, history.BonusCount()), 0, kWinSetMaxBonus);
  run.First = std::clamp(first, 1, std::max(1, draws));
  run.Last = draws > 0 ? std::clamp(last, 0, draws) : 0;
  const std::int32_t count = std::max(0, run.Last - run.First + 1);
  if (count == 0) {
    run.Last = run.First - 1;
    return true;
  }
  run.Counts.assign(static_cast<size_t>(count), tMatchCounts{});
  run.Texts.assign(static_cast<size_t>(count), std::string());

  // The drawings as masks over the wheel's places, and for each the first drawing with
  // the same masks.
  std::vector<tDrawKey> keys(static_cast<size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = history.DrawRecord(run.First + i);
    tNumberSet main, bonus;
    if (record) {
      const std::uint8_t* numbers = record + kDrawNumbersOffset;
      for (int n = 0; n < mains; ++n) main.Include(numbers[n]);
      for (int n = 0; n < run.Bonus; ++n) bonus.Include(numbers[mains + n]);
    }
    keys[static_cast<size_t>(i)] = {tickets_.MaskOf(main), tickets_.MaskOf(bonus)};
  }
  std::vector<std::int32_t> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
  });
  std::vector<std::int32_t> firstOf(static_cast<size_t>(count));
  for (size_t i = 0; i < order.size(); ++i) {
    const std::int32_t at = order[i];
    firstOf[static_cast<size_t>(at)] =
        i > 0 && keys[static_cast<size_t>(order[i - 1])] == keys[static_cast<size_t>(at)]
            ? firstOf[static_cast<size_t>(order[i - 1])]
            : at;
  }

  tMatchCounts exact{};
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t d = run.First + i;
    if (progress && progress(d)) return false;
    const std::int32_t same = firstOf[static_cast<size_t>(i)];
    tMatchCounts& categories = run.Counts[static_cast<size_t>(i)];
    if (same != i) {
      categories = run.Counts[static_cast<size_t>(same)];
      run.Texts[static_cast<size_t>(i)] = run.Texts[static_cast<size_t>(same)];
    } else {
      const tDrawKey& key = keys[static_cast<size_t>(i)];
      if (!tickets_.CountMatches(key.Main, key.Bonus, exact, pump)) return false;
      categories = ApplyDriveRule(exact, set);
      run.Texts[static_cast<size_t>(i)] = DriveResultText(categories, set, run.Top, run.Bonus);
    }
    for (int m = 0; m < kCountMains; ++m)
      for (int b = 0; b < kCountBonuses; ++b)
        run.Totals[static_cast<size_t>(m)][static_cast<size_t>(b)] +=
            categories[static_cast<size_t>(m)][static_cast<size_t>(b)];
  }
  for (std::int32_t i = 0; i < count; ++i)
    if (!run.Texts[static_cast<size_t>(i)].empty()) run.Winners.push_back(i);
  return true;
}

}  // namespace tavo
