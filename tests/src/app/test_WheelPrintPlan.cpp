/*
 * Checks the print layout that PlanWheelPrint derives from page metrics, and the heading and
 * column texts printed with it. Each layout case starts from one fixed page, changes a field or
 * two through a lambda, and compares the plan field by field with hand-traced numbers. The text
 * tests pin exact strings under English format settings.
 */
#include "app/WheelPrintPlan.h"

#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"
#include "engine/uWheel.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

// A 1000 x 1000 page at 100 dpi, text 10 high, padding 5, a first gap of 16; blocks of
// 40 + 100 + 20 text pixels, each column with 2 x 5 + 2 more: W = 196.
tWheelPrintMetrics Page() {
  tWheelPrintMetrics m;
  m.Left = 0;
  m.Top = 0;
  m.Right = 1000;
  m.Bottom = 1000;
  m.DpiX = m.DpiY = 100;
  m.TextHeight = 10;
  m.Pad = 5;
  m.Gap = 16;
  m.LineWidth = 40;
  m.CombinationWidth = 100;
  m.SumWidth = 20;
  m.NumberWidth = 30;
  m.NumberCount = 12;
  m.Count = 924;
  return m;
}

// One row of the layout table: a label for the trace, the change made to the base page, and the
// plan fields expected after it.
struct tPlanCase {
  const char* What;
  void (*Change)(tWheelPrintMetrics&);
  int Blocks, Gap, RowsFirst, RowsLater;
  std::int64_t Pages, First, Last;
  bool NumbersPage;
};

// With the base page, a first page holds 86 rows x 4 blocks = 344 combinations and each later page
// holds 91 x 4 = 364. So 924 combinations fill page 1 (1 to 344), page 2 (345 to 708) and page 3
// (709 to 924). An empty page range comes out as First 1, Last 0.
const tPlanCase kCases[] = {
    // B = 1000 div 212 = 4, gap = (1000 - 784) div 5; H = 75 + 10, U = 3 x 10 + 16.
    {"whole wheel", [](tWheelPrintMetrics&) {}, 4, 43, 86, 91, 3, 1, 924, true},
    {"pages 2 to 2", [](tWheelPrintMetrics& m) { m.FirstPage = 2, m.LastPage = 2; }, 4, 43, 86, 91, 3, 345, 708,
     false},
    {"pages 3 to 4, cut at the end", [](tWheelPrintMetrics& m) { m.FirstPage = 3, m.LastPage = 4; }, 4, 43, 86, 91, 3,
     709, 924, false},
    {"a first page past the last", [](tWheelPrintMetrics& m) { m.FirstPage = 5, m.LastPage = 9; }, 4, 43, 86, 91, 3,
     1, 0, false},
    {"first above last", [](tWheelPrintMetrics& m) { m.FirstPage = 3, m.LastPage = 2; }, 4, 43, 86, 91, 3, 1, 0,
     false},
    {"fits page 1", [](tWheelPrintMetrics& m) { m.Count = 344; }, 4, 43, 86, 91, 1, 1, 344, true},
    {"one more than page 1", [](tWheelPrintMetrics& m) { m.Count = 345; }, 4, 43, 86, 91, 2, 1, 345, true},
    {"no combinations", [](tWheelPrintMetrics& m) { m.Count = 0; }, 4, 43, 86, 91, 1, 1, 0, true},
    {"a block wider than the page is clipped", [](tWheelPrintMetrics& m) { m.Right = 150; }, 1, 0, 84, 91, 11, 1, 924,
     true},
    // H + U = 131 leaves page 1 no row: its combinations start on page 2.
    {"numbers fill page 1", [](tWheelPrintMetrics& m) { m.Bottom = 120; }, 4, 43, 0, 3, 78, 1, 924, true},
    {"numbers fill page 1, from page 2", [](tWheelPrintMetrics& m) { m.Bottom = 120, m.FirstPage = 2, m.LastPage = 2; },
     4, 43, 0, 3, 78, 1, 12, false},
    {"a page shorter than the heading", [](tWheelPrintMetrics& m) { m.Bottom = 50; }, 4, 43, 0, 1, 232, 1, 924, true},
    {"huge page numbers do not overflow",
     [](tWheelPrintMetrics& m) {
       // These pages lie past page 3, so the expected empty range 1 to 0 holds only if sums and
       // products with these values do not overflow.
       m.FirstPage = std::numeric_limits<std::int64_t>::max() - 1;
       m.LastPage = std::numeric_limits<std::int64_t>::max();
     },
     4, 43, 86, 91, 3, 1, 0, false},
    {"a last page of 0 prints to the end", [](tWheelPrintMetrics& m) { m.FirstPage = 2, m.LastPage = 0; }, 4, 43, 86, 91,
     3, 345, 924, false},
};

// Each case gets a fresh base page, so no change leaks into the next. For the block clipped at
// Right 150, numbers go 4 to a line ((150 - 20) div 30). The 12 numbers take 3 lines, so U = 5 x
// 10 + 16 = 66 and page 1 gets (1000 - 85 - 66) div 10 = 84 rows. The 840 combinations left need
// 10 more pages of 91 rows.
TEST(WheelPrintPlan, TableOfLayouts) {
  for (const tPlanCase& c : kCases) {
    tWheelPrintMetrics m = Page();
    c.Change(m);
    const tWheelPrintPlan p = PlanWheelPrint(m);
    SCOPED_TRACE(c.What);
    EXPECT_EQ(p.Blocks, c.Blocks);
    EXPECT_EQ(p.Gap, c.Gap);
    EXPECT_EQ(p.RowsFirst, c.RowsFirst);
    EXPECT_EQ(p.RowsLater, c.RowsLater);
    EXPECT_EQ(p.Pages, c.Pages);
    EXPECT_EQ(p.FirstCombination, c.First);
    EXPECT_EQ(p.LastCombination, c.Last);
    EXPECT_EQ(p.NumbersPage, c.NumbersPage);
  }
}

