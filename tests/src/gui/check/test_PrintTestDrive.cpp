#include "gui/check/PrintTestDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "CheckTestWheels.h"
#include "FakePrinter.h"
#include "WinCheckTestEnv.h"
#include "check/TestDriveModel.h"
#include "check/TestDrivePrintPlan.h"
#include "core/QorUtilsText.h"

namespace tavo {
namespace {

using test::tDrawOp;
using test::tFakePrintDevice;

class tRecordingDocument final : public tPrintDocument {
 public:
  explicit tRecordingDocument(test::tRecordingCanvas& canvas) : canvas_(canvas) {}
  bool BeginDoc() override {
    ++Begun;
    return true;
  }
  void NewPage() override { PageStarts.push_back(canvas_.Ops.size()); }
  void EndDoc() override { ++Ended; }
  void Abort() override { ++Ended; }
  int Begun = 0, Ended = 0;
  std::vector<size_t> PageStarts{0};

 private:
  test::tRecordingCanvas& canvas_;
};

tDrivePrintData Data(int rows, const std::string& result = "1-5# 12-4# 99-3# ") {
  tDrivePrintData d;
  d.Title = "Test Drive Results - Test Lotto";
  d.Heading = "(Not Saved)";
  d.SubHeading = "Pick-6 Full Wheel 66012 in 924 combinations.";
  for (int n = 1; n <= 12; ++n) d.Numbers.push_back(static_cast<std::uint8_t>(n * 3));
  d.PowerCount = 2;
  d.Drawings = rows;
  d.TotalsLine = "3-5# 40-4# 700-3#";
  d.DrawCountText = "4210";
  d.NewestDate = "12/30/2025";
  for (int r = 1; r <= rows; ++r) d.Rows.push_back({IntToText(r), "01/01/2020", r % 3 == 0 ? "---" : result});
  return d;
}

struct tPrinted {
  std::vector<tDrawOp> Ops;
  std::vector<size_t> PageStarts;
  std::int64_t Pages = 0;
  tDrivePrintPlan Plan;
  bool Has(const std::string& text) const { return Find(text) != nullptr; }
  const tDrawOp* Find(const std::string& text) const {
    for (const tDrawOp& op : Ops)
      if (op.Kind == tDrawOp::kText && op.Text == text) return &op;
    return nullptr;
  }
  int Count(const std::string& text) const {
    return static_cast<int>(std::count_if(Ops.begin(), Ops.end(),
                                          [&](const tDrawOp& op) { return op.Kind == tDrawOp::kText && op.Text == text; }));
  }
};

tPrinted PrintOn(tDrivePrintData data, const tPrintSettings& settings = {}) {
  tFakePrintDevice device;
  tRecordingDocument doc(device.Paper);
  tPrintTestDrive print(std::move(data), settings, device, doc);
  EXPECT_TRUE(print.Print());
  EXPECT_EQ(doc.Begun, 1);
  EXPECT_EQ(doc.Ended, 1);
  return {device.Paper.Ops, doc.PageStarts, print.Pages(), print.Plan()};
}

TEST(PrintTestDrive, PageOneHoldsTheSummaryAndTheRowsInBlocks) {
  const tPrinted p = PrintOn(Data(40));
  EXPECT_EQ(p.Pages, 1);
  EXPECT_EQ(p.PageStarts.size(), 1u);
  EXPECT_TRUE(p.Has("Test Drive Results - Test Lotto"));
  EXPECT_TRUE(p.Has("Your 12 Numbers"));
  EXPECT_TRUE(p.Has("Totals (40 Drawings)"));
  EXPECT_TRUE(p.Has("Page 1"));
  EXPECT_TRUE(p.Has("Pick-6 Full Wheel 66012 in 924 combinations."));
  // The numbers, the power numbers bold, the last without "-".
  const tDrawOp* power = p.Find("03-");
  ASSERT_NE(power, nullptr);
  EXPECT_TRUE(power->Font.Style & tFontRec::fsBold);
  const tDrawOp* plain = p.Find("09-");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->Font.Style & tFontRec::fsBold);
  EXPECT_TRUE(p.Has("36"));
  // The totals line centred between the margins, below its rule.
  const tDrawOp* totals = p.Find("3-5# 40-4# 700-3#");
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals->Y1, p.Plan.TotalsRule + 18);  // one RH (the recording canvas: 2 x 9 points)
  EXPECT_GT(totals->Y1, p.Plan.TotalsRule);
  EXPECT_LT(totals->Y1, p.Plan.TotalsBox);
  // Every row once, in blocks with one heading band each.
  EXPECT_EQ(p.Count("---"), 13);
  EXPECT_EQ(p.Count("1-5# 12-4# 99-3# "), 27);
  const int bands = p.Count("Draw #");
  EXPECT_EQ(bands, p.Plan.Blocks > 1 ? std::min<int>(p.Plan.Blocks, 40) : 1);
  EXPECT_GE(p.Plan.Blocks, 2);
  // The rows spread evenly over the blocks on the last page.
  EXPECT_EQ(p.Plan.Printed[0].RowsPerBlock, (40 + p.Plan.Blocks - 1) / p.Plan.Blocks);
}

