// Speed of the filtering engine. The Engine family: cold (a new wheel each run) and warm (one
// wheel re-applied after a reset, as the filter manager does), on one core and on all
// cores, on 6/49 with kinds 1 to 11, 6/49 with the history kinds over 2,000 real draws,
// 7/59 and 8/50 with kinds 1 to 11 and 10 of 30; with the peak of resident memory during the
// runs (peak_MB) against the results' own size (results_MB). The other families compare
// the engine with the plain reference engine of the tests on the full 6/49 wheel (no
// filter, kinds 1 to 11, kinds 1 to 11 with 13, 14 and 16) and on 7/59, on one core. Items
// per second are combinations per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <thread>

#include "CvhTestEncoder.h"
#include "ReferenceEngine.h"
#include "TestSupport.h"
#include "engine/EngineParameters.h"
#include "engine/uBacktest.h"
#include "engine/uFilterTests.h"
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

// The standard list with the pattern kinds (5 to 8) set to their most frequent values on
// a sample of the wheel, up to 70 % of it: the sets above suit pick 6 and 7, not pick 10.
tFilterList Proposed(int k, int m) {
  tFilterList list = Standard(k, m);
  const std::int64_t total = Combinations(m, k);
  std::uint64_t seed = 12345;
  for (tFilterRec& f : list) {
    if (f.FilterType < ftNeighbors || f.FilterType > ftMultiples) continue;
    std::vector<int> counts(64, 0);
    constexpr int kSamples = 20000;
    for (int s = 0; s < kSamples; ++s) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      tCombination c{};
      CombinationAt(m, k, c, static_cast<std::int64_t>((seed >> 11) % static_cast<std::uint64_t>(total)) + 1);
      tFilterRec probe = f;
      FilterTest(c, probe, tFilterContext{});
      if (probe.LastValue >= 0 && probe.LastValue < 64) ++counts[static_cast<std::size_t>(probe.LastValue)];
    }
    f.Choices = tNumberSet();
    for (int covered = 0; covered < kSamples * 7 / 10;) {
      const auto top = std::max_element(counts.begin(), counts.end());
      f.Choices.Include(static_cast<int>(top - counts.begin()));
      covered += *top;
      *top = 0;
    }
  }
  return list;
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

