/*
 * Tests wheel printing against a fake print device that records every text and line it draws in
 * `Paper.Ops`, and a recording document that counts begun, new, ended and aborted pages. `Plan`
 * lays out a wheel with `LayoutWheelPrint` on a job begun on the same device and settings that
 * `Print` later uses, so the plan's blocks, pages and rows per page predict what `PrintWheel`
 * draws. Tests then read the drawn ops back: row numbers, counted texts, and positions. The
 * win-information printout and the failure to start a document are checked too.
 */
#include "gui/app/WheelPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <map>

#include "../../app/WheelFixtures.h"
#include "FakePrinter.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "WorkflowTestSupport.h"
#include "app/WinInfoModel.h"
#include "core/QorUtilsText.h"
#include "gui/app/fmWinInfo.h"
#include "gui/uPrintSupport.h"

namespace tavo {
namespace {

using test::tDrawOp;

// The fixture owns one device, document and settings for the whole test, so counters such as
// `Aborted` and the recorded ops add up across several prints in one test unless cleared.
class WheelPrinterTest : public ::testing::Test {
 protected:
  // The rows' running numbers that were printed, in order.
  std::vector<std::int64_t> RowNumbers(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
    std::vector<std::int64_t> out;
    const auto& ops = device.Paper.Ops;
    // A row is found as an all-digit text in the main font followed by a three-character text
    // ending in '-', such as "01-", the row's first combination number. The half-open range [from,
    // to) lets a caller look at one page through `pageStarts`.
    for (std::size_t i = from; i < std::min(to, ops.size()); ++i)
      if (ops[i].Kind == tDrawOp::kText && ops[i].Font == settings.MainFont && IsAllDigits(ops[i].Text) &&
          !ops[i].Text.empty() && i + 1 < ops.size() && ops[i + 1].Kind == tDrawOp::kText &&
          ops[i + 1].Text.size() == 3 && ops[i + 1].Text[2] == '-')
        out.push_back(std::stoll(ops[i].Text));
    return out;
  }
  // Counts exact matches only, so a heading drawn once per block counts once per block.
  int Count(const std::string& text) const {
    int n = 0;
    for (const tDrawOp& op : device.Paper.Texts()) n += op.Text == text;
    return n;
  }
  tWheelPrintPlan Plan(tFilteredWheel& wheel) {
    tPrintSupport job;
    // The job title "t" is not checked; only the page metrics and fonts of the begun job shape the
    // layout.
    job.BeginPrint(device, settings, "t", nullptr, config().PrnHdgFont(), config().PrnTitleFont());
    return LayoutWheelPrint(job, wheel);
  }
  // Returns false when the progress window or `stop` cancels, or when the document cannot begin.
  bool Print(tFilteredWheel& wheel, tRunProgress* progress = nullptr, const std::function<bool()>& stop = {}) {
    return PrintWheel(config(), wheel, settings, device, document, progress, stop);
  }
  tConfigdata& config() { return env.Config(); }

