// Speed of the filter dialogs' computations on the 6/49 game with the real Canada 6/49
// history of the test data (about 4,200 draws): the proposals of kinds 1, 2 and 3, the
// opening of each model (statistics, draw counts, first back-test), one refresh after a
// spin click, and a pattern dialog's classification of every draw. The dialogs compute
// these synchronously; each should stay well under 50 ms.
#include <benchmark/benchmark.h>

#include "FilterUiTestSupport.h"
#include "filterui/CutFilterModel.h"
#include "filterui/OddLowFilterModel.h"
#include "filterui/SumFilterModel.h"
#include "history/usums40.h"

namespace {

using namespace tavo;

const test::tTestHistory& History() { return test::Canada649(); }

tFilterRec Fresh(tFiltType kind) { return NewFilterRec(kind, 6, 49, 13983816); }

// The program's sum table stays loaded between dialogs.
tSumsDb& SharedSums() {
  static tSumsDb sums;
  return sums;
}

tFilterDialogEnv Env() { return test::EnvWith(History(), 49, &SharedSums()); }

void BM_CalcDefaults_Sum(benchmark::State& state) {
  const tFilterDialogEnv env = Env();
  for (auto _ : state) {
    tFilterRec f = Fresh(ftSums);
    tSumFilterModel::CalcDefaults(f, env);
    benchmark::DoNotOptimize(f.High);
  }
}

// The first proposal of a session computes the 6/49 sum table.
void BM_CalcDefaults_Sum_FirstOfSession(benchmark::State& state) {
  for (auto _ : state) {
    tSumsDb sums;
    tFilterDialogEnv env = test::EnvWith(History(), 49, &sums);
    tFilterRec f = Fresh(ftSums);
    tSumFilterModel::CalcDefaults(f, env);
    benchmark::DoNotOptimize(f.High);
  }
}

void BM_CalcDefaults_OddLow(benchmark::State& state) {
  const tFiltType kind = static_cast<tFiltType>(state.range(0));
  const tFilterDialogEnv env = Env();
  for (auto _ : state) {
    tFilterRec f = Fresh(kind);
    tOddLowFilterModel::CalcDefaults(f, env);
    benchmark::DoNotOptimize(f.Choices);
  }
}

void BM_Open_Sum(benchmark::State& state) {
  const tFilterDialogEnv env = Env();
  for (auto _ : state) {
    tSumFilterModel m(Fresh(ftSums), env);
    m.Open();
    benchmark::DoNotOptimize(m.Working().HistOmitted);
  }
}

void BM_Open_OddLow(benchmark::State& state) {
  const tFiltType kind = static_cast<tFiltType>(state.range(0));
  const tFilterDialogEnv env = Env();
  for (auto _ : state) {
    tOddLowFilterModel m(Fresh(kind), env);
    m.Open();
    benchmark::DoNotOptimize(m.Row(3).Draws);
  }
}

void BM_Open_Cut(benchmark::State& state) {
  const tFiltType kind = static_cast<tFiltType>(state.range(0));
  const tFilterDialogEnv env = Env();
  for (auto _ : state) {
    tFilterRec f = Fresh(kind);
    f.xback = 4;
    tCutFilterModel m(f, env);
    m.Open();
    benchmark::DoNotOptimize(m.Working().HistOmitted);
  }
}

// A spin click: new bounds, share from the table and the back-test over every draw.
void BM_Refresh_SumSpin(benchmark::State& state) {
  tSumFilterModel m(Fresh(ftSums), Env());
  m.Open();
  bool up = true;
  for (auto _ : state) {
    up ? m.LowUp() : m.LowDown();
    up = !up;
    benchmark::DoNotOptimize(m.Working().HistOmitted);
  }
}

void BM_Refresh_CutSpin(benchmark::State& state) {
  tFilterRec f = Fresh(ftOmitEveryNth);
  f.xback = 4;
  tCutFilterModel m(f, Env());
  m.Open();
  bool up = true;
  for (auto _ : state) {
    up ? m.Up() : m.Down();
    up = !up;
    benchmark::DoNotOptimize(m.Working().HistOmitted);
  }
}

// A pattern dialog's effect on past draws: every draw of the range classified.
void BM_PatternDraws_Classified(benchmark::State& state) {
  const tDrawsView d = DrawsOf(History().Cvh());
  for (auto _ : state) {
    tOddsData data(6, 49);
    for (int i = d.first; i <= d.last; ++i) data.CountDraw(d.Main(i), d.mainCount);
    benchmark::DoNotOptimize(data.DrawCount(3));
  }
  state.SetItemsProcessed(state.iterations() * (d.last - d.first + 1));
}

// A click on a pattern row: the set, the omitted draws and the totals.
void BM_PatternClick(benchmark::State& state) {
  tOddLowFilterModel m(Fresh(ftOdd), Env());
  m.Open();
  for (auto _ : state) {
    m.Toggle(5);
    benchmark::DoNotOptimize(m.CellText(m.GridRowCount() - 1, 4));
  }
}

BENCHMARK(BM_CalcDefaults_Sum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcDefaults_Sum_FirstOfSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcDefaults_OddLow)->Arg(ftOdd)->Arg(ftLow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open_Sum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open_OddLow)->Arg(ftOdd)->Arg(ftLow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open_Cut)->Arg(ftKeepEveryNth)->Arg(ftOmitEveryNth)->Arg(ftRandomPct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Refresh_SumSpin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Refresh_CutSpin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternDraws_Classified)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternClick)->Unit(benchmark::kMicrosecond);

}  // namespace
