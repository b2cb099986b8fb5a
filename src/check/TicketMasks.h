#pragma once
// A wheel's tickets as bit masks over its number places (bit j: the wheel's (j+1)-th
// number), for checks that count how many winning numbers each ticket holds. A full
// wheel is walked in lexicographic order with prefix sums, so nothing is stored; the
// tickets of a filtered wheel are unranked once from their ordinals and kept, up to a
// memory cap, then reused by every check. Over the cap they are unranked at every walk.
//
// A walk hands out match codes: main matches * 16 + bonus matches, in batches. Counts
// of tickets per (main, bonus) pair come faster: a full wheel's by formula, stored
// tickets' from the counts of the sets of places they hold (by inclusion-exclusion over
// the drawn places) or from bit columns (one per place) added up 64 tickets at a time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/NumberSet.h"

namespace tavo {

class tFilteredWheel;

// Bits 0..63 in Lo, 64..127 in Hi.
struct tPlaceMask {
  std::uint64_t Lo = 0;
  std::uint64_t Hi = 0;

  void Set(int bit) {
    if (bit < 64)
      Lo |= std::uint64_t{1} << bit;
    else
      Hi |= std::uint64_t{1} << (bit - 64);
  }
  bool Has(int bit) const { return bit < 64 ? (Lo >> bit) & 1 : (Hi >> (bit - 64)) & 1; }
  int Count() const { return __builtin_popcountll(Lo) + __builtin_popcountll(Hi); }
  bool operator==(const tPlaceMask&) const = default;
};

// Match code of a ticket: main matches in the high nibble, bonus matches in the low one.
constexpr int kMatchCodeShift = 4;
constexpr int kMatchCodes = 11 << kMatchCodeShift;  // main 0..10, bonus 0..15
inline constexpr int MatchCode(int main, int bonus) { return (main << kMatchCodeShift) | bonus; }
inline constexpr int MainOfCode(int code) { return code >> kMatchCodeShift; }
inline constexpr int BonusOfCode(int code) { return code & ((1 << kMatchCodeShift) - 1); }

// Tickets of each exact pair of matches, [main 0..10][bonus 0..4].
constexpr int kCountMains = 11;
constexpr int kCountBonuses = 5;
using tMatchCounts = std::array<std::array<std::uint32_t, kCountBonuses>, kCountMains>;
// Asked between long stretches of a count; true stops it.
using tCountPump = std::function<bool()>;

// Receives the codes of tickets first .. first + count - 1 (1-based ticket numbers);
// returns false to stop the walk.
using tMatchSink = std::function<bool(std::int64_t first, const std::uint8_t* codes, int count)>;
// Which match codes a walk hands out.
using tWantedCodes = std::array<bool, kMatchCodes>;
// Receives Count tickets of wanted codes (1-based ticket numbers, ascending) and the
// tickets walked so far; returns false to stop the walk.
using tHitSink =
    std::function<bool(const std::int64_t* tickets, const std::uint8_t* codes, int count, std::int64_t walked)>;

class tTicketMasks {
 public:
  // Bytes the stored masks of a filtered wheel may take.
  static constexpr std::size_t kMemoryCap = std::size_t{256} << 20;
  // Tickets per batch of a walk.
  static constexpr int kBatch = 4096;

  enum class tSource {
    None,      // no tickets
    FullWalk,  // every combination of the wheel, walked
    Stored,    // the filtered wheel's tickets, unranked once and kept
    Unranked   // the filtered wheel's tickets, unranked at every walk (over the cap)
  };

  tTicketMasks() = default;
  // The tickets the wheel shows (its CombinationCount): its result list when it has one,
  // none after a run that kept nothing, else the full wheel.
  explicit tTicketMasks(const tFilteredWheel& wheel, std::size_t memoryCap = kMemoryCap);

  tSource Source() const { return source_; }
  std::int64_t Count() const { return count_; }
  int Places() const { return places_; }
  int PickSize() const { return pick_; }
  // Bytes held by the stored masks.
  std::size_t StoredBytes() const { return stored_.size() * sizeof(std::uint64_t); }

