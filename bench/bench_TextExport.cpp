// The text export of the full 6/49 wheel (13,983,816 lines): with the default layout and
// with line numbers, sums and several combinations per line; into memory that is thrown
// away (the formatting alone) and into a file (temporary file, sync, rename). Each reports
// MB/s, lines per second and the process's peak memory. Beside the default layout run
// the plain forms: hand-made digit formatting of the same bytes into a large buffer
// (checked byte-equal first), and copying a file of those bytes with fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// Hashes what it is given (FNV-1a over the bytes), keeping nothing.
class tHashOutput final : public tTextOutput {
 public:
  bool Write(std::string_view bytes) override {
    for (unsigned char c : bytes) Hash = (Hash ^ c) * 1099511628211ull;
    Bytes += bytes.size();
    return true;
  }
  std::uint64_t Hash = 14695981039346656037ull;
  std::uint64_t Bytes = 0;
};

// The default layout's text as plain code: six nested loops over 1..n, each level's
// "dd," written once into a line kept between lines, the line copied into a 1 MB
// buffer that goes to Out when full.
void HandMadeText(int n, tTextOutput& out) {
  constexpr std::size_t kBuffer = std::size_t{1} << 20;
  const std::unique_ptr<char[]> buffer(new char[kBuffer + 64]);
  char* p = buffer.get();
  char* const end = buffer.get() + kBuffer;
  char digits[100][2];
  for (int v = 0; v < 100; ++v) {
    digits[v][0] = static_cast<char>('0' + v / 10);
    digits[v][1] = static_cast<char>('0' + v % 10);
  }
  char tails[100][4];
  for (int v = 0; v < 100; ++v) std::memcpy(tails[v], (std::string(digits[v], 2) + "\r\n").data(), 4);
  char line[32] = "00,00,00,00,00,00\r\n";
  for (int a = 1; a <= n - 5; ++a) {
    std::memcpy(line, digits[a], 2);
    for (int b = a + 1; b <= n - 4; ++b) {
      std::memcpy(line + 3, digits[b], 2);
      for (int c = b + 1; c <= n - 3; ++c) {
        std::memcpy(line + 6, digits[c], 2);
        for (int d = c + 1; d <= n - 2; ++d) {
          std::memcpy(line + 9, digits[d], 2);
          for (int e = d + 1; e <= n - 1; ++e) {
            std::memcpy(line + 12, digits[e], 2);
            // The first 15 bytes stay; the last number and CR LF go in as one word.
            char head[16];
            std::memcpy(head, line, 16);
            for (int f = e + 1; f <= n; ++f) {
              std::memcpy(p, head, 16);
              std::memcpy(p + 15, tails[f], 4);
              p += 19;
            }
            if (p >= end - 19 * 49) {
              out.Write(std::string_view(buffer.get(), static_cast<std::size_t>(p - buffer.get())));
              p = buffer.get();
            }
          }
        }
      }
    }
  }
  out.Write(std::string_view(buffer.get(), static_cast<std::size_t>(p - buffer.get())));
}

// True when the writer and the hand-made loops give the same bytes for the full 6/49
// wheel in the default layout (checked once).
bool SameBytes(benchmark::State& state) {
  static const bool same = [] {
    auto wheel = Full649();
    tHashOutput landed, plain;
    WriteWheelTextTo(*wheel, Layout(false), landed);
    HandMadeText(49, plain);
    return landed.Bytes == plain.Bytes && landed.Hash == plain.Hash;
  }();
  if (!same) state.SkipWithError("the writer and the hand-made loops write other bytes");
  return same;
}

double PeakMegabytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Report(benchmark::State& state, std::uint64_t bytes, std::uint64_t lines) {
  const auto iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["MB_per_run"] = static_cast<double>(bytes) / iterations / 1e6;
  state.counters["peak_MB"] = PeakMegabytes();
}

// Arg 0: the default layout; 1: line numbers, sums and three combinations a line; 2: the
// default layout by the hand-made loops.
void BM_ExportFormatting(benchmark::State& state) {
  const bool handMade = state.range(0) == 2;
  const bool multi = state.range(0) == 1;
  if (!multi && !SameBytes(state)) return;
  auto wheel = Full649();
  const tExportRules rules = Layout(multi);
  std::uint64_t bytes = 0, lines = 0;
  for (auto _ : state) {
    tDiscard out;
    if (handMade)
      HandMadeText(49, out);
    else if (WriteWheelTextTo(*wheel, rules, out) != tExportResult::Written)
      state.SkipWithError("export failed");
    bytes += out.Bytes;
    lines += LineCount(*wheel, rules);
  }
  state.SetLabel(handMade ? "hand-made" : "landed");
  Report(state, bytes, lines);
}
BENCHMARK(BM_ExportFormatting)->ArgName("layout")->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A file of the given bytes, made once beside the export's (the copy's source).
const fs::path& SourceFile() {
  static const fs::path file = [] {
    const fs::path f = fs::temp_directory_path() / ("tavo-bench-source-" + std::to_string(::getpid()) + ".txt");
    std::string error;
    WriteWheelTextFile(*Full649(), Layout(false), f.string(), nullptr, error);
    return f;
  }();
  return file;
}

// Copies Source to Target the plain way: read and write 1 MB at a time, fsync, close,
// rename over the target, as a careful copy does.
bool CopyFile(const fs::path& source, const fs::path& target) {
  const std::string temp = target.string() + ".tmp";
  const int in = ::open(source.c_str(), O_RDONLY);
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return false;
  std::vector<char> buffer(std::size_t{1} << 20);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  ok = ::fsync(out) == 0 && ok;
  ::close(in);
  ok = ::close(out) == 0 && ok;
  return ok && ::rename(temp.c_str(), target.c_str()) == 0;
}

// Arg 0: the default layout; 1: line numbers, sums and three combinations a line; 2:
// copying a file of the default layout's bytes with fsync.
void BM_ExportFile(benchmark::State& state) {
  const bool copy = state.range(0) == 2;
  const bool multi = state.range(0) == 1;
  auto wheel = Full649();
  const tExportRules rules = Layout(multi);
  const fs::path file = fs::temp_directory_path() / ("tavo-bench-export-" + std::to_string(::getpid()) + ".txt");
  if (copy && !fs::exists(SourceFile())) state.SkipWithError("no source file");
  std::uint64_t bytes = 0, lines = 0;
  for (auto _ : state) {
    std::string error;
    if (copy) {
      if (!CopyFile(SourceFile(), file)) state.SkipWithError("the copy failed");
    } else if (WriteWheelTextFile(*wheel, rules, file.string(), nullptr, error) != tExportResult::Written) {
      state.SkipWithError(error.c_str());
    }
    bytes += fs::file_size(file);
    lines += LineCount(*wheel, rules);
  }
  if (!multi && fs::file_size(file) != fs::file_size(SourceFile())) state.SkipWithError("the files differ in size");
  fs::remove(file);
  state.SetLabel(copy ? "copy with fsync" : "landed");
  Report(state, bytes, lines);
}
BENCHMARK(BM_ExportFile)->ArgName("layout")->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The source file goes when the run ends.
struct tRemoveSource {
  ~tRemoveSource() {
    std::error_code ec;
    fs::remove(fs::temp_directory_path() / ("tavo-bench-source-" + std::to_string(::getpid()) + ".txt"), ec);
  }
} removeSource;

}  // namespace
}  // namespace tavo
