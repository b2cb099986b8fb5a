#include "check/WinReport.h"

#include <gtest/gtest.h>

#include "CheckTestWheels.h"

namespace tavo {
namespace {

using tTable = std::vector<std::vector<std::string>>;

TEST(WinReport, BlocksOfAPage) {
  struct {
    std::int64_t rows;
    int bottom, blockWidth;
    int rowsPerBlock, blocks;
    std::int64_t onPage;
  } cases[] = {
      {10, 1000, 300, 4, 3, 10},   // 10 winners, room for 3 blocks: 4, 4 and 2
      {7, 1000, 200, 2, 4, 7},     // 7 winners over 4 blocks: 2, 2, 2 and 1
      {500, 1000, 300, 78, 3, 234},  // a full page: (1000 - (200 + 20)) div 10 rows per block
      {1, 1000, 300, 1, 3, 1},
      {5, 210, 2000, 1, 1, 1},     // no room: still one row in one block
  };
  for (const auto& c : cases) {
    const tWinBlockLayout l = PlanWinBlocks(c.rows, 200, c.bottom, 10, 1000, c.blockWidth, 100);
    EXPECT_EQ(l.RowsPerBlock, c.rowsPerBlock) << c.rows;
    EXPECT_EQ(l.Blocks, c.blocks) << c.rows;
    EXPECT_EQ(l.RowsOnPage, c.onPage) << c.rows;
  }
  // The gap spreads the blocks over the width.
  EXPECT_EQ(PlanWinBlocks(10, 200, 1000, 10, 1000, 300, 100).Gap, 25);
}

struct tReportFixture {
  std::unique_ptr<tFilteredWheel> wheel = test::FullWheel(6, {40, 1, 2, 3, 4, 5, 6, 7}, 1);
  tWinReportData data;
  tReportFixture() {
    data.Wheel = wheel.get();
    data.MainNumbers = {1, 2, 3, 40, 41, 42};
    WinSetFromText(data.Prize, "1 (3,4,5,6) (4,5)");
    data.Counts[4][0] = 7;
    data.Counts[5][1] = 2;
    data.Counts[3][1] = 9;  // not a prize of level 1: shown as "-"
  }
};

TEST(WinReport, TableWithBonusNumbers) {
  tReportFixture f;
  f.data.BonusNumbers = {4};
  EXPECT_EQ(WinReportTable(f.data),
            (tTable{{"", "Match 6", "Match 5", "Match 4", "Match 3", "Match 2", "Match 1", "Match 0"},
                    {"No Bonus", "0", "0", "7", "0", "-", "-", "-"},
                    {"+ 1 bonus", "-", "2", "0", "-", "-", "-", "-"}}));
  const auto parts = WinReportMatchedParts(f.data);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].first, "Main Numbers Matched: ");
  EXPECT_EQ(parts[1].first, "     Bonus Numbers Matched: ");
  EXPECT_EQ(parts[1].second, "0 of 1");
  EXPECT_EQ(parts[2].first, "     Power Numbers Matched: ");
}

TEST(WinReport, TypedWithoutBonusHasOneTotalsRow) {
  tReportFixture f;
  f.data.MainNumbers = {1, 2, 3, 4};
  f.data.MainMatched = 4;
  // Zero bonus numbers are not tested.
  f.data.BonusNumbers = {0};
  EXPECT_EQ(WinReportTable(f.data),
            (tTable{{"", "Match 4", "Match 3", "Match 2", "Match 1", "Match 0"}, {"Totals", "7", "0", "-", "-", "-"}}));
  const auto parts = WinReportMatchedParts(f.data);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].second, "4 of 4");
  EXPECT_EQ(parts[1].first, "     Power Numbers Matched: ");
}

// Mended: the table reads at most four bonus levels.
TEST(WinReport, AtMostFourBonusRows) {
  tReportFixture f;
  f.data.BonusNumbers = {8, 9, 10, 11, 12, 13};
  EXPECT_EQ(WinReportTable(f.data).size(), 6u);
}

TEST(WinReport, VersionLine) { EXPECT_EQ(WinReportVersionLine("1.0.0.1"), "TAVO Version: 1.0.0.1"); }

}  // namespace
}  // namespace tavo
