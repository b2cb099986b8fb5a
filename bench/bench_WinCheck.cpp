// Speed of Win Check: the full 6/49 wheel (13,983,816 tickets) against one drawing with
// the default prize set of a 6/49 game with one bonus number, by the mask walk and by the
// plain loop of the tests; a kept list of a million tickets from stored masks; and
// building those masks. Items per second are tickets per second; "vs_plain" is how many
// times faster than the plain loop the check ran.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "PlainWinCheck.h"
#include "check/TicketMasks.h"
#include "check/uWinCheck.h"
#include "engine/uWheel.h"

namespace {

using namespace tavo;
using tClockType = std::chrono::steady_clock;

tWheelDef FullDef(int k, int n) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = n;
  d.MaxNumber = n;
  d.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) d.Numbers[i] = static_cast<std::uint8_t>(i);
  return d;
}

const std::vector<std::uint8_t> kMain = {3, 11, 19, 27, 38, 45};
const std::vector<std::uint8_t> kBonus = {7};

tWinSet DefaultSet() {
  tWinSet set;
  DefaultWinSetFor(set, 6, 1);
  return set;
}

tNumberSet SetOf(const std::vector<std::uint8_t>& v) {
  tNumberSet s;
  for (auto x : v) s.Include(x);
  return s;
}

// Seconds of one plain check of the full wheel, measured once.
double PlainSeconds() {
  static const double seconds = [] {
    tFilteredWheel wheel(FullDef(6, 49));
    tWinList list;
    const auto start = tClockType::now();
    test::PlainWinCheck(wheel, kMain, kBonus, DefaultSet(), list);
    benchmark::DoNotOptimize(list.Count());
    return std::chrono::duration<double>(tClockType::now() - start).count();
  }();
  return seconds;
}

void BM_WinCheckFullWheel(benchmark::State& state) {
  tFilteredWheel wheel(FullDef(6, 49));
  const tTicketMasks tickets(wheel);
  const tWinSet set = DefaultSet();
  const tNumberSet main = SetOf(kMain), bonus = SetOf(kBonus);
  tWinList list;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = tClockType::now();
    CheckWinners(tickets, main, bonus, set, list);
    seconds += std::chrono::duration<double>(tClockType::now() - start).count();
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * tickets.Count());
  state.counters["winners"] = static_cast<double>(list.Count());
  state.counters["vs_plain"] = PlainSeconds() / (seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WinCheckFullWheel)->Unit(benchmark::kMillisecond);

void BM_WinCheckFullWheelPlain(benchmark::State& state) {
  tFilteredWheel wheel(FullDef(6, 49));
  const tWinSet set = DefaultSet();
  tWinList list;
  for (auto _ : state) {
    test::PlainWinCheck(wheel, kMain, kBonus, set, list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * wheel.CombinationCount());
  state.counters["winners"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_WinCheckFullWheelPlain)->Unit(benchmark::kMillisecond)->Iterations(2);

// A million kept tickets of the 6/49 wheel, spread over it.
std::unique_ptr<tFilteredWheel> KeptWheel() {
  auto wheel = std::make_unique<tFilteredWheel>(FullDef(6, 49));
  tCardinalArray kept;
  std::mt19937 gen(49);
  std::bernoulli_distribution keep(1000000.0 / 13983816.0);
  for (std::uint32_t i = 1; i <= 13983816; ++i)
    if (keep(gen)) kept.push_back(i);
  wheel->AssignLoaded(wheel->Definition(), {}, kept);
  return wheel;
}

void BM_WinCheckKeptTickets(benchmark::State& state) {
  auto wheel = KeptWheel();
  const tTicketMasks tickets(*wheel);
  const tWinSet set = DefaultSet();
  const tNumberSet main = SetOf(kMain), bonus = SetOf(kBonus);
  tWinList list;
  for (auto _ : state) {
    CheckWinners(tickets, main, bonus, set, list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * tickets.Count());
}
BENCHMARK(BM_WinCheckKeptTickets)->Unit(benchmark::kMillisecond);

void BM_TicketMasksFromOrdinals(benchmark::State& state) {
  auto wheel = KeptWheel();
  for (auto _ : state) {
    tTicketMasks tickets(*wheel);
    benchmark::DoNotOptimize(tickets.StoredBytes());
  }
  state.SetItemsProcessed(state.iterations() * wheel->CombinationCount());
}
BENCHMARK(BM_TicketMasksFromOrdinals)->Unit(benchmark::kMillisecond);

}  // namespace
