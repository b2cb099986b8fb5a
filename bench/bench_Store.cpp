// Saving and loading big wheels through the stream and the saved-wheels store, and
// opening a store of 500 wheels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/uWheel.h"
#include "store/uSavedWheels.h"
#include "store/uWheelStream.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Builds a wheel of the numbers 1..n out of 49, with `filters` records of consecutive types
// starting at 1 and `results` values 13 apart, all handed to AssignLoaded together.
std::unique_ptr<tFilteredWheel> MakeWheel(int n, int filters, int results) {
  tWheelDef def;
  def.PickSize = 6;
  def.NumberCount = n;
  def.MaxNumber = 49;
  // Every slot starts at 127; then slot 0 holds the count and slots 1..n hold the numbers.
  def.Numbers.fill(127);
  def.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) def.Numbers[i] = static_cast<std::uint8_t>(i);
  auto w = std::make_unique<tFilteredWheel>(def);
  tFilterList list(filters);
  for (int i = 0; i < filters; ++i) {
    list[i].FilterType = static_cast<tFiltType>(1 + i);
    list[i].PickSize = 6;
    list[i].MaxNumber = 49;
  }
  tCardinalArray r(results);
  // The values run 1, 14, 27 and so on; for a million results the last is 12,999,988, which fits
  // in uint32.
  for (int i = 0; i < results; ++i) r[i] = static_cast<std::uint32_t>(1 + 13 * i);
  w->AssignLoaded(def, list, r);
  return w;
}

// Owns a temporary folder named with the process id, so separate runs don't share it, and deletes
// it with everything in it on destruction.
struct tBenchDir {
  tBenchDir() {
    path = fs::temp_directory_path() / ("tavo-bench-store-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~tBenchDir() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

void BM_StreamSave1M(benchmark::State& state) {
  auto w = MakeWheel(49, 11, 1000000);
  for (auto _ : state) {
    std::ostringstream out;
    SaveToStream(*w, out);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_StreamSave1M)->Unit(benchmark::kMillisecond);

void BM_StreamLoad1M(benchmark::State& state) {
  auto w = MakeWheel(49, 11, 1000000);
  std::ostringstream out;
  SaveToStream(*w, out);
  const std::string bytes = out.str();
  // One target wheel is reused, so each load overwrites the one before.
  tFilteredWheel r(tWheelDef{});
  for (auto _ : state) {
    std::istringstream in(bytes);
    if (!LoadFromStream(r, in)) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_StreamLoad1M)->Unit(benchmark::kMillisecond);

void BM_StoreSave1M(benchmark::State& state) {
  tBenchDir dir;
  tSavedWheels store(dir.File("bench.sw"));
  auto w = MakeWheel(49, 11, 1000000);
  for (auto _ : state) {
    // The index is reset before every save; the Delete of the newest entry then runs with timing
    // paused, so the store keeps one size and only the save is measured.
    w->SetSavedIndex(0);
    if (!store.SaveWheel(*w)) state.SkipWithError("save failed");
    state.PauseTiming();
    store.Delete(store.Count() - 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreSave1M)->Unit(benchmark::kMillisecond);

void BM_StoreLoad1M(benchmark::State& state) {
  tBenchDir dir;
  tSavedWheels store(dir.File("bench.sw"));
  auto w = MakeWheel(49, 11, 1000000);
  // Saved once before timing; each iteration reads entry 0 back into the same target.
  store.SaveWheel(*w);
  tFilteredWheel r(tWheelDef{});
  for (auto _ : state)
    if (!store.LoadWheel(r, 0)) state.SkipWithError("load failed");
}
BENCHMARK(BM_StoreLoad1M)->Unit(benchmark::kMillisecond);

void BM_OpenStore500(benchmark::State& state) {
  tBenchDir dir;
  const std::string file = dir.File("bench.sw");
  {
    tSavedWheels store(file);
    for (int i = 0; i < 500; ++i) {
      // Sizes cycle with i: 20..49 numbers and 0..11 filters, with 1,000 results each; for
      // example, i = 35 gives 25 numbers and 11 filters.
      auto w = MakeWheel(20 + i % 30, i % 12, 1000);
      w->SetName("{pa} wheel " + std::to_string(i));
      store.SaveWheel(*w);
    }
  }
  for (auto _ : state) {
    tSavedWheels store(file);
    // Each iteration builds a store from the file, and any count other than 500 marks the run as
    // failed.
    if (store.Count() != 500) state.SkipWithError("store not read");
  }
}
BENCHMARK(BM_OpenStore500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavo
