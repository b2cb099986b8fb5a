// Speed of Test Drive: a filtered pick-6 wheel of about a million tickets (the 6/49
// wheel reduced at random with a fixed seed) over 4,000 drawings of the real 6/49
// history, bonus in use, default prize set. Items per second are ticket-drawing checks
// per second, on one thread (/1) and on the machine's cores (/0), wall time. Beside the
// landed run, a plain bit-sliced count over the same tickets and drawings, checked to
// give the same counts for every drawing before anything is timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "CvhTestEncoder.h"
#include "TestSupport.h"
#include "check/TestDriveRun.h"
#include "core/Lottery.h"
#include "engine/uWheel.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"

namespace {

using namespace tavo;

constexpr int kDrawings = 4000;

struct tSetup {
  std::unique_ptr<tFilteredWheel> wheel;
  tCvh history;
  tWinSet set;
  int first = 1, last = 0;
};

tSetup& Setup() {
  static tSetup* setup = [] {
    auto* s = new tSetup;
    tWheelDef d;
    d.PickSize = 6;
    d.NumberCount = 49;
    d.MaxNumber = 49;
    d.Numbers[0] = 49;
    for (int i = 1; i <= 49; ++i) d.Numbers[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    tCardinalArray kept;
    std::mt19937 gen(649);
    std::bernoulli_distribution keep(1'000'000.0 / 13'983'816.0);
    for (std::uint32_t i = 1; i <= 13'983'816u; ++i)
      if (keep(gen)) kept.push_back(i);
    s->wheel = std::make_unique<tFilteredWheel>(d);
    s->wheel->AssignLoaded(d, {}, kept);
    const test::tCvhGame game = test::Canada649Game(test::TestDataDir());
    s->history.LoadHistoryFromBytes(test::EncodeCvh(game, {}), "can0649.cvh");
    s->last = s->history.DrawCount();
    s->first = std::max(1, s->last - kDrawings + 1);
    DefaultWinSetFor(s->set, 6, 1);
    return s;
  }();
  return *setup;
}

// Test Drive as plain code: one bit column per number over the tickets (bit i: ticket
// i + 1 holds it), and per drawing a bit-sliced count of every word of tickets: the six
// main columns added into three bit planes, and for each (main, bonus) pair the popcount
// of the tickets that have it; then the prize rule on the counts. Drawings split over
// the threads in equal stretches.
class tBitSliced {
 public:
  explicit tBitSliced(const tFilteredWheel& wheel) {
    const tCardinalArray& kept = wheel.Results();
    words_ = (kept.size() + 63) / 64;
    columns_.assign(50 * words_, 0);
    tCombination c{};
    for (std::size_t i = 0; i < kept.size(); ++i) {
      CombinationAt(49, 6, c, kept[i]);
      for (int j = 0; j < 6; ++j) columns_[c[static_cast<std::size_t>(j)] * words_ + i / 64] |= std::uint64_t{1} << (i % 64);
    }
    tickets_ = kept.size();
  }

  // Per drawing of the range, the tickets by category; false when a drawing is not six
  // numbers and one bonus number of 1..49.
  bool Run(const tCvh& history, int first, int last, const tWinSet& set, int threads,
           std::vector<tMatchCounts>& out) const {
    if (history.MainCount() != 6 || history.BonusCount() < 1) return false;
    const int count = last - first + 1;
    out.assign(static_cast<std::size_t>(count), tMatchCounts{});
    auto part = [&](int from, int to) {
      for (int i = from; i < to; ++i) {
        const std::uint8_t* numbers = history.DrawRecord(first + i) + kDrawNumbersOffset;
        out[static_cast<std::size_t>(i)] = Categories(Count(numbers), set);
      }
    };
    if (threads <= 1) {
      part(0, count);
    } else {
      std::vector<std::thread> pool;
      for (int t = 0; t < threads; ++t) pool.emplace_back(part, count * t / threads, count * (t + 1) / threads);
      for (std::thread& t : pool) t.join();
    }
    return true;
  }

 private:
  tMatchCounts Count(const std::uint8_t* numbers) const {
    const std::uint64_t* m[6];
    for (int j = 0; j < 6; ++j) m[j] = &columns_[numbers[j] * words_];
    const std::uint64_t* bonus = &columns_[numbers[6] * words_];
    std::uint64_t n[7][2] = {};
    for (std::size_t w = 0; w < words_; ++w) {
      // Full adders: s0..s2 hold each ticket's main matches.
      std::uint64_t s0 = 0, s1 = 0, s2 = 0;
      for (int j = 0; j < 6; ++j) {
        const std::uint64_t x = m[j][w];
        const std::uint64_t c0 = s0 & x;
        s0 ^= x;
        const std::uint64_t c1 = s1 & c0;
        s1 ^= c0;
        s2 |= c1;
      }
      const std::uint64_t b = bonus[w];
      for (int v = 0; v <= 6; ++v) {
        const std::uint64_t eq = ((v & 1) ? s0 : ~s0) & ((v & 2) ? s1 : ~s1) & ((v & 4) ? s2 : ~s2);
        n[v][0] += static_cast<std::uint64_t>(__builtin_popcountll(eq & ~b));
        n[v][1] += static_cast<std::uint64_t>(__builtin_popcountll(eq & b));
      }
    }
    n[0][0] -= words_ * 64 - tickets_;  // the padding of the last word
    tMatchCounts exact{};
    for (int v = 0; v <= 6; ++v)
      for (int b = 0; b < 2; ++b) exact[static_cast<std::size_t>(v)][static_cast<std::size_t>(b)] = static_cast<std::uint32_t>(n[v][b]);
    return exact;
  }

  // A ticket counts under (m, b) when the set holds it, else under (m, 0) when the set
  // holds that and b > 0.
  static tMatchCounts Categories(const tMatchCounts& exact, const tWinSet& set) {
    tMatchCounts out{};
    for (int m = 0; m <= 6; ++m)
      for (int b = 0; b < 2; ++b) {
        const std::uint32_t x = exact[static_cast<std::size_t>(m)][static_cast<std::size_t>(b)];
        if (WinSetHas(set, m, b))
          out[static_cast<std::size_t>(m)][static_cast<std::size_t>(b)] += x;
        else if (b > 0 && WinSetHas(set, m, 0))
          out[static_cast<std::size_t>(m)][0] += x;
      }
    return out;
  }

  std::size_t words_ = 0, tickets_ = 0;
  std::vector<std::uint64_t> columns_;  // column of number v at v * words_
};

int ThreadsOf(const benchmark::State& state) {
  return state.range(0) == 0 ? DriveThreads() : static_cast<int>(state.range(0));
}

// True when the landed run gives the bit-sliced count's categories for every drawing.
bool SameCounts(benchmark::State& state, const tSetup& s) {
  static const bool same = [&] {
    tTestDriveEngine engine(*s.wheel);
    tDriveRun run;
    engine.Run(s.history, s.first, s.last, 1, s.set, run);
    std::vector<tMatchCounts> plain;
    if (!tBitSliced(*s.wheel).Run(s.history, s.first, s.last, s.set, 1, plain)) return false;
    return run.Counts == plain;
  }();
  if (!same) state.SkipWithError("the run and the bit-sliced count differ");
  return same;
}

// state.range(0): threads (0: the machine's cores, at most 8). The landed run.
void BM_TestDriveFast(benchmark::State& state) {
  tSetup& s = Setup();
  if (!SameCounts(state, s)) return;
  tTestDriveEngine engine(*s.wheel);
  engine.SetThreads(ThreadsOf(state));
  tDriveRun run;
  for (auto _ : state) {
    engine.Run(s.history, s.first, s.last, 1, s.set, run);
    benchmark::DoNotOptimize(run.Totals[3][0]);
  }
  const double checks = static_cast<double>(s.wheel->CombinationCount()) * run.Drawings();
  state.SetItemsProcessed(static_cast<std::int64_t>(checks) * state.iterations());
  state.counters["tickets"] = static_cast<double>(s.wheel->CombinationCount());
  state.counters["drawings"] = run.Drawings();
  state.counters["threads"] = engine.Threads();
}
BENCHMARK(BM_TestDriveFast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the engine made inside the timing: what a run on a wheel just opened costs.
void BM_TestDriveWithSetup(benchmark::State& state) {
  tSetup& s = Setup();
  if (!SameCounts(state, s)) return;
  tDriveRun run;
  for (auto _ : state) {
    tTestDriveEngine engine(*s.wheel);
    engine.SetThreads(ThreadsOf(state));
    engine.Run(s.history, s.first, s.last, 1, s.set, run);
    benchmark::DoNotOptimize(run.Totals[3][0]);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(s.wheel->CombinationCount()) * run.Drawings() * state.iterations());
}
BENCHMARK(BM_TestDriveWithSetup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bit-sliced count, its columns made once outside the timing.
void BM_TestDriveBitSliced(benchmark::State& state) {
  tSetup& s = Setup();
  if (!SameCounts(state, s)) return;
  const tBitSliced plain(*s.wheel);
  std::vector<tMatchCounts> counts;
  for (auto _ : state) {
    plain.Run(s.history, s.first, s.last, s.set, ThreadsOf(state), counts);
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(s.wheel->CombinationCount()) * (s.last - s.first + 1) *
                          state.iterations());
}
BENCHMARK(BM_TestDriveBitSliced)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the tickets' masks and bit columns, once per window.
void BM_TestDriveBuildTickets(benchmark::State& state) {
  tSetup& s = Setup();
  for (auto _ : state) {
    tTestDriveEngine engine(*s.wheel);
    benchmark::DoNotOptimize(engine.Tickets().ColumnBytes());
  }
}
BENCHMARK(BM_TestDriveBuildTickets)->Unit(benchmark::kMillisecond);

}  // namespace