  test::tWorkflowEnv env;
  test::tFakePrintDevice device;
  std::vector<std::size_t> pageStarts;
  // The document records, in `pageStarts`, the index in the device's op list where each printed
  // page begins.
  test::tRecordingDocument document{&pageStarts, &device.Paper.Ops};
  tPrintSettings settings;
};

TEST_F(WheelPrinterTest, AWheelOnOnePageWithItsNumbersAndLevelBlocks) {
  tCardinalArray kept;
  // 924 is every combination of 6 of 12, so every ordinal is kept.
  for (std::uint32_t i = 1; i <= 924; ++i) kept.push_back(i);
  auto wheel = test::KeptWheel(test::WheelDef(6, 12), kept);
  const tWheelPrintPlan plan = Plan(*wheel);
  ASSERT_EQ(plan.Blocks, 8);
  ASSERT_EQ(plan.Pages, 1);
  test::tScriptedProgress progress;
  ASSERT_TRUE(Print(*wheel, &progress));
  EXPECT_TRUE(progress.Starts.empty());  // one page shows no progress window
  EXPECT_EQ(document.Begun, 1);
  // Zero new pages means the whole wheel fit on the first page.
  EXPECT_EQ(document.Pages, 0);
  EXPECT_EQ(document.Ended, 1);
  EXPECT_EQ(device.Title, "TAVO Print Wheeled Combinations");
  EXPECT_EQ(Count("TAVO Print Wheeled Combinations"), 1);
  EXPECT_EQ(Count("Pick-6 Filtered Wheel 66012 in 924 combinations."), 1);
  EXPECT_EQ(Count("(Not Saved)"), 1);
  EXPECT_EQ(Count("Your 12 Numbers"), 1);
  EXPECT_EQ(Count("Page 1"), 1);
  EXPECT_EQ(Count("Combination"), 8);  // one heading band per block

  std::vector<std::int64_t> rows = RowNumbers();
  ASSERT_EQ(rows.size(), 924u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], static_cast<std::int64_t>(i) + 1);
  // 924 on 8 blocks: 116 rows each, so block 2 starts level with block 1.
  const tDrawOp* first = nullptr;
  const tDrawOp* second = nullptr;
  for (const tDrawOp& op : device.Paper.Ops) {
    if (op.Kind == tDrawOp::kText && op.Text == "1" && !first) first = &op;
    if (op.Kind == tDrawOp::kText && op.Text == "117") second = &op;
  }
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Y1, second->Y1);
  EXPECT_GT(second->X1, first->X1);
}

TEST_F(WheelPrinterTest, PagesThreeToFourStartWithTheFirstCombinationOfPageThree) {
  tFilteredWheel wheel(test::WheelDef(6, 20));
  settings.FirstPage = 3;
  settings.LastPage = 4;
  const tWheelPrintPlan plan = Plan(wheel);
  // The first page holds fewer rows per block than later pages, because of the numbers block.
  // Pages 1 and 2 therefore hold `perFirst` + `perLater` rows, and page 3 starts at the row after
  // them. Pages 3 and 4 hold `2 * perLater` rows, so the last printed row is `perFirst` + `3 *
  // perLater`.
  const std::int64_t perFirst = std::int64_t{plan.RowsFirst} * plan.Blocks;
  const std::int64_t perLater = std::int64_t{plan.RowsLater} * plan.Blocks;
  ASSERT_GT(plan.Pages, 4);
  ASSERT_TRUE(Print(wheel));
  // One new page: the break between page 3 and page 4.
  EXPECT_EQ(document.Pages, 1);
  EXPECT_EQ(Count("Page 3"), 1);
  EXPECT_EQ(Count("Page 4"), 1);
  EXPECT_EQ(Count("Page 2"), 0);
  // The numbers block appears only on page 1, which is outside the range.
  EXPECT_EQ(Count("Your 20 Numbers"), 0);
  const std::vector<std::int64_t> rows = RowNumbers();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), perLater + perFirst + 1);
  EXPECT_EQ(rows.back(), 3 * perLater + perFirst);
  EXPECT_EQ(static_cast<std::int64_t>(rows.size()), 2 * perLater);
  // Page 3 is the first page printed and holds the first rows.
  EXPECT_EQ(RowNumbers(pageStarts[0], pageStarts[1]).front(), perLater + perFirst + 1);
}

