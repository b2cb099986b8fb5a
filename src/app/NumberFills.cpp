// The fills of the pick-numbers dialog: random, balanced random and the fills from the
// current history's statistics and number groups. Each works through Add, so the power
// slots fill first, each region stays sorted and the counts follow; each ends when no
// unpicked number of the range is left.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/PickNumbersModel.h"
#include "history/cvhu.h"
#include "history/uNumberGroups.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

// Fill tags 0 to 8 in kFillItems pair a caption and a hint with a branch of Fill, and FillVisible
// hides the history tags when there is no history and tags 7 and 8 when there are no number
// groups. Fill clears a full selection and then dispatches. Tag 7 goes straight to the balanced
// group fill, and tags 2 and up must first pass HistoryRangeCheck. A wheel as large as the range
// takes every number, whatever the tag. The statistic fills rank numbers with RankByHits or
// RankByRecency into a 1-based ranking, which the fill then walks in order or samples by thirds.
const std::array<tFillItem, 9> kFillItems = {{
    {0, "&Balanced Random", ""},
    {1, "&Random Numbers", "Selects random numbers."},
    {2, "&Most Hitting Numbers", "Select numbers that have hit the most."},
    {3, "&Least Hitting Numbers", "Select numbers that have hit the least."},
    {4, "Most R&ecent Numbers", "Selects numbers that have hit most recently."},
    {5, "&Oldest Numbers", "Selects numbers that have skipped the most drawings."},
    {6, "&Special Mix",
     "Randomly Selects 1/3rd Most Hitting Numbers, 1/3rd Mid range hitting numbers, and 1/3rd lowest hitting "
     "numbers."},
    {7, "P* Corvanta &Picks (Balanced)", ""},
    {8, "P* Corvanta Picks (Not Balanced)", ""},
}};

namespace {

// Total random draws FillSpecialMix may spend across all thirds before it gives up, so the loop is
// bounded when the thirds cannot fill the wheel.
constexpr int kSpecialMixAttempts = 100000;

// Keys of 7 bits of number under the statistic; sorted, the low bits give the number.
tNumberRanking RankByKeys(std::vector<std::int64_t> keys, bool descending, bool reversedNumber) {
  // Sorting the whole key orders by the statistic first and by the low 7 bits on ties, so the way
  // the caller encodes the number decides the tie order.
  if (descending)
    std::sort(keys.begin(), keys.end(), [](std::int64_t a, std::int64_t b) { return a > b; });
  else
    std::sort(keys.begin(), keys.end());
  // Index 0 stays 0, and positions 1..keys.size() receive the numbers in sorted order.
  tNumberRanking ranking{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The low 7 bits hold the number, or 127 minus it for reversedNumber; 127 - low undoes that.
    const int low = static_cast<int>(keys[i] % 128);
    ranking[i + 1] = static_cast<std::uint8_t>(reversedNumber ? 127 - low : low);
  }
  return ranking;
}

}  // namespace

// For most, the key is hits*128 + (127 - i), sorted descending and read back reversed. For
// example, numbers 3 and 7 with 5 hits give keys 764 and 760, so 3 ranks first. For least,
// hits*128 + i sorted ascending also puts the lower number first on a tie. Numbers run
// 1..min(poolSize, 99), which fits in 7 bits.
tNumberRanking RankByHits(const std::array<std::int32_t, 101>& hits, int poolSize, bool most) {
  std::vector<std::int64_t> keys;
  for (int i = 1; i <= std::min(poolSize, 99); ++i)
    keys.push_back(static_cast<std::int64_t>(hits[static_cast<std::size_t>(i)]) * 128 + (most ? 127 - i : i));
  return RankByKeys(std::move(keys), most, most);
}

// The key is gap*128 + i. For mostRecent it sorts ascending: smallest gap first, and the lower
// number first on a tie. Otherwise it sorts descending: largest gap first, and the higher number
// first on a tie.
tNumberRanking RankByRecency(const std::array<std::int32_t, 100>& gaps, int poolSize, bool mostRecent) {
  std::vector<std::int64_t> keys;
  for (int i = 1; i <= std::min(poolSize, 99); ++i)
    keys.push_back(static_cast<std::int64_t>(gaps[static_cast<std::size_t>(i)]) * 128 + i);
  return RankByKeys(std::move(keys), !mostRecent, false);
}

