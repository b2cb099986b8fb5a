// Speed of Win Check: the full 6/49 wheel (13,983,816 tickets) against one drawing with
// the default prize set of a 6/49 game with one bonus number, by the landed check and by
// six plain nested loops with a table of the drawn numbers (checked to find the same
// winners first); a kept list of a million tickets from stored masks; and building those
// masks. Items per second are tickets per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "check/TicketMasks.h"
#include "check/uWinCheck.h"
#include "engine/uWheel.h"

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

// The check as plain code: six nested loops over the wheel's 49 places, the drawn
// places' flags summed on the way down, winners pushed in ticket order.
void NestedLoopCheck(const std::vector<std::uint8_t>& main, const std::vector<std::uint8_t>& bonus,
                     const tWinSet& set, std::vector<tWinEntry>& out) {
  constexpr int n = 49;
  int inMain[n] = {}, inBonus[n] = {};
  for (auto x : main) inMain[x - 1] = 1;
  for (auto x : bonus) inBonus[x - 1] = 1;
  // wins[m * 8 + b]: m main and b bonus matches win.
  bool wins[7 * 8] = {};
  for (int m = 0; m <= 6; ++m)
    for (int b = 0; b <= 6 && b < 8; ++b) wins[m * 8 + b] = WinSetHas(set, m, 0) || (b > 0 && WinSetHas(set, m, b));
  // Each place's flags in one int: main * 8 + bonus.
  int flag[n];
  for (int i = 0; i < n; ++i) flag[i] = inMain[i] * 8 + inBonus[i];
  out.clear();
  std::int32_t ticket = 0;
  for (int a = 0; a < n - 5; ++a) {
    const int fa = flag[a];
    for (int b = a + 1; b < n - 4; ++b) {
      const int fb = fa + flag[b];
      for (int c = b + 1; c < n - 3; ++c) {
        const int fc = fb + flag[c];
        for (int d = c + 1; d < n - 2; ++d) {
          const int fd = fc + flag[d];
          for (int e = d + 1; e < n - 1; ++e) {
            const int fe = fd + flag[e];
            for (int f = e + 1; f < n; ++f) {
              ++ticket;
              const int code = fe + flag[f];
              if (wins[code]) [[unlikely]]
                out.push_back({ticket, static_cast<std::uint16_t>(code >> 3), static_cast<std::uint16_t>(code & 7)});
            }
          }
        }
      }
    }
  }
}

// Aborts the benchmark unless the check's list is the nested loops' one.
bool SameWinners(benchmark::State& state, const tWinList& list, const std::vector<tWinEntry>& plain) {
  if (list.Count() == static_cast<std::int64_t>(plain.size()) && list.Items() == plain) return true;
  state.SkipWithError("the check and the nested loops found other winners");
  return false;
}

// The landed check (arg 0) and the nested loops (arg 1), side by side in one run.
void BM_WinCheckFullWheel(benchmark::State& state) {
  tFilteredWheel wheel(FullDef(6, 49));
  const tWinSet set = DefaultSet();
  const tNumberSet main = SetOf(kMain), bonus = SetOf(kBonus);
  std::vector<tWinEntry> plain;
  plain.reserve(300000);
  NestedLoopCheck(kMain, kBonus, set, plain);
  const tTicketMasks tickets(wheel);
  tWinList list;
  CheckWinners(tickets, main, bonus, set, list);
  if (!SameWinners(state, list, plain)) return;
  const bool nested = state.range(0) != 0;
  for (auto _ : state) {
    if (nested) {
      NestedLoopCheck(kMain, kBonus, set, plain);
      benchmark::DoNotOptimize(plain.data());
    } else {
      CheckWinners(tickets, main, bonus, set, list);
      benchmark::DoNotOptimize(list.Count());
    }
  }
  state.SetLabel(nested ? "nested loops" : "landed");
  state.SetItemsProcessed(state.iterations() * tickets.Count());
  state.counters["winners"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_WinCheckFullWheel)->ArgName("nested")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first check of a process on a wheel just opened, as the window's first check is
// (run it alone: --benchmark_filter=First): arg 0 the landed check, arg 1 the nested loops.
void BM_WinCheckFirst(benchmark::State& state) {
  tFilteredWheel wheel(FullDef(6, 49));
  const tWinSet set = DefaultSet();
  const tNumberSet main = SetOf(kMain), bonus = SetOf(kBonus);
  const bool nested = state.range(0) != 0;
  std::int64_t winners = 0;
  for (auto _ : state) {
    if (nested) {
      std::vector<tWinEntry> plain;
      NestedLoopCheck(kMain, kBonus, set, plain);
      winners = static_cast<std::int64_t>(plain.size());
    } else {
      const tTicketMasks tickets(wheel);
      tWinList list;
      CheckWinners(tickets, main, bonus, set, list);
      winners = list.Count();
    }
    benchmark::DoNotOptimize(winners);
  }
  state.counters["winners"] = static_cast<double>(winners);
}
BENCHMARK(BM_WinCheckFirst)->ArgName("nested")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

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