// The engine on one core, like for like with the reference engine.
void Run(benchmark::State& state, const tWheelDef& def, const tFilterList& filters, const tFilterContext& x,
         bool reference) {
  const tEngineParameters saved = EngineParameters();
  tEngineParameters oneCore = saved;
  oneCore.threads = 1;
  SetEngineParameters(oneCore);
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
  SetEngineParameters(saved);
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

// ---- cold and warm, one core and all cores ----

// Kilobytes of the process's resident memory ("VmRSS") or of its peak since the last reset
// ("VmHWM").
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

// Sets the peak of resident memory to the present figure.
void ResetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

struct tBenchCase {
  const char* name;
  tWheelDef def;
  tFilterList filters;
  tFilterContext context;
};

const tBenchCase& BenchCase(int i) {
  static const std::vector<tBenchCase> cases = [] {
    const tHistory& h = History();
    return std::vector<tBenchCase>{
        {"6/49 kinds 1-11", FullDef(6, 49), Standard(6, 49), {}},
        {"6/49 with history kinds", FullDef(6, 49), WithHistoryKinds(h.context), h.context},
        {"7/59 kinds 1-11", FullDef(7, 59), Standard(7, 59), {}},
        {"8/50 kinds 1-11", FullDef(8, 50), Standard(8, 50), {}},
        {"10/30 kinds 1-11", FullDef(10, 30), Proposed(10, 30), {}},
    };
  }();
  return cases[static_cast<std::size_t>(i)];
}

// Arguments: the case, cold (1) or warm (0), all cores (1) or one (0), huge pages asked (1)
// or not (0).
void BM_Engine(benchmark::State& state) {
  const tBenchCase& c = BenchCase(static_cast<int>(state.range(0)));
  const bool cold = state.range(1) != 0;
  const bool allCores = state.range(2) != 0;
  tEngineParameters parameters;
  parameters.threads = allCores ? 0 : 1;
  parameters.hugePages = state.range(3) != 0;
  const tEngineParameters saved = EngineParameters();
  SetEngineParameters(parameters);
  constexpr std::int64_t kMaxWheel = 100000000;
  auto fresh = [&] {
    auto w = std::make_unique<tFilteredWheel>(c.def);
    w->AssignLoaded(c.def, c.filters, {});
    return w;
  };
  // One untimed run into a wheel that goes at once, so that the figures are the wheel's and
  // not those of the system finding memory for a process that had none (huge pages may
  // first have to be formed), which a program pays once, at its first apply.
  fresh()->ApplyFilters({}, c.context, kMaxWheel);
  const long before = StatusKb("VmRSS");
  ResetPeak();
  std::unique_ptr<tFilteredWheel> warm;
  if (!cold) {
    // The wheel's first run is not timed: it makes the buffer the later runs reuse.
    warm = fresh();
    warm->ApplyFilters({}, c.context, kMaxWheel);
  }
  std::int64_t passed = 0;
  for (auto _ : state) {
    if (cold) {
      const std::unique_ptr<tFilteredWheel> w = fresh();
      w->ApplyFilters({}, c.context, kMaxWheel);
      passed = w->PassedCount();
    } else {
      warm->ResetResults();
      warm->ApplyFilters({}, c.context, kMaxWheel);
      passed = warm->PassedCount();
    }
    benchmark::DoNotOptimize(passed);
  }
  const long peak = StatusKb("VmHWM");
  SetEngineParameters(saved);
  warm.reset();
  state.SetLabel(std::string(c.name) + (cold ? ", cold" : ", warm") +
                 (allCores ? ", " + std::to_string(std::thread::hardware_concurrency()) + " cores" : ", 1 core") +
                 (parameters.hugePages ? ", huge pages" : ", 4 KB pages"));
  state.counters["passed"] = static_cast<double>(passed);
  state.counters["results_MB"] = 4.0 * static_cast<double>(passed) / 1e6;
  // The most the runs (and a warm wheel with its buffer) added to the process.
  state.counters["peak_MB"] = static_cast<double>(peak - before) * 1024.0 / 1e6;
  state.SetItemsProcessed(state.iterations() * WheelTotal(c.def));
}

// ---- The plain baseline: a count-exact prefix-state recursion over kinds 1 to 11

// The engine as plain code: the numbers placed one position at a time, each kind's state
// (sum, odd and low counts, gaps, digit counts, multiples, the set of differences) carried
// down the recursion, every filter asked in list order at the leaves; where no completion
// of a prefix can pass the sums (the first filter), its combinations are counted as
// tested and omitted by it at once. Results are the ordinals that pass. On all cores the
// wheel is split by its two leading numbers into 64 tasks of about equal size.
class tPrefixEngine {
 public:
  struct tRun {
    std::vector<std::uint32_t> results;
    std::vector<std::int64_t> tested, omitted;
  };

  // False when the list holds other kinds than 1 to 11 or a kind twice.
  tPrefixEngine(int k, int n, const tFilterList& filters) : k_(k), n_(n), filters_(filters) {
    std::array<int, 12> seen{};
    for (const tFilterRec& f : filters) {
      const int kind = f.FilterType;
      if (kind < ftSums || kind > ftStdDev || seen[static_cast<std::size_t>(kind)]++) ok_ = false;
      if (kind == ftLow) half_ = (f.MaxNumber + 1) / 2;
    }
    sumsFirst_ = !filters.empty() && filters[0].FilterType == ftSums;
    patterns_.assign(1 << 16, 0);
    for (int code = 0; code < (1 << 16); ++code) patterns_[static_cast<std::size_t>(code)] = static_cast<std::int8_t>(PatternIndex(code));
  }
  bool Ok() const { return ok_; }

  tRun Run(int threads) const {
    if (threads <= 1) {
      tWalk w(*this);
      w.Slot(0, 1);
      return std::move(w.run);
    }
    // The (first, second) pairs in order, cut into 64 stretches of about equal size.
    struct tPair {
      int a, b;
      std::uint32_t before;  // combinations ahead of the pair
    };
    std::vector<tPair> pairs;
    std::uint64_t before = 0;
    for (int a = 1; a <= n_ - k_ + 1; ++a)
      for (int b = a + 1; b <= n_ - k_ + 2; ++b) {
        pairs.push_back({a, b, static_cast<std::uint32_t>(before)});
        before += static_cast<std::uint64_t>(Combinations(n_ - b, k_ - 2));
      }
    constexpr int kTasks = 64;
    std::vector<std::size_t> cut{0};
    for (std::size_t i = 0; i < pairs.size(); ++i)
      if (static_cast<std::uint64_t>(pairs[i].before) * kTasks >= before * cut.size() && i > cut.back()) cut.push_back(i);
    cut.push_back(pairs.size());
    std::vector<tRun> parts(cut.size() - 1);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t t; (t = next.fetch_add(1)) < parts.size();) {
        tWalk w(*this);
        for (std::size_t i = cut[t]; i < cut[t + 1]; ++i) {
          w.ordinal = pairs[i].before;
          w.Place(0, pairs[i].a);
          w.Place(1, pairs[i].b);
          w.Below(2, pairs[i].b);
          w.Remove(1);
          w.Remove(0);
        }
        parts[t] = std::move(w.run);
      }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    tRun run;
    run.tested.assign(filters_.size(), 0);
    run.omitted.assign(filters_.size(), 0);
    std::size_t total = 0;
    for (const tRun& part : parts) total += part.results.size();
    run.results.reserve(total);
    for (const tRun& part : parts) {
      run.results.insert(run.results.end(), part.results.begin(), part.results.end());
      for (std::size_t f = 0; f < filters_.size(); ++f) {
        run.tested[f] += part.tested[f];
        run.omitted[f] += part.omitted[f];
      }
    }
    return run;
  }

 private:
  struct tWalk {
    explicit tWalk(const tPrefixEngine& e) : e(e), probes(e.filters_) {
      run.tested.assign(e.filters_.size(), 0);
      run.omitted.assign(e.filters_.size(), 0);
    }
    const tPrefixEngine& e;
    tFilterList probes;  // the records the engine's own tests write into
    tRun run;
    std::uint32_t ordinal = 0;
    int c[25] = {};
    int sum[26] = {}, sq[26] = {}, odd[26] = {}, low[26] = {}, minGap[26] = {}, maxGap[26] = {};
    std::uint64_t dLo[26] = {}, dHi[26] = {};  // differences met (bit d: difference d)
    int lastCount[10] = {}, firstCount[10] = {};
    int multiples[25] = {}, claimedBy[25] = {};

    void Place(int d, int x) {
      c[d] = x;
      sum[d + 1] = sum[d] + x;
      sq[d + 1] = sq[d] + x * x;
      odd[d + 1] = odd[d] + (x & 1);
      low[d + 1] = low[d] + (x <= e.half_ ? 1 : 0);
      const int gap = d > 0 ? x - c[d - 1] - 1 : 0;
      minGap[d + 1] = d == 0 ? 255 : std::min(minGap[d], gap);
      maxGap[d + 1] = d == 0 ? 0 : std::max(maxGap[d], gap);
      dLo[d + 1] = dLo[d];
      dHi[d + 1] = dHi[d];
      claimedBy[d] = -1;
      for (int i = 0; i < d; ++i) {
        const int diff = x - c[i];
        if (diff < 64)
          dLo[d + 1] |= std::uint64_t{1} << diff;
        else
          dHi[d + 1] |= std::uint64_t{1} << (diff - 64);
        if (claimedBy[d] < 0 && c[i] >= 2 && x % c[i] == 0) {
          claimedBy[d] = i;
          multiples[i] += multiples[i] == 0 ? 2 : 1;
        }
      }
      ++lastCount[x % 10];
      ++firstCount[x / 10];
    }
    void Remove(int d) {
      const int x = c[d];
      --lastCount[x % 10];
      --firstCount[x / 10];
      if (const int i = claimedBy[d]; i >= 0) multiples[i] -= multiples[i] == 2 ? 2 : 1;
    }
    // The positions from d on, numbers above `after`.
    void Below(int d, int after) {
      const int k = e.k_, n = e.n_;
      if (d == k - 1) {
        Last(after);
        return;
      }
      for (int x = after + 1; x <= n - (k - d) + 1; ++x) {
        const int r = k - d - 1;  // positions after this one
        if (e.sumsFirst_) {
          const int s = sum[d] + x;
          const int lowest = s + r * x + r * (r + 1) / 2;
          const int highest = s + r * n - r * (r - 1) / 2;
          const tFilterRec& f = e.filters_[0];
          if (highest < f.Low || lowest > f.High) {
            const auto all = static_cast<std::int64_t>(Combinations(n - x, r));
            run.tested[0] += all;
            run.omitted[0] += all;
            ordinal += static_cast<std::uint32_t>(all);
            continue;
          }
        }
        Place(d, x);
        Below(d + 1, x);
        Remove(d);
      }
    }
    void Slot(int d, int from) { Below(d, from - 1); }

    int Pattern(const int* counts, int size) const {
      int groups[26];
      int g = 0;
      for (int i = 0; i < size; ++i)
        if (counts[i] >= 2) groups[g++] = counts[i];
      return e.patterns_[static_cast<std::size_t>(filtertests::PatternCodeOf(groups, g))];
    }
    // The neighbours' pattern wants the whole combination: the engine's own test.
    bool NeighborsOut(std::size_t filter) {
      tCombination t{};
      for (int i = 0; i < e.k_; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c[i]);
      return filtertests::TestNeighbors(t, probes[filter], tFilterContext{});
    }
    // round(sqrt(S2 / (k (k - 1)))) with S2 = k * squares - sum^2, in integers; at a tie
    // the engine's own rounding decides (c then holds the whole combination).
    int StdDev(int total, int squares) const {
      const int k = e.k_;
      const std::int64_t s2 = static_cast<std::int64_t>(k) * squares - static_cast<std::int64_t>(total) * total;
      const std::int64_t kk = static_cast<std::int64_t>(k) * (k - 1);
      int v = static_cast<int>(std::sqrt(static_cast<double>(s2) / static_cast<double>(kk)) + 0.5);
      while (v > 0 && 4 * s2 < (2LL * v - 1) * (2LL * v - 1) * kk) --v;
      while (4 * s2 >= (2LL * v + 1) * (2LL * v + 1) * kk) ++v;
      if (4 * s2 == (2LL * v - 1) * (2LL * v - 1) * kk) {
        tCombination t{};
        for (int i = 0; i < k; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c[i]);
        return filtertests::StdDevValue(t, k);
      }
      return v;
    }
    // The last position: each filter's value from the prefix's state and the last number,
    // the patterns kept per prefix for the few ways the last number can change them.
    void Last(int after) {
      const int k = e.k_, n = e.n_, d = k - 1;
      int lastPattern[10], firstPattern[10], multiplePattern[26], neighborPattern[4];
      std::fill(std::begin(lastPattern), std::end(lastPattern), -1);
      std::fill(std::begin(firstPattern), std::end(firstPattern), -1);
      std::fill(std::begin(multiplePattern), std::end(multiplePattern), -1);
      std::fill(std::begin(neighborPattern), std::end(neighborPattern), -1);
      for (int x = after + 1; x <= n; ++x) {
        ++ordinal;
        c[d] = x;
        bool out = false;
        std::size_t i = 0;
        for (; i < e.filters_.size() && !out; ++i) {
          const tFilterRec& f = e.filters_[i];
          ++run.tested[i];
          switch (f.FilterType) {
            case ftSums: out = sum[d] + x < f.Low || sum[d] + x > f.High; break;
            case ftOdd: out = !f.Choices.Has(odd[d] + (x & 1)); break;
            case ftLow: out = !f.Choices.Has(low[d] + (x <= e.half_ ? 1 : 0)); break;
            case ftGap: {
              const int gap = x - c[d - 1] - 1;
              out = std::min(minGap[d], gap) < f.Low || std::max(maxGap[d], gap) > f.High;
              break;
            }
            case ftNeighbors: {
              const int key = (x == c[d - 1] + 1 ? 1 : 0) + (x == f.MaxNumber ? 2 : 0);
              int& v = neighborPattern[key];
              if (v < 0) v = NeighborsOut(i) ? 1 : 0;
              out = v != 0;
              break;
            }
            case ftLastDig: {
              int& v = lastPattern[x % 10];
              if (v < 0) {
                ++lastCount[x % 10];
                v = Pattern(lastCount, 10);
                --lastCount[x % 10];
              }
              out = !f.Choices.Has(v);
              break;
            }
            case ftFirstDig: {
              int& v = firstPattern[x / 10];
              if (v < 0) {
                ++firstCount[x / 10];
                v = Pattern(firstCount, 10);
                --firstCount[x / 10];
              }
              out = !f.Choices.Has(v);
              break;
            }
            case ftMultiples: {
              int by = -1;
              for (int j = 0; j < d && by < 0; ++j)
                if (c[j] >= 2 && x % c[j] == 0) by = j;
              int& v = multiplePattern[by + 1];
              if (v < 0) {
                if (by >= 0) multiples[by] += multiples[by] == 0 ? 2 : 1;
                int groups[5];
                int g = 0;
                for (int j = 0; j < k && g < 5; ++j)
                  if (multiples[j] >= 2) groups[g++] = multiples[j];
                v = e.patterns_[static_cast<std::size_t>(filtertests::PatternCodeOf(groups, g))];
                if (by >= 0) multiples[by] -= multiples[by] == 2 ? 2 : 1;
              }
              out = !f.Choices.Has(v);
              break;
            }
            case ftUniqueGaps: {
              std::uint64_t lo = dLo[d], hi = dHi[d];
              for (int j = 0; j < d; ++j) {
                const int diff = x - c[j];
                if (diff < 64)
                  lo |= std::uint64_t{1} << diff;
                else
                  hi |= std::uint64_t{1} << (diff - 64);
              }
              const int value = __builtin_popcountll(lo) + __builtin_popcountll(hi) - (k - 1);
              out = value < f.Low || value > f.High;
              break;
            }
            case ftSpread: out = x - c[0] + 1 < f.Low || x - c[0] + 1 > f.High; break;
            case ftStdDev: {
              const int value = StdDev(sum[d] + x, sq[d] + x * x);
              out = value < f.Low || value > f.High;
              break;
            }
            default: break;
          }
        }
        if (out)
          ++run.omitted[i - 1];
        else
          run.results.push_back(ordinal);
      }
    }
  };
  int k_, n_;
  const tFilterList& filters_;
  bool ok_ = true;
  bool sumsFirst_ = false;
  int half_ = 0;
  std::vector<std::int8_t> patterns_;  // pattern code -> pattern index
};

