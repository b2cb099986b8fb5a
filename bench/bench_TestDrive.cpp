// Speed of Test Drive: a filtered pick-6 wheel of about a million tickets (the 6/49
// wheel reduced at random with a fixed seed) over 4,000 drawings of the real 6/49
// history, bonus in use, default prize set. Items per second are ticket-drawing checks
// per second, on one thread (/1) and on the machine's cores (/0); the plain loop of the
// tests runs on a sample of the drawings, and "vs_plain" is how many times faster than it
// the run went.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "CvhTestEncoder.h"
#include "PlainTestDrive.h"
#include "TestSupport.h"
#include "check/TestDriveRun.h"
#include "core/Lottery.h"
#include "engine/uWheel.h"
#include "history/cvhu.h"

namespace {

using namespace tavo;
using tClockType = std::chrono::steady_clock;

constexpr int kDrawings = 4000;
constexpr int kPlainDrawings = 8;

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

double PlainChecksPerSecond() {
  static const double rate = [] {
    tSetup& s = Setup();
    const auto start = tClockType::now();
    const tDriveRun run = test::PlainTestDrive(*s.wheel, s.history, s.first, s.first + kPlainDrawings - 1, 1, s.set);
    benchmark::DoNotOptimize(run.Totals[3][0]);
    const double seconds = std::chrono::duration<double>(tClockType::now() - start).count();
    return static_cast<double>(s.wheel->CombinationCount()) * kPlainDrawings / seconds;
  }();
  return rate;
}

// state.range(0): threads (0: the machine's cores, at most 8).
void BM_TestDriveFast(benchmark::State& state) {
  tSetup& s = Setup();
  tTestDriveEngine engine(*s.wheel);
  engine.SetThreads(state.range(0) == 0 ? DriveThreads() : static_cast<int>(state.range(0)));
  tDriveRun run;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = tClockType::now();
    engine.Run(s.history, s.first, s.last, 1, s.set, run);
    seconds += std::chrono::duration<double>(tClockType::now() - start).count();
    benchmark::DoNotOptimize(run.Totals[3][0]);
  }
  const double checks = static_cast<double>(s.wheel->CombinationCount()) * run.Drawings();
  state.SetItemsProcessed(static_cast<std::int64_t>(checks) * state.iterations());
  state.counters["tickets"] = static_cast<double>(s.wheel->CombinationCount());
  state.counters["drawings"] = run.Drawings();
  state.counters["threads"] = engine.Threads();
  state.counters["checks_per_s"] = checks * static_cast<double>(state.iterations()) / seconds;
  state.counters["vs_plain"] = state.counters["checks_per_s"] / PlainChecksPerSecond();
}
BENCHMARK(BM_TestDriveFast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the tickets' masks and bit columns, once per window.
void BM_TestDriveBuildTickets(benchmark::State& state) {
  tSetup& s = Setup();
  for (auto _ : state) {
    tTestDriveEngine engine(*s.wheel);
    benchmark::DoNotOptimize(engine.Tickets().ColumnBytes());
  }
}
BENCHMARK(BM_TestDriveBuildTickets)->Unit(benchmark::kMillisecond);

void BM_TestDrivePlainSample(benchmark::State& state) {
  tSetup& s = Setup();
  for (auto _ : state) {
    const tDriveRun run = test::PlainTestDrive(*s.wheel, s.history, s.first, s.first + kPlainDrawings - 1, 1, s.set);
    benchmark::DoNotOptimize(run.Totals[3][0]);
  }
  state.SetItemsProcessed(state.iterations() * s.wheel->CombinationCount() * kPlainDrawings);
}
BENCHMARK(BM_TestDrivePlainSample)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