TEST_F(WheelPrinterTest, ProgressCountsPagesAndACancelAbortsTheJob) {
  tFilteredWheel wheel(test::WheelDef(6, 20));
  const tWheelPrintPlan plan = Plan(wheel);
  test::tScriptedProgress progress;
  // The scripted progress cancels when it reaches position 3, so positions 1 to 3 are reported and
  // the job aborts instead of ending.
  progress.CancelAt = 3;
  EXPECT_FALSE(Print(wheel, &progress));
  // `Start` receives the page range 1 to `Pages`, and one position is reported per page.
  EXPECT_EQ(progress.Starts, (std::vector<std::pair<int, int>>{{1, static_cast<int>(plan.Pages)}}));
  EXPECT_EQ(progress.Positions, (std::vector<int>{1, 2, 3}));
  EXPECT_GT(progress.Pumps, 0);
  EXPECT_EQ(document.Aborted, 1);
  EXPECT_EQ(document.Ended, 0);

  // The whole run reports every page.
  test::tScriptedProgress all;
  EXPECT_TRUE(Print(wheel, &all));
  EXPECT_EQ(all.Positions.size(), static_cast<std::size_t>(plan.Pages));
  EXPECT_EQ(all.Positions.back(), plan.Pages);

  // A stop asked between rows aborts as well.
  int asked = 0;
  // `stop` is asked between rows and answers true on its fifth call. `Aborted` reaches 2 because
  // the document is shared with the first, cancelled run.
  EXPECT_FALSE(Print(wheel, nullptr, [&] { return ++asked == 5; }));
  EXPECT_EQ(document.Aborted, 2);
  EXPECT_TRUE(QApplication::overrideCursor() == nullptr);  // the hourglass is gone
}

TEST_F(WheelPrinterTest, PowerNumbersAreBold) {
  // With 2 power numbers, every row shows 01 and 02 in bold, and the third number is not bold.
  tFilteredWheel wheel(test::WheelDef(6, 12, 2));  // 01 and 02 on every ticket
  ASSERT_TRUE(Print(wheel));
  const auto& ops = device.Paper.Ops;
  int rows = 0;
  for (std::size_t i = 0; i + 2 < ops.size(); ++i) {
    // The size test skips texts drawn in other fonts, such as headings.
    if (ops[i].Kind != tDrawOp::kText || ops[i].Text != "01-" || ops[i].Font.Size != settings.MainFont.Size) continue;
    EXPECT_TRUE(ops[i].Font.Style & tFontRec::fsBold);
    EXPECT_EQ(ops[i + 1].Text, "02-");
    EXPECT_TRUE(ops[i + 1].Font.Style & tFontRec::fsBold);
    EXPECT_FALSE(ops[i + 2].Font.Style & tFontRec::fsBold);
    ++rows;
  }
  // The 4 free numbers of 10 give 210 rows, plus one line in the numbers block.
  EXPECT_EQ(rows, 210 + 1);  // every row and the numbers block
}

TEST_F(WheelPrinterTest, ABlockWiderThanThePageIsClippedAtTheMargin) {
  settings.Margins = {4.0, 4.0, 0.5, 0.5};  // 300 pixels across
  tFilteredWheel wheel(test::WheelDef(6, 12));
  const tWheelPrintPlan plan = Plan(wheel);
  EXPECT_EQ(plan.Blocks, 1);
  ASSERT_TRUE(Print(wheel));
  // The right edge of the printable area after the wide margins; everything in the blocks must
  // stay left of it.
  const int right = device.Width - 2400;
  const tDrawOp* firstRow = nullptr;
  for (const tDrawOp& op : device.Paper.Ops)
    if (op.Kind == tDrawOp::kText && op.Text == "1" && !firstRow) firstRow = &op;
  ASSERT_NE(firstRow, nullptr);
  // The blocks' texts and lines (below the page heading and the numbers block).
  for (const tDrawOp& op : device.Paper.Ops) {
    // Ops more than 40 units above the first row belong to the page heading or numbers block and
    // are not checked.
    if (op.Y1 < firstRow->Y1 - 40) continue;
    if (op.Kind == tDrawOp::kText) {
      EXPECT_LT(op.X1, right) << op.Text;
    } else if (op.Kind == tDrawOp::kLine) {
      EXPECT_LE(std::max(op.X1, op.X2), right);
    }
  }
  // Clipping narrows what is drawn but drops no row.
  EXPECT_EQ(RowNumbers().size(), 924u);
}

TEST_F(WheelPrinterTest, APageRangePastTheEndPrintsNothing) {
  tFilteredWheel wheel(test::WheelDef(6, 12));
  settings.FirstPage = 99;
  settings.LastPage = 120;
  // A range that starts after the last page succeeds without beginning a document or drawing
  // anything.
  EXPECT_TRUE(Print(wheel));
  EXPECT_EQ(document.Begun, 0);
  EXPECT_TRUE(device.Paper.Ops.empty());
}

