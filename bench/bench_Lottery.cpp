// Enumeration and unranking speed of the combinatorics.
#include <benchmark/benchmark.h>

#include "core/Lottery.h"

namespace {

void BM_NextCombination_6of49(benchmark::State& state) {
  for (auto _ : state) {
    tavo::tCombination c{};
    tavo::CombinationAt(49, 6, c, 1);
    std::int64_t count = 0;
    unsigned check = 0;
    // The loop stops once NextCombination leaves c[0] at zero, which the code takes as the step
    // past the last combination; count is reported so it can be checked against Combinations(49,
    // 6).
    do {
      ++count;
      // Summing one element per step gives DoNotOptimize a value that depends on every combination
      // visited.
      check += c[5];
      tavo::NextCombination(c, 49, 6);
    } while (c[0] != 0);
    benchmark::DoNotOptimize(check);
    state.counters["combinations"] = static_cast<double>(count);
  }
  state.SetItemsProcessed(state.iterations() * tavo::Combinations(49, 6));
}
BENCHMARK(BM_NextCombination_6of49)->Unit(benchmark::kMillisecond);

void BM_CombinationAt_6of49(benchmark::State& state) {
  tavo::tCombination c{};
  const std::int64_t total = tavo::Combinations(49, 6);
  std::int64_t index = 1;
  for (auto _ : state) {
    tavo::CombinationAt(49, 6, c, index);
    benchmark::DoNotOptimize(c);
    // A fixed stride scatters the ranks over the whole range: 1, 7920, 15839 and so on, falling
    // back to 1 whenever it passes total.
    index = index % total + 7919;
    if (index > total) index = 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CombinationAt_6of49);

}  // namespace