// Tags 0 and 1 need nothing, tags 2..6 need a history, and tags 7 and 8 also need number groups in
// it.
bool tPickNumbersModel::FillVisible(int tag) const {
  if (tag == 0 || tag == 1) return true;
  const tCvh* history = History();
  if (!history || tag < 0 || tag > 8) return false;
  return tag < 7 || HasNumberGroups(*history);
}

bool tPickNumbersModel::HistoryRangeCheck() const {
  const tCvh* history = History();
  if (!history) return false;
  // LOW must be 0 when the history's lowest number is zero and 1 otherwise, and HIGH must equal
  // the pool size.
  const bool lowOk = low_ == 1 - history->LowestIsZero();
  const bool highOk = high_ == history->PoolSize();
  if (lowOk && highOk) return true;
  // The message names only the setting or settings that differ.
  const char* middle = !lowOk && !highOk ? "The LOW and HIGH range settings do not match."
                       : lowOk           ? "The HIGH range setting does not match."
                                         : "The LOW range setting does not match.";
  InfoBox(std::string("History fill options require that both the LOW and HIGH range settings match the selected "
                      "history file. ") +
          middle + " Please change the range if you want to use these fill options.");
  return false;
}

// Gives NextBelow(high) + low, capped at 99. With low 1 and high 49 that is 1..49, but with low 0
// it is 0..48, never high itself.
int tPickNumbersModel::RandomStart() const {
  return std::min<int>(99, static_cast<int>(ProgramRandom().NextBelow(static_cast<std::uint32_t>(std::max(high_, 0)))) + low_);
}

void tPickNumbersModel::Fill(int tag) {
  if (tag < 0 || tag > 8) return;
  // A full selection is cleared so the fill starts over; a partial one is kept and topped up.
  if (Full()) Clear();
  // Tag 7 skips both the range check and the whole-range shortcut, because its own fill handles a
  // wheel that covers the range.
  if (tag == 7) {
    FillGroupsBalanced();
    return;
  }
  if (tag >= 2 && !HistoryRangeCheck()) return;
  // A wheel with as many numbers as the range takes all of them, whatever the tag.
  if (n_ == RangeCount()) {
    FillWholeRange();
    return;
  }
  const tCvh* history = History();
  // This is 0 without a history. Only tags 0 and 1 reach here without one, and they do not use it.
  const int pool = history ? history->PoolSize() : 0;
  switch (tag) {
    case 0: FillBalancedRandom(); break;
    case 1: FillRandom(); break;
    case 2: FillByRanking(RankByHits(hits_, pool, true)); break;
    case 3: FillByRanking(RankByHits(hits_, pool, false)); break;
    case 4: FillRecency(RankByRecency(gaps_, pool, true)); break;
    case 5: FillRecency(RankByRecency(gaps_, pool, false)); break;
    case 6: FillSpecialMix(); break;
    case 8: FillGroupsPlain(); break;
    default: break;
  }
}

void tPickNumbersModel::FillWholeRange() {
  for (int n = std::max(low_, 0); n <= std::min(high_, 99); ++n) Add(n);
}

void tPickNumbersModel::FillRandom() {
  // The draw gives low .. low + high - 1 (at most 99); of those only the range counts.
  const int top = std::min({high_, low_ + high_ - 1, 99});
  auto reachableLeft = [&] {
    for (int n = std::max(low_, 0); n <= top; ++n)
      if (!Picked(n)) return true;
    return false;
  };
  // Stops once every reachable number is picked, since further draws could only repeat.
  while (!Full() && reachableLeft()) {
    const int n = RandomStart();
    if (!Picked(n)) Add(n);
  }
}

