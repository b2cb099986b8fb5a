#include "app/WinInfoModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "core/Format.h"
#include "engine/uWheel.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

tWheelDef Def(int k, int n, int p = 0) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = n;
  d.PowerCount = p;
  return d;
}

std::vector<std::vector<std::string>> Table(const tWinInfoModel& m) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < m.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < m.ColCount(); ++c) rows.back().push_back(m.Cell(c, r));
  }
  return rows;
}

class WinInfoModelTest : public ::testing::Test {
 protected:
  ScopedFormatSettings english_{test::EnglishFormat()};
};

TEST_F(WinInfoModelTest, PickThreeOfTen) {
  tWinInfoModel m(Def(3, 10));
  EXPECT_EQ(m.WheelName(), "Full Wheel 33010");
  EXPECT_EQ(m.TotalText(), "Total Combinations: 120");
  EXPECT_FALSE(m.PowerRightVisible());
  const std::vector<std::vector<std::string>> expected = {
      {"Correct", "Match 3 ", "Match 2 "},
      {" 3", "1", "21"},
      {" 2", "-", "8"},
  };
  EXPECT_EQ(Table(m), expected);
  EXPECT_TRUE(tWinInfoModel::Centered(0));
  EXPECT_FALSE(tWinInfoModel::Centered(1));
}

TEST_F(WinInfoModelTest, PickTenOfTwenty) {
  tWinInfoModel m(Def(10, 20));
  ASSERT_EQ(m.ColCount(), 6);
  ASSERT_EQ(m.RowCount(), 6);
  EXPECT_EQ(m.Cell(1, 0), "Match 10 ");
  EXPECT_EQ(m.Cell(5, 0), "Match 6 ");
  EXPECT_EQ(m.Cell(0, 1), "10");
  EXPECT_EQ(m.Cell(0, 5), " 6");
  EXPECT_EQ(m.Cell(1, 1), "1");
  EXPECT_EQ(m.Cell(4, 5), "-");
  EXPECT_EQ(m.Cell(5, 5), Format("%.0n", {Combinations(6, 6) * Combinations(14, 4)}));
  EXPECT_EQ(tWinInfoModel::ColumnWidthText(1), "Match 10");
  EXPECT_EQ(tWinInfoModel::ColumnWidthText(3), "Match 10IIII");
}

TEST_F(WinInfoModelTest, SpinRules) {
  tWinInfoModel m(Def(7, 8));
  m.PickUp();
  EXPECT_EQ(m.PickSize(), 8);
  EXPECT_EQ(m.NumberCount(), 9);
  m.NumbersDown();  // n stays above k
  EXPECT_EQ(m.NumberCount(), 9);
  m.PickUp();
  m.PickUp();
  m.PickUp();
  EXPECT_EQ(m.PickSize(), 10);
  EXPECT_EQ(m.NumberCount(), 11);
  for (int i = 0; i < 100; ++i) m.NumbersUp();
  EXPECT_EQ(m.NumberCount(), 99);
  for (int i = 0; i < 10; ++i) m.PickDown();
  EXPECT_EQ(m.PickSize(), 3);

  // Power numbers: at most 4 and at most k - 2 by the button.
  tWinInfoModel six(Def(6, 20));
  for (int i = 0; i < 9; ++i) six.PowerUp();
  EXPECT_EQ(six.PowerCount(), 4);
  EXPECT_EQ(six.PowerRight(), 4);
  tWinInfoModel five(Def(5, 20));
  for (int i = 0; i < 9; ++i) five.PowerUp();
  EXPECT_EQ(five.PowerCount(), 3);
  EXPECT_TRUE(five.PowerRightVisible());
  five.RightDown();
  five.RightDown();
  EXPECT_EQ(five.PowerRight(), 1);
  five.RightUp();
  EXPECT_EQ(five.PowerRight(), 2);
  five.RightUp();
  five.RightUp();
  EXPECT_EQ(five.PowerRight(), 3);
  five.PowerDown();
  EXPECT_EQ(five.PowerCount(), 2);
  EXPECT_EQ(five.PowerRight(), 2);
  five.PowerDown();
  five.PowerDown();
  five.PowerDown();
  EXPECT_EQ(five.PowerCount(), 0);
  EXPECT_EQ(five.PowerRight(), 0);
  five.RightUp();
  EXPECT_EQ(five.PowerRight(), 0);
}

