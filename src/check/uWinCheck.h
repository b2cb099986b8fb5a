#pragma once
// The result of one Win Check: the winning tickets in ticket order with their matches,
// and the winners per prize category; and the check itself over a wheel's ticket masks.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "check/TicketMasks.h"
#include "store/uwinsets.h"

namespace tavo {

class tFilteredWheel;

constexpr int kWinMainLevels = 11;   // main matches 0..10
constexpr int kWinBonusLevels = 5;   // bonus matches 0..4
// Winners kept with their tickets; beyond it only the counts go on.
constexpr std::int64_t kMaxStoredWinners = 10'000'000;

struct tWinEntry {
  std::int32_t Ticket = 0;  // 1-based position in the wheel's ticket list
  std::uint16_t Main = 0;
  std::uint16_t Bonus = 0;
  bool operator==(const tWinEntry&) const = default;
};

using tWinCounts = std::array<std::array<std::int64_t, kWinBonusLevels>, kWinMainLevels>;

class tWinList {
 public:
  explicit tWinList(std::int64_t storeCap = kMaxStoredWinners) : storeCap_(storeCap) {}

  void Clear();
  // Main outside 0..10, bonus outside 0..4 or a ticket outside 1..2,147,483,647 raise
  // ERangeError.
  void Add(std::int64_t ticket, int main, int bonus);
  // The stored entry at 0-based position i (ERangeError outside).
  const tWinEntry& Get(std::int64_t i) const;
  void Trim();
  // Room for that many stored winners (at most the cap).
  void Reserve(std::int64_t winners);

  // Every winner added, stored or not.
  std::int64_t Count() const { return count_; }
  std::int64_t StoredCount() const { return static_cast<std::int64_t>(items_.size()); }
  std::int64_t StoreCap() const { return storeCap_; }
  const tWinCounts& Counts() const { return counts_; }
  std::int64_t CountOf(int main, int bonus) const;
  const std::vector<tWinEntry>& Items() const { return items_; }

 private:
  tWinCounts counts_{};
  std::vector<tWinEntry> items_;
  std::int64_t count_ = 0;
  std::int64_t storeCap_;
};

// Which match codes win: the set holds (main, 0), or bonus > 0 and it holds (main, bonus).
using tWinTable = std::array<bool, kMatchCodes>;
tWinTable MakeWinTable(const tWinSet& set);
bool IsWinner(const tWinSet& set, int main, int bonus);
// The bonus matches of the category that counts a ticket of these matches: its own
// (main, bonus) when the set holds it, else (main, 0) when the set holds that; -1 when
// the ticket wins nothing. So every winner is counted in exactly one category of the set.
int CountedBonus(const tWinSet& set, int main, int bonus);

// Count of the n numbers that are among the ticket's k numbers (n = 0 gives 0).
int CommonNumbers(const std::uint8_t* ticket, int k, const std::uint8_t* numbers, int n);

// Called with the count of tickets checked so far; false stops the check.
using tCheckProgress = std::function<bool(std::int64_t done)>;

// Checks every ticket against the winning numbers: winners are added to list (cleared
// first) under the category that counts them (CountedBonus). False when progress stopped
// it; the list is then incomplete.
bool CheckWinners(const tTicketMasks& tickets, const tNumberSet& main, const tNumberSet& bonus, const tWinSet& set,
                  tWinList& list, const tCheckProgress& progress = {});

// The grid of winners: row 0 the headings "Win #", "Ticket", "Match", "Combinations";
// row r the r-th winner: its number, the ticket with thousands separators, the main
// matches (with " + b" after bonus matches) and the ticket's numbers with markup (main
// numbers bold, bonus numbers blue and bold). Rows past the stored winners are blank;
// without winners row 1 reads "No tickets matched".
inline constexpr const char* kNoTicketsMatched = "No tickets matched";
std::string WinGridText(const tFilteredWheel& wheel, const tWinList& list, const tNumberSet& main,
                        const tNumberSet& bonus, int col, std::int64_t row);

}  // namespace tavo