void tPickNumbersModel::FillBalancedRandom() {
  // Tolerance for the odd/even and low/high counts around half; for example, RandomBalance 0 gives
  // 1.
  const int tol = config_.RandomBalance() + 1;
  int odd = 0, low = 0;
  for (int n = std::max(low_, 0); n <= std::min(high_, 99); ++n)
    if (Picked(n)) {
      odd += n % 2;
      low += IsLow(n) ? 1 : 0;
    }
  auto acceptable = [&](int n) {
    const int filled = Filled();
    // Until half the wheel is filled, any number is accepted. After that, the count of the
    // candidate's parity and of its side, including the candidate, must stay within filled/2 ±
    // tol. For example, with n_ 10, filled 6, odd 4 and tol 1, an odd candidate makes 5 > 3+1 and
    // is refused, while an even one makes 3 and passes.
    if (filled < n_ / 2) return true;
    const int half = filled / 2;
    const int parity = (n % 2 ? odd : filled - odd) + 1;
    const int side = (IsLow(n) ? low : filled - low) + 1;
    return parity >= half - tol && parity <= half + tol && side >= half - tol && side <= half + tol;
  };
  const int count = RangeCount();
  while (!Full() && Available() > 0) {
    int n = RandomStart();
    // The walk stays within the range, a start above it wrapping as the walk does.
    if (n < low_ || n > high_) n = low_ + ((n - low_) % count + count) % count;
    // The walk visits each range number at most once from the start. If none is acceptable, the
    // first unpicked number seen is taken, which keeps the fill going at the cost of balance.
    int chosen = -1, firstFree = -1;
    for (int tries = 0; tries < count; ++tries) {
      if (!Picked(n)) {
        if (firstFree < 0) firstFree = n;
        if (acceptable(n)) {
          chosen = n;
          break;
        }
      }
      n = n + 1 > high_ ? low_ : n + 1;
    }
    if (chosen < 0) chosen = firstFree;
    // A refused Add ends the fill, so the loop cannot spin on a number it can never place.
    if (!Add(chosen)) break;
    odd += chosen % 2;
    low += IsLow(chosen) ? 1 : 0;
  }
}

void tPickNumbersModel::FillByRanking(const tNumberRanking& ranking) {
  // History is set here, because Fill reaches this only after HistoryRangeCheck, which fails
  // without one.
  const int pool = std::min(History()->PoolSize(), 99);
  // Takes unpicked numbers in rank order until the wheel is full or the ranking runs out.
  for (int pos = 1; pos <= pool && !Full(); ++pos) {
    const int n = ranking[static_cast<std::size_t>(pos)];
    if (!Picked(n)) Add(n);
  }
}

void tPickNumbersModel::FillRecency(const tNumberRanking& ranking) {
  // Walks ranking positions low_ to high_, rather than 1 to the pool size as FillByRanking does.
  for (int pos = low_; pos <= high_ && !Full(); ++pos) Add(ranking[static_cast<std::size_t>(pos)]);
}

void tPickNumbersModel::FillSpecialMix() {
  const int pool = std::min(History()->PoolSize(), 99);
  const tNumberRanking ranking = RankByHits(hits_, pool, true);
  // perThird is the wheel's share for each third, and third is the size of each rank band. For
  // example, high 49 gives 17, so the bands are ranks 1-17, 18-34 and 35-49, the last one shorter.
  const int perThird = n_ / 3;
  const int third = (high_ + 2) / 3;
  if (third <= 0) return;
  // Numbers already picked count toward their band, so topping up a wheel does not overload one
  // band.
  int counts[3] = {0, 0, 0};
  for (int pos = 1; pos <= pool; ++pos) {
    const int n = ranking[static_cast<std::size_t>(pos)];
    const int g = (pos - 1) / third;
    if (Picked(n) && g < 3) ++counts[g];
  }
  // Ranks outside the ranking read as 0.
  auto at = [&](int r) -> int { return r >= 0 && r < static_cast<int>(ranking.size()) ? ranking[static_cast<std::size_t>(r)] : 0; };
  // A third whose positions hold nothing left to take is left at once instead of spending
  // the remaining attempts (a wheel of more numbers than a third can give).
  auto thirdOpen = [&](int g) {
    for (int r = g * third + low_; r < (g + 1) * third + low_; ++r) {
      const int n = at(r);
      if (!Picked(n) && n <= high_) return true;
    }
    return false;
  };
  int attempts = kSpecialMixAttempts;
  while (!Full() && attempts > 0 && Available() > 0) {
    // Each round visits the three bands in order, with at least one draw per band. A band keeps
    // drawing until its count passes perThird, the wheel is full, the attempts run out or the band
    // has nothing left, so a band can take perThird + 1 in a round.
    for (int g = 0; g < 3 && !Full() && attempts > 0; ++g) {
      do {
        const int r = static_cast<int>(ProgramRandom().NextBelow(static_cast<std::uint32_t>(third))) + g * third + low_;
        --attempts;
        const int n = at(r);
        if (!Picked(n) && n <= high_) {
          Add(n);  // refused for a 0 beyond the pool, which still counts
          ++counts[g];
        }
      } while (!Full() && counts[g] <= perThird && attempts > 0 && Available() > 0 && thirdOpen(g));
    }
  }
}