// The engine's results and counters on one core for a case of kinds 1 to 11, against
// the baseline's on one core and on all; false (and the reason) when they differ.
bool SameAsBaseline(const tBenchCase& c, std::string& why) {
  const tPrefixEngine plain(c.def.PickSize, c.def.NumberCount, c.filters);
  if (!plain.Ok()) {
    why = "the baseline takes kinds 1 to 11, once each";
    return false;
  }
  const tEngineParameters saved = EngineParameters();
  tEngineParameters oneCore = saved;
  oneCore.threads = 1;
  SetEngineParameters(oneCore);
  tFilteredWheel w(c.def);
  w.AssignLoaded(c.def, c.filters, {});
  w.ApplyFilters({}, c.context, 100000000);
  SetEngineParameters(saved);
  for (int threads : {1, static_cast<int>(std::thread::hardware_concurrency())}) {
    const tPrefixEngine::tRun run = plain.Run(threads);
    if (run.results != w.Results()) {
      why = "other results";
      return false;
    }
    for (std::size_t i = 0; i < c.filters.size(); ++i)
      if (run.tested[i] != w.Filters()[i].Tested || run.omitted[i] != w.Filters()[i].Omitted) {
        why = "other counters of filter " + std::to_string(i + 1);
        return false;
      }
  }
  return true;
}