TEST_F(WheelPrinterTest, LineOptions) {
  tFilteredWheel wheel(test::WheelDef(3, 5));  // 10 combinations: 5 blocks of 2 rows
  auto lines = [&] {
    // Clearing the ops makes each count cover a single print.
    device.Paper.Ops.clear();
    EXPECT_TRUE(Print(wheel));
    return device.Paper.Lines().size();
  };
  settings.VertLines = settings.LinesAround = settings.HdgLines = false;
  settings.HorzLines = 0;
  // The baseline with every line option off; each option is then measured as lines added to it.
  const std::size_t none = lines();
  settings.HorzLines = 1;
  EXPECT_EQ(lines(), none + 10 * 2);  // the top and bottom of each row
  settings.HorzLines = 0;
  settings.VertLines = true;
  EXPECT_EQ(lines(), none + 10 * 4 + 5 * 2);  // per row two separators and two edges; per band its edges
}

TEST_F(WheelPrinterTest, ADocumentThatCannotStartIsReportedNotPrinted) {
  tRecordingDialogs dialogs;
  const test::tScopedDialogs scoped(&dialogs);
  settings.PrinterID = "Office";
  // The document refuses to begin, so both printing paths must report it and draw nothing.
  document.BeginResult = false;
  tFilteredWheel wheel(test::WheelDef(3, 10));
  EXPECT_FALSE(Print(wheel));
  tPrintSupport job;
  job.BeginPrint(device, settings, "TAVO Win Information ", nullptr, config().PrnTitleFont(), config().PrnTitleFont());
  PrintWinInfo(job, document, tWinInfoModel(test::WheelDef(3, 10)), "TAVO Win Information ");
  // Both `PrintWheel` and `PrintWinInfo` show the same error naming the printer from
  // `settings.PrinterID`.
  ASSERT_EQ(dialogs.Messages.size(), 2u);
  for (const tMessageRequest& m : dialogs.Messages) {
    EXPECT_EQ(m.Text, "Printing cannot start on Office");
    EXPECT_EQ(m.Icon, tDialogIcon::Error);
  }
  EXPECT_EQ(document.Ended, 0);
  EXPECT_TRUE(device.Paper.Texts().empty());
}

TEST_F(WheelPrinterTest, GuaranteedMatchesTable) {
  tPrintSupport job;
  job.BeginPrint(device, settings, "TAVO Win Information ", nullptr, config().PrnTitleFont(), config().PrnTitleFont());
  tWinInfoModel model(test::WheelDef(3, 10));
  PrintWinInfo(job, document, model, "TAVO Win Information ");
  EXPECT_EQ(document.Ended, 1);
  EXPECT_EQ(Count("Pick-3 Wheel with 10 Numbers"), 1);
  // 3 of 10 numbers gives 120 combinations.
  EXPECT_EQ(Count("Total Combinations: 120"), 1);
  // The title is drawn twice: once by the job's page heading and once by the win-information body.
  EXPECT_EQ(Count("TAVO Win Information "), 2);
  EXPECT_EQ(Count("Match 3 "), 1);
  // Cells right-aligned: "21" and "8" end at the same edge.
  std::map<std::string, const tDrawOp*> at;
  for (const tDrawOp& op : device.Paper.Ops)
    if (op.Kind == tDrawOp::kText) at[op.Text] = &op;
  ASSERT_TRUE(at.count("21") && at.count("8") && at.count(" 2"));
  // The font is set first so `TextWidth` measures in the main font in which the cells were drawn.
  device.Paper.SetFont(settings.MainFont);
  EXPECT_EQ(at["21"]->X1 + device.Paper.TextWidth("21"), at["8"]->X1 + device.Paper.TextWidth("8"));
  EXPECT_GT(at["8"]->Y1, at["21"]->Y1);
}

}  // namespace
}  // namespace tavo