TEST(PrintTestDrive, NoMatchesAndTheModelsTotalsLine) {
  const test::tCvhGame game = test::SmallGame();
  test::tCheckEnv env(&game);
  auto wheel = test::FullWheel(6, {30, 33, 34, 36, 37, 38, 39});
  tTestDriveModel model(*wheel, env.Config());
  model.Initialize();
  model.Activate();
  model.SetOnlyWinners(false);
  tDrivePrintData data = model.PrintData();
  EXPECT_EQ(data.Title, "Test Drive Results - Test Lotto");
  EXPECT_EQ(data.Rows.size(), 5u);
  EXPECT_EQ(data.Rows[0].Result, "---");
  const tPrinted p = PrintOn(std::move(data));
  EXPECT_TRUE(p.Has("No matches"));
  EXPECT_TRUE(p.Has("Totals (5 Drawings)"));
}

TEST(PrintTestDrive, LaterPagesAndALaterFirstPage) {
  const tPrinted all = PrintOn(Data(9000));
  ASSERT_GE(all.Pages, 3);
  EXPECT_EQ(static_cast<std::int64_t>(all.PageStarts.size()), all.Pages);
  EXPECT_EQ(all.Count("Your 12 Numbers"), 1);
  EXPECT_TRUE(all.Has("Page 3"));
  std::int64_t rows = 0;
  for (const tDrivePrintPage& page : all.Plan.Printed) rows += page.RowCount;
  EXPECT_EQ(rows, 9000);
  // Pages 2 to 3: no summary, numbered from 2, starting with page 2's first row.
  tPrintSettings settings;
  settings.FirstPage = 2;
  settings.LastPage = 3;
  const tPrinted later = PrintOn(Data(9000), settings);
  EXPECT_EQ(later.PageStarts.size(), 2u);
  EXPECT_FALSE(later.Has("Your 12 Numbers"));
  EXPECT_TRUE(later.Has("Page 2"));
  EXPECT_TRUE(later.Has("Page 3"));
  EXPECT_FALSE(later.Has("Page 1"));
  const std::string firstRow = IntToText(all.Plan.Printed[1].FirstRow + 1);
  const std::string beforeIt = IntToText(all.Plan.Printed[1].FirstRow);
  EXPECT_TRUE(later.Has(firstRow));
  EXPECT_FALSE(later.Has(beforeIt));
}