TEST_F(WinInfoModelTest, LoweringThePickSizeKeepsAWheelThatExists) {
  // From the index: pick 8 with 6 power numbers.
  tWinInfoModel m(Def(8, 20, 6));
  EXPECT_EQ(m.PowerRight(), 6);
  m.PickDown();  // k 7: p 6 stays
  EXPECT_EQ(m.PowerCount(), 6);
  m.PickDown();  // k 6: p 5
  EXPECT_EQ(m.PickSize(), 6);
  EXPECT_EQ(m.PowerCount(), 5);
  EXPECT_EQ(m.PowerRight(), 5);
  m.PickDown();
  m.PickDown();
  m.PickDown();
  EXPECT_EQ(m.PickSize(), 3);
  EXPECT_EQ(m.PowerCount(), 2);
  EXPECT_EQ(m.PowerRight(), 2);
  EXPECT_EQ(m.Total(), 18);  // C(18, 1), not the 1 of a wheel that cannot exist
  // A lower pr is kept.
  tWinInfoModel low(Def(5, 20, 3));
  low.RightDown();
  low.RightDown();
  low.PickDown();
  EXPECT_EQ(low.PowerCount(), 3);
  EXPECT_EQ(low.PowerRight(), 1);
  low.PickDown();
  EXPECT_EQ(low.PowerCount(), 2);
  EXPECT_EQ(low.PowerRight(), 1);
}

TEST_F(WinInfoModelTest, RowsNoDrawCanGiveShowDashes) {
  // Pick 5 of 10 with one power number, none of it drawn: 5 of the 9 others can be.
  tWinInfoModel five(Def(5, 10, 1));
  five.RightDown();
  ASSERT_EQ(five.PowerRight(), 0);
  EXPECT_EQ(Table(five)[1], (std::vector<std::string>{" 5", "0", "5", "40", "60"}));
  // Pick 6 of 7 with two power numbers, neither drawn: only 5 others exist.
  tWinInfoModel m(Def(6, 7, 2));
  m.RightDown();
  m.RightDown();
  ASSERT_EQ(m.PowerRight(), 0);
  EXPECT_EQ(Table(m)[1], (std::vector<std::string>{" 6", "- ", "- ", "- ", "- ", "- "}));
  EXPECT_EQ(Table(m)[2], (std::vector<std::string>{" 5", "-", "0", "5", "0", "0"}));
  // Three power numbers drawn: a draw holds at least three of the numbers.
  tWinInfoModel three(Def(6, 10, 3));
  ASSERT_EQ(three.PowerRight(), 3);
  EXPECT_EQ(Table(three)[5], (std::vector<std::string>{" 2", "-", "-", "-", "-", "- "}));
  EXPECT_EQ(m.PrintHeading(), "Pick-6 Wheel with 7 Numbers and 0 of 2 Power Numbers");
  EXPECT_EQ(tWinInfoModel(Def(6, 21)).PrintHeading(), "Pick-6 Wheel with 21 Numbers");
  EXPECT_EQ(tWinInfoModel(Def(6, 21)).WheelName(), "Full Wheel 66021");
}

TEST_F(WinInfoModelTest, TotalTexts) {
  EXPECT_EQ(tWinInfoModel::TotalText(1234567), "Total Combinations: 1,234,567 (1.2 Million)");
  EXPECT_EQ(tWinInfoModel::TotalText(1000), "Total Combinations: 1,000");
  EXPECT_EQ(tWinInfoModel::TotalText(1001), "Total Combinations: 1,001 (1.0 Thousand)");
  EXPECT_EQ(tWinInfoModel(Def(6, 49)).TotalText(), "Total Combinations: 13,983,816 (14.0 Million)");
}

