// Speed of the filtering engine. The Engine family: cold (a new wheel each run) and warm (one
// wheel re-applied after a reset, as the filter manager does), on one core and on all
// cores, on 6/49 with kinds 1 to 11, 6/49 with the history kinds over 2,000 real draws,
// 7/59 and 8/50 with kinds 1 to 11 and 10 of 30; with the peak of resident memory during the
// runs (peak_MB) against the results' own size (results_MB). The other families compare
// the engine with the plain reference engine of the tests on the full 6/49 wheel (no
// filter, kinds 1 to 11, kinds 1 to 11 with 13, 14 and 16) and on 7/59, on one core. Items
// per second are combinations per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <thread>

#include "CvhTestEncoder.h"
#include "ReferenceEngine.h"
#include "TestSupport.h"
#include "engine/EngineParameters.h"
#include "engine/uBacktest.h"
#include "engine/uWheel.h"
#include "history/cvhu.h"

namespace {

using namespace tavo;

tWheelDef FullDef(int k, int n) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = n;
  d.MaxNumber = n;
  d.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) d.Numbers[i] = static_cast<std::uint8_t>(i);
  return d;
}

tNumberSet Set(std::initializer_list<int> v) {
  tNumberSet s;
  for (int x : v) s.Include(x);
  return s;
}

tFilterRec Rec(tFiltType kind, int k, int m, int low, int high, tNumberSet choices = {}, int x = 0) {
  return test::FilterRecOf(kind, k, m, low, high, choices, x);
}

// Settings that keep roughly 70 to 85 % each.
tFilterList Standard(int k, int m) {
  const int mid = k * (m + 1) / 2;
  return {
      Rec(ftSums, k, m, mid - mid / 5, mid + mid / 5),
      Rec(ftOdd, k, m, 0, 0, Set({k / 2 - 1, k / 2, k / 2 + 1})),
      Rec(ftLow, k, m, 0, 0, Set({k / 2 - 1, k / 2, k / 2 + 1})),
      Rec(ftGap, k, m, 0, 16),
      Rec(ftNeighbors, k, m, 0, 0, Set({0, 1})),
      Rec(ftLastDig, k, m, 0, 0, Set({1, 2, 5})),
      Rec(ftFirstDig, k, m, 0, 0, Set({1, 2, 3, 6})),
      Rec(ftMultiples, k, m, 0, 0, Set({0, 1, 2, 5})),
      Rec(ftUniqueGaps, k, m, k - 1, (k - 1) * (k - 2) / 2),
      Rec(ftSpread, k, m, m / 2, m - 1),
      Rec(ftStdDev, k, m, m / 5, m * 3 / 8),
  };
}

// The standard list with the pattern kinds (5 to 8) set to their most frequent values on
// a sample of the wheel, up to 70 % of it: the sets above suit pick 6 and 7, not pick 10.
tFilterList Proposed(int k, int m) {
  tFilterList list = Standard(k, m);
  const std::int64_t total = Combinations(m, k);
  std::uint64_t seed = 12345;
  for (tFilterRec& f : list) {
    if (f.FilterType < ftNeighbors || f.FilterType > ftMultiples) continue;
    std::vector<int> counts(64, 0);
    constexpr int kSamples = 20000;
    for (int s = 0; s < kSamples; ++s) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      tCombination c{};
      CombinationAt(m, k, c, static_cast<std::int64_t>((seed >> 11) % static_cast<std::uint64_t>(total)) + 1);
      tFilterRec probe = f;
      FilterTest(c, probe, tFilterContext{});
      if (probe.LastValue >= 0 && probe.LastValue < 64) ++counts[static_cast<std::size_t>(probe.LastValue)];
    }
    f.Choices = tNumberSet();
    for (int covered = 0; covered < kSamples * 7 / 10;) {
      const auto top = std::max_element(counts.begin(), counts.end());
      f.Choices.Include(static_cast<int>(top - counts.begin()));
      covered += *top;
      *top = 0;
    }
  }
  return list;
}

struct tHistory {
  tCvh cvh;
  tFilterContext context;
  tHistory() {
    const test::tCvhGame game = test::Canada649Game(test::TestDataDir());
    test::tCvhEncodeOptions options;
    cvh.LoadHistoryFromBytes(test::EncodeCvh(game, options), "canada649.cvh");
    cvh.SetFirstDraw(-2000);
    context.historyLoaded = cvh.IsLoaded() && cvh.DrawCount() > 0;
    context.draws = DrawsOf(cvh);
  }
};

const tHistory& History() {
  static const tHistory h;
  return h;
}

tFilterList WithHistoryKinds(const tFilterContext& x) {
  tFilterList list = Standard(6, 49);
  list.push_back(Rec(ftInPast, 6, 49, 0, 4));
  list.push_back(Rec(ftInLastX, 6, 49, 0, 3, {}, 3));
  list.push_back(Rec(ftMultiHit, 6, 49, 0, 4, {}, 20));
  for (tFilterRec& f : list) PrepareFilter(f, x);
  return list;
}

// The engine on one core, like for like with the reference engine.
void Run(benchmark::State& state, const tWheelDef& def, const tFilterList& filters, const tFilterContext& x,
         bool reference) {
  const tEngineParameters saved = EngineParameters();
  tEngineParameters oneCore = saved;
  oneCore.threads = 1;
  SetEngineParameters(oneCore);
  std::int64_t passed = 0;
  for (auto _ : state) {
    if (reference) {
      tFilterList list = filters;
      passed = test::ReferenceApply(def, list, x, 100000000).passed;
    } else {
      tFilteredWheel w(def);
      w.AssignLoaded(def, filters, {});
      w.ApplyFilters({}, x, 100000000);
      passed = w.PassedCount();
    }
    benchmark::DoNotOptimize(passed);
  }
  SetEngineParameters(saved);
  state.counters["passed"] = static_cast<double>(passed);
  state.SetItemsProcessed(state.iterations() * WheelTotal(def));
}

