// Measuring a wheel-sized grid on the program's printer (PDF when none is installed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>
#include <vector>

#include "gui/QtPrinter.h"
#include "gui/uPrintSupport.h"

namespace {

// Creates one QApplication per process on the first call and keeps it through the static pointer;
// argc and argv are static because Qt requires them to outlive the application, and the offscreen
// platform is set only when QT_QPA_PLATFORM is unset, so the run works without a display.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_PrintSupport";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

tavo::tTextGrid WheelGrid(int rows) {
  std::vector<std::vector<std::string>> cells;
  cells.push_back({"No.", "1st", "2nd", "3rd", "4th", "5th", "<B>6th</B>"});
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string> row{std::to_string(r)};
    // Each cell depends only on row and column and stays within 1..49; row 1, column 1 gives (7 +
    // 13) % 49 + 1 = 21.
    for (int c = 1; c <= 6; ++c) row.push_back(std::to_string((r * 7 + c * 13) % 49 + 1));
    cells.push_back(row);
  }
  return tavo::tTextGrid(std::move(cells));
}

void BM_MeasureGrid(benchmark::State& state) {
  EnsureApp();
  const tavo::tTextGrid grid = WheelGrid(static_cast<int>(state.range(0)));
  tavo::tPrintSupport job;
  // The job is begun once, outside the loop, so the iterations time only the measuring.
  job.BeginPrint(tavo::tPrintSettings{}, "bench", nullptr, {"Arial", 10, 0, 0}, {"Arial", 12, 0, 0});
  for (auto _ : state) {
    job.MeasureGrid(grid);
    benchmark::DoNotOptimize(job.TotalWidth);
  }
  // Items are cells: rows times seven columns, with the header row not counted; 1,000 rows count
  // 7,000 per iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 7);
}
BENCHMARK(BM_MeasureGrid)->Arg(1000)->Arg(10000);

}  // namespace