  // The places of the wheel's numbers that are in the set; numbers outside the wheel set
  // no bit.
  tPlaceMask MaskOf(const tNumberSet& numbers) const;
  // The places of ticket i (1-based).
  tPlaceMask TicketMask(std::int64_t i) const;

  // Keeps one bit column per place over the stored tickets (bit i of a column: ticket
  // i + 1 holds the place), so a count reads only the columns of the drawn places. False
  // when there are no stored tickets or the columns would pass the memory cap.
  bool BuildColumns();
  bool HasColumns() const { return !columns_.empty(); }
  std::size_t ColumnBytes() const { return columns_.size() * sizeof(std::uint64_t); }

  // Keeps, for every set of fewer places than the pick size, how many stored tickets
  // hold it, and which sets of pick size are tickets, so a count against a few drawn
  // places comes from the sets among them. False when there are no stored tickets, the
  // tables would pass the memory cap or be large beside the tickets.
  bool BuildSubsetCounts();
  bool HasSubsetCounts() const { return !levels_.empty(); }
  // Places a count by subset counts takes at most (main and bonus together).
  static constexpr int kSubsetPlaces = 12;

  // The tickets of each (main, bonus) pair against the two masks: a full wheel by
  // formula, stored tickets from their subset counts (up to kSubsetPlaces drawn
  // places) or bit columns when built, others by a walk. The bonus mask holds at most 4
  // places. False when the pump stopped the count.
  bool CountMatches(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts,
                    const tCountPump& pump = {}) const;
  // The same by walking the tickets (the reference of the faster ways).
  bool CountByWalk(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts,
                   const tCountPump& pump = {}) const;

  // Walks every ticket in order, handing out match codes against the two masks in
  // batches of at most kBatch. False when the sink stopped the walk.
  bool Walk(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const;
  // Walks every ticket in order and hands out those with a wanted code, in batches of
  // at most kBatch; the sink is also called at least every kBatch * 16 tickets walked. A
  // full wheel leaves out the stretches of tickets where no wanted code can come. False
  // when the sink stopped the walk.
  bool WalkWanted(const tPlaceMask& main, const tPlaceMask& bonus, const tWantedCodes& wanted,
                  const tHitSink& sink) const;

 private:
  bool WalkWantedFull(const tPlaceMask& main, const tPlaceMask& bonus, const tWantedCodes& wanted,
                      const tHitSink& sink) const;
  bool WalkFull(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const;
  bool WalkStored(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const;
  bool WalkUnranked(const tPlaceMask& main, const tPlaceMask& bonus, const tMatchSink& sink) const;
  tPlaceMask OrdinalMask(std::uint32_t ordinal) const;
  void CountFullWheel(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts) const;
  bool CountColumns(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts,
                    const tCountPump& pump) const;
  bool CountSubsets(const tPlaceMask& main, const tPlaceMask& bonus, tMatchCounts& counts) const;
  // The tables number the places from the last: tickets in order then meet their sets
  // nearly in order.
  int Reversed(int place) const { return places_ - 1 - place; }

  tSource source_ = tSource::None;
  std::int64_t count_ = 0;
  int places_ = 0;
  int pick_ = 0;
  int power_ = 0;
  std::vector<std::uint8_t> numbers_;  // the number at each place
  bool wide_ = false;                  // two words per stored mask
  std::vector<std::uint64_t> stored_;
  const std::vector<std::uint32_t>* ordinals_ = nullptr;  // the wheel's, when unranked
  std::size_t memoryCap_ = kMemoryCap;
  std::size_t columnWords_ = 0;         // words per column
  std::vector<std::uint64_t> columns_;  // place-major: column j at j * columnWords_
  // levels_[j][r]: the tickets that hold the set of j places of colex rank r (j < pick);
  // bit r of ticketSets_: the set of pick size of colex rank r is a ticket.
  std::vector<std::vector<std::uint32_t>> levels_;
  std::vector<std::uint64_t> ticketSets_;
};

}  // namespace tavo