// Arguments: the case (of kinds 1 to 11) and all cores (1) or one (0): the baseline.
void BM_EngineBaseline(benchmark::State& state) {
  const tBenchCase& c = BenchCase(static_cast<int>(state.range(0)));
  std::string why;
  if (!SameAsBaseline(c, why)) {
    state.SkipWithError(("the baseline differs from the engine: " + why).c_str());
    return;
  }
  const tPrefixEngine plain(c.def.PickSize, c.def.NumberCount, c.filters);
  const bool allCores = state.range(1) != 0;
  const int threads = allCores ? static_cast<int>(std::thread::hardware_concurrency()) : 1;
  plain.Run(threads);
  const long before = StatusKb("VmRSS");
  ResetPeak();
  std::int64_t passed = 0;
  for (auto _ : state) {
    const tPrefixEngine::tRun run = plain.Run(threads);
    passed = static_cast<std::int64_t>(run.results.size());
    benchmark::DoNotOptimize(passed);
  }
  const long peak = StatusKb("VmHWM");
  state.SetLabel(std::string(c.name) + ", prefix recursion" + (allCores ? ", 64 tasks on " + std::to_string(threads) + " cores" : ", 1 core"));
  state.counters["passed"] = static_cast<double>(passed);
  state.counters["results_MB"] = 4.0 * static_cast<double>(passed) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak - before) * 1024.0 / 1e6;
  state.SetItemsProcessed(state.iterations() * WheelTotal(c.def));
}

void BaselineArgs(benchmark::internal::Benchmark* b) {
  for (int c : {0, 2, 3, 4})
    for (int allCores = 0; allCores < 2; ++allCores) b->Args({c, allCores});
}

BENCHMARK(BM_EngineBaseline)->Apply(BaselineArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void EngineArgs(benchmark::internal::Benchmark* b) {
  const int huge = tEngineParameters().hugePages ? 1 : 0;
  for (int c = 0; c < 5; ++c)
    for (int allCores = 0; allCores < 2; ++allCores)
      for (int cold = 1; cold >= 0; --cold) b->Args({c, cold, allCores, huge});
  // Where the first touch of the results counts most, also with the other page size.
  for (int c : {2, 3}) b->Args({c, 1, 0, 1 - huge});
}

BENCHMARK(BM_Engine)->Apply(EngineArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Argument 0: the engine; 1: the reference engine.
BENCHMARK(BM_649_NoFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_Kinds1to11)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_WithHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_649_OneOfStandard)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_759_Kinds1to11)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
