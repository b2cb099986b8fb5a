#pragma once
// The block walk of the filtering engine: all combinations that share their first k - 1
// indexes form one block, and the last index runs over the rest. Each filter judges a
// whole block at once as a mask over the last index (64 bits wide for wheels of up to 63
// numbers, 128 bits otherwise), from prefix state that is updated only for the positions
// that changed; the state that only the filters read of the last prefix position is
// derived where they read it, and cached per outer positions (all but the last prefix
// position) where it pays. The counts, the order of random draws and the running counts of
// the every-Nth kinds are exactly those of a walk one combination at a time.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/QorUtilsTypes.h"
#include "engine/EngineTables.h"
#include "engine/uWheel.h"

namespace tavo::engine {

enum tMode : std::uint8_t {
  mPassAll,
  mGeneric,
  mSums,
  mOdd,
  mLow,
  mMembers,
  mMultiHit,
  mSpread,
  mGap,
  mNeighbors,
  mLastDig,
  mFirstDig,
  mMultiples,
  mUniqueGaps,
  mStdDev,
  mInPast,
  mKeepNth,
  mOmitNth,
  mRandom,
};

// The block form of each kind, 0 to 19 (kind 13's only with its table, built apart).
constexpr tMode kBlockMode[kFilterKindCount] = {
    mPassAll, mSums,   mOdd,     mLow,    mGap,     mNeighbors, mLastDig,  mFirstDig, mMultiples, mUniqueGaps,
    mSpread,  mStdDev, mMembers, mInPast, mMembers, mMembers,   mMultiHit, mKeepNth,  mOmitNth,   mRandom,
};

template <class tMask>
struct tCompiledFilter {
  tFilterRec* rec = nullptr;
  tFilterRec scratch;  // working copy for the plain tests
  tMode mode = mGeneric;
  std::int64_t tested = 0;       // what passes a filter reaches the next: its count is the next one's
  // The last combination that reached this filter: zero + the highest index of the mask
  // (kept apart, as the walk meets it, and joined only when asked for).
  std::int64_t lastZero = 0;
  tMask lastMask = 0;
  std::int64_t LastOrdinal() const { return lastMask ? lastZero + Highest(lastMask) : 0; }
  void SetLast(std::int64_t ordinal) {
    lastZero = ordinal;
    lastMask = 1;
  }
  tMask member = 0;          // kinds 3, 12, 14, 15, 16: indexes whose number is in the set
  std::int64_t stdLow = 0;   // kind 11: (2 Low - 1)^2 k (k - 1)
  std::int64_t stdHigh = 0;  // kind 11: (2 High + 1)^2 k (k - 1)
  int subset = 0;            // kind 13: High + 1
  const tSubsetMap<tMask>* map = nullptr;
  std::uint64_t outerStamp = ~0ull;  // kind 13: the subsets of the prefix less its last position
  tMask outerOmit = 0;
  int partialCount = 0;              // kind 13: ranks of the (High - 1)-subsets of those positions
  static constexpr int kMaxSubsets = 70;  // C(8, 4): subsets of the 8 outer positions of pick 10
  std::uint64_t partials[kMaxSubsets] = {};
  std::uint32_t countPass = 0;  // kinds 2 and 3: bit c set when a count of c is chosen
  std::uint16_t stepPass[kPatternCount] = {};  // kinds 5 to 8: bit c set when step c passes
  // Kinds 6 to 8: block masks for the current outer positions, by what the last prefix
  // number adds (its digit; for kind 8 the position that claims it, or none).
  std::uint64_t outerKeyStamp[10];  // kinds 6 and 7: the outer digit counts instead
  tMask outerKeyMask[10];
  std::uint16_t outerKeyPasses[10];
  // Verdicts cached for the current block: -1 unknown, 0 pass, 1 omit.
  std::uint64_t stamp = ~0ull;
  std::int8_t cache[26];
};

// Where a walk puts the ordinals of its survivors: a buffer with room, refilled when short.
class tSurvivorSink {
 public:
  static constexpr int kRoom = 132;  // the most one block writes: 128 and a group of 4
  virtual ~tSurvivorSink() = default;
  // Makes room for kRoom more ordinals at pos.
  virtual void Refill() = 0;

