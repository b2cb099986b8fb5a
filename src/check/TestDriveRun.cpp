/*
 * Back-tests a wheel over a range of history drawings. Each drawing's main and bonus numbers
 * become masks over the wheel's places, and the ticket masks count how many tickets match each
 * exact (mains, bonus) pair. ApplyDriveRule folds those counts into the prize set's categories,
 * and DriveResultText turns them into the grid's result text. Run groups equal drawings so each
 * distinct one is counted once and the others copy its counts. With more than one thread and
 * drawing, RunThreads hands blocks of distinct drawings to workers while the calling thread
 * reports progress in drawing order, sums the totals and lets events through; a progress or pump
 * callback returning true cancels.
 */
#include "check/TestDriveRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>

#include "check/uWinCheck.h"
#include "core/Format.h"
#include "core/NumberSet.h"
#include "engine/uWheel.h"
#include "history/cvhFormat.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "platform/Processes.h"

namespace tavo {

// Each exact (mains, bonus) count is added to the bonus column CountedBonus gives for it, so
// several exact pairs may add into one category; a negative answer drops the count from the
// result.
tMatchCounts ApplyDriveRule(const tMatchCounts& exact, const tWinSet& set) {
  tMatchCounts out{};
  for (int m = 0; m < kCountMains; ++m)
    for (int b = 0; b < kCountBonuses; ++b) {
      const std::uint32_t n = exact[static_cast<size_t>(m)][static_cast<size_t>(b)];
      if (n == 0) continue;
      if (const int counted = CountedBonus(set, m, b); counted >= 0)
        out[static_cast<size_t>(m)][static_cast<size_t>(counted)] += n;
    }
  return out;
}

// Lists the nonzero categories the set holds: bonus level 0 first, and within each level from top
// matches down, each followed by a space. For example, 2 tickets with 3 mains and 1 ticket with 4
// mains plus one bonus give "2-3# 1-4#+1B ". An empty text means no winner, which Run relies on
// for Winners.
std::string DriveResultText(const tMatchCounts& categories, const tWinSet& set, int top, int bonus) {
  std::string text;
  // Both clamps keep the loops inside the count array, whatever the caller passes.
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

// The ticket columns and subset counts are built once here, so each Run only counts against them;
// the worker threads share this const engine.
tTestDriveEngine::tTestDriveEngine(const tFilteredWheel& wheel, std::size_t memoryCap) : tickets_(wheel, memoryCap) {
  tickets_.BuildColumns();
  tickets_.BuildSubsetCounts();
}

namespace {

void AddTotals(tDriveTotals& totals, const tMatchCounts& categories) {
  for (int m = 0; m < kCountMains; ++m)
    for (int b = 0; b < kCountBonuses; ++b)
      totals[static_cast<size_t>(m)][static_cast<size_t>(b)] += categories[static_cast<size_t>(m)][static_cast<size_t>(b)];
}

// Drawings a worker takes at a time, and how many blocks per worker the workers may
// count ahead of the drawing reported.
constexpr std::int32_t kThreadBlock = 8;
// The same when a drawing's count comes from the subset counts, in microseconds.
constexpr std::int32_t kSubsetThreadBlock = 256;
constexpr std::int32_t kBlocksAheadPerThread = 4;

// Sort key of a drawing: main mask, then bonus mask, high word before low, so equal drawings
// become adjacent after sorting.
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
  // Reset first, so nothing from an earlier run remains.
  run = tDriveRun{};
  run.Prize = set;
  const int draws = history.IsLoaded() ? history.DrawCount() : 0;
  const int mains = std::clamp(history.MainCount(), 0, 255);
  run.Top = std::min(tickets_.PickSize(), mains);
  run.Bonus = std::clamp(std::min(bonusUsed, history.BonusCount()), 0, kWinSetMaxBonus);
  // First falls in 1..max(1, draws) and Last in 0..draws. For an empty range, e.g. no history
  // (First 1, Last 0) or first 8 with last 5, Last becomes First - 1 and the run succeeds with no
  // rows.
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
    // A missing record leaves both sets empty, so the drawing is counted as one with no numbers.
    // Bonus numbers follow the mains in the record, and only the bonus numbers in use are read.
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
  // The stable sort keeps equal keys in drawing order, so firstOf points each drawing to the
  // earliest equal one, never above its own index; e.g. if drawings 2 and 7 are equal, firstOf[7]
  // is 2.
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

  if (threads_ > 1 && count > 1) {
    std::vector<tDrawMasks> masks(static_cast<size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
      masks[static_cast<size_t>(i)] = {keys[static_cast<size_t>(i)].Main, keys[static_cast<size_t>(i)].Bonus};
    if (!RunThreads(run, firstOf, masks, set, progress, pump)) return false;
  } else {
    tMatchCounts exact{};
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t d = run.First + i;
      // A true from progress cancels: false, with the run only partly filled.
      if (progress && progress(d)) return false;
      const std::int32_t same = firstOf[static_cast<size_t>(i)];
      tMatchCounts& categories = run.Counts[static_cast<size_t>(i)];
      // A repeated drawing copies the earlier one's counts and text, already computed because its
      // index is lower.
      if (same != i) {
        categories = run.Counts[static_cast<size_t>(same)];
        run.Texts[static_cast<size_t>(i)] = run.Texts[static_cast<size_t>(same)];
      } else {
        const tDrawKey& key = keys[static_cast<size_t>(i)];
        if (!tickets_.CountMatches(key.Main, key.Bonus, exact, pump)) return false;
        categories = ApplyDriveRule(exact, set);
        run.Texts[static_cast<size_t>(i)] = DriveResultText(categories, set, run.Top, run.Bonus);
      }
      // Totals include the repeats, so each drawing of the range adds once.
      AddTotals(run.Totals, categories);
    }
  }
  // Winners holds 0-based indices from First of the drawings whose text is not empty.
  for (std::int32_t i = 0; i < count; ++i)
    if (!run.Texts[static_cast<size_t>(i)].empty()) run.Winners.push_back(i);
  return true;
}

int DriveThreads() { return UsableCpuCount(); }

bool tTestDriveEngine::RunThreads(tDriveRun& run, const std::vector<std::int32_t>& firstOf,
                                  const std::vector<tDrawMasks>& masks, const tWinSet& set,
                                  const tDriveProgress& progress, const tCountPump& pump) const {
  const std::int32_t count = static_cast<std::int32_t>(masks.size());
  // The drawings counted (the first of each set of equal ones), in blocks.
  std::vector<std::int32_t> unique;
  // Only the first of each set of equal drawings goes to the workers. blockOf is filled only for
  // those, so the main loop looks up a block through firstOf.
  for (std::int32_t i = 0; i < count; ++i)
    if (firstOf[static_cast<size_t>(i)] == i) unique.push_back(i);
  const std::int32_t block = tickets_.HasSubsetCounts() ? kSubsetThreadBlock : kThreadBlock;
  const std::int32_t blocks = (static_cast<std::int32_t>(unique.size()) + block - 1) / block;
  // The block that holds each counted drawing.
  std::vector<std::int32_t> blockOf(static_cast<size_t>(count), 0);
  for (size_t u = 0; u < unique.size(); ++u) blockOf[static_cast<size_t>(unique[u])] = static_cast<std::int32_t>(u) / block;

  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<bool> stop{false};
  std::atomic<std::int32_t> next{0};
  std::atomic<std::int32_t> reported{0};  // the block of the drawing last reported
  std::vector<std::uint8_t> done(static_cast<size_t>(blocks), 0);  // under the mutex
  bool failed = false;                                             // under the mutex
  auto halt = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    changed.notify_all();
  };

  // A worker may start a block at most ahead blocks past the block of the drawing last reported;
  // e.g. 4 threads allow up to reported + 16. Because reported starts at 0, blocks 0 to ahead can
  // start at once.
  const std::int32_t ahead = kBlocksAheadPerThread * threads_;
  auto work = [&] {
    tMatchCounts exact{};
    const tCountPump stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
    try {
      for (;;) {
        // The atomic counter hands each block to exactly one worker, so each worker writes only
        // its own drawings' entries of Counts and Texts.
        const std::int32_t b = next.fetch_add(1);
        if (b >= blocks) return;
        {
          // Not too far ahead of the drawing reported: a pause holds the workers.
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stop.load() || b <= reported.load() + ahead; });
        }
        if (stop.load()) return;
        const std::int32_t from = b * block;
        const std::int32_t to = std::min<std::int32_t>(from + block, static_cast<std::int32_t>(unique.size()));
        for (std::int32_t u = from; u < to; ++u) {
          if (stop.load(std::memory_order_relaxed)) return;
          const std::int32_t i = unique[static_cast<size_t>(u)];
          const tDrawMasks& key = masks[static_cast<size_t>(i)];
          // Passing the stop flag as the pump lets halt break off a count under way; a false
          // return ends the worker without marking its block done.
          if (!tickets_.CountMatches(key.Main, key.Bonus, exact, stopped)) return;
          tMatchCounts& categories = run.Counts[static_cast<size_t>(i)];
          categories = ApplyDriveRule(exact, set);
          run.Texts[static_cast<size_t>(i)] = DriveResultText(categories, set, run.Top, run.Bonus);
        }
        {
          std::lock_guard<std::mutex> lock(mutex);
          // Marking the block under the mutex also makes the worker's writes to Counts and Texts
          // visible to the main thread, which reads done under the same mutex.
          done[static_cast<size_t>(b)] = 1;
        }
        changed.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        failed = true;
        stop = true;
      }
      changed.notify_all();
    }
  };

  // No more workers than blocks.
  const int workers = std::min<int>(threads_, std::max(1, blocks));
  std::vector<std::thread> pool;
  bool complete = true;
  try {
    for (int t = 0; t < workers; ++t) pool.emplace_back(work);
    // The calling thread walks the drawings in order: it reports progress, waits for the drawing's
    // block, then copies repeats and sums totals, so totals build only from finished counts.
    for (std::int32_t i = 0; i < count && complete; ++i) {
      if (progress && progress(run.First + i)) {
        complete = false;
        break;
      }
      const std::int32_t same = firstOf[static_cast<size_t>(i)];
      const std::int32_t b = blockOf[static_cast<size_t>(same)];
      if (b > reported.load()) {
        // Under the mutex, so a worker about to wait cannot miss it; told only when the
        // block moves on, the only change a waiting worker waits for.
        {
          std::lock_guard<std::mutex> lock(mutex);
          reported.store(b);
        }
        changed.notify_all();
      }
      // Waits for the drawing's block, letting events through about every 100 ms.
      for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        if (failed) {
          complete = false;
          break;
        }
        if (done[static_cast<size_t>(b)]) break;
        changed.wait_for(lock, std::chrono::milliseconds(20));
        lock.unlock();
        if (pump && pump()) {
          complete = false;
          break;
        }
      }
      if (!complete) break;
      if (same != i) {
        run.Counts[static_cast<size_t>(i)] = run.Counts[static_cast<size_t>(same)];
        run.Texts[static_cast<size_t>(i)] = run.Texts[static_cast<size_t>(same)];
      }
      AddTotals(run.Totals, run.Counts[static_cast<size_t>(i)]);
    }
  } catch (...) {
    halt();
    for (std::thread& t : pool) t.join();
    throw;
  }
  // Halt also releases workers still waiting on reported after a cancel or a failure.
  halt();
  for (std::thread& t : pool) t.join();
  if (failed) Log("Test Drive: a counting thread failed; the run is left unfinished");
  // False on a cancel by progress or pump, or on a failed worker; the run then holds only part of
  // the counts.
  return complete && !failed;
}

}  // namespace tavo
