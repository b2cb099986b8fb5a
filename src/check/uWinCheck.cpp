/*
 * Records and counts a Win Check's winners and runs the check itself. CheckWinners makes a table
 * of winning match codes from the prize set, turns the drawn numbers into place masks of the
 * wheel's tickets, and hands both to the masks' walk. Each ticket passed back goes into tWinList,
 * with CountedBonus choosing its category. The list counts every winner per category but stores
 * entries only up to its cap, and WinGridText renders the stored entries as the grid.
 */
#include "check/uWinCheck.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"

namespace tavo {

void tWinList::Clear() {
  items_.clear();
  counts_ = {};
  count_ = 0;
}

void tWinList::Add(std::int64_t ticket, int main, int bonus) {
  CheckRange(main, 0, kWinMainLevels - 1, "Win list: main matches");
  CheckRange(bonus, 0, kWinBonusLevels - 1, "Win list: bonus matches");
  // The upper bound matches the entry's std::int32_t Ticket field.
  CheckRange<std::int64_t>(ticket, 1, 2147483647, "Win list: ticket");
  // Past the cap a winner is still counted below, so Count and Counts stay exact while StoredCount
  // stops at storeCap_.
  if (StoredCount() < storeCap_) {
    // The vector grows geometrically; no fixed steps.
    items_.push_back({static_cast<std::int32_t>(ticket), static_cast<std::uint16_t>(main),
                      static_cast<std::uint16_t>(bonus)});
  }
  ++count_;
  ++counts_[static_cast<size_t>(main)][static_cast<size_t>(bonus)];
}

const tWinEntry& tWinList::Get(std::int64_t i) const {
  CheckRange<std::int64_t>(i, 0, StoredCount() - 1, "Win list: entry");
  return items_[static_cast<size_t>(i)];
}

void tWinList::Trim() { items_.shrink_to_fit(); }

void tWinList::Reserve(std::int64_t winners) {
  // The clamp means a formula total above storeCap_ reserves no room for entries that Add would
  // refuse.
  items_.reserve(static_cast<size_t>(std::clamp<std::int64_t>(winners, 0, storeCap_)));
}

std::int64_t tWinList::CountOf(int main, int bonus) const {
  if (main < 0 || main >= kWinMainLevels || bonus < 0 || bonus >= kWinBonusLevels) return 0;
  return counts_[static_cast<size_t>(main)][static_cast<size_t>(bonus)];
}

// With a set of (4,0) and (4,1), a ticket with 4 + 2 bonus has no (4,2) tier and falls back to 0,
// while 4 + 1 counts under 1.
int CountedBonus(const tWinSet& set, int main, int bonus) {
  if (bonus > 0 && WinSetHas(set, main, bonus)) return bonus;
  return WinSetHas(set, main, 0) ? 0 : -1;
}

bool IsWinner(const tWinSet& set, int main, int bonus) { return CountedBonus(set, main, bonus) >= 0; }

tWinTable MakeWinTable(const tWinSet& set) {
  tWinTable table{};
  for (int code = 0; code < kMatchCodes; ++code) table[static_cast<size_t>(code)] = IsWinner(set, MainOfCode(code), BonusOfCode(code));
  return table;
}

// Each ticket number counts once, at its first equal, so a number repeated in numbers is not
// counted twice.
int CommonNumbers(const std::uint8_t* ticket, int k, const std::uint8_t* numbers, int n) {
  int common = 0;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < n; ++j)
      if (ticket[i] == numbers[j]) {
        ++common;
        break;
      }
  return common;
}

bool CheckWinners(const tTicketMasks& tickets, const tNumberSet& main, const tNumberSet& bonus, const tWinSet& set,
                  tWinList& list, const tCheckProgress& progress) {
  list.Clear();
  const tWinTable table = MakeWinTable(set);
  const tPlaceMask mainMask = tickets.MaskOf(main);
  const tPlaceMask bonusMask = tickets.MaskOf(bonus);
  if (tickets.Source() == tTicketMasks::tSource::FullWalk && bonusMask.Count() < kCountBonuses) {
    // A full wheel's winners are known by formula: the list takes them without growing.
    tMatchCounts counts{};
    tickets.CountMatches(mainMask, bonusMask, counts);
    std::int64_t winners = 0;
    for (int m = 0; m < kCountMains; ++m)
      for (int b = 0; b < kCountBonuses; ++b)
        if (table[static_cast<size_t>(MatchCode(m, b))]) winners += counts[static_cast<size_t>(m)][static_cast<size_t>(b)];
    // Reserving the exact total in advance avoids reallocating a list that can grow to storeCap_
    // entries during the walk.
    list.Reserve(winners);
  }
  // Progress is told about every 2^16 tickets.
  constexpr std::int64_t kReportEvery = std::int64_t{1} << 16;
  std::int64_t nextReport = kReportEvery;
  const bool done = tickets.WalkWanted(
      mainMask, bonusMask, table, [&](const std::int64_t* ticket, const std::uint8_t* codes, int count, std::int64_t walked) {
        for (int i = 0; i < count; ++i) {
          const int main = MainOfCode(codes[i]);
          list.Add(ticket[i], main, CountedBonus(set, main, BonusOfCode(codes[i])));
        }
        if (progress && walked >= nextReport) {
          // The next report is counted from the tickets actually walked, because batches can
          // overshoot a multiple of 2^16. A false from progress ends the walk with done false.
          nextReport = walked + kReportEvery;
          if (!progress(walked)) return false;
        }
        return true;
      });
  // Spare capacity is released only after a finished check.
  if (done) list.Trim();
  return done;
}

std::string WinGridText(const tFilteredWheel& wheel, const tWinList& list, const tNumberSet& main,
                        const tNumberSet& bonus, int col, std::int64_t row) {
  static const char* const kHeadings[] = {"Win #", "Ticket", "Match", "Combinations"};
  if (col < 0 || col > 3 || row < 0) return {};
  if (row == 0) return kHeadings[col];
  // An empty result still fills row 1, in the Combinations column, so the grid shows the message.
  if (list.Count() == 0) return row == 1 && col == 3 ? kNoTicketsMatched : "";
  // Rows between StoredCount and Count are winners beyond the cap; they have no entry, so they
  // stay blank.
  if (row > list.StoredCount()) return {};
  const tWinEntry& e = list.Get(row - 1);
  switch (col) {
    case 0:
      return Format("%d", {row});
    case 1:
      return Format("%.0n", {static_cast<std::int64_t>(e.Ticket)});
    case 2:
      return e.Bonus != 0 ? Format("%d + b", {static_cast<int>(e.Main)}) : Format("%d", {static_cast<int>(e.Main)});
    default:
      break;
  }
  tCombination c{};
  // The ticket's numbers are read back from the wheel by its 1-based position, because an entry
  // keeps only that position.
  wheel.GetCombinationAt(c, e.Ticket);
  std::string text;
  const int k = wheel.Definition().PickSize;
  for (int i = 0; i < k; ++i) {
    const int n = c[static_cast<size_t>(i)];
    if (i > 0) text += '-';
    // Main numbers are tested first, so a number that is in both sets shows bold, not blue.
    if (main.Has(n))
      text += "<b>" + TwoDigits(n) + "</b>";
    else if (bonus.Has(n))
      text += "<font color=\"clblue\"><B>" + TwoDigits(n) + "</font></b>";
    else
      text += "<font color=\"clblack\">" + TwoDigits(n) + "</font>";
  }
  return text;
}

}  // namespace tavo
