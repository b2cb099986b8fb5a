/*
 * Tests win checking. tWinList stores winning tickets with their match counts and keeps a count
 * per category. IsWinner, CountedBonus and MakeWinTable decide which category a ticket is counted
 * under. CheckWinners walks a wheel's ticket masks against the drawn main and bonus numbers to
 * fill the list; it reports progress through a callback that can stop it. WinGridText turns the
 * list into grid cells, with markup on the matched numbers.
 */
#include "check/uWinCheck.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "CheckTestWheels.h"
#include "TestSupport.h"
#include "core/Errors.h"

namespace tavo {
namespace {

using test::FullWheel;
using test::KeptWheel;
using test::Range;

TEST(WinList, AddCountsByCategoryAndChecksBothIndexes) {
  tWinList list;
  list.Add(4, 3, 1);
  list.Add(9, 3, 1);
  list.Add(12, 6, 0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.CountOf(3, 1), 2);
  EXPECT_EQ(list.CountOf(6, 0), 1);
  EXPECT_EQ(list.Get(1), (tWinEntry{9, 3, 1}));
  // 11 main matches, bonus level 5 and a negative count are all refused with ERangeError. None of
  // the refused adds changes the count.
  EXPECT_THROW(list.Add(1, 11, 0), ERangeError);
  EXPECT_THROW(list.Add(1, 3, 5), ERangeError);
  EXPECT_THROW(list.Add(1, -1, 0), ERangeError);
  // Get is 0-based, so index 3 is past three entries.
  EXPECT_THROW(list.Get(3), ERangeError);
  EXPECT_EQ(list.Count(), 3);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CountOf(3, 1), 0);
}

TEST(WinList, GrowsPastBlocksAndIsTrimmedToTheCount) {
  tWinList list;
  for (int i = 1; i <= 3000; ++i) list.Add(i, 4, 0);
  list.Trim();
  EXPECT_EQ(list.Count(), 3000);
  // Trim cuts the capacity down to exactly the count.
  EXPECT_EQ(list.Items().capacity(), 3000u);
  EXPECT_EQ(list.Get(2999).Ticket, 3000);
}

// Mended: the stored winners have a cap; counts and the total stay complete.
TEST(WinList, BeyondTheStoreCapOnlyTheCountsGoOn) {
  // A list that stores at most 5 winners.
  tWinList list(5);
  // i % 2 alternates bonus levels 1 and 0, four winners each.
  for (int i = 1; i <= 8; ++i) list.Add(i, 3, i % 2);
  EXPECT_EQ(list.Count(), 8);
  EXPECT_EQ(list.StoredCount(), 5);
  EXPECT_EQ(list.CountOf(3, 0) + list.CountOf(3, 1), 8);
  // Get reaches only the stored entries, and index 5 is past the cap.
  EXPECT_THROW(list.Get(5), ERangeError);
}

// Mended: ticket numbers are 64-bit up to the last one a wheel can have.
TEST(WinList, TicketsUpToTheLargestWheelAreKept) {
  // The wheel's ticket count is 64-bit.
  static_assert(std::is_same_v<decltype(std::declval<tTicketMasks>().Count()), std::int64_t>);
  tWinList list;
  list.Add(2147483647, 6, 0);
  EXPECT_EQ(list.Get(0).Ticket, 2147483647);
  // One above the 32-bit signed maximum is refused.
  EXPECT_THROW(list.Add(2147483648LL, 6, 0), ERangeError);
}

TEST(WinRule, AWinnerIsCountedUnderItsOwnCategoryElseUnderTheOneWithoutBonus) {
  tWinSet set;
  WinSetFromText(set, "1 (3,4,5,6) (5)");
  struct {
    int main, bonus;
    bool wins;
    int counted;
  } cases[] = {{3, 1, true, 0}, {3, 0, true, 0},  {2, 1, false, -1}, {5, 1, true, 1},
               {5, 0, true, 0}, {4, 2, true, 0},  {2, 0, false, -1}, {5, 2, true, 0}};
  // The set has level-0 prizes 3 to 6 and a level-1 prize of 5. 5+1 counts as level 1. 3+1 and 5+2
  // fall back to level 0. Two main matches win nothing, and CountedBonus gives -1 for them.
  for (const auto& c : cases) {
    EXPECT_EQ(IsWinner(set, c.main, c.bonus), c.wins) << c.main << "+" << c.bonus;
    EXPECT_EQ(CountedBonus(set, c.main, c.bonus), c.counted) << c.main << "+" << c.bonus;
  }
  const tWinTable table = MakeWinTable(set);
  // MatchCode indexes the table by main and bonus matches; 3+1 is marked as a win through its
  // fallback.
  EXPECT_TRUE(table[MatchCode(3, 1)]);
  EXPECT_FALSE(table[MatchCode(2, 3)]);

  // 3 main and 1 bonus match under (3, 0) without (3, 1): counted and listed as 3.
  auto wheel = KeptWheel(6, Range(7), {1});  // the ticket 1-2-3-4-5-6
  tNumberSet main, bonus;
  for (int n : {1, 2, 3, 40, 41, 42}) main.Include(n);
  bonus.Include(4);
  WinSetFromText(set, "1 (3,4,5,6) (4,5)");
  tWinList list;
  ASSERT_TRUE(CheckWinners(tTicketMasks(*wheel), main, bonus, set, list));
  ASSERT_EQ(list.Count(), 1);
  // The entry records level 0, the category it was counted under, not the one bonus number
  // matched.
  EXPECT_EQ(list.Get(0), (tWinEntry{1, 3, 0}));
  EXPECT_EQ(list.CountOf(3, 0), 1);
  EXPECT_EQ(list.CountOf(3, 1), 0);
  // Column 2 of row 1 shows only "3", with no "+ b".
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 2, 1), "3");
}

