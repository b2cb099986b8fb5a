// The text export of the full 6/49 wheel (13,983,816 lines): with the default layout and
// with line numbers, sums and several combinations per line; into memory that is thrown
// away (the formatting alone) and into a file (temporary file, sync, rename). Each reports
// MB/s, lines per second, the process's peak memory and x_plain: how many times faster
// than a plain loop of snprintf and fwrite writing the same lines (above 1: faster).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ExportRules.h"
#include "app/WheelTextWriter.h"
#include "core/Lottery.h"
#include "engine/uWheel.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<tFilteredWheel> Full649() {
  tWheelDef def;
  def.PickSize = 6;
  def.NumberCount = 49;
  def.MaxNumber = 49;
  def.Numbers.fill(127);
  def.Numbers[0] = 49;
  for (int i = 1; i <= 49; ++i) def.Numbers[i] = static_cast<std::uint8_t>(i);
  return std::make_unique<tFilteredWheel>(def);
}

tExportRules Layout(bool numbersSumsMulti) {
  tExportRules r;
  r.Flags = numbersSumsMulti ? erLineNumbers | erSums | erMultiColumn : 0;
  if (numbersSumsMulti) r.LineWidth = 132;  // 3 combinations of 34 characters a line
  return r;
}

// Counts what it is given and keeps nothing.
class tDiscard final : public tTextOutput {
 public:
  bool Write(std::string_view bytes) override {
    Bytes += bytes.size();
    return true;
  }
  std::uint64_t Bytes = 0;
};

// The lines of the export: a page of PageRows lines holds Columns x PageRows combinations.
std::uint64_t LineCount(const tFilteredWheel& wheel, const tExportRules& rules) {
  const tWheelTextPlan plan = PlanWheelText(wheel, rules);
  if (plan.PageRows == 0) return static_cast<std::uint64_t>(plan.Count);
  const std::int64_t perPage = plan.PageRows * plan.Columns;
  const std::int64_t full = plan.Count / perPage, rest = plan.Count % perPage;
  return static_cast<std::uint64_t>(full * plan.PageRows + std::min(rest, plan.PageRows));
}

// The plain loop's lines for the default layout, into a string.
std::string PlainText(int n) {
  std::string text;
  tCombination c{};
  for (int j = 0; j < 6; ++j) c[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(j + 1);
  char line[64];
  do {
    const int len = std::snprintf(line, sizeof line, "%02d,%02d,%02d,%02d,%02d,%02d\r\n", c[0], c[1], c[2], c[3], c[4], c[5]);
    text.append(line, static_cast<std::size_t>(len));
  } while (NextCombination(c, n, 6) >= 0);
  return text;
}

double PeakMegabytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The plain loop: every combination in order, snprintf into a line, fwrite of the line;
// with numbers, sums and several per line, three combinations a line one after another.
double PlainSeconds(bool numbersSumsMulti) {
  static std::array<double, 2> seconds{};
  double& s = seconds[numbersSumsMulti ? 1 : 0];
  if (s > 0) return s;
  std::FILE* out = std::fopen("/dev/null", "wb");
  const auto start = std::chrono::steady_clock::now();
  tCombination c{};
  for (int j = 0; j < 6; ++j) c[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(j + 1);
  char line[256];
  std::int64_t index = 0;
  do {
    ++index;
    int n;
    if (!numbersSumsMulti) {
      n = std::snprintf(line, sizeof line, "%02d,%02d,%02d,%02d,%02d,%02d\r\n", c[0], c[1], c[2], c[3], c[4], c[5]);
    } else {
      const int sum = c[0] + c[1] + c[2] + c[3] + c[4] + c[5];
      n = std::snprintf(line, sizeof line, "%8lld,%02d,%02d,%02d,%02d,%02d,%02d,%3d %s",
                        static_cast<long long>(index), c[0], c[1], c[2], c[3], c[4], c[5], sum,
                        index % 3 == 0 ? "\r\n" : "");
    }
    std::fwrite(line, 1, static_cast<std::size_t>(n), out);
  } while (NextCombination(c, 49, 6) >= 0);
  s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fclose(out);
  return s;
}

void Report(benchmark::State& state, std::uint64_t bytes, std::uint64_t lines, bool numbersSumsMulti,
            double seconds) {
  const auto iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["MB_per_run"] = static_cast<double>(bytes) / iterations / 1e6;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["plain_s"] = PlainSeconds(numbersSumsMulti);
  state.counters["x_plain"] = PlainSeconds(numbersSumsMulti) / (seconds / iterations);
}

void BM_ExportFormatting(benchmark::State& state) {
  const bool multi = state.range(0) != 0;
  auto wheel = Full649();
  const tExportRules rules = Layout(multi);
  if (!multi) {
    // The plain loop writes the same bytes as the writer (checked on pick 6 of 20).
    auto small = Full649();
    tWheelDef def = small->Definition();
    def.NumberCount = 20;
    def.Numbers[0] = 20;
    tFilteredWheel six20(def);
    tStringTextOutput text;
    WriteWheelTextTo(six20, rules, text);
    if (text.Text != PlainText(20)) state.SkipWithError("the plain loop writes other bytes");
  }
  PlainSeconds(multi);
  std::uint64_t bytes = 0, lines = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    tDiscard out;
    if (WriteWheelTextTo(*wheel, rules, out) != tExportResult::Written) state.SkipWithError("export failed");
    bytes += out.Bytes;
    lines += LineCount(*wheel, rules);
  }
  Report(state, bytes, lines, multi, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
BENCHMARK(BM_ExportFormatting)->ArgName("numbers_sums_multi")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();

void BM_ExportFile(benchmark::State& state) {
  const bool multi = state.range(0) != 0;
  auto wheel = Full649();
  const tExportRules rules = Layout(multi);
  PlainSeconds(multi);
  const fs::path file = fs::temp_directory_path() / ("tavo-bench-export-" + std::to_string(::getpid()) + ".txt");
  std::uint64_t bytes = 0, lines = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::string error;
    if (WriteWheelTextFile(*wheel, rules, file.string(), nullptr, error) != tExportResult::Written)
      state.SkipWithError(error.c_str());
    bytes += fs::file_size(file);
    lines += LineCount(*wheel, rules);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove(file);
  Report(state, bytes, lines, multi, seconds);
}
BENCHMARK(BM_ExportFile)->ArgName("numbers_sums_multi")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(2)->UseRealTime();

// The plain loop alone, for its own figure.
void BM_PlainLoop(benchmark::State& state) {
  const bool multi = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(PlainSeconds(multi));
  state.counters["plain_s"] = PlainSeconds(multi);
}
BENCHMARK(BM_PlainLoop)->ArgName("numbers_sums_multi")->Arg(0)->Arg(1)->Iterations(1);

}  // namespace
}  // namespace tavo