void tPickNumbersModel::FillGroupsBalanced() {
  const tCvh* history = History();
  if (!history) return;
  // Group X numbers are never added, and group F numbers are offered first, ahead of any rank
  // order.
  const tNumberSet x = GetGroupX(*history);
  const tNumberSet f = GetGroupF(*history);
  const int pool = std::min(history->PoolSize(), 99);
  const auto& ranked = history->RankedNumbers();
  // When the wheel is at least as large as the range minus X, every non-X number of the pool is
  // added and the balancing is skipped.
  if (n_ >= RangeCount() - x.Count()) {
    for (int n = 1; n <= pool; ++n)
      if (!x.Has(n)) Add(n);
    return;
  }
  for (int n = 0; n < 104; ++n)
    if (f.Has(n)) Add(n);
  int odd = 0, low = 0;
  for (int n = 1; n <= pool; ++n)
    if (Picked(n)) {
      odd += n % 2;
      low += IsLow(n) ? 1 : 0;
    }
  // A ranked number is taken only while the counts of its parity and of its low/high side, before
  // adding, stay under n_/2 + 2. For example, n_ 10 allows at most 7 of one parity.
  const int half = n_ / 2;
  auto balanced = [&](int n) {
    const int filled = Filled();
    const int parity = n % 2 ? odd : filled - odd;
    const int side = IsLow(n) ? low : filled - low;
    return parity < half + 2 && side < half + 2;
  };
  // Up to 10 balanced passes run over the rank order, followed by a final unbalanced pass.
  for (int pass = 0; pass < 10 && !Full(); ++pass)
    for (int pos = 1; pos <= pool && !Full(); ++pos) {
      const int n = ranked[static_cast<std::size_t>(pos)];
      if (n != 0 && !Picked(n) && !x.Has(n) && balanced(n) && Add(n)) {
        odd += n % 2;
        low += IsLow(n) ? 1 : 0;
      }
    }
  // Any places the balancing left empty are filled from the rank order, still skipping X.
  for (int pos = 1; pos <= pool && !Full(); ++pos) {
    const int n = ranked[static_cast<std::size_t>(pos)];
    if (!Picked(n) && !x.Has(n)) Add(n);
  }
}

void tPickNumbersModel::FillGroupsPlain() {
  // There is no null check here because tag 8 arrives only after HistoryRangeCheck, which fails
  // without a history.
  const tCvh* history = History();
  const tNumberSet x = GetGroupX(*history);
  const tNumberSet f = GetGroupF(*history);
  const int pool = std::min(history->PoolSize(), 99);
  const auto& ranked = history->RankedNumbers();
  for (int n = 0; n < 104; ++n)
    if (f.Has(n)) Add(n);
  // Then the rank order is taken, limited to numbers in the range and outside X, without any
  // balancing.
  for (int pos = 1; pos <= pool && !Full(); ++pos) {
    const int n = ranked[static_cast<std::size_t>(pos)];
    if (InRange(n) && !x.Has(n)) Add(n);
  }
}

}  // namespace tavo