TEST(PrintTestDrive, AResultWiderThanThePageAndAFullSummaryStillPrint) {
  const tPrinted wide = PrintOn(Data(10, std::string(2000, 'x')));
  EXPECT_EQ(wide.Plan.Blocks, 1);
  EXPECT_EQ(wide.Plan.Gap, 0);
  EXPECT_EQ(wide.Count("Draw #"), 1);

  tDrivePrintMetrics m;
  m.Left = 100;
  m.Top = 100;
  m.Right = 5000;
  m.Bottom = 6000;
  m.DpiX = m.DpiY = 600;
  m.RowHeight = 20;
  m.CellPad = 37;
  m.ColumnGap = 100;
  m.TextWidths = {100, 200, 300};
  m.NumberLines = 400;  // the summary passes the bottom of page 1
  m.Rows = 1000;
  const tDrivePrintPlan plan = PlanDrivePrint(m);
  ASSERT_FALSE(plan.Printed.empty());
  EXPECT_EQ(plan.Printed[0].RowsPerBlock, 1);
  EXPECT_EQ(plan.Printed[0].RowCount, plan.Blocks);
  std::int64_t rows = 0;
  for (const tDrivePrintPage& page : plan.Printed) rows += page.RowCount;
  EXPECT_EQ(rows, 1000);
}

// The width of a text on the recording canvas.
int Width(const tDrawOp& op) {
  const int w = static_cast<int>(op.Text.size()) * std::abs(op.Font.Size);
  return (op.Font.Style & tFontRec::fsBold) ? w * 3 / 2 : w;
}

// A result of n items with counts of the given digits, as a run writes them.
std::string Result(int items, int digits) {
  std::string text;
  for (int i = 0; i < items; ++i)
    text += std::string(static_cast<size_t>(digits), '7') + "-" + IntToText(10 - i % 11) + "#" +
            (i % 3 == 1 ? "+1B" : "") + " ";
  return text;
}

// The blank-separated items of texts, in order.
std::vector<std::string> Items(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  for (const std::string& text : texts) {
    std::istringstream in(text);
    for (std::string item; in >> item;) items.push_back(item);
  }
  return items;
}

// Every result and the whole totals line stay on the paper, whatever their lengths (the
// prize categories chosen, the wheel's size): wrapped onto more lines of their row or box,
// every piece within the margins, none below the bottom margin, nothing lost.
TEST(PrintTestDrive, EveryResultAndTheWholeTotalsLineStayOnThePaper) {
  struct tCase {
    int items, digits, rows, totalsItems, totalsDigits;
  };
  const tCase cases[] = {
      {3, 2, 40, 3, 3},     // short: several blocks across
      {9, 7, 60, 9, 11},    // the full 49-number 6/49 wheel with 2, 2+1, 1 and 0 ticked
      {20, 7, 200, 30, 11},
      {55, 10, 120, 55, 12},  // every category of a pick-10 prize set with four bonus levels
  };
  for (const tCase& c : cases) {
    tDrivePrintData data = Data(c.rows, Result(c.items, c.digits));
    std::string totals;
    for (int i = 0; i < c.totalsItems; ++i) totals += std::string(static_cast<size_t>(c.totalsDigits), '4') + "-6# ";
    totals.pop_back();
    data.TotalsLine = totals;
    tFakePrintDevice device;
    tRecordingDocument doc(device.Paper);
    tPrintTestDrive print(data, tPrintSettings{}, device, doc);
    ASSERT_TRUE(print.Print());
    const tPrintSupport& job = print.Job();
    const int rh = 18;  // the recording canvas: 2 x 9 points
    std::vector<std::string> resultPieces, totalsPieces;
    for (const tDrawOp& op : device.Paper.Ops) {
      if (op.Kind != tDrawOp::kText) continue;
      EXPECT_GE(op.X1, job.mleft) << op.Text;
      EXPECT_LE(op.X1 + Width(op), job.mRight) << op.Text;
      const bool marked = op.Text.find('#') != std::string::npos;
      const bool result = marked && op.Text[0] == '7', total = marked && op.Text[0] == '4';
      if (!result && !total) continue;
      EXPECT_LE(op.Y1 + rh, job.mbottom) << op.Text;
      (total ? totalsPieces : resultPieces).push_back(op.Text);
    }
    for (const tDrawOp& op : device.Paper.Ops)
      if (op.Kind == tDrawOp::kLine) {
        EXPECT_GE(std::min(op.X1, op.X2), job.mleft);
        EXPECT_LE(std::max(op.X1, op.X2), job.mRight);
      }
    // The totals line whole, in its box.
    EXPECT_EQ(Items(totalsPieces), Items({totals})) << c.items;
    const tDrawOp* lastTotals = nullptr;
    for (const tDrawOp& op : device.Paper.Ops)
      if (op.Kind == tDrawOp::kText && op.Text[0] == '4' && op.Text.find('#') != std::string::npos) lastTotals = &op;
    ASSERT_NE(lastTotals, nullptr);
    EXPECT_LE(lastTotals->Y1 + rh, print.Plan().TotalsBox) << c.items;
    // Every result whole, row by row.
    std::vector<std::string> expected;
    for (const tDrivePrintRow& row : data.Rows)
      if (row.Result != "---") expected.push_back(row.Result);
    EXPECT_EQ(Items(resultPieces), Items(expected)) << c.items;
  }
}

