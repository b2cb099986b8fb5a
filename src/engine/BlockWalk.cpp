#include "engine/BlockWalk.h"

#include <algorithm>
#include <iterator>

#include "engine/uFilterTests.h"
#include "platform/Random.h"

namespace tavo::engine {

template <class M>
tBlockWalk<M>::tBlockWalk(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
                          std::vector<tSubsetMap<M>>& maps)
    : filters_(filters), context_(context) {
  k_ = def.PickSize;
  n_ = def.NumberCount;
  numbers_ = def.Numbers;
  Prepare(maps);
}

template <class M>
void tBlockWalk<M>::Prepare(std::vector<tSubsetMap<M>>& maps) {
  for (int v = 1; v <= n_; ++v) {
    num_[v] = numbers_[v];
    if (num_[v] > 99) fastNumbers_ = false;
    if (num_[v] > 63) smallNumbers_ = false;
  }
  for (int x = -1; x <= 255; ++x) {
    tMask m = 0;
    for (int v = 1; v <= n_; ++v)
      if (num_[v] <= x) m |= Bit(v);
    le_[x + 1] = m;
  }
  for (int v = 1; v <= n_; ++v) {
    if (num_[v] <= 99) {
      lastDigit_[num_[v] % 10] |= Bit(v);
      firstDigit_[num_[v] / 10] |= Bit(v);
      lastDigitOf_[v] = static_cast<std::uint8_t>(num_[v] % 10);
      firstDigitOf_[v] = static_cast<std::uint8_t>(num_[v] / 10);
    }
    if (num_[v] & 1) odd_ |= Bit(v);
    if (num_[v] >= 2)
      for (int w = 1; w <= n_; ++w)
        if (num_[w] % num_[v] == 0) multiples_[v] |= Bit(w);
  }
  if (k_ < 3) fastNumbers_ = false;
  std::size_t inPast = 0;
  for (tFilterRec& f : filters_)
    if (f.FilterType == ftInPast) ++inPast;
  maps.clear();
  maps.resize(inPast);
  compiled_.reserve(filters_.size());
  for (tFilterRec& f : filters_) {
    if (f.FilterType < kFilterKindCount && KindNeedsHistory(f.FilterType) && !context_.historyLoaded) continue;
    Compile(f, maps);
  }
  for (const tCompiled& c : compiled_) {
    needRuns_ |= c.mode == mGap || c.mode == mNeighbors;
    needLast_ |= c.mode == mLastDig;
    needFirst_ |= c.mode == mFirstDig;
    needMult_ |= c.mode == mMultiples;
    needDiffs_ |= c.mode == mUniqueGaps;
  }
  // The indexes of each set of digits.
  auto digitSets = [](std::vector<tMask>& sets, const tMask* byDigit) {
    sets.assign(1024, 0);
    for (unsigned d = 1; d < 1024; ++d) sets[d] = sets[d & (d - 1)] | byDigit[__builtin_ctz(d)];
  };
  if (needLast_) digitSets(lastDigitSets_, lastDigit_);
  if (needFirst_) digitSets(firstDigitSets_, firstDigit_);
  int randoms = 0;
  for (std::size_t i = 0; i < compiled_.size(); ++i) {
    if (compiled_[i].mode == mRandom && ++randoms == 1) firstSerial_ = static_cast<int>(i);
  }
  if (randoms < 2) firstSerial_ = -1;
  orderFrom_ = FilterCount();
  for (int i = 0; i < FilterCount(); ++i) {
    const tMode mode = compiled_[static_cast<std::size_t>(i)].mode;
    if (mode == mKeepNth || mode == mOmitNth || mode == mRandom) {
      orderFrom_ = i;
      break;
    }
  }
  bool ascending = true;
  for (int v = 2; v <= n_; ++v) ascending &= num_[v] > num_[v - 1];
  skipSums_ = ascending && !compiled_.empty() && compiled_[0].mode == mSums;
  if (skipSums_) {
    for (int r = 1; r <= k_; ++r) topSum_[r] = topSum_[r - 1] + num_[n_ - r + 1];
    for (int v = 1; v <= n_; ++v)
      for (int r = 1; r <= k_ && v + r - 1 <= n_; ++r) runSum_[v][r] = runSum_[v][r - 1] + num_[v + r - 1];
  }
}

template <class M>
bool tBlockWalk<M>::PassesAll() const {
  return PassesAllBefore(FilterCount());
}

template <class M>
bool tBlockWalk<M>::PassesAllBefore(int stop) const {
  for (int i = 0; i < stop; ++i)
    if (compiled_[static_cast<std::size_t>(i)].mode != mPassAll) return false;
  return true;
}

// The shallowest level j below the block's prefix at which every combination still to come
// with the first j indexes of the cursor fails the leading sums filter; k - 1 when none.
template <class M>
int tBlockWalk<M>::SkipLevel(const tFilterRec& f) const {
  const int m = k_ - 1;
  for (int j = 0; j < m; ++j) {
    const int rest = k_ - j;
    const int v = cursor_[j];
    if (v + rest - 1 <= n_ && sum_[j] + runSum_[v][rest] > f.High) return j;
    if (sum_[j] + topSum_[rest] < f.Low) return j;
  }
  return m;
}

// Ordinal of the last combination whose first j indexes are those of the cursor.
template <class M>
std::int64_t tBlockWalk<M>::LastOrdinalUnder(int j) const {
  const tSmallBinomials& b = SmallBinomials();
  std::int64_t before = 0;  // combinations lexicographically before it
  int prev = 0;
  for (int i = 0; i < k_; ++i) {
    const int c = i < j ? cursor_[i] : n_ - k_ + i + 1;
    before += static_cast<std::int64_t>(b.c[n_ - prev][k_ - i] - b.c[n_ - c + 1][k_ - i]);
    prev = c;
  }
  return before + 1;
}

template <class M>
void tBlockWalk<M>::Compile(tFilterRec& f, std::vector<tSubsetMap<M>>& maps) {
  tCompiled c;
  c.rec = &f;
  c.scratch = f;
  c.scratch.Tested = 0;
  for (int i = 0; i < 32; ++i)
    if (f.Choices.Has(i)) c.countPass |= 1u << i;
  std::fill(std::begin(c.outerKeyStamp), std::end(c.outerKeyStamp), ~0ull);
  const int kind = f.FilterType;
  const bool fast = fastNumbers_ && f.PickSize == k_;
  auto memberMask = [&](auto in) {
    tMask m = 0;
    for (int v = 1; v <= n_; ++v)
      if (in(num_[v])) m |= Bit(v);
    return m;
  };
  if (kind == ftNone || kind >= kFilterKindCount) {
    c.mode = mPassAll;  // kind 0 and unknown kinds omit nothing
  } else if (kind >= ftKeepEveryNth) {
    c.mode = f.xback == 0 ? mPassAll : kBlockMode[kind];
  } else if (kind == ftInPast) {
    c.subset = f.High + 1;
    if (context_.draws.Empty() || (fast && c.subset > k_)) {
      c.mode = mPassAll;
    } else {
      c.mode = mGeneric;
      if (fast) BuildInPast(c, maps);
    }
  } else {
    c.mode = fast ? kBlockMode[kind] : mGeneric;
  }
  switch (kind) {
    case ftLow: {
      const int half = (f.MaxNumber + 1) / 2;
      c.member = memberMask([&](int x) { return x <= half; });
      break;
    }
    case ftForced:
    case ftInLastX:
    case ftInLastDraw:
    case ftMultiHit:
      c.member = memberMask([&](int x) { return f.Choices.Has(x); });
      break;
    case ftStdDev: {
      const std::int64_t kk = static_cast<std::int64_t>(k_) * (k_ - 1);
      const std::int64_t lo = 2 * static_cast<std::int64_t>(f.Low) - 1;
      const std::int64_t hi = 2 * static_cast<std::int64_t>(f.High) + 1;
      c.stdLow = lo * lo * kk;
      c.stdHigh = hi * hi * kk;
      break;
    }
    default:
      break;
  }
  if (c.mode == mNeighbors || c.mode == mLastDig || c.mode == mFirstDig || c.mode == mMultiples) {
    for (int i = 0; i < kPatternCount; ++i)
      for (int step = 0; step <= 10; ++step)
        if (f.Choices.Has(steps_->next[i][step])) c.stepPass[i] = static_cast<std::uint16_t>(c.stepPass[i] | (1u << step));
  }
  compiled_.push_back(c);
}

// The subsets of size High + 1 of every draw of the range, in index space, keyed by the
// rank of all but one member.
template <class M>
void tBlockWalk<M>::BuildInPast(tCompiled& c, std::vector<tSubsetMap<M>>& maps) {
  const tDrawsView& d = context_.draws;
  const int t = c.subset;
  const int main = std::clamp(d.mainCount, 0, 255);
  const tSmallBinomials& b = SmallBinomials();
  std::vector<tMask> sets;
  std::size_t entries = 0;
  for (int i = d.first; i <= d.last; ++i) {
    const std::uint8_t* m = d.Main(i);
    tMask s = 0;
    for (int j = 0; j < main; ++j) s |= Range(m[j], m[j]);
    const int size = Pop(s);
    if (size < t) continue;
    sets.push_back(s);
    entries += static_cast<std::size_t>(b.c[size][t]) * static_cast<std::size_t>(t);
    if (entries > (std::size_t(1) << 20)) return;  // too large a table: the plain test serves
  }
  // One map per in-past filter, in list order (this one is not compiled yet).
  std::size_t slot = 0;
  for (const tCompiled& other : compiled_)
    if (other.rec->FilterType == ftInPast) ++slot;
  tSubsetMap<M>& own = maps[slot];
  own.Reserve(entries + 1, b.c[n_][t - 1]);
  std::sort(sets.begin(), sets.end());
  sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
  int members[128];
  int pick[11];
  for (const tMask s : sets) {
    int size = 0;
    for (tMask r = s; r; r &= r - 1) members[size++] = Lowest(r);
    // Every t-subset of the draw's indexes, as positions pick[0..t-1] into members.
    for (int j = 0; j < t; ++j) pick[j] = j;
    for (;;) {
      for (int leave = 0; leave < t; ++leave) {
        std::uint64_t rank = 0;
        int r = 0;
        for (int j = 0; j < t; ++j) {
          if (j == leave) continue;
          rank += b.c[members[pick[j]] - 1][r + 1];
          ++r;
        }
        own.Add(rank, Bit(members[pick[leave]]));
      }
      int j = t - 1;
      while (j >= 0 && pick[j] == size - t + j) --j;
      if (j < 0) break;
      ++pick[j];
      for (int q = j + 1; q < t; ++q) pick[q] = pick[q - 1] + 1;
    }
  }
  c.map = &own;
  c.mode = mInPast;
}

// ---- prefix state ----

template <class M>
inline void tBlockWalk<M>::UpdatePosition(int j) {
  const tPatternSteps& steps = *steps_;
  const int v = cursor_[j];
  const int x = num_[v];
  nums_[j] = static_cast<std::uint8_t>(x);
  sum_[j + 1] = sum_[j] + x;
  sq_[j + 1] = sq_[j] + x * x;
  pm_[j + 1] = pm_[j] | Bit(v);
  min_[j + 1] = std::min(min_[j], x);
  max_[j + 1] = std::max(max_[j], x);
  if (needRuns_) UpdateRuns(j, x);
  // The digit, multiples and difference state of the last prefix position is derived
  // where a filter reads it, from the entry before.
  const bool outer = j < k_ - 2;
  if (needLast_ && outer) {
    const int d = lastDigitOf_[v];
    const int seen = (digits_[j] >> (4 * d)) & 15;
    lastIdx_[j + 1] = steps.next[lastIdx_[j]][seen];
    digits_[j + 1] = digits_[j] + (std::uint64_t(1) << (4 * d));
    lastSets_[j + 1] = MoveDigit(lastSets_[j], d, seen);
  }
  if (needFirst_ && outer) {
    const int e = firstDigitOf_[v];
    const int seen = (firsts_[j] >> (4 * e)) & 15;
    firstIdx_[j + 1] = steps.next[firstIdx_[j]][seen];
    firsts_[j + 1] = firsts_[j] + (std::uint64_t(1) << (4 * e));
    firstSets_[j + 1] = MoveDigit(firstSets_[j], e, seen);
  }
  if (needMult_ && outer) UpdateMultiples(j, v);
  if (needDiffs_ && outer) {
    if (smallNumbers_) {
      smallDiffs_[j + 1] = smallDiffs_[j] | (smallPnm_[j] >> x) | (smallRpnm_[j] >> (63 - x));
      smallPnm_[j + 1] = smallPnm_[j] | (std::uint64_t(1) << x);
      smallRpnm_[j + 1] = smallRpnm_[j] | (std::uint64_t(1) << (63 - x));
    } else {
      diffs_[j + 1] = diffs_[j] | (pnm_[j] >> x) | (rpnm_[j] >> (127 - x));
      pnm_[j + 1] = pnm_[j] | WideBit(x);
      rpnm_[j + 1] = rpnm_[j] | WideBit(127 - x);
    }
  }
}

template <class M>
void tBlockWalk<M>::UpdatePrefix(int from) {
  for (int j = from; j < k_ - 1; ++j) UpdatePosition(j);
  ++block_;
  if (from < k_ - 2) ++outer_;
}

// Ranks of every t-subset of the cursor's first positions; their count.
template <class M>
int tBlockWalk<M>::SubsetRanks(int t, int positions, std::uint64_t* ranks) const {
  const tSmallBinomials& b = SmallBinomials();
  int count = 0;
  int pick[11];
  for (int j = 0; j < t; ++j) pick[j] = j;
  for (;;) {
    std::uint64_t rank = 0;
    for (int j = 0; j < t; ++j) rank += b.c[cursor_[pick[j]] - 1][j + 1];
    ranks[count++] = rank;
    int j = t - 1;
    while (j >= 0 && pick[j] == positions - t + j) --j;
    if (j < 0) break;
    ++pick[j];
    for (int q = j + 1; q < t; ++q) pick[q] = pick[q - 1] + 1;
  }
  return count;
}

// Gaps and neighbour runs of an ascending prefix.
template <class M>
inline void tBlockWalk<M>::UpdateRuns(int j, int x) {
  const tPatternSteps& steps = *steps_;
  const bool up = j == 0 || x > max_[j];
  asc_[j + 1] = asc_[j] && up;
  if (j == 0) {
    gapMin_[1] = 255;
    gapMax_[1] = 0;
    runIdx_[1] = 0;
    run_[1] = 1;
    head_[1] = 1;
  } else if (asc_[j + 1]) {
    const int g = x - max_[j] - 1;
    gapMin_[j + 1] = std::min(gapMin_[j], g);
    gapMax_[j + 1] = std::max(gapMax_[j], g);
    if (g == 0) {
      runIdx_[j + 1] = steps.next[runIdx_[j]][run_[j]];
      run_[j + 1] = static_cast<std::uint8_t>(run_[j] + 1);
      head_[j + 1] = static_cast<std::uint8_t>(head_[j] == j ? j + 1 : head_[j]);
    } else {
      runIdx_[j + 1] = runIdx_[j];
      run_[j + 1] = 1;
      head_[j + 1] = head_[j];
    }
  }
}

// Multiples: the first earlier position whose number divides x claims it.
template <class M>
void tBlockWalk<M>::UpdateMultiples(int j, int v) {
  std::copy(multCount_[j], multCount_[j] + 10, multCount_[j + 1]);
  int idx = multIdx_[j];
  const int claimer = ClaimerOf(j, v);
  if (claimer < j) {
    int count = multCount_[j][claimer];
    JoinGroup(idx, count);
    multCount_[j + 1][claimer] = static_cast<std::uint8_t>(count);
  }
  multIdx_[j + 1] = static_cast<std::uint8_t>(idx);
  claimOf_[j] = multiples_[v] & ~claimAcc_[j];
  claimAcc_[j + 1] = claimAcc_[j] | claimOf_[j];
  for (tMask w = claimOf_[j]; w; w &= w - 1) claimerOf_[Lowest(w)] = static_cast<std::uint8_t>(j);
}

// Kinds 6 and 7: the passes and the block mask of the prefix whose last number's digit
// occurs seen times among the outer positions, with that digit still at its outer verdict.
template <class M>
void tBlockWalk<M>::DigitMask(tCompiled& c, int seen) const {
  const int j = k_ - 2;  // entry j: the outer positions
  const bool last = c.mode == mLastDig;
  const std::uint64_t counts = last ? digits_[j] : firsts_[j];
  const unsigned passes = c.stepPass[steps_->next[last ? lastIdx_[j] : firstIdx_[j]][seen]];
  c.outerKeyPasses[seen] = static_cast<std::uint16_t>(passes);
  // The digits that pass by how often they occur among the outer positions (0 for most),
  // then the indexes of those digits.
  const std::uint64_t sets = last ? lastSets_[j] : firstSets_[j];
  unsigned digits = 0;
  if (!(sets & kDigitSetsOver)) {
    std::uint64_t x = sets & DigitSetsOf(passes);
    x |= x >> 30;  // the digits seen 3 to 5 times onto those seen 0 to 2 times
    digits = static_cast<unsigned>((x | (x >> 10) | (x >> 20)) & 1023);
  } else {
    for (int e = 0; e < 10; ++e) digits |= ((passes >> ((counts >> (4 * e)) & 15)) & 1) << e;
  }
  c.outerKeyMask[seen] = (last ? lastDigitSets_ : firstDigitSets_)[digits];
}

// Kind 8: the passes and the mask over the numbers the outer positions claim, when the last
// prefix number is claimed by position claimer (k - 2: by none).
template <class M>
void tBlockWalk<M>::MultiplesMask(tCompiled& c, int claimer) const {
  const int j = k_ - 2;
  int idx = multIdx_[j];
  int grown = claimer < j ? multCount_[j][claimer] : 0;
  if (claimer < j) JoinGroup(idx, grown);
  const unsigned passes = c.stepPass[idx];
  tMask take = 0;
  for (int i = 0; i < j; ++i) {
    const int count = i == claimer ? grown : multCount_[j][i];
    take |= claimOf_[i] & (tMask(0) - ((passes >> (count | (count == 0))) & 1));
  }
  c.outerKeyPasses[claimer] = static_cast<std::uint16_t>(passes);
  c.outerKeyMask[claimer] = take;
}

template <class M>
void tBlockWalk<M>::SortedPrefix() {
  if (sortedStamp_ == block_) return;
  sortedStamp_ = block_;
  std::uint8_t s[25];
  const int m = k_ - 1;
  for (int i = 0; i < m; ++i) {
    const std::uint8_t v = nums_[i];
    int j = i;
    while (j > 0 && s[j - 1] > v) {
      s[j] = s[j - 1];
      --j;
    }
    s[j] = v;
  }
  sortedMin_ = 255;
  sortedMax_ = 0;
  for (int i = 0; i + 1 < m; ++i) {
    const int g = s[i + 1] - s[i] - 1;
    sortedMin_ = std::min(sortedMin_, g);
    sortedMax_ = std::max(sortedMax_, g);
  }
}

// ---- the plain test, for what the block forms leave to it ----

template <class M>
bool tBlockWalk<M>::Plain(tCompiled& c, int v) {
  nums_[k_ - 1] = num_[v];
  return FilterTest(nums_, c.scratch, context_);
}

template <class M>
std::int8_t tBlockWalk<M>::Cached(tCompiled& c, int cls, int v) {
  if (c.stamp != block_) {
    c.stamp = block_;
    std::fill(std::begin(c.cache), std::end(c.cache), std::int8_t(-1));
  }
  if (c.cache[cls] < 0) c.cache[cls] = Plain(c, v) ? 1 : 0;
  return c.cache[cls];
}

template <class M>
auto tBlockWalk<M>::PlainEach(tCompiled& c, tMask r) -> tMask {
  tMask pass = 0;
  while (r) {
    const int v = Lowest(r);
    r &= r - 1;
    if (!Plain(c, v)) pass |= Bit(v);
  }
  return pass;
}

// ---- the block step of each kind ----

template <class M>
inline auto tBlockWalk<M>::StepSums(const tCompiled& c, tMask r) const -> tMask {
  const int m = k_ - 1;
  return r & Range(c.scratch.Low - sum_[m], c.scratch.High - sum_[m]);
}

template <class M>
inline auto tBlockWalk<M>::StepOdd(const tCompiled& c, tMask r) const -> tMask {
  const int o = Pop(pm_[k_ - 1] & odd_);
  return r & ((((c.countPass >> o) & 1) ? ~odd_ : 0) | (((c.countPass >> (o + 1)) & 1) ? odd_ : 0));
}

template <class M>
inline auto tBlockWalk<M>::StepLow(const tCompiled& c, tMask r) const -> tMask {
  const int l = Pop(pm_[k_ - 1] & c.member);
  return r & ((((c.countPass >> l) & 1) ? ~c.member : 0) | (((c.countPass >> (l + 1)) & 1) ? c.member : 0));
}

// Kinds 12, 14 and 15: how many of the set's numbers the combination holds.
template <class M>
inline auto tBlockWalk<M>::StepMembers(const tCompiled& c, tMask r) const -> tMask {
  const tFilterRec& f = c.scratch;
  const int cnt = Pop(pm_[k_ - 1] & c.member);
  const bool ok0 = cnt >= f.Low && cnt <= f.High;
  const bool ok1 = cnt + 1 >= f.Low && cnt + 1 <= f.High;
  return r & ((ok0 ? ~c.member : 0) | (ok1 ? c.member : 0));
}

template <class M>
inline auto tBlockWalk<M>::StepMultiHit(const tCompiled& c, tMask r) const -> tMask {
  if (!context_.historyLoaded || c.scratch.Choices.Empty()) return r;
  return (pm_[k_ - 1] & c.member) ? 0 : r & ~c.member;
}

template <class M>
inline auto tBlockWalk<M>::StepSpread(const tCompiled& c, tMask r) const -> tMask {
  const tFilterRec& f = c.scratch;
  const int m = k_ - 1;
  const int lo = min_[m];
  const int hi = max_[m];
  const int inner = hi - lo + 1;
  tMask pass = (inner >= f.Low && inner <= f.High) ? Range(lo, hi) : 0;
  pass |= Range(std::max(hi + 1, f.Low + lo - 1), f.High + lo - 1);
  pass |= Range(hi + 1 - f.High, std::min(lo - 1, hi + 1 - f.Low));
  return r & pass;
}

template <class M>
inline auto tBlockWalk<M>::StepGap(tCompiled& c, tMask r) -> tMask {
  const tFilterRec& f = c.scratch;
  const int m = k_ - 1;
  const int hi = max_[m];
  int gMin, gMax;
  if (asc_[m]) {
    gMin = gapMin_[m];
    gMax = gapMax_[m];
  } else {
    SortedPrefix();
    gMin = sortedMin_;
    gMax = sortedMax_;
  }
  const tMask above = ~le_[hi + 1];
  tMask pass = 0;
  if (gMin >= f.Low && gMax <= f.High) pass = r & above & Range(hi + 1 + f.Low, hi + 1 + f.High);
  const tMask rest = r & ~above;
  return rest ? pass | PlainEach(c, rest) : pass;
}

template <class M>
inline auto tBlockWalk<M>::StepNeighbors(tCompiled& c, tMask r) -> tMask {
  const tFilterRec& f = c.scratch;
  const int m = k_ - 1;
  const int hi = max_[m];
  if (asc_[m]) {
    const unsigned passes = c.stepPass[runIdx_[m]];
    tMask pass = (passes & 1) ? r & ~le_[hi + 2] : 0;
    if ((passes >> run_[m]) & 1) pass |= r & Range(hi + 1, hi + 1);
    tMask slow = r & le_[hi + 1];  // not above the prefix
    if (min_[m] == 1 && f.MaxNumber > hi) {
      // The highest number wraps round to 1: it joins the run that 1 begins, and a run of
      // its own only when it is next to the prefix.
      if (const tMask wrap = r & Range(f.MaxNumber, f.MaxNumber)) {
        pass &= ~wrap;
        const int head = head_[m];
        const bool next = f.MaxNumber == hi + 1;
        if (head == m && next) {
          slow |= wrap;  // every number from 1 to the highest in one run
        } else {
          const unsigned wrapPasses = c.stepPass[steps_->next[runIdx_[m]][head]];
          if ((wrapPasses >> (next ? run_[m] : 0)) & 1) pass |= wrap;
        }
      }
    }
    return slow ? pass | PlainEach(c, slow) : pass;
  }
  tMask pass = 0;
  for (tMask q = r; q; q &= q - 1) {
    const int v = Lowest(q);
    const int x = num_[v];
    bool omit;
    if (x <= hi)
      omit = Plain(c, v);
    else
      omit = Cached(c, x == hi + 1 ? 0 : (x == f.MaxNumber ? 1 : 2), v);
    if (!omit) pass |= Bit(v);
  }
  return pass;
}

// Kinds 6 and 7. Given the outer positions, the mask depends on how often the last prefix
// number's digit occurs among them; only that digit's own verdict is then set apart.
template <class M>
inline auto tBlockWalk<M>::StepDigits(tCompiled& c, tMask r) -> tMask {
  const int m = k_ - 1;
  const bool last = c.mode == mLastDig;
  const int a = cursor_[m - 1];
  const int d = last ? lastDigitOf_[a] : firstDigitOf_[a];
  const std::uint64_t counts = last ? digits_[m - 1] : firsts_[m - 1];
  const int seen = (counts >> (4 * d)) & 15;
  // The masks depend on the outer positions' digit counts alone, which a move of an outer
  // number to another with the same digit leaves as they were.
  if (c.outerKeyStamp[seen] != counts) {
    c.outerKeyStamp[seen] = counts;
    DigitMask(c, seen);
  }
  const tMask own = (last ? lastDigit_ : firstDigit_)[d];
  tMask pass = c.outerKeyMask[seen] & ~own;
  if ((c.outerKeyPasses[seen] >> (seen + 1)) & 1) pass |= own;
  return r & pass;
}

template <class M>
inline auto tBlockWalk<M>::StepMultiples(tCompiled& c, tMask r) -> tMask {
  const int j = k_ - 2;  // position of the last prefix number
  const int a = cursor_[j];
  const int claimer = ClaimerOf(j, a);
  if (c.outerKeyStamp[claimer] != outer_) {
    c.outerKeyStamp[claimer] = outer_;
    MultiplesMask(c, claimer);
  }
  const unsigned passes = c.outerKeyPasses[claimer];
  if ((passes & 0x3FF) == 0x3FF) return r;
  if ((passes & 0x3FF) == 0) return 0;
  const tMask own = multiples_[a] & ~claimAcc_[j];  // claimed by the last prefix number
  tMask take = c.outerKeyMask[claimer];
  if (passes & 1) take |= ~(claimAcc_[j] | own);
  if (passes & 2) take |= own;
  return r & take;
}

template <class M>
inline auto tBlockWalk<M>::StepUniqueGaps(const tCompiled& c, tMask r) const -> tMask {
  const tFilterRec& f = c.scratch;
  const int m = k_ - 1;
  const int xa = nums_[m - 1];
  tMask pass = 0;
  if constexpr (sizeof(tMask) == 8) {
    if (smallNumbers_) {
      // Numbers below 64: the differences, the numbers and the mirrored numbers (bit
      // 63 - x) fit in one word each.
      const std::uint64_t d64 = smallDiffs_[m - 1] | (smallPnm_[m - 1] >> xa) | (smallRpnm_[m - 1] >> (63 - xa));
      const std::uint64_t p64 = smallPnm_[m - 1] | (std::uint64_t(1) << xa);
      const std::uint64_t r64 = smallRpnm_[m - 1] | (std::uint64_t(1) << (63 - xa));
      const int low = f.Low + m, high = f.High + m;
      for (tMask q = r; q; q &= q - 1) {
        const int x = num_[Lowest(q)];
        const int count = Pop(d64 | (p64 >> x) | (r64 >> (63 - x)));
        if (count >= low && count <= high) pass |= q & (~q + 1);
      }
      return pass;
    }
  }
  const tWide diffs = diffs_[m - 1] | (pnm_[m - 1] >> xa) | (rpnm_[m - 1] >> (127 - xa));
  const tWide pnm = pnm_[m - 1] | WideBit(xa), rpnm = rpnm_[m - 1] | WideBit(127 - xa);
  tMask q = r;
  const int hi = max_[m];
  // Above the prefix every difference is x - p: one shift of the mirrored numbers.
  for (tMask a = r & ~le_[hi + 1]; a; a &= a - 1) {
    const int v = Lowest(a);
    const int value = Pop(diffs | (rpnm >> (127 - num_[v]))) - m;
    if (value >= f.Low && value <= f.High) pass |= Bit(v);
  }
  q &= le_[hi + 1];
  for (; q; q &= q - 1) {
    const int v = Lowest(q);
    const int x = num_[v];
    const tWide dx = (pnm >> x) | (rpnm >> (127 - x));
    const int value = Pop(diffs | dx) - m;
    if (value >= f.Low && value <= f.High) pass |= Bit(v);
  }
  return pass;
}

template <class M>
inline auto tBlockWalk<M>::StepStdDev(tCompiled& c, tMask r) -> tMask {
  const tFilterRec& f = c.scratch;
  const int m = k_ - 1;
  tMask pass = 0;
  for (tMask q = r; q; q &= q - 1) {
    const int v = Lowest(q);
    const std::int64_t x = num_[v];
    const std::int64_t s = sum_[m] + x;
    const std::int64_t y = sq_[m] + x * x;
    const std::int64_t q4 = 4 * (k_ * y - s * s);
    bool ok;
    if ((f.Low != 0 && q4 == c.stdLow) || q4 == c.stdHigh) {
      ok = !Plain(c, v);  // an exact tie: the extended-precision value decides
    } else {
      ok = (f.Low == 0 || q4 > c.stdLow) && q4 < c.stdHigh;
    }
    if (ok) pass |= Bit(v);
  }
  return pass;
}

template <class M>
inline auto tBlockWalk<M>::StepInPast(tCompiled& c, tMask r) const -> tMask {
  const int m = k_ - 1;
  const int t1 = c.subset - 1;  // size of the prefix subsets looked up
  // The subsets within the first m - 1 positions change only with those positions.
  if (c.outerStamp != outer_) {
    c.outerStamp = outer_;
    c.outerOmit = 0;
    if (t1 >= 1 && t1 <= m - 1) {
      std::uint64_t ranks[tCompiled::kMaxSubsets];
      for (int i = SubsetRanks(t1, m - 1, ranks); i-- > 0;) c.outerOmit |= c.map->Find(ranks[i]);
    }
    if (t1 >= 1) c.partialCount = SubsetRanks(t1 - 1, m - 1, c.partials);
  }
  tMask omit = c.outerOmit;
  const tMask prefix = pm_[m];
  if (omit & prefix) return 0;
  if (t1 == 0) {
    omit |= c.map->Find(0);
    if (omit & prefix) return 0;
  } else {
    // With the last prefix index the largest, a subset's rank is its outer part's plus one term.
    const std::uint64_t tail = SmallBinomials().c[cursor_[m - 1] - 1][t1];
    for (int i = 0; i < c.partialCount; ++i) {
      omit |= c.map->Find(c.partials[i] + tail);
      if (omit & prefix) return 0;
    }
  }
  return r & ~omit;
}

// Kinds 17 and 18: the running count of what reached the filter decides.
template <class M>
inline auto tBlockWalk<M>::StepEveryNth(const tCompiled& c, tMask r) const -> tMask {
  tMask pass = 0;
  const std::int64_t nth = c.scratch.xback;
  std::int64_t t = c.tested;  // running count before this block
  for (tMask q = r; q; q &= q - 1) {
    ++t;
    const bool hit = t % nth == 0;
    if (hit == (c.mode == mKeepNth)) pass |= q & (~q + 1);
  }
  return pass;
}

template <class M>
inline auto tBlockWalk<M>::StepRandom(const tCompiled& c, tMask r) const -> tMask {
  tMask pass = 0;
  tRandom& random = ProgramRandom();
  for (tMask q = r; q; q &= q - 1)
    if (random.NextBelow(100) >= c.scratch.xback) pass |= q & (~q + 1);
  return pass;
}

template <class M>
inline auto tBlockWalk<M>::Apply(tCompiled& c, tMask r) -> tMask {
  switch (c.mode) {
    case mPassAll:
      return r;
    case mGeneric:
      return PlainEach(c, r);
    case mSums:
      return StepSums(c, r);
    case mOdd:
      return StepOdd(c, r);
    case mLow:
      return StepLow(c, r);
    case mMembers:
      return StepMembers(c, r);
    case mMultiHit:
      return StepMultiHit(c, r);
    case mSpread:
      return StepSpread(c, r);
    case mGap:
      return StepGap(c, r);
    case mNeighbors:
      return StepNeighbors(c, r);
    case mLastDig:
    case mFirstDig:
      return StepDigits(c, r);
    case mMultiples:
      return StepMultiples(c, r);
    case mUniqueGaps:
      return StepUniqueGaps(c, r);
    case mStdDev:
      return StepStdDev(c, r);
    case mInPast:
      return StepInPast(c, r);
    case mKeepNth:
    case mOmitNth:
      return StepEveryNth(c, r);
    case mRandom:
      return StepRandom(c, r);
  }
  return r;
}

// ---- the walk ----

template <class M>
void tBlockWalk<M>::StartPrefix() {
  sum_[0] = 0;
  sq_[0] = 0;
  pm_[0] = 0;
  min_[0] = 99;
  max_[0] = 0;
  asc_[0] = true;
}

// The cursor at the combination of the ordinal, with the state of its prefix.
template <class M>
void tBlockWalk<M>::PlaceCursor(std::int64_t ordinal) {
  StartPrefix();
  CombinationAt(n_, k_, cursor_, ordinal);
  blockFirst_ = ordinal - (cursor_[k_ - 1] - cursor_[k_ - 2] - 1);
  blockLast_ = blockFirst_ + (n_ - cursor_[k_ - 2]) - 1;
  placed_ = true;
  UpdatePrefix(0);
}

// The cursor's prefix at the block of an ordinal not before the cursor's block: block by
// block when it is near, else placed anew.
// The cursor's prefix at the block of an ordinal not before the cursor's block: block by
// block when it is near, else placed anew.
template <class M>
void tBlockWalk<M>::SeekBlock(std::int64_t ordinal) {
  if (placed_ && ordinal <= blockLast_) return;
  const int k = k_;
  const int n = n_;
  int changed = 0;  // positions from here on moved since the prefix state was last updated
  if (placed_) {
    changed = k - 1;
    for (int steps = 0; steps < 32 && ordinal > blockLast_; ++steps) {
      if (cursor_[k - 2] + 1 < n) {
        ++cursor_[k - 2];
        changed = std::min(changed, k - 2);
      } else {
        cursor_[k - 1] = static_cast<std::uint8_t>(n);
        const int at = NextCombination(cursor_, n, k);
        if (at < 0) break;
        changed = std::min(changed, at);
      }
      cursor_[k - 1] = static_cast<std::uint8_t>(cursor_[k - 2] + 1);
      blockFirst_ = blockLast_ + 1;
      blockLast_ = blockFirst_ + (n - cursor_[k - 2]) - 1;
    }
    if (ordinal <= blockLast_) {
      UpdatePrefix(changed);
      return;
    }
  } else {
    StartPrefix();
  }
  // Far ahead: placed anew, the state updated from the first position that differs.
  tCombination at{};
  CombinationAt(n, k, at, ordinal);
  int same = 0;
  while (same < changed && at[same] == cursor_[same]) ++same;
  cursor_ = at;
  blockFirst_ = ordinal - (at[k - 1] - at[k - 2] - 1);
  blockLast_ = blockFirst_ + (n - at[k - 2]) - 1;
  placed_ = true;
  UpdatePrefix(same);
}

// The filters before the serial ones on one block: what passes one reaches the next.
// c is left at the first filter not reached.
template <class M>
inline auto tBlockWalk<M>::FilterBlock(tCompiled*& c, tCompiled* serial, tMask r, std::int64_t zero) -> tMask {
  if constexpr (sizeof(tMask) == 8) {
    for (int reached = Pop(r); c != serial && r; ++c) {
      const tMask pass = Apply(*c, r);
      c->tested += reached;
      c->lastZero = zero;
      c->lastMask = r;
      reached = Pop(pass);
      r = pass;
    }
    return r;
  } else {
    // The mask travels as two 64-bit halves: a 128-bit value kept in memory between filters
    // is stored in halves and reloaded whole, which stalls store forwarding.
    std::uint64_t rLo = static_cast<std::uint64_t>(r), rHi = static_cast<std::uint64_t>(r >> 64);
    for (int reached = Pop(r); c != serial && (rLo | rHi); ++c) {
      const tMask pass = Apply(*c, (tMask(rHi) << 64) | rLo);
      c->tested += reached;
      c->lastZero = zero;
      c->lastMask = (tMask(rHi) << 64) | rLo;
      rLo = static_cast<std::uint64_t>(pass);
      rHi = static_cast<std::uint64_t>(pass >> 64);
      reached = __builtin_popcountll(rLo) + __builtin_popcountll(rHi);
    }
    return (tMask(rHi) << 64) | rLo;
  }
}

// The serial filters one combination at a time, so that two random filters draw in the
// order of a walk one combination at a time.
template <class M>
auto tBlockWalk<M>::SerialBlock(tCompiled* serial, tCompiled* end, tMask r, std::int64_t zero) -> tMask {
  tMask kept = 0;
  for (tMask q = r; q; q &= q - 1) {
    tMask e = q & (~q + 1);
    for (tCompiled* c = serial; c != end && e; ++c) {
      const tMask pass = Apply(*c, e);
      c->tested += 1;
      c->lastZero = zero;
      c->lastMask = e;
      e = pass;
    }
    kept |= e;
  }
  return kept;
}

template <class M>
inline void tBlockWalk<M>::Put(tSurvivorSink& sink, tMask r, std::int64_t zero) {
  const int count = Pop(r);
  sink.count += count;
  if (!sink.storing) return;
  if (sink.count > sink.limit) {
    sink.storing = false;  // too many: none will be kept
    return;
  }
  if (sink.end - sink.pos < tSurvivorSink::kRoom) sink.Refill();
  std::uint32_t* o = sink.pos;
  const auto first = static_cast<std::uint32_t>(zero);
  if constexpr (sizeof(tMask) == 8) {
    // Four at a time, the last group written past the count: fewer mispredicted loop ends,
    // and the room beyond is overwritten by the next block or left unused.
    constexpr std::uint64_t stop = std::uint64_t(1) << 63;
    std::uint64_t q = r;
    for (int i = 0; i < count; i += 4, o += 4) {
      o[0] = first + static_cast<std::uint32_t>(__builtin_ctzll(q | stop));
      q &= q - 1;
      o[1] = first + static_cast<std::uint32_t>(__builtin_ctzll(q | stop));
      q &= q - 1;
      o[2] = first + static_cast<std::uint32_t>(__builtin_ctzll(q | stop));
      q &= q - 1;
      o[3] = first + static_cast<std::uint32_t>(__builtin_ctzll(q | stop));
      q &= q - 1;
    }
  } else {
    for (tMask q = r; q; q &= q - 1) *o++ = first + static_cast<std::uint32_t>(Lowest(q));
  }
  sink.pos += count;
}

// After a block that the leading sums filter omitted whole: charges it every combination up
// to the end of the shallowest subtree that fails it too, and moves the cursor to that
// subtree's last block. Returns the new count of combinations done.
template <class M>
std::int64_t tBlockWalk<M>::SkipSubtrees(tCompiled& first, std::int64_t done, std::int64_t total) {
  const int k = k_;
  const int j = SkipLevel(first.scratch);
  if (j >= k - 1) return done;
  const std::int64_t to = std::min(LastOrdinalUnder(j), total);
  if (to - done <= 0) return done;
  first.tested += to - done;
  first.SetLast(to);
  if (to < total)
    for (int i = j; i < k - 1; ++i) cursor_[i] = static_cast<std::uint8_t>(n_ - k + i + 1);
  return to;
}

template <class M>
inline bool tBlockWalk<M>::NextBlock() {
  const int k = k_;
  const int n = n_;
  if (cursor_[k - 2] + 1 < n) {
    // The next block moves only the last prefix position.
    const int a = ++cursor_[k - 2];
    cursor_[k - 1] = static_cast<std::uint8_t>(a + 1);
    UpdatePosition(k - 2);
    ++block_;
    return true;
  }
  cursor_[k - 1] = static_cast<std::uint8_t>(n);
  const int changed = NextCombination(cursor_, n, k);
  if (changed < 0) return false;
  UpdatePrefix(changed);
  return true;
}

template <class M>
bool tBlockWalk<M>::Walk(std::int64_t first, std::int64_t last, int stop, tSurvivorSink& sink,
                         tWalkControl& control) {
  const int n = n_;
  const int k = k_;
  PlaceCursor(first);
  placed_ = false;  // the walk moves the cursor without keeping its block's ordinals
  tCompiled* const begin = compiled_.data();
  tCompiled* const end = begin + stop;
  tCompiled* const serial = firstSerial_ >= 0 && firstSerial_ < stop ? begin + firstSerial_ : end;
  std::int64_t done = first - 1;
  std::int64_t walked = 0;
  while (done < last) {
    const int lo = cursor_[k - 1];
    std::int64_t size = n - lo + 1;
    if (size > last - done) size = last - done;
    constexpr int kBits = 8 * sizeof(tMask);
    tMask r = ((size >= kBits - 1 ? ~tMask(0) : (Bit(static_cast<int>(size)) - 1))) << lo;
    const std::int64_t zero = done + 1 - lo;
    tCompiled* c = begin;
    r = FilterBlock(c, serial, r, zero);
    // The leading filter omitted the whole block.
    const bool allFirst = skipSums_ && !r && c == begin + 1;
    if (serial != end && r) r = SerialBlock(serial, end, r, zero);
    if (r) Put(sink, r, zero);
    done += size;
    walked += size;
    if (done >= last) break;
    if (allFirst) {
      const std::int64_t to = SkipSubtrees(*begin, done, last);
      walked += to - done;
      done = to;
      if (done >= last) break;
    }
    if (!NextBlock()) break;
    if (!control.PerBlock()) return false;
    if (walked >= 4096) {
      if (!control.Walked(walked, done)) return false;
      walked = 0;
    }
  }
  control.Flush(walked);
  return true;
}

template <class M>
std::size_t tBlockWalk<M>::FilterOrdinals(std::uint32_t* ordinals, std::size_t count, int from) {
  tCompiled* const begin = compiled_.data() + from;
  tCompiled* const end = compiled_.data() + compiled_.size();
  tCompiled* const serial = firstSerial_ >= from ? compiled_.data() + firstSerial_ : end;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count;) {
    SeekBlock(ordinals[i]);
    const std::int64_t zero = blockFirst_ - cursor_[k_ - 2] - 1;  // ordinal zero + v has last index v
    tMask r = 0;
    for (; i < count && ordinals[i] <= blockLast_; ++i) r |= Bit(static_cast<int>(ordinals[i] - zero));
    tCompiled* c = begin;
    r = FilterBlock(c, serial, r, zero);
    if (serial != end && r) r = SerialBlock(serial, end, r, zero);
    for (; r; r &= r - 1) ordinals[kept++] = static_cast<std::uint32_t>(zero + Lowest(r));
  }
  return kept;
}