TEST(WinRule, CommonNumbersCountsTheListsNumbersOnTheTicket) {
  const std::uint8_t ticket[] = {3, 9, 17, 22};
  const std::uint8_t drawn[] = {9, 22, 40, 3};
  // 3, 9 and 22 appear in both lists; 17 and 40 do not.
  EXPECT_EQ(CommonNumbers(ticket, 4, drawn, 4), 3);
  EXPECT_EQ(CommonNumbers(ticket, 4, drawn, 0), 0);
}

TEST(WinGrid, TextsOfTheWinners) {
  // Sets English formats so the ticket column's thousands separator is a comma.
  ScopedFormatSettings english(test::EnglishFormat());
  auto wheel = FullWheel(3, {5, 7, 12, 20, 33});
  tNumberSet main, bonus;
  main.Include(7);
  main.Include(12);
  bonus.Include(33);
  tWinSet set;
  // Level 0 pays for 2 matches, level 1 for 1 or 2 matches plus the bonus.
  WinSetFromText(set, "1 (2) (1,2)");
  tWinList list;
  ASSERT_TRUE(CheckWinners(tTicketMasks(*wheel), main, bonus, set, list));
  // Row 0 holds the column headings.
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 0, 0), "Win #");
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 1, 0), "Ticket");
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 2, 0), "Match");
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 3, 0), "Combinations");
  // Ticket 1 is 5-7-12: two main matches.
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 0, 1), "1");
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 1, 1), "1");
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 2, 1), "2");
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 3, 1),
            "<font color=\"clblack\">05</font>-<b>07</b>-<b>12</b>");
  // Winners: tickets 1, 3, 5, 7, 8, 9 and 10; the fifth is ticket 8, 7-12-33: 2 + b, the
  // bonus number blue and bold.
  ASSERT_EQ(list.Count(), 7);
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 1, 5), "8");
  // The matched main numbers are bold and the bonus number is blue.
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 3, 5), "<b>07</b>-<b>12</b>-<font color=\"clblue\"><B>33</font></b>");
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 2, 5), "2 + b");
  // Row 8 is past the seven winners and is blank.
  EXPECT_EQ(WinGridText(*wheel, list, main, bonus, 3, 8), "");

  // Thousands separators in the ticket column.
  auto big = FullWheel(6, Range(20));
  tWinList one;
  one.Add(38760, 6, 0);
  // Ticket 38760 is shown with a separator.
  EXPECT_EQ(WinGridText(*big, one, main, bonus, 1, 1), "38,760");

  tWinList none;
  // An empty list shows kNoTicketsMatched in the combination cell of row 1 only; the other cells
  // stay blank.
  EXPECT_EQ(WinGridText(*wheel, none, main, bonus, 3, 1), kNoTicketsMatched);
  EXPECT_EQ(WinGridText(*wheel, none, main, bonus, 0, 1), "");
  EXPECT_EQ(WinGridText(*wheel, none, main, bonus, 3, 2), "");
}

// Mended: grid rows beyond the stored winners are blank, never read past the list.
TEST(WinGrid, RowsBeyondTheStoredWinnersAreBlank) {
  auto wheel = FullWheel(3, Range(10));
  tNumberSet main;
  for (int n : {1, 2, 3}) main.Include(n);
  tWinSet set;
  // Every match count of a 3-pick is a prize, so all C(10,3) = 120 tickets win.
  WinSetFromText(set, "0 (0,1,2,3)");
  tWinList list(50);
  ASSERT_TRUE(CheckWinners(tTicketMasks(*wheel), main, {}, set, list));
  EXPECT_EQ(list.Count(), 120);
  EXPECT_EQ(list.StoredCount(), 50);
  // Grid rows start at 1, so row 50 is the last stored winner.
  EXPECT_NE(WinGridText(*wheel, list, main, {}, 3, 50), "");
  for (int col = 0; col < 4; ++col) EXPECT_EQ(WinGridText(*wheel, list, main, {}, col, 51), "");
}

TEST(WinCheck, ProgressIsToldAndCanStopTheCheck) {
  auto wheel = FullWheel(6, Range(30));  // 593,775 tickets
  tNumberSet main;
  for (int n : {1, 2, 3, 4, 5, 6}) main.Include(n);
  tWinSet set;
  WinSetFromText(set, "0 (3,4,5,6)");
  tWinList list;
  std::vector<std::int64_t> told;
  // The callback returns false on its third call, and CheckWinners then stops and returns false.
  EXPECT_FALSE(CheckWinners(tTicketMasks(*wheel), main, {}, set, list, [&](std::int64_t done) {
    told.push_back(done);
    return told.size() < 3;
  }));
  ASSERT_EQ(told.size(), 3u);
  // The first report comes after at least 65536 tickets, and the reported counts rise.
  EXPECT_GE(told[0], 65536);
  EXPECT_LT(told[0], told[1]);
}

}  // namespace
}  // namespace tavo