TEST(PrintTestDrive, WrappingItems) {
  const auto measure = [](const std::string& t) { return static_cast<int>(t.size()) * 10; };
  struct tCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const tCase cases[] = {
      {"1-6# 252-5# 13545-4# ", 1000, {"1-6# 252-5# 13545-4# "}},  // fits: as it is
      {"1-6# 252-5# 13545-4# ", 110, {"1-6# 252-5#", "13545-4#"}},
      {"1-6# 252-5# 13545-4# ", 50, {"1-6#", "252-5", "#", "13545", "-4#"}},
      {"abcdefghij", 30, {"abc", "def", "ghi", "j"}},
      {"abc", 0, {"a", "b", "c"}},  // at least one character a line
      {"", 100, {""}},
      {"   ", 100, {"   "}},
      {"   ", 20, {""}},
      {"No matches", 100, {"No matches"}},
  };
  for (const tCase& c : cases) EXPECT_EQ(WrapItems(c.text, c.width, measure), c.lines) << c.text << " " << c.width;
}

// A page of 1000 x 1000 at 120 dpi, rows 10 high, cells padded by 5.
tDrivePrintMetrics ThousandSquare() {
  tDrivePrintMetrics m;
  m.Right = 1000;
  m.Bottom = 1000;
  m.DpiX = m.DpiY = 120;
  m.RowHeight = 10;
  m.CellPad = 5;
  return m;
}

// Rows of several lines stack in their block, and a page takes no more lines than it holds;
// a row that fits no page stands alone, and one that fits only a later page waits for it.
TEST(PrintTestDrive, RowsOfSeveralLines) {
  tDrivePrintMetrics m = ThousandSquare();
  m.TextWidths = {40, 60, 5000};  // wrapped: one block
  EXPECT_EQ(DriveResultsWidth(m), 1000 - 52 - 72 - 12);
  m.RowLines = {3, 1, 40, 2, 2, 100, 1};
  m.Rows = static_cast<std::int64_t>(m.RowLines.size());
  const tDrivePrintPlan plan = PlanDrivePrint(m);
  EXPECT_EQ(plan.Blocks, 1);
  EXPECT_EQ(plan.BlockWidth, 1000);
  // Page 1 holds 79 lines, later pages 89.
  ASSERT_EQ(plan.Pages, 3);
  EXPECT_EQ(plan.Printed[0].RowCount, 5);  // 3 + 1 + 40 + 2 + 2 = 48 lines
  EXPECT_EQ(plan.Printed[1].FirstRow, 5);
  EXPECT_EQ(plan.Printed[1].RowCount, 1);  // 100 lines fit no page: alone
  EXPECT_EQ(plan.Printed[2].RowCount, 1);
  m.RowLines = {70, 85};
  m.Rows = 2;
  const tDrivePrintPlan waits = PlanDrivePrint(m);
  ASSERT_EQ(waits.Pages, 2);
  EXPECT_EQ(waits.Printed[0].RowCount, 1);
  EXPECT_EQ(waits.Printed[1].RowCount, 1);  // 85 lines wait for a page of 89
  m.TextWidths = {40, 60, 80};
  EXPECT_EQ(DriveResultsWidth(m), 80);
}

