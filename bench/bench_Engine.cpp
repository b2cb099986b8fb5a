// Speed of the filtering engine against the plain reference engine of the tests, on the
// full 6/49 wheel (no filter, kinds 1 to 11, kinds 1 to 11 with 13, 14 and 16 over 2,000
// real draws) and on the 7/59 wheel. Items per second are combinations per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

#include "CvhTestEncoder.h"
#include "ReferenceEngine.h"
#include "TestSupport.h"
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

void Run(benchmark::State& state, const tWheelDef& def, const tFilterList& filters, const tFilterContext& x,
         bool reference) {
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

// Argument 0: the engine; 1: the reference engine.
BENCHMARK(BM_649_NoFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_Kinds1to11)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_WithHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_OneOfStandard)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_759_Kinds1to11)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
