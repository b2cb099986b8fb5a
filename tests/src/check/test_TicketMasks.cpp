/*
 * Checks tTicketMasks, which holds for each wheel ticket a bit mask of the wheel places it uses.
 * The source depends on the wheel and the memory cap: a full wheel is walked, a kept wheel within
 * the cap is stored, and over the cap its ordinals are unranked at every walk. The cases check
 * that each mask matches the ticket's places, that Walk hands out match codes in batches in ticket
 * order, that a sink can stop it, and that CheckWinners matches PlainWinCheck.
 */
#include "check/TicketMasks.h"

#include <gtest/gtest.h>

#include <random>

#include "CheckTestWheels.h"
#include "PlainWinCheck.h"
#include "check/uWinCheck.h"
#include "core/Errors.h"

namespace tavo {
namespace {

using test::FullWheel;
using test::KeptWheel;
using test::Range;

// Unranks ticket i and sets bit j-1 for each wheel place j (Numbers is read from index 1) whose
// number the ticket holds.
tPlaceMask MaskOfTicket(tFilteredWheel& wheel, std::int64_t i) {
  tCombination c{};
  wheel.GetCombinationAt(c, i);
  tPlaceMask mask;
  const tWheelDef& def = wheel.Definition();
  for (int t = 0; t < def.PickSize; ++t)
    for (int j = 1; j <= def.NumberCount; ++j)
      if (def.Numbers[static_cast<size_t>(j)] == c[static_cast<size_t>(t)]) mask.Set(j - 1);
  return mask;
}

// Every code of a walk, in ticket order.
std::vector<int> Codes(const tTicketMasks& masks, const tPlaceMask& main, const tPlaceMask& bonus) {
  // Each batch must start right after the previous one and hold at most kBatch codes, so the
  // concatenation lines up with ticket ordinals 1..Count.
  std::vector<int> codes;
  std::int64_t expectFirst = 1;
  masks.Walk(main, bonus, [&](std::int64_t first, const std::uint8_t* c, int n) {
    EXPECT_EQ(first, expectFirst);
    EXPECT_LE(n, tTicketMasks::kBatch);
    expectFirst += n;
    codes.insert(codes.end(), c, c + n);
    return true;
  });
  return codes;
}

TEST(TicketMasks, TheSourceFollowsTheWheel) {
  auto full = FullWheel(3, Range(8));
  EXPECT_EQ(tTicketMasks(*full).Source(), tTicketMasks::tSource::FullWalk);
  // C(8,3) = 56 tickets.
  EXPECT_EQ(tTicketMasks(*full).Count(), 56);
  auto kept = KeptWheel(3, Range(8), {1, 5, 56});
  tTicketMasks stored(*kept);
  EXPECT_EQ(stored.Source(), tTicketMasks::tSource::Stored);
  EXPECT_EQ(stored.Count(), 3);
  EXPECT_EQ(stored.StoredBytes(), 3 * sizeof(std::uint64_t));
  // Over the cap the ordinals are unranked at every walk.
  tTicketMasks unranked(*kept, 16);
  EXPECT_EQ(unranked.Source(), tTicketMasks::tSource::Unranked);
  EXPECT_EQ(unranked.StoredBytes(), 0u);
  // More than 64 numbers take two words per ticket.
  auto wide = KeptWheel(3, Range(70), {1, 2});
  // Two tickets × two words.
  EXPECT_EQ(tTicketMasks(*wide).StoredBytes(), 4 * sizeof(std::uint64_t));
}

TEST(TicketMasks, AnOrdinalOutsideTheWheelIsARangeError) {
  auto kept = KeptWheel(3, Range(8), {1, 57});
  // Ordinal 57 lies past the 56 tickets of C(8,3), and construction throws.
  EXPECT_THROW(tTicketMasks{*kept}, ERangeError);
}

TEST(TicketMasks, TicketMasksAreThePlacesOfTheWheelsTickets) {
  struct {
    int k, n, p;
    std::vector<std::uint32_t> kept;
  } cases[] = {{3, 8, 0, {}}, {4, 9, 2, {}}, {5, 70, 4, {}}, {3, 10, 0, {2, 3, 40, 120}}, {6, 80, 1, {1, 7, 30000}}};
  for (const auto& c : cases) {
    std::vector<int> numbers = Range(c.n, 3);
    auto wheel = c.kept.empty() ? FullWheel(c.k, numbers, c.p, 99) : KeptWheel(c.k, numbers, c.kept, c.p, 99);
    // A cap of 0 forces the unranked source, so both sources are checked against MaskOfTicket on
    // up to 300 tickets.
    for (std::size_t cap : {tTicketMasks::kMemoryCap, std::size_t{0}}) {
      tTicketMasks masks(*wheel, cap);
      const std::int64_t count = std::min<std::int64_t>(masks.Count(), 300);
      for (std::int64_t i = 1; i <= count; ++i) EXPECT_EQ(masks.TicketMask(i), MaskOfTicket(*wheel, i)) << c.n << " " << i;
    }
  }
}

TEST(TicketMasks, WalkCodesCountTheMatchesOfEachTicket) {
  std::mt19937 gen(7);
  for (int round = 0; round < 12; ++round) {
    const int k = 3 + round % 5;
    const int n = k + 4 + round * 7;
    const int p = round % 3 == 0 ? std::min(2, k - 1) : 0;
    const std::vector<int> numbers = test::RandomNumbers(gen, n, p, 99);
    auto full = FullWheel(k, numbers, p, 99);
    // Kept ordinals come from RandomOrdinals with a 0.01 fraction.
    auto kept = KeptWheel(k, numbers, test::RandomOrdinals(gen, k, n, p, 0.01), p, 99);
    tPlaceMask main, bonus;
    for (int j = 0; j < n; ++j) {
      if (gen() % 5 == 0) main.Set(j);
      else if (gen() % 9 == 0) bonus.Set(j);
    }
    for (tFilteredWheel* wheel : {full.get(), kept.get()}) {
      tTicketMasks masks(*wheel);
      const std::vector<int> codes = Codes(masks, main, bonus);
      ASSERT_EQ(static_cast<std::int64_t>(codes.size()), masks.Count());
      // The step 1 + Count/500 samples about 500 tickets spread over the wheel.
      for (std::int64_t i = 1; i <= masks.Count(); i += 1 + masks.Count() / 500) {
        const tPlaceMask t = MaskOfTicket(*wheel, i);
        // The expected code comes from the bits the ticket shares with the main and bonus masks,
        // counted over both words.
        tPlaceMask m{t.Lo & main.Lo, t.Hi & main.Hi}, b{t.Lo & bonus.Lo, t.Hi & bonus.Hi};
        EXPECT_EQ(codes[static_cast<size_t>(i - 1)], MatchCode(m.Count(), b.Count())) << round << " " << i;
      }
    }
  }
}

TEST(TicketMasks, ASinkCanStopTheWalk) {
  auto wheel = FullWheel(5, Range(30));
  tTicketMasks masks(*wheel);
  int calls = 0;
  // The sink returns false on its third call, so Walk stops there and returns false.
  EXPECT_FALSE(masks.Walk({}, {}, [&](std::int64_t, const std::uint8_t*, int) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);
}

// The fast check and the plain loop agree on the winners and their categories over full and filtered wheels, power numbers, fields up to 99, numbers inside and
// outside the wheel, bonus numbers and prize sets.
TEST(TicketMasks, TheFastCheckAgreesWithThePlainLoop) {
  std::mt19937 gen(2024);
  for (int round = 0; round < 60; ++round) {
    const int k = 3 + static_cast<int>(gen() % 8);
    int n = k + 1 + static_cast<int>(gen() % (99 - k));
    const int p = gen() % 3 == 0 ? static_cast<int>(gen() % k) : 0;
    // Small enough for the plain loop.
    while (n > k + 1 && Combinations(n - p, k - p) > 60000) --n;
    // The field is never smaller than the wheel's number count.
    const int field = std::max(n, 40 + static_cast<int>(gen() % 60));
    const std::vector<int> numbers = test::RandomNumbers(gen, n, p, std::min(field, 99));
    const bool filtered = gen() % 2 == 0;
    auto wheel = filtered ? KeptWheel(k, numbers, test::RandomOrdinals(gen, k, n, p, 0.2), p, field)
                          : FullWheel(k, numbers, p, field);
    // Winning numbers of the field, some in the wheel and some not.
    std::vector<int> pool = Range(std::min(field, 99));
    std::shuffle(pool.begin(), pool.end(), gen);
    const int m = 1 + static_cast<int>(gen() % 22);
    const int b = static_cast<int>(gen() % 5);
    // Up to 22 main numbers and up to 4 bonus numbers are taken from one shuffle, so bonus never
    // repeats main.
    std::vector<std::uint8_t> main(pool.begin(), pool.begin() + std::min<int>(m, static_cast<int>(pool.size())));
    std::vector<std::uint8_t> bonus;
    for (int i = 0; i < b && m + i < static_cast<int>(pool.size()); ++i) bonus.push_back(static_cast<std::uint8_t>(pool[static_cast<size_t>(m + i)]));
    tWinSet set;
    set.BonusLevels = static_cast<std::uint8_t>(b);
    // Each bonus level's tier word gets random low 11 bits.
    for (int level = 0; level <= 4; ++level) set.Tiers[static_cast<size_t>(level)] = static_cast<std::uint32_t>(gen()) & 0x7FF;

    tWinList plain, fast;
    test::PlainWinCheck(*wheel, main, bonus, set, plain);
    tNumberSet mainSet, bonusSet;
    for (auto x : main) mainSet.Include(x);
    for (auto x : bonus) bonusSet.Include(x);
    // Checked with the default source and with cap 0, which forces unranking. Winner items and
    // category counts must both match the plain loop.
    for (std::size_t cap : {tTicketMasks::kMemoryCap, std::size_t{0}}) {
      tTicketMasks masks(*wheel, cap);
      ASSERT_TRUE(CheckWinners(masks, mainSet, bonusSet, set, fast));
      ASSERT_EQ(fast.Count(), plain.Count()) << round;
      EXPECT_EQ(fast.Items(), plain.Items()) << round;
      EXPECT_EQ(fast.Counts(), plain.Counts()) << round;
    }
  }
}

}  // namespace
}  // namespace tavo
