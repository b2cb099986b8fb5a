#include "app/IndexBandPlanner.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// A page with room for three bands of 100 rows of height 10.
tBandPlanInput Page(int rows) {
  tBandPlanInput in;
  in.Left = 100;
  in.Right = 3100;
  in.Top0 = 200;
  in.Bottom = 200 + 101 * 10;  // (Bottom - Top0) div h - 1 = 100
  in.GridWidth = 900;
  in.Gap = 50;
  in.RowHeight = 10;
  in.RowCount = rows;
  in.FirstPage = 1;
  in.LastPage = 9999;
  return in;
}

TEST(IndexBandPlanner, AShortGridIsSpreadEvenlyOverTheBands) {
  const tBandPlan plan = PlanBands(Page(90));  // a pick-10 index
  EXPECT_EQ(plan.Bands, 3);
  EXPECT_EQ(plan.Spacing, (3000 - 3 * 900) / 4);
  EXPECT_EQ(plan.RowsPerBand, 30);
  EXPECT_EQ(plan.RowsPerPage, 90);
  EXPECT_EQ(plan.Pages, 1);
  ASSERT_EQ(plan.Rows.size(), 89u);  // the data rows
  const tBandRow& first = plan.Rows[0];
  EXPECT_TRUE(first.PageHeading);
  EXPECT_FALSE(first.NewPage);
  EXPECT_TRUE(first.Headings);
  EXPECT_EQ(first.X, 100 + 75);
  EXPECT_EQ(first.Y, 210);
  EXPECT_TRUE(plan.Rows[29].LastOfBand);  // row 30
  const tBandRow& second = plan.Rows[30];  // row 31 starts band 2
  EXPECT_TRUE(second.Headings);
  EXPECT_FALSE(second.PageHeading);
  EXPECT_EQ(second.X, 100 + 2 * 75 + 900);
  EXPECT_EQ(second.Y, 210);
  EXPECT_EQ(plan.Rows[60].X, 100 + 3 * 75 + 2 * 900);
  EXPECT_EQ(plan.Rows[88].Y, 210 + 28 * 10);
  EXPECT_TRUE(plan.Rows[88].LastOfBand);  // the grid's last row closes its band
}

TEST(IndexBandPlanner, PagesAndAPageRange) {
  tBandPlanInput in = Page(1000);
  const tBandPlan all = PlanBands(in);
  EXPECT_EQ(all.RowsPerBand, 100);
  EXPECT_EQ(all.RowsPerPage, 300);
  EXPECT_EQ(all.Pages, 4);
  int pages = 0;
  for (const tBandRow& r : all.Rows) pages += r.PageHeading;
  EXPECT_EQ(pages, 4);
  EXPECT_TRUE(all.Rows[300].NewPage);
  EXPECT_EQ(all.Rows[300].Row, 301);
  EXPECT_EQ(all.Rows[300].X, all.Rows[0].X);

  // From page 2: the first row is P + 1, on a page of its own.
  in.FirstPage = 2;
  in.LastPage = 2;
  const tBandPlan second = PlanBands(in);
  EXPECT_EQ(second.FirstRow, 301);
  EXPECT_EQ(second.LastRow, 600);
  ASSERT_EQ(second.Rows.size(), 300u);
  EXPECT_EQ(second.Rows[0].Row, 301);
  EXPECT_FALSE(second.Rows[0].NewPage);
  EXPECT_TRUE(second.Rows[0].PageHeading);
  EXPECT_TRUE(second.Rows[0].Headings);
  EXPECT_EQ(second.Rows[0].X, 100 + 75);

  // Only the first page proposed: the first page alone.
  in.FirstPage = in.LastPage = 1;
  EXPECT_EQ(PlanBands(in).Rows.size(), 300u);
  // A first page past the grid prints nothing.
  in.FirstPage = in.LastPage = 9;
  EXPECT_TRUE(PlanBands(in).Rows.empty());
}

TEST(IndexBandPlanner, PageRangesFarOutAreClampedIn64Bits) {
  tBandPlanInput in = Page(1000);
  in.FirstPage = 2000000000;
  in.LastPage = 2100000000;
  const tBandPlan plan = PlanBands(in);
  EXPECT_EQ(plan.LastPage, 4);
  EXPECT_LE(plan.FirstRow, 1000);
  EXPECT_EQ(plan.LastRow, 1000);
  EXPECT_TRUE(plan.Rows.empty());
}

TEST(IndexBandPlanner, AGridWiderThanThePageStillPrints) {
  tBandPlanInput in = Page(90);
  in.GridWidth = 5000;
  const tBandPlan plan = PlanBands(in);
  EXPECT_EQ(plan.Bands, 1);
  EXPECT_EQ(plan.Spacing, 0);
  EXPECT_EQ(plan.Rows.size(), 89u);
  EXPECT_EQ(plan.Rows[0].X, 100);
}

TEST(IndexBandPlanner, APageShorterThanTwoRowsStillPrints) {
  tBandPlanInput in = Page(90);
  in.Bottom = in.Top0 + 15;  // one row of height 10 and no room for another
  const tBandPlan plan = PlanBands(in);
  EXPECT_EQ(plan.RowsPerBand, 1);
  EXPECT_EQ(plan.RowsPerPage, 3);
  EXPECT_EQ(plan.Pages, 30);
  EXPECT_EQ(plan.Rows.size(), 89u);
  in.Bottom = in.Top0 - 50;  // no room at all
  in.RowHeight = 0;
  EXPECT_EQ(PlanBands(in).RowsPerBand, 1);
  EXPECT_EQ(PlanBands(in).Rows.size(), 89u);
}

// The plan says when the page has no room for the grid: wider than the page, or no row
// below the heading row.
TEST(IndexBandPlanner, ThePlanSaysWhenThePageHasNoRoomForTheGrid) {
  EXPECT_TRUE(PlanBands(Page(90)).Fits);
  tBandPlanInput in = Page(90);
  in.GridWidth = 3001;
  EXPECT_FALSE(PlanBands(in).Fits);
  in.GridWidth = 3000;
  EXPECT_TRUE(PlanBands(in).Fits);
  in = Page(90);
  in.Bottom = in.Top0 + 15;
  EXPECT_FALSE(PlanBands(in).Fits);
  in.Bottom = in.Top0 + 20;
  EXPECT_TRUE(PlanBands(in).Fits);
}

}  // namespace
}  // namespace tavo