template <class M>
void tBlockWalk<M>::PassAll(std::int64_t total) {
  for (tCompiled& c : compiled_) {
    c.tested = total;
    c.SetLast(total);
  }
}

template <class M>
void tBlockWalk<M>::AddCounts(const tBlockWalk& other, int from, int to) {
  for (int i = from; i < to; ++i) {
    tCompiled& c = compiled_[static_cast<std::size_t>(i)];
    const tCompiled& o = other.compiled_[static_cast<std::size_t>(i)];
    c.tested += o.tested;
    if (o.LastOrdinal() > c.LastOrdinal()) c.SetLast(o.LastOrdinal());
  }
}

template <class M>
void tBlockWalk<M>::Finish(std::int64_t passed) {
  for (std::size_t i = 0; i < compiled_.size(); ++i) {
    tCompiled& c = compiled_[i];
    // What passed a filter is what reached the next one, or what passed the whole list.
    const std::int64_t passes = i + 1 < compiled_.size() ? compiled_[i + 1].tested : passed;
    c.rec->Tested = static_cast<std::int32_t>(c.tested);
    c.rec->Omitted = static_cast<std::int32_t>(c.tested - passes);
    const int kind = c.rec->FilterType;
    const bool writesValue = (kind >= ftSums && kind <= ftForced) || (kind >= ftInLastX && kind <= ftMultiHit);
    if (c.LastOrdinal() > 0 && writesValue) {
      tCombination idx{};
      CombinationAt(n_, k_, idx, c.LastOrdinal());
      tCombination numbers{};
      for (int j = 0; j < k_; ++j) numbers[j] = num_[idx[j]];
      tFilterRec copy = *c.rec;
      FilterTest(numbers, copy, context_);
      c.rec->LastValue = copy.LastValue;
    }
  }
}

template class tBlockWalk<std::uint64_t>;
template class tBlockWalk<tWide>;

}  // namespace tavo::engine