void BM_649_NoFilter(benchmark::State& s) { Run(s, FullDef(6, 49), {}, {}, s.range(0)); }
void BM_649_Kinds1to11(benchmark::State& s) { Run(s, FullDef(6, 49), Standard(6, 49), {}, s.range(0)); }
void BM_649_WithHistory(benchmark::State& s) {
  const tHistory& h = History();
  Run(s, FullDef(6, 49), WithHistoryKinds(h.context), h.context, s.range(0));
}
void BM_759_Kinds1to11(benchmark::State& s) { Run(s, FullDef(7, 59), Standard(7, 59), {}, s.range(0)); }

// One filter of the standard list alone (argument: its place in the list), engine only.
void BM_649_OneOfStandard(benchmark::State& s) {
  Run(s, FullDef(6, 49), {Standard(6, 49)[static_cast<std::size_t>(s.range(0))]}, {}, false);
}

// ---- cold and warm, one core and all cores ----

// Kilobytes of the process's resident memory ("VmRSS") or of its peak since the last reset
// ("VmHWM").
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

// Sets the peak of resident memory to the present figure.
void ResetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

struct tBenchCase {
  const char* name;
  tWheelDef def;
  tFilterList filters;
  tFilterContext context;
};

const tBenchCase& BenchCase(int i) {
  static const std::vector<tBenchCase> cases = [] {
    const tHistory& h = History();
    return std::vector<tBenchCase>{
        {"6/49 kinds 1-11", FullDef(6, 49), Standard(6, 49), {}},
        {"6/49 with history kinds", FullDef(6, 49), WithHistoryKinds(h.context), h.context},
        {"7/59 kinds 1-11", FullDef(7, 59), Standard(7, 59), {}},
        {"8/50 kinds 1-11", FullDef(8, 50), Standard(8, 50), {}},
        {"10/30 kinds 1-11", FullDef(10, 30), Proposed(10, 30), {}},
    };
  }();
  return cases[static_cast<std::size_t>(i)];
}

// Arguments: the case, cold (1) or warm (0), all cores (1) or one (0), huge pages asked (1)
// or not (0).
void BM_Engine(benchmark::State& state) {
  const tBenchCase& c = BenchCase(static_cast<int>(state.range(0)));
  const bool cold = state.range(1) != 0;
  const bool allCores = state.range(2) != 0;
  tEngineParameters parameters;
  parameters.threads = allCores ? 0 : 1;
  parameters.hugePages = state.range(3) != 0;
  const tEngineParameters saved = EngineParameters();
  SetEngineParameters(parameters);
  constexpr std::int64_t kMaxWheel = 100000000;
  auto fresh = [&] {
    auto w = std::make_unique<tFilteredWheel>(c.def);
    w->AssignLoaded(c.def, c.filters, {});
    return w;
  };
  // One untimed run into a wheel that goes at once, so that the figures are the wheel's and
  // not those of the system finding memory for a process that had none (huge pages may
  // first have to be formed), which a program pays once, at its first apply.
  fresh()->ApplyFilters({}, c.context, kMaxWheel);
  const long before = StatusKb("VmRSS");
  ResetPeak();
  std::unique_ptr<tFilteredWheel> warm;
  if (!cold) {
    // The wheel's first run is not timed: it makes the buffer the later runs reuse.
    warm = fresh();
    warm->ApplyFilters({}, c.context, kMaxWheel);
  }
  std::int64_t passed = 0;
  for (auto _ : state) {
    if (cold) {
      const std::unique_ptr<tFilteredWheel> w = fresh();
      w->ApplyFilters({}, c.context, kMaxWheel);
      passed = w->PassedCount();
    } else {
      warm->ResetResults();
      warm->ApplyFilters({}, c.context, kMaxWheel);
      passed = warm->PassedCount();
    }
    benchmark::DoNotOptimize(passed);
  }
  const long peak = StatusKb("VmHWM");
  SetEngineParameters(saved);
  warm.reset();
  state.SetLabel(std::string(c.name) + (cold ? ", cold" : ", warm") +
                 (allCores ? ", " + std::to_string(std::thread::hardware_concurrency()) + " cores" : ", 1 core") +
                 (parameters.hugePages ? ", huge pages" : ", 4 KB pages"));
  state.counters["passed"] = static_cast<double>(passed);
  state.counters["results_MB"] = 4.0 * static_cast<double>(passed) / 1e6;
  // The most the runs (and a warm wheel with its buffer) added to the process.
  state.counters["peak_MB"] = static_cast<double>(peak - before) * 1024.0 / 1e6;
  state.SetItemsProcessed(state.iterations() * WheelTotal(c.def));
}

void EngineArgs(benchmark::internal::Benchmark* b) {
  const int huge = tEngineParameters().hugePages ? 1 : 0;
  for (int c = 0; c < 5; ++c)
    for (int allCores = 0; allCores < 2; ++allCores)
      for (int cold = 1; cold >= 0; --cold) b->Args({c, cold, allCores, huge});
  // Where the first touch of the results counts most, also with the other page size.
  for (int c : {2, 3}) b->Args({c, 1, 0, 1 - huge});
}

BENCHMARK(BM_Engine)->Apply(EngineArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Argument 0: the engine; 1: the reference engine.
BENCHMARK(BM_649_NoFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_Kinds1to11)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_WithHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_OneOfStandard)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_759_Kinds1to11)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
