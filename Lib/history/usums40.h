#pragma once
// Counts of the k-of-n combinations (k numbers of 1..n) by their sum, for pick sizes 3 to
// 10 and fields of 15 to 99 numbers; pick 10 has no table for fields of 81 to 99 numbers.
// The tables are computed exactly when first asked for.
#include <array>
#include <cstdint>

namespace tavo {

class tSumsDb {
 public:
  static constexpr int kMaxSum = 1028;

  tSumsDb() = default;

  // Loads the counts of a pair (a pick above 10 is taken as 10). False for a pair without
  // a table: no pair is then loaded, the counts are 0 and the middle sums keep their values.
  bool LoadTable(int pick, int pool);
  // Pick 3..10, pool 15..99, and a table exists for the pair.
  static bool HasTable(int pick, int pool);
  // The count of a sum (0..1,028; anything else raises ERangeError) in the loaded table.
  std::uint64_t SumCount(int sum) const;
  // 100 x (combinations with a sum in low..high) / C(pool - fixed, pick - fixed); 0 when
  // the pair has no table.
  double SumRangePercent(int pick, int pool, int fixed, int low, int high);
  // The narrowest range around the middle that holds the share of all combinations,
  // packed as low + high x 65,536; 0 when the pair has no table.
  std::int32_t ProbableSumRange(int pick, int pool, int fixed, long double share);
  // The run of most frequent sums around the middle of the loaded table.
  std::int32_t MiddleLow() const { return middleLow_; }
  std::int32_t MiddleHigh() const { return middleHigh_; }

 private:
  int loadedPick_ = 0;
  int loadedPool_ = 0;
  std::array<std::uint64_t, kMaxSum + 1> counts_{};
  int middle_ = 0;
  std::int32_t middleLow_ = 0;
  std::int32_t middleHigh_ = 0;
};

}  // namespace tavo