// The plan says when the page has no room for it: a block wider than the printable width
// (the draw number and date alone), or no row below a later page's heading.
TEST(PrintTestDrive, ThePlanSaysWhenThePageHasNoRoomForIt) {
  tDrivePrintMetrics m = ThousandSquare();
  m.TextWidths = {40, 60, 80};
  m.Rows = 50;
  EXPECT_TRUE(PlanDrivePrint(m).Fits);
  m.Right = 130;  // the results wrap, but draw number and date take 124 of it
  EXPECT_FALSE(PlanDrivePrint(m).Fits);
  m.Right = 1000;
  m.Bottom = 90 + 10 + 15;  // a later page's rows from 100, below their heading band: none
  EXPECT_FALSE(PlanDrivePrint(m).Fits);
  m.Bottom = 90 + 10 + 20;
  EXPECT_TRUE(PlanDrivePrint(m).Fits);
}

TEST(PrintTestDrive, ThePlansArithmetic) {
  tDrivePrintMetrics m = ThousandSquare();
  m.ColumnGap = 20;
  m.TextWidths = {40, 60, 80};  // cells 52, 72, 92: a block of 216
  m.Rows = 0;
  tDrivePrintPlan plan = PlanDrivePrint(m);
  EXPECT_EQ(plan.BlockWidth, 216);
  EXPECT_EQ(plan.Blocks, 4);            // 1000 div 236
  EXPECT_EQ(plan.Gap, (1000 - 864) / 5);
  EXPECT_EQ(plan.NumbersRule, 90);      // top + DpiY * 3 / 4
  EXPECT_EQ(plan.NumbersBox, 90 + 30);  // a line of numbers and two RH
  EXPECT_EQ(plan.TotalsRule, 120 + 20);
  EXPECT_EQ(plan.TotalsBox, 140 + 30);
  EXPECT_EQ(plan.Pages, 1);
  ASSERT_EQ(plan.Printed.size(), 1u);
  EXPECT_EQ(plan.Printed[0].RowCount, 0);
  // Page 1 rows from 170 + 20 + 10 = 200: (1000 - 200) / 10 - 1 = 79 a block; later
  // pages from 100: 89.
  m.Rows = 79 * 4 + 89 * 4 + 5;
  plan = PlanDrivePrint(m);
  EXPECT_EQ(plan.Pages, 3);
  EXPECT_EQ(plan.Printed[0].RowsPerBlock, 79);
  EXPECT_EQ(plan.Printed[1].RowsPerBlock, 89);
  EXPECT_EQ(plan.Printed[2].RowsPerBlock, 2);  // 5 rows over 4 blocks
  EXPECT_EQ(plan.Printed[2].RowCount, 5);
  // The dialog's range: clamped to the pages, the last page 0 to the end; a first page
  // past the last prints nothing.
  struct {
    std::int64_t first, last;
    std::vector<std::int64_t> printed;
  } cases[] = {{1, 0, {1, 2, 3}}, {2, 0, {2, 3}}, {3, 2, {3}}, {9, 12, {}}, {4, 0, {}}, {0, 1, {1}}, {2, 2, {2}}};
  for (const auto& c : cases) {
    m.FirstPage = c.first;
    m.LastPage = c.last;
    plan = PlanDrivePrint(m);
    std::vector<std::int64_t> numbers;
    for (const tDrivePrintPage& page : plan.Printed) numbers.push_back(page.Number);
    EXPECT_EQ(numbers, c.printed) << c.first << "-" << c.last;
  }
}

}  // namespace
}  // namespace tavo
