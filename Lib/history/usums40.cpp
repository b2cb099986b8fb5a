/*
 * Counts the k-of-n combinations by their sum, building every table exactly in one pass and
 * serving one table at a time. The file-scope tSumTables is built once, on first use, and keeps
 * only the lower half of each table (lowest sum to middle sum). LoadTable mirrors that half into
 * counts_ and finds the run of equal top counts around the middle. SumRangePercent and
 * ProbableSumRange call LoadTable themselves and then read counts_; SumCount and
 * MiddleLow/MiddleHigh read whatever pair was loaded last.
 */
#include "history/usums40.h"

#include <algorithm>
#include <vector>

#include "core/Errors.h"
#include "core/Lottery.h"

namespace tavo {

namespace {

constexpr int kFirstPick = 3;
constexpr int kLastPick = 10;
constexpr int kFirstPool = 15;
constexpr int kLastPool = 99;

// The lower halves (lowest sum to the middle sum) of every table, computed in one pass
// over the numbers 1..99: after number n, ways[j][s] is the count of j-subsets of 1..n
// whose sum is s.
class tSumTables {
 public:
  tSumTables() {
    // Static, so the table of 11 rows of 1,029 64-bit counts is not on the stack; it is filled
    // only once because tSumTables is built once.
    static std::uint64_t ways[kLastPick + 1][tSumsDb::kMaxSum + 1] = {};
    ways[0][0] = 1;
    for (int n = 1; n <= kLastPool; ++n) {
      // j runs downwards so that ways[j - 1] still holds the counts without n when row j adds n,
      // so each number is used at most once: at n = 3, ways[2][4] gains ways[1][1] (the subset {1,
      // 3}).
      for (int j = std::min(n, kLastPick); j >= 1; --j) {
        // s stops at n because s - n must not be negative.
        for (int s = HighestSum(j, n); s >= n; --s) ways[j][s] += ways[j - 1][s - n];
      }
      // Smaller fields have no tables, but their counts must still accumulate.
      if (n < kFirstPool) continue;
      for (int k = kFirstPick; k <= kLastPick; ++k) {
        if (!tSumsDb::HasTable(k, n)) continue;
        const int lo = LowestSum(k);
        const int middle = (lo + HighestSum(k, n)) / 2;
        // The end pointer is one past ways[k][middle], so the middle sum is included.
        At(k, n).assign(&ways[k][lo], &ways[k][middle] + 1);
      }
    }
  }
  const std::vector<std::uint64_t>& Half(int k, int n) const { return halves_[k - kFirstPick][n - kFirstPool]; }

 private:
  std::vector<std::uint64_t>& At(int k, int n) { return halves_[k - kFirstPick][n - kFirstPool]; }
  std::vector<std::uint64_t> halves_[kLastPick - kFirstPick + 1][kLastPool - kFirstPool + 1];
};

const tSumTables& SumTables() {
  // A function-local static: built on the first call, and C++ guarantees its initialisation runs
  // once even with several threads.
  static const tSumTables tables;
  return tables;
}

}  // namespace

bool tSumsDb::HasTable(int pick, int pool) {
  if (pick < kFirstPick || pick > kLastPick || pool < kFirstPool || pool > kLastPool) return false;
  return !(pick == 10 && pool > 80);
}

bool tSumsDb::LoadTable(int pick, int pool) {
  if (pick > 10) pick = 10;
  // loadedPick_ 0 marks that no pair is loaded, so the cache can never match then.
  if (loadedPick_ != 0 && pick == loadedPick_ && pool == loadedPool_) return true;
  // Cleared first, so sums outside lo..hi read 0.
  counts_.fill(0);
  if (!HasTable(pick, pool)) {
    // No pair counts as loaded, so that every later call for this pair fails the same way.
    loadedPick_ = loadedPool_ = 0;
    return false;
  }
  loadedPick_ = pick;
  loadedPool_ = pool;
  const int lo = LowestSum(pick);
  const int hi = HighestSum(pick, pool);
  // Rounds down: for lo 6 and hi 41 the middle is 23, and its mirror 24 is filled by the same loop
  // pass.
  middle_ = (lo + hi) / 2;
  const std::vector<std::uint64_t>& half = SumTables().Half(pick, pool);
  for (int s = lo; s <= middle_; ++s) {
    counts_[s] = half[s - lo];
    // Mirrors the count onto sum lo + hi - s, since replacing each number x by pool + 1 - x maps a
    // subset summing to s onto one summing to lo + hi - s.
    counts_[lo + hi - s] = half[s - lo];
  }
  // Widens both ends over neighbouring sums whose count equals the middle count; when lo + hi is
  // odd, the two middle sums are mirrors, so the run covers both.
  middleLow_ = middleHigh_ = middle_;
  while (middleHigh_ < kMaxSum && counts_[middleHigh_ + 1] == counts_[middle_]) ++middleHigh_;
  while (middleLow_ > 0 && counts_[middleLow_ - 1] == counts_[middle_]) --middleLow_;
  return true;
}

std::uint64_t tSumsDb::SumCount(int sum) const {
  CheckRange(sum, 0, kMaxSum, "SumCount: sum outside 0..1028");
  // Reads the table loaded last; after a failed load every count is 0.
  return counts_[sum];
}

double tSumsDb::SumRangePercent(int pick, int pool, int fixed, int low, int high) {
  if (!LoadTable(pick, pool)) return 0;
  if (low < 0) low = 0;
  if (high > kMaxSum) high = kMaxSum;
  std::uint64_t total = 0;
  // An empty range (low above high) gives 0 percent.
  for (int s = low; s <= high; ++s) total = CheckedAdd(total, counts_[s]);
  return 100.0 * static_cast<double>(total) / static_cast<double>(Combinations(pool - fixed, pick - fixed));
}

std::int32_t tSumsDb::ProbableSumRange(int pick, int pool, int fixed, long double share) {
  if (!LoadTable(pick, pool)) return 0;
  const auto target = static_cast<std::int64_t>(share * static_cast<long double>(Combinations(pool - fixed, pick - fixed)));
  const int lo = LowestSum(loadedPick_);
  const int hi = HighestSum(loadedPick_, loadedPool_);
  int low = middleLow_;
  int high = middleHigh_;
  std::int64_t total = 0;
  for (int s = low; s <= high; ++s) total = CheckedAdd(total, static_cast<std::int64_t>(counts_[s]));
  // The range stops at the possible sums (a share above 1 cannot widen it further).
  while (total < target && (low > lo || high < hi)) {
    --low;
    ++high;
    total = CheckedAdd(total, static_cast<std::int64_t>(counts_[low] + counts_[high]));
  }
  // low goes in the lower 16 bits: low 20 and high 28 give 20 + 28 x 65,536 = 1,835,028.
  return low + high * 65536;
}

}  // namespace tavo
