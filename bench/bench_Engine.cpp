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
// (sum, sum of squares, odd and low counts, gaps, runs of neighbours, digit counts, the
// claims of multiples, the set of differences, the group patterns as their codes) carried
// down the recursion. Each position's numbers are bounded by the sums (the first filter):
// the prefixes no completion of which can pass them are counted as omitted by the sums at
// once. At the last position each kind's value comes from the prefix's state and the last
// number, asked in list order. Only the omitted counts are kept; the tested ones follow
// from them. Results are the ordinals that pass. On all
// cores the wheel is split by its two leading numbers into 64 tasks of about equal size.
class tPrefixEngine {
 public:
  struct tRun {
    std::vector<std::uint32_t> results;
    std::vector<std::int64_t> tested, omitted;
  };

  // False unless the list is kinds 1 to 11 in order and the pick at most 10.
  tPrefixEngine(int k, int n, const tFilterList& filters) : k_(k), n_(n), filters_(filters) {
    ok_ = filters.size() == kFilters && k >= 2 && k <= 10 && n <= 99;
    for (std::size_t i = 0; ok_ && i < filters.size(); ++i) ok_ = filters[i].FilterType == static_cast<int>(ftSums + i);
    if (!ok_) return;
    for (int i = 0; i <= 100; ++i)
      for (int j = 0; j <= 26; ++j) binomial_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = Combinations(i, j);
    half_ = (filters[ftLow - 1].MaxNumber + 1) / 2;
    // Bit i - 5 of out_[code]: the pattern of that code is out for kind i (5 to 8).
    out_.assign(1 << 16, 0);
    for (int code = 0; code < (1 << 16); ++code)
      for (int kind = ftNeighbors; kind <= ftMultiples; ++kind)
        if (!filters[static_cast<std::size_t>(kind - 1)].Choices.Has(PatternIndex(code)))
          out_[static_cast<std::size_t>(code)] |= static_cast<std::uint8_t>(1 << (kind - ftNeighbors));
    // growOut_[code * 16 + m]: bit 0, 1, 2: one more in a group of m (as Grow) makes the
    // code's pattern out for the last digits, the first digits, the multiples.
    growOut_.assign(std::size_t{1} << 20, 0);
    grown_.assign(std::size_t{1} << 20, 0);
    for (int code = 0; code < (1 << 16); ++code)
      for (int m = 0; m <= 10; ++m) {
        const std::size_t i = static_cast<std::size_t>(code) * 16 + static_cast<std::size_t>(m);
        grown_[i] = static_cast<std::uint16_t>(Grow(code, m));
        growOut_[i] = static_cast<std::uint8_t>(out_[grown_[i]] >> 1);
      }
    const tFilterRec& s = filters[ftStdDev - 1];
    const std::int64_t kk = static_cast<std::int64_t>(k) * (k - 1);
    devLow_ = s.Low > 0 ? (2LL * s.Low - 1) * (2LL * s.Low - 1) * kk : -1;
    devHigh_ = (2LL * s.High + 1) * (2LL * s.High + 1) * kk;
  }
  bool Ok() const { return ok_; }
  std::int64_t Binomial(int n, int r) const { return n < r || r < 0 ? 0 : binomial_[static_cast<std::size_t>(n)][static_cast<std::size_t>(r)]; }