  std::uint32_t* pos = nullptr;
  std::uint32_t* end = nullptr;
  std::int64_t count = 0;  // survivors put
  // Beyond this many survivors none is stored any more (they are still counted).
  std::int64_t limit = INT64_MAX;
  bool storing = true;
};

// What a walk reads once per block (a flag that holds or stops it) and tells every few
// thousand combinations.
class tWalkControl {
 public:
  virtual ~tWalkControl() = default;
  // False: stop the walk.
  bool PerBlock() { return flag_ == nullptr || flag_->load(std::memory_order_relaxed) == 0 || Raised(); }
  // walked more combinations are done, up to the ordinal done; false: stop the walk.
  virtual bool Walked(std::int64_t walked, std::int64_t done) = 0;
  // The walk ended with walked more combinations done.
  virtual void Flush(std::int64_t walked) { (void)walked; }

 protected:
  // The flag is up: waits while it holds; false when it stops.
  virtual bool Raised() { return true; }
  const std::atomic<int>* flag_ = nullptr;
};

template <class M>
class tBlockWalk {
 public:
  using tMask = M;
  using tCompiled = tCompiledFilter<M>;
  static tMask Bit(int v) { return tMask(1) << v; }

  // Compiles the list (history kinds without a history are left out). The subset maps of
  // the in-past kind go to maps, which copies of this walk share and which must outlive them.
  tBlockWalk(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
             std::vector<tSubsetMap<M>>& maps);

  // The compiled filters.
  int FilterCount() const { return static_cast<int>(compiled_.size()); }
  // The first compiled filter whose outcome depends on the order of the walk (keep or omit
  // every Nth, random reduce); FilterCount() when none does.
  int OrderDependentFrom() const { return orderFrom_; }
  // No compiled filter omits anything.
  bool PassesAll() const;
  // Every filter before the given one passes everything.
  bool PassesAllBefore(int stop) const;

  // Walks the ordinals first..last with the filters before stop; survivors go to sink.
  // False when control stopped it.
  bool Walk(std::int64_t first, std::int64_t last, int stop, tSurvivorSink& sink, tWalkControl& control);
  // Runs the filters from 'from' on ascending ordinals of the wheel, in the order of the
  // walk, and keeps their survivors in place; returns how many survived.
  std::size_t FilterOrdinals(std::uint32_t* ordinals, std::size_t count, int from);
  // Counts as if a list that omits nothing had walked total combinations.
  void PassAll(std::int64_t total);
  // Adds the counts of another copy's walks, for the filters from..to - 1.
  void AddCounts(const tBlockWalk& other, int from, int to);
  // Counters into the records, and each filter's last value from the last combination that
  // reached it; passed: the survivors of the whole list.
  void Finish(std::int64_t passed);