// Tickets of the full wheel (power numbers 1..p on every ticket) meeting a draw that holds
// pr power numbers and correct - pr others, counted one by one.
std::int64_t BruteForce(int k, int n, int p, int pr, int correct, int match) {
  if (correct < pr) return 0;  // no such draw
  std::vector<int> drawn(static_cast<std::size_t>(n + 1), 0);
  for (int i = 1; i <= pr; ++i) drawn[i] = 1;
  for (int i = 0; i < correct - pr; ++i) drawn[p + 1 + i] = 1;
  std::int64_t count = 0;
  const int free = n - p, pick = k - p;
  for (std::uint32_t mask = 0; mask < (1u << free); ++mask) {
    if (__builtin_popcount(mask) != pick) continue;
    int hits = pr;
    for (int b = 0; b < free; ++b)
      if (mask & (1u << b)) hits += drawn[p + 1 + b];
    if (hits == match) ++count;
  }
  return count;
}

TEST_F(WinInfoModelTest, EveryValueCellEqualsABruteForceCount) {
  int checked = 0;
  for (int k = 3; k <= 8; ++k)
    for (int n = k + 1; n <= std::min(k + 6, 14); ++n)
      for (int p = 0; p <= std::min(4, k - 2); ++p)
        for (int pr = 0; pr <= p; ++pr) {
          tWinInfoModel m(Def(k, n, p));
          while (m.PowerRight() > pr) m.RightDown();
          for (int r = 1; r < m.RowCount(); ++r)
            for (int c = 1; c < m.ColCount(); ++c) {
              const std::string cell = m.Cell(c, r);
              if (cell == "-" || cell == "- ") continue;
              const int correct = k - r + 1, match = k - c + 1;
              ASSERT_EQ(cell, Format("%.0n", {BruteForce(k, n, p, pr, correct, match)}))
                  << k << "/" << n << " p " << p << " pr " << pr << " correct " << correct << " match " << match;
              ++checked;
            }
        }
  EXPECT_GT(checked, 1000);
}

// Every draw of the player's numbers that holds correct of them, pr of those power
// numbers, against every ticket of the full wheel: a cell is the count each such draw
// gives (they all give the same), and holds a dash only where no draw gives a ticket
// that many matches.
TEST_F(WinInfoModelTest, EveryCellAgainstEveryDraw) {
  const auto bits = [](std::uint32_t mask) { return __builtin_popcount(mask); };
  for (int k = 3; k <= 7; ++k)
    for (int n = k + 1; n <= std::min(k + 5, 11); ++n)
      for (int p = 0; p <= std::min(4, k - 1); ++p)
        for (int pr = 0; pr <= p; ++pr) {
          tWheelDef d = Def(k, n, p);
          tWinInfoModel m(d);
          while (m.PowerRight() > pr) m.RightDown();
          ASSERT_EQ(m.PowerRight(), pr);
          const std::uint32_t power = (1u << p) - 1;  // numbers 1..p
          std::vector<std::uint32_t> tickets;
          for (std::uint32_t t = 0; t < (1u << n); ++t)
            if (bits(t) == k && (t & power) == power) tickets.push_back(t);
          for (int r = 1; r < m.RowCount(); ++r) {
            const int correct = k - r + 1;
            // Per match count: the count of every draw, -1 before the first draw.
            std::vector<std::int64_t> counts(static_cast<std::size_t>(k + 1), -1);
            bool same = true;
            for (std::uint32_t draw = 0; draw < (1u << n); ++draw) {
              if (bits(draw) != correct || bits(draw & power) != pr) continue;
              std::vector<std::int64_t> hits(static_cast<std::size_t>(k + 1), 0);
              for (std::uint32_t t : tickets) ++hits[static_cast<std::size_t>(bits(t & draw))];
              for (int a = 0; a <= k; ++a) {
                std::int64_t& c = counts[static_cast<std::size_t>(a)];
                if (c >= 0 && c != hits[static_cast<std::size_t>(a)]) same = false;
                c = hits[static_cast<std::size_t>(a)];
              }
            }
            ASSERT_TRUE(same);
            for (int col = 1; col < m.ColCount(); ++col) {
              const int match = k - col + 1;
              const std::string cell = m.Cell(col, r);
              const std::int64_t count = counts[static_cast<std::size_t>(match)];
              const std::string where = Format("pick %d of %d, %d of %d power right, correct %d, match %d",
                                               {k, n, pr, p, correct, match});
              if (cell == "-" || cell == "- ")
                EXPECT_LE(count, 0) << where;
              else
                EXPECT_EQ(cell, Format("%.0n", {count})) << where;
            }
          }
        }
}

}  // namespace
}  // namespace tavo