// The plan says when the page has no room for the wheel: a block wider than the page, or
// no row below a later page's heading (H = 85).
TEST(WheelPrintPlan, ThePlanSaysWhenThePageHasNoRoomForTheWheel) {
  // Bottom 95 leaves (95 - 85) div 10 = 1 row under a later heading, and Bottom 94 leaves none.
  // Right 196 is exactly one block wide, and 195 is one pixel short. Bottom 120 still fits even
  // though page 1 holds no row.
  struct {
    const char* what;
    int right, bottom;
    bool fits;
  } cases[] = {{"a letter-like page", 1000, 1000, true}, {"one block across", 196, 1000, true},
               {"a block wider than the page", 195, 1000, false}, {"a row below the heading", 1000, 95, true},
               {"no row below the heading", 1000, 94, false}, {"numbers fill page 1", 1000, 120, true}};
  for (const auto& c : cases) {
    tWheelPrintMetrics m = Page();
    m.Right = c.right;
    m.Bottom = c.bottom;
    EXPECT_EQ(PlanWheelPrint(m).Fits, c.fits) << c.what;
  }
}

// The 99 numbers at 32 a line need 4 lines; the numbers block is those lines plus two more text
// lines, plus the gap.
TEST(WheelPrintPlan, BlockAndNumbersGeometry) {
  tWheelPrintMetrics m = Page();
  m.NumberCount = 99;
  const tWheelPrintPlan p = PlanWheelPrint(m);
  EXPECT_EQ(p.BlockWidth, 196);
  EXPECT_EQ(p.HeadingHeight, 85);
  EXPECT_EQ(p.NumbersPerLine, 32);  // (1000 - 20) div 30
  EXPECT_EQ(p.NumberLines, 4);
  EXPECT_EQ(p.NumbersBlock, 6 * 10 + 16);
  // No width for "99-": one number per line still makes progress.
  m.NumberWidth = 0;
  EXPECT_EQ(PlanWheelPrint(m).NumbersPerLine, 1);
}

// With no range set, DialogPages gives the whole count of 3; for pages 2 to 3 it gives the size of
// the range, 2.
TEST(WheelPrintPlan, DialogPagesFollowASetRange) {
  tWheelPrintMetrics m = Page();
  EXPECT_EQ(PlanWheelPrint(m).DialogPages, 3);
  m.FirstPage = 2;
  m.LastPage = 3;
  EXPECT_EQ(PlanWheelPrint(m).DialogPages, 2);
}

// Numbers[0] holds the count and Numbers[1..n] hold 1 to n, so the highest number is n.
tWheelDef Def(int k, int n, int p = 0) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = n;
  d.PowerCount = p;
  d.MaxNumber = 49;
  d.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) d.Numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  return d;
}

// In the sub heading, 66012 is the pick size twice, a 0, and the number count in two digits. A
// power count adds a dash and its value, and assigning filters turns Full into Filtered. The
// column texts size Line by the count and Sum by the highest sum, here 44 + 45 + ... + 49 = 279.
TEST(WheelPrintPlan, Texts) {
  ScopedFormatSettings english(test::EnglishFormat());
  tFilteredWheel wheel(Def(6, 12));
  EXPECT_EQ(WheelPrintSubHeading(wheel), "Pick-6 Full Wheel 66012 in 924 combinations.");
  tCardinalArray kept;
  for (std::uint32_t i = 1; i <= 924; ++i) kept.push_back(i);
  wheel.AssignLoaded(wheel.Definition(), {NewFilterRec(ftSums, 6, 49, 924)}, kept);
  EXPECT_EQ(WheelPrintSubHeading(wheel), "Pick-6 Filtered Wheel 66012 in 924 combinations.");
  tFilteredWheel power(Def(6, 12, 2));
  power.AssignLoaded(power.Definition(), {NewFilterRec(ftSums, 6, 49, 210)}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(WheelPrintSubHeading(power), "Pick-6 Filtered Wheel 66012-2 in 12 combinations.");

  EXPECT_EQ(WheelPrintHeading(wheel), "(Not Saved)");
  wheel.SetSavedIndex(3);
  wheel.SetSavedDate(45658.25);  // 1 January 2025
  EXPECT_EQ(WheelPrintHeading(wheel), "(Saved: 1/1/2025)");
  wheel.SetName("{can0649} SW-3");
  EXPECT_EQ(WheelPrintHeading(wheel), "(Saved: 1/1/2025) Ref: {can0649} SW-3");

  EXPECT_EQ(WheelPrintTitle("TAVO"), "TAVO Print Wheeled Combinations");
  EXPECT_EQ(WheelPrintVersionLine("1.2.3.4"), "TAVO Version: 1.2.3.4");

  const tWheelPrintColumnTexts t = WheelPrintColumnTexts(6, 13983816, 49);
  EXPECT_EQ(t.Line, "13983816");
  EXPECT_EQ(t.Combination, "01-02-03-04-05-06");
  EXPECT_EQ(t.Sum, "279");
  EXPECT_EQ(WheelPrintColumnTexts(3, 4, 4).Sum, "Sum");  // 9 has fewer than 3 characters
}

}  // namespace
}  // namespace tavo