 private:
  void Prepare(std::vector<tSubsetMap<M>>& maps);
  void Compile(tFilterRec& f, std::vector<tSubsetMap<M>>& maps);
  void BuildInPast(tCompiled& c, std::vector<tSubsetMap<M>>& maps);
  void UpdatePrefix(int from);
  __attribute__((always_inline)) inline void UpdatePosition(int j);
  __attribute__((always_inline)) inline void UpdateRuns(int j, int x);
  void UpdateMultiples(int j, int v);
  // Multiples: the first of the positions before j whose number divides the number of index
  // v; j when none does.
  int ClaimerOf(int j, int v) const { return (claimAcc_[j] & Bit(v)) ? claimerOf_[v] : j; }
  // A number joins the group of count members (0: the claimer alone, a new group of 2).
  void JoinGroup(int& patternIndex, int& count) const {
    patternIndex = steps_->next[patternIndex][count == 0 ? 1 : count];
    count = count == 0 ? 2 : count + 1;
  }
  tMask Range(int lo, int hi) const {
    if (lo < 0) lo = 0;
    if (hi > 255) hi = 255;
    if (lo > hi) return 0;
    return le_[hi + 1] & ~le_[lo];
  }
  static constexpr std::uint64_t kDigitSetsOver = std::uint64_t(1) << 63;
  // Digit e, seen times so far, once more.
  static std::uint64_t MoveDigit(std::uint64_t sets, int e, int seen) {
    if (seen >= 5) return sets | kDigitSetsOver;
    return sets ^ (std::uint64_t(1) << (10 * seen + e)) ^ (std::uint64_t(1) << (10 * seen + 10 + e));
  }
  // The bits of the digits seen c times, for each count c up to 5 set in passes.
  static std::uint64_t DigitSetsOf(unsigned passes) {
    static constexpr auto kTable = [] {
      std::array<std::uint64_t, 64> t{};
      for (unsigned p = 0; p < 64; ++p)
        for (int c = 0; c < 6; ++c)
          if ((p >> c) & 1) t[p] |= std::uint64_t(1023) << (10 * c);
      return t;
    }();
    return kTable[passes & 63];
  }
  bool Plain(tCompiled& c, int v);
  std::int8_t Cached(tCompiled& c, int cls, int v);
  tMask PlainEach(tCompiled& c, tMask r);
  void SortedPrefix();
  void DigitMask(tCompiled& c, int seen) const;
  void MultiplesMask(tCompiled& c, int claimer) const;
  int SubsetRanks(int t, int positions, std::uint64_t* ranks) const;
  int SkipLevel(const tFilterRec& f) const;
  std::int64_t LastOrdinalUnder(int j) const;