  tRun Run(int threads) const {
    tRun run;
    if (threads <= 1) {
      tWalk w(*this);
      w.Below(0, 0);
      w.Flush();
      run = std::move(w.run);
    } else {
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
          w.Flush();
          parts[t] = std::move(w.run);
        }
      };
      std::vector<std::thread> pool;
      for (int t = 0; t < threads; ++t) pool.emplace_back(work);
      for (std::thread& t : pool) t.join();
      run.omitted.assign(kFilters, 0);
      std::size_t total = 0;
      for (const tRun& part : parts) total += part.results.size();
      run.results.reserve(total);
      for (const tRun& part : parts) {
        run.results.insert(run.results.end(), part.results.begin(), part.results.end());
        for (std::size_t f = 0; f < kFilters; ++f) run.omitted[f] += part.omitted[f];
      }
    }
    // Each filter tests what the filters before it kept.
    run.tested.assign(kFilters, 0);
    std::int64_t left = static_cast<std::int64_t>(Combinations(n_, k_));
    for (std::size_t f = 0; f < kFilters; ++f) {
      run.tested[f] = left;
      left -= run.omitted[f];
    }
    return run;
  }

 private:
  static constexpr std::size_t kFilters = 11;
  using tBits = unsigned __int128;

  // A pattern's code: its four largest groups, largest first, one per 4 bits.
  static int Insert(int code, int size) {
    for (int shift = 12; shift >= 0; shift -= 4)
      if (((code >> shift) & 15) < size) {
        const int upper = code & ~((1 << (shift + 4)) - 1);
        return upper | (size << shift) | ((code & ((1 << (shift + 4)) - 1)) >> 4);
      }
    return code;
  }
  // One more in a group of `size` (0: a new single, 1: a new pair).
  static int Grow(int code, int size) {
    if (size == 0) return code;
    if (size == 1) return Insert(code, 2);
    for (int shift = 12; shift >= 0; shift -= 4)
      if (((code >> shift) & 15) == size) return code + (1 << shift);
    return Insert(code, size + 1);
  }

  struct tWalk {
    explicit tWalk(const tPrefixEngine& e) : e(e) {
      run.omitted.assign(kFilters, 0);
      std::fill(std::begin(claim), std::end(claim), -1);
    }
    const tPrefixEngine& e;
    tRun run;
    std::uint32_t ordinal = 0;
    int c[25] = {};
    int sum[26] = {}, sq[26] = {}, odd[26] = {}, low[26] = {}, minGap[26] = {}, maxGap[26] = {};
    tBits diffs[26] = {};  // differences met (bit d: difference d)
    tBits below[26] = {};  // bit 127 - x for each number x placed
    int trail[26] = {};    // length of the run of neighbours the prefix ends with
    bool closed[25] = {};  // placing d closed the run before it (of two or more)
    int lastCount[10] = {}, firstCount[10] = {};
    int lastCode[26] = {}, firstCode[26] = {}, multipleCode[26] = {}, runCode[26] = {};
    int head[26] = {};  // length of the run of neighbours the prefix starts with
    int multiples[25] = {};  // multiples claimed by each position (counted as in the engine)
    int claimedBy[25] = {};
    std::int8_t claim[100];  // the first position dividing each number, -1: none
    std::uint8_t claimed[25][50];
    int claimedCount[25] = {};
    std::int64_t om[kFilters] = {};

    void Place(int d, int x) {
      c[d] = x;
      sum[d + 1] = sum[d] + x;
      sq[d + 1] = sq[d] + x * x;
      odd[d + 1] = odd[d] + (x & 1);
      low[d + 1] = low[d] + (x <= e.half_ ? 1 : 0);
      const int gap = d > 0 ? x - c[d - 1] - 1 : 0;
      minGap[d + 1] = d == 0 ? 255 : std::min(minGap[d], gap);
      maxGap[d + 1] = d == 0 ? 0 : std::max(maxGap[d], gap);
      diffs[d + 1] = diffs[d] | (below[d] >> (127 - x));
      below[d + 1] = below[d] | (tBits{1} << (127 - x));
      const bool link = d > 0 && gap == 0;
      trail[d + 1] = link ? trail[d] + 1 : 1;
      head[d + 1] = link && head[d] == d ? d + 1 : (d == 0 ? 1 : head[d]);
      closed[d] = !link && trail[d] >= 2;
      runCode[d + 1] = closed[d] ? Insert(runCode[d], trail[d]) : runCode[d];
      lastCode[d + 1] = e.grown_[static_cast<std::size_t>(lastCode[d] * 16 + lastCount[x % 10])];
      firstCode[d + 1] = e.grown_[static_cast<std::size_t>(firstCode[d] * 16 + firstCount[x / 10])];
      claimedBy[d] = claim[x];
      multipleCode[d + 1] = multipleCode[d];
      if (claimedBy[d] >= 0) {
        int& m = multiples[claimedBy[d]];
        multipleCode[d + 1] = e.grown_[static_cast<std::size_t>(multipleCode[d] * 16 + (m == 0 ? 1 : m))];
        m += m == 0 ? 2 : 1;
      }
      claimedCount[d] = 0;
      if (x >= 2)
        for (int m = 2 * x; m <= e.n_; m += x)
          if (claim[m] < 0) {
            claim[m] = static_cast<std::int8_t>(d);
            claimed[d][claimedCount[d]++] = static_cast<std::uint8_t>(m);
          }
      ++lastCount[x % 10];
      ++firstCount[x / 10];
    }
    void Remove(int d) {
      const int x = c[d];
      --lastCount[x % 10];
      --firstCount[x / 10];
      for (int i = 0; i < claimedCount[d]; ++i) claim[claimed[d][i]] = -1;
      if (const int i = claimedBy[d]; i >= 0) multiples[i] -= multiples[i] == 2 ? 2 : 1;
    }
    // The positions from d on, numbers above `after`.
    void Below(int d, int after) {
      const int k = e.k_, n = e.n_;
      if (d == k - 1) {
        Last(after);
        return;
      }
      const tFilterRec& f = e.filters_[0];
      const int r = k - d - 1;  // positions after this one
      // The numbers here for which some completion's sum is in range: the highest
      // completion's sum s + x + r n - r (r - 1) / 2 at least Low, the lowest
      // s + (r + 1) x + r (r + 1) / 2 at most High.
      const int from = std::max(after + 1, f.Low - sum[d] - r * n + r * (r - 1) / 2);
      const int highest = f.High - sum[d] - r * (r + 1) / 2;
      const int to = std::min(n - r, highest < 0 ? -1 : highest / (r + 1));
      if (from > to) {
        om[0] += e.Binomial(n - after, r + 1);
        ordinal += static_cast<std::uint32_t>(e.Binomial(n - after, r + 1));
        return;
      }
      // Those below and above: the sum over x of C(n - x, r), by the hockey stick.
      const std::int64_t ahead = e.Binomial(n - after, r + 1) - e.Binomial(n - from + 1, r + 1);
      om[0] += ahead + e.Binomial(n - to, r + 1);
      ordinal += static_cast<std::uint32_t>(ahead);
      for (int x = from; x <= to; ++x) {
        Place(d, x);
        Below(d + 1, x);
        Remove(d);
      }
      ordinal += static_cast<std::uint32_t>(e.Binomial(n - to, r + 1));
    }
    void Flush() {
      for (std::size_t i = 0; i < kFilters; ++i) {
        run.omitted[i] += om[i];
        om[i] = 0;
      }
    }

    // The neighbours' pattern code of a combination with 1 and the highest number.
    int WrapCode(int x) const {
      const int d = e.k_ - 1;
      int code = runCode[d];
      const int first = head[d];
      if (first >= 2) {
        // The closed first run loses its code place to one longer.
        for (int shift = 12; shift >= 0; shift -= 4)
          if (((code >> shift) & 15) == first) {
            code += 1 << shift;
            break;
          }
      } else {
        code = Insert(code, 2);
      }
      const int open = x == c[d - 1] + 1 ? trail[d] + 1 : trail[d];
      if (open >= 2) code = Insert(code, open);
      return code;
    }
    tCombination Whole(int x) const {
      tCombination t{};
      for (int i = 0; i < e.k_ - 1; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c[i]);
      t[static_cast<std::size_t>(e.k_ - 1)] = static_cast<std::uint8_t>(x);
      return t;
    }

    // The last position: the numbers the sums allow, each kind's verdict from the prefix's
    // state and the number.
    void Last(int after) {
      const int k = e.k_, n = e.n_, d = k - 1;
      const tFilterList& fs = e.filters_;
      const std::uint32_t base = ordinal - static_cast<std::uint32_t>(after);
      ordinal += static_cast<std::uint32_t>(n - after);
      // The sums bound the last number.
      const int from = std::max(after + 1, fs[0].Low - sum[d]);
      const int to = std::min(n, fs[0].High - sum[d]);
      if (from > to) {
        om[0] += n - after;
        return;
      }
      om[0] += (n - after) - (to - from + 1);
      const bool oddOut[2] = {!fs[1].Choices.Has(odd[d]), !fs[1].Choices.Has(odd[d] + 1)};
      const bool lowOut[2] = {!fs[2].Choices.Has(low[d]), !fs[2].Choices.Has(low[d] + 1)};
      const tFilterRec& gap = fs[3];
      const bool gapsOut = minGap[d] < gap.Low || maxGap[d] > gap.High;
      const int prev = c[d - 1];
      const bool wrapCan = c[0] == 1;
      const int neighborMax = fs[4].MaxNumber;
      const int apartCode = trail[d] >= 2 ? Insert(runCode[d], trail[d]) : runCode[d];
      const int adjacentCode = Insert(runCode[d], trail[d] + 1);
      const tFilterRec& unique = fs[8];
      const int uniqueLow = unique.Low + k - 1, uniqueHigh = unique.High + k - 1;
      const int spreadLow = fs[9].Low + c[0] - 1, spreadHigh = fs[9].High + c[0] - 1;
      const tFilterRec& dev = fs[10];
      const std::size_t lastBase = static_cast<std::size_t>(lastCode[d]) * 16;
      const std::size_t firstBase = static_cast<std::size_t>(firstCode[d]) * 16;
      const std::size_t multipleBase = static_cast<std::size_t>(multipleCode[d]) * 16;
      const unsigned apartOut = e.out_[static_cast<std::size_t>(apartCode)] & 1;
      const unsigned adjacentOut = e.out_[static_cast<std::size_t>(adjacentCode)] & 1;
      // The odd count, the low count and the gaps bound the numbers further: the parities
      // the odd count allows (step 2 for one), then the low or high side, then the gap.
      const int step = oddOut[0] == oddOut[1] ? 1 : 2;
      const int parity = oddOut[0] ? 1 : 0;
      const auto count = [&](int a, int b) -> std::int64_t {
        if (step == 2) a += (a ^ parity) & 1;
        return a > b ? 0 : (b - a) / step + 1;
      };
      if (oddOut[0] && oddOut[1]) {
        om[1] += to - from + 1;
        return;
      }
      om[1] += (to - from + 1) - count(from, to);
      int first = lowOut[1] ? std::max(from, e.half_ + 1) : from;
      int last = lowOut[0] ? std::min(to, e.half_) : to;
      om[2] += count(from, to) - count(first, last);
      if (gapsOut) {
        om[3] += count(first, last);
        return;
      }
      const int lowGap = std::max(first, prev + 1 + gap.Low), highGap = std::min(last, prev + 1 + gap.High);
      om[3] += count(first, last) - count(lowGap, highGap);
      first = step == 2 ? lowGap + ((lowGap ^ parity) & 1) : lowGap;
      for (int x = first; x <= highGap; x += step) {
        const int g = x - prev - 1;
        unsigned neighbor = g == 0 ? adjacentOut : apartOut;
        if (wrapCan && x == neighborMax) {
          if (head[d] == d) {
            tFilterRec probe = fs[4];
            neighbor = filtertests::TestNeighbors(Whole(x), probe, tFilterContext{}) ? 1 : 0;
          } else {
            neighbor = e.out_[static_cast<std::size_t>(WrapCode(x))] & 1;
          }
        }
        if (neighbor) {
          ++om[4];
          continue;
        }
        if (e.growOut_[lastBase + static_cast<std::size_t>(lastCount[x % 10])] & 1) {
          ++om[5];
          continue;
        }
        if (e.growOut_[firstBase + static_cast<std::size_t>(firstCount[x / 10])] & 2) {
          ++om[6];
          continue;
        }
        const int by = claim[x];
        if (e.growOut_[multipleBase + static_cast<std::size_t>(by < 0 ? 0 : (multiples[by] == 0 ? 1 : multiples[by]))] & 4) {
          ++om[7];
          continue;
        }
        const tBits all = diffs[d] | (below[d] >> (127 - x));
        const int distinct = __builtin_popcountll(static_cast<std::uint64_t>(all)) +
                             __builtin_popcountll(static_cast<std::uint64_t>(all >> 64));
        if (distinct < uniqueLow || distinct > uniqueHigh) {
          ++om[8];
          continue;
        }
        if (x < spreadLow || x > spreadHigh) {
          ++om[9];
          continue;
        }
        const int s = sum[d] + x;
        const std::int64_t s4 = 4 * (static_cast<std::int64_t>(k) * (sq[d] + x * x) - static_cast<std::int64_t>(s) * s);
        bool deviation = s4 < e.devLow_ || s4 >= e.devHigh_;
        if (s4 == e.devLow_ || s4 == e.devHigh_) [[unlikely]] {
          // A tie: the engine's own rounding decides.
          const int value = filtertests::StdDevValue(Whole(x), k);
          deviation = value < dev.Low || value > dev.High;
        }
        if (deviation) {
          ++om[10];
          continue;
        }
        run.results.push_back(base + static_cast<std::uint32_t>(x));
      }
    }
  };
  int k_, n_;
  const tFilterList& filters_;
  bool ok_ = true;
  int half_ = 0;
  std::array<std::array<std::int64_t, 27>, 101> binomial_{};
  std::int64_t devLow_ = -1, devHigh_ = -1;  // 4 (k S2) bounds of the std-dev's range
  std::vector<std::uint8_t> out_;            // pattern code -> kinds 5 to 8 it is out for
  std::vector<std::uint8_t> growOut_;
  std::vector<std::uint16_t> grown_;  // [code * 16 + m]: Grow(code, m)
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
