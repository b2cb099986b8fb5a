// Loading speed of history files in each encoding, and the building of the sum tables.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "CvhTestEncoder.h"
#include "core/Lottery.h"
#include "history/cvhu.h"
#include "history/usums40.h"

namespace {

using tavo::test::tCvhEncoding;

// 10,000 draws of 6 of 49 and one bonus number from the same pool, two a week.
tavo::test::tCvhGame TenThousandDraws() {
  tavo::test::tCvhGame game;
  game.MainCount = 6;
  game.BonusCount = 1;
  tavo::tPackedDate date = tavo::test::PackDate(1960, 1, 2);
  game.Pools = {{date, 49, 0}};
  std::mt19937 random(12345);
  for (int d = 0; d < 10000; ++d) {
    tavo::tCombination c{};
    tavo::CombinationAt(49, 7, c, static_cast<std::int64_t>(random() % tavo::Combinations(49, 7)) + 1);
    tavo::test::tCvhDraw draw;
    draw.Date = date;
    draw.Main.assign(c.begin(), c.begin() + 6);
    draw.Bonus.push_back(c[6]);
    game.Draws.push_back(draw);
    date = tavo::AddDaysToPackedDate(date, d % 2 ? 4 : 3);
  }
  return game;
}

void BM_LoadHistory10000(benchmark::State& state) {
  const auto encoding = static_cast<tCvhEncoding>(state.range(0));
  tavo::test::tCvhEncodeOptions options;
  options.Encoding = encoding;
  options.Version = 3;
  const std::string bytes = tavo::test::EncodeCvh(TenThousandDraws(), options);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tavo-bench-history.anz";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  tavo::tCvh history;
  for (auto _ : state) {
    if (!history.LoadHistory(path.string())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(history.DrawRecord(10000));
  }
  state.counters["draws"] = history.DrawCount();
  state.counters["bytes"] = static_cast<double>(bytes.size());
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadHistory10000)
    ->ArgName("encoding")
    ->Arg(static_cast<int>(tCvhEncoding::Unpacked))
    ->Arg(static_cast<int>(tCvhEncoding::Scheme1))
    ->Arg(static_cast<int>(tCvhEncoding::Scheme1Extra))
    ->Arg(static_cast<int>(tCvhEncoding::Scheme2))
    ->Unit(benchmark::kMillisecond);

void LoadEveryTable(tavo::tSumsDb& db) {
  for (int k = 3; k <= 10; ++k)
    for (int n = 15; n <= 99; ++n) benchmark::DoNotOptimize(db.LoadTable(k, n));
}

// The first use builds every table: measured once, in a fresh process.
void BM_SumTablesFirstUse(benchmark::State& state) {
  for (auto _ : state) {
    tavo::tSumsDb db;
    LoadEveryTable(db);
  }
}
BENCHMARK(BM_SumTablesFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every table the program can ask for, once built.
void BM_SumTablesLoadAll(benchmark::State& state) {
  tavo::tSumsDb db;
  for (auto _ : state) LoadEveryTable(db);
}
BENCHMARK(BM_SumTablesLoadAll)->Unit(benchmark::kMillisecond);

}  // namespace