  // One filter on one block: the part r of the block that reaches it in, the part that
  // passes it out. One function per block form; Apply picks it.
  __attribute__((always_inline)) inline tMask Apply(tCompiled& c, tMask r);
  __attribute__((always_inline)) inline tMask StepSums(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepOdd(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepLow(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepMembers(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepMultiHit(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepSpread(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepGap(tCompiled& c, tMask r);
  __attribute__((always_inline)) inline tMask StepNeighbors(tCompiled& c, tMask r);
  __attribute__((always_inline)) inline tMask StepDigits(tCompiled& c, tMask r);
  __attribute__((always_inline)) inline tMask StepMultiples(tCompiled& c, tMask r);
  __attribute__((always_inline)) inline tMask StepUniqueGaps(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepStdDev(tCompiled& c, tMask r);
  __attribute__((always_inline)) inline tMask StepInPast(tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepEveryNth(const tCompiled& c, tMask r) const;
  __attribute__((always_inline)) inline tMask StepRandom(const tCompiled& c, tMask r) const;

  // Pieces of the walk.
  void StartPrefix();
  void PlaceCursor(std::int64_t ordinal);
  void SeekBlock(std::int64_t ordinal);
  __attribute__((always_inline)) inline tMask FilterBlock(tCompiled*& c, tCompiled* serial, tMask r,
                                                          std::int64_t zero);
  tMask SerialBlock(tCompiled* serial, tCompiled* end, tMask r, std::int64_t zero);
  __attribute__((always_inline)) inline void Put(tSurvivorSink& sink, tMask r, std::int64_t zero);
  std::int64_t SkipSubtrees(tCompiled& first, std::int64_t done, std::int64_t total);
  // Moves the cursor to the next block; false after the last combination.
  __attribute__((always_inline)) inline bool NextBlock();

  tFilterList& filters_;
  const tFilterContext& context_;
  const tPatternSteps* steps_ = &PatternSteps();
  int k_ = 0;
  int n_ = 0;
  tWheelNumbers numbers_{};
  std::uint8_t num_[128] = {};
  tMask le_[257] = {};  // le_[x + 1]: indexes whose number is at most x
  tMask odd_ = 0;
  tMask multiples_[128] = {};  // indexes whose number is a multiple of number v (v >= 2)
  bool fastNumbers_ = true;
  bool smallNumbers_ = true;  // every number below 64
  // Prefix state the compiled filters read.
  bool needRuns_ = false, needLast_ = false, needFirst_ = false, needMult_ = false, needDiffs_ = false;
  std::vector<tCompiled> compiled_;
  int firstSerial_ = -1;  // from here on element by element (two or more random filters)
  int orderFrom_ = 0;
  bool skipSums_ = false;  // a leading sums filter on ascending numbers: whole subtrees charged at once
  int topSum_[26] = {};    // topSum_[r]: sum of the r largest numbers
  int runSum_[128][26] = {};  // runSum_[v][r]: sum of the numbers of indexes v .. v + r - 1

  tCombination cursor_{};
  tCombination nums_{};
  // Prefix state, entry j + 1 after position j; entry 0 the empty prefix.
  int sum_[26] = {};
  int sq_[26] = {};
  tMask pm_[26] = {};
  int min_[26] = {};
  int max_[26] = {};
  bool asc_[26] = {};          // numbers strictly ascending so far
  int gapMin_[26] = {};        // gaps of an ascending prefix
  int gapMax_[26] = {};
  std::uint64_t digits_[26] = {};  // last-digit counts, 4 bits each
  std::uint64_t firsts_[26] = {};  // first-digit counts
  // The digit counts as sets: bit 10 c + e when digit e occurs c times, for c up to 5;
  // a count past 5 sets kDigitSetsOver, and the counts above serve instead.
  std::uint64_t lastSets_[26] = {1023};
  std::uint64_t firstSets_[26] = {1023};
  std::uint8_t lastIdx_[26] = {};  // pattern index of the last digits
  std::uint8_t firstIdx_[26] = {};
  std::uint8_t runIdx_[26] = {};   // neighbour pattern of an ascending prefix (no wrap)
  std::uint8_t run_[26] = {};      // length of its last run
  std::uint8_t head_[26] = {};     // length of its first run
  tMask claimAcc_[26] = {};        // multiples: indexes claimed by positions before
  tMask claimOf_[25] = {};         // multiples: indexes position i claims first
  // The position that claims each index, written as positions are placed: right for an
  // index that a position before j claims (a later position cannot claim it), stale else.
  std::uint8_t claimerOf_[128] = {};
  std::uint8_t multCount_[26][10] = {};
  std::uint8_t multIdx_[26] = {};
  std::uint8_t lastDigitOf_[128] = {};  // the digits of the number of each index
  std::uint8_t firstDigitOf_[128] = {};
  tMask lastDigit_[10] = {};  // indexes by last digit
  tMask firstDigit_[10] = {};
  std::vector<tMask> lastDigitSets_;  // [bit e for each digit e]: the indexes of those digits
  std::vector<tMask> firstDigitSets_;
  // The cursor's block when placed by ordinal: its first and last ordinals.
  bool placed_ = false;
  std::int64_t blockFirst_ = 0;
  std::int64_t blockLast_ = 0;
  std::uint64_t block_ = 0;
  std::uint64_t outer_ = 0;  // changes whenever a position before the last two of the prefix does
  // Lazy block state.
  std::uint64_t sortedStamp_ = ~0ull;
  int sortedMin_ = 0, sortedMax_ = 0;
  tWide diffs_[26] = {};  // unique gaps: differences within the prefix
  tWide pnm_[26] = {};    // numbers of the prefix, and mirrored (bit 127 - x)
  tWide rpnm_[26] = {};
  // The same in one word, when every number is below 64 (mirrored: bit 63 - x).
  std::uint64_t smallDiffs_[26] = {};
  std::uint64_t smallPnm_[26] = {};
  std::uint64_t smallRpnm_[26] = {};
};

extern template class tBlockWalk<std::uint64_t>;
extern template class tBlockWalk<tWide>;

}  // namespace tavo::engine
