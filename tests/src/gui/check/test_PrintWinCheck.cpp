/*
 * Tests the winners report's layout by printing it onto a fake device whose canvas records every
 * draw operation, then reading that recording back as pages, winner blocks and the summary's
 * height. PrintOn runs one print job through tRecordingDocument, which counts begins and ends and
 * notes where each new page's ops start. It then finds each block by its heading band, a fill in
 * the settings' column-heading colour, and takes the block's first vertical line as the right edge
 * of its first cell. Texts below the band and inside that cell become the block's rows. Winners
 * builds report data with a given count of 3 + b winners, and FitBlocks makes the paper just wide
 * enough for a wanted number of blocks across.
 */
#include "gui/check/PrintWinCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CheckTestWheels.h"
#include "FakePrinter.h"
#include "PrintoutChecks.h"
#include "WinCheckTestEnv.h"
#include "check/WinCheckModel.h"
#include "core/QorUtilsText.h"
#include "store/uwinsets.h"

namespace tavo {
namespace {

using test::tDrawOp;
using test::tFakePrintDevice;

// Print document that only counts the job's begin and end calls and notes, for each page, the
// index of its first recorded op.
class tRecordingDocument final : public tPrintDocument {
 public:
  explicit tRecordingDocument(test::tRecordingCanvas& canvas) : canvas_(canvas) {}
  bool BeginDoc() override {
    ++Begun;
    return true;
  }
  // Page p's ops run from PageStarts[p] up to PageStarts[p + 1], or to the end of the recording
  // for the last page.
  void NewPage() override { PageStarts.push_back(canvas_.Ops.size()); }
  void EndDoc() override { ++Ended; }
  // An abort is counted as an end too, so PrintOn's check of one end covers both ways a job can
  // finish.
  void Abort() override { ++Ended; }
  int Begun = 0, Ended = 0;
  // Starts at 0 because page one has no NewPage call, so the vector's size is the page count
  // compared with report.Pages().
  std::vector<size_t> PageStarts{0};

 private:
  test::tRecordingCanvas& canvas_;
};

// One block of winners as printed: its heading band and the numbers of its rows.
struct tBlock {
  // Left, Right and Top come from the band's fill; Cell0Right is the x of the first vertical line
  // after the band and stays 0 until one is seen.
  int Left = 0, Right = 0, Top = 0, Cell0Right = 0;
  std::vector<std::string> Rows;
};

struct tPrintout {
  std::vector<std::vector<tBlock>> Pages;
  int SummaryTop = 0;
  std::vector<tDrawOp> Ops;
  // True when any recorded text op carries exactly this text.
  bool Has(const std::string& text) const {
    return std::any_of(Ops.begin(), Ops.end(), [&](const tDrawOp& op) { return op.Kind == tDrawOp::kText && op.Text == text; });
  }
};

tPrintout PrintOn(tFakePrintDevice& device, tWinReportData data, const tPrintSettings& settings = {}) {
  // Clears the canvas so only this job's ops are read, which lets FitBlocks print twice on one
  // device.
  device.Paper.Ops.clear();
  tRecordingDocument doc(device.Paper);
  tPrintWinCheck report(std::move(data), settings, device, doc);
  EXPECT_TRUE(report.Print());
  EXPECT_EQ(doc.Begun, 1);
  EXPECT_EQ(doc.Ended, 1);
  // The report's own page count must equal the pages the document was given.
  EXPECT_EQ(report.Pages(), static_cast<int>(doc.PageStarts.size()));
  tPrintout out;
  const auto& ops = device.Paper.Ops;
  out.Ops = ops;
  // The summary's rule: the first line from the left margin.
  for (const tDrawOp& op : ops)
    if (op.Kind == tDrawOp::kLine && op.Y1 == op.Y2 && op.X1 == report.Job().mleft) {
      out.SummaryTop = op.Y1;
      break;
    }
  size_t title = 0;
  while (title < ops.size() && !(ops[title].Kind == tDrawOp::kText && ops[title].Text == "Winning Combinations")) ++title;
  for (size_t p = 0; p < doc.PageStarts.size(); ++p) {
    const size_t from = p == 0 ? title : doc.PageStarts[p];
    const size_t to = p + 1 < doc.PageStarts.size() ? doc.PageStarts[p + 1] : ops.size();
    std::vector<tBlock> blocks;
    for (size_t i = from; i < to; ++i) {
      const tDrawOp& op = ops[i];
      // The settings are passed through to the report, so its heading bands use the same
      // ColHdgBack brush this compares against.
      if (op.Kind == tDrawOp::kFill && op.Brush == settings.ColHdgBack) {
        blocks.push_back({op.X1, op.X2, op.Y1, 0, {}});
      } else if (op.Kind == tDrawOp::kLine && !blocks.empty() && blocks.back().Cell0Right == 0 && op.X1 == op.X2) {
        blocks.back().Cell0Right = op.X1;
      }
    }
    // A second pass, because a text can be placed only once every band and first-cell edge of the
    // page is known.
    for (size_t i = from; i < to; ++i) {
      const tDrawOp& op = ops[i];
      if (op.Kind != tDrawOp::kText) continue;
      for (tBlock& b : blocks)
        if (op.Y1 > b.Top && op.X1 >= b.Left && op.X1 < b.Cell0Right) b.Rows.push_back(op.Text);
    }
    out.Pages.push_back(blocks);
  }
  return out;
}

// count winners of the 6-of-20 wheel, each 3 + b.
tWinReportData Winners(tFilteredWheel& wheel, int count) {
  tWinReportData data;
  data.Wheel = &wheel;
  // Ticket numbers start at 1001, so the first prints as "1,001" in the English format.
  for (int i = 1; i <= count; ++i) data.List.Add(1000 + i, 3, 1);
  data.MainNumbers = {1, 2, 3, 30, 31, 32};
  data.BonusNumbers = {4};
  for (int n : data.MainNumbers) data.MainSet.Include(n);
  data.BonusSet.Include(4);
  WinSetFromText(data.Prize, "1 (3,4,5,6) (3,4,5)");
  // Counts are taken after all winners are added, so they cover the whole list.
  data.Counts = data.List.Counts();
  data.TicketCount = wheel.CombinationCount();
  data.Title = wheel.Title();
  data.SavedText = wheel.SavedText();
  return data;
}

// The number of rows in each block, in the order the bands were drawn.
std::vector<size_t> RowsPerBlock(const std::vector<tBlock>& blocks) {
  std::vector<size_t> rows;
  for (const tBlock& b : blocks) rows.push_back(b.Rows.size());
  return rows;
}

// A page just wide enough for the given blocks of this data.
void FitBlocks(tFakePrintDevice& device, const tWinReportData& data, int blocks) {
  // Measures one block on a page far wider than the report needs.
  device.Width = 20000;
  const tPrintout probe = PrintOn(device, data);
  const int blockWidth = probe.Pages[0][0].Right - probe.Pages[0][0].Left;
  // Each block's width plus a quarter of Dpi, then 10 and one Dpi more; for example Dpi 600 and a
  // block 1000 wide give 3 × 1150 + 10 + 600 = 4060 for three blocks.
  device.Width = blocks * (blockWidth + device.Dpi / 4) + 10 + device.Dpi;
}

TEST(PrintWinCheck, TenWinnersInThreeBlocksOfFourFourAndTwo) {
  // English format, so the thousands separator is a comma, as in "1,001".
  ScopedFormatSettings english(test::EnglishFormat());
  auto wheel = test::FullWheel(6, test::Range(20));
  tFakePrintDevice device;
  FitBlocks(device, Winners(*wheel, 10), 3);
  const tPrintout out = PrintOn(device, Winners(*wheel, 10));
  ASSERT_EQ(out.Pages.size(), 1u);
  EXPECT_EQ(RowsPerBlock(out.Pages[0]), (std::vector<size_t>{4, 4, 2}));
  // Rows fill each block top to bottom, so the third block ends with the ninth and tenth winners.
  EXPECT_EQ(out.Pages[0][2].Rows, (std::vector<std::string>{"9", "10"}));
  EXPECT_TRUE(out.Has("1,001"));
  EXPECT_TRUE(out.Has("3 + b"));
}

TEST(PrintWinCheck, SevenWinnersOverFourBlocks) {
  ScopedFormatSettings english(test::EnglishFormat());
  auto wheel = test::FullWheel(6, test::Range(20));
  tFakePrintDevice device;
  FitBlocks(device, Winners(*wheel, 7), 4);
  const tPrintout out = PrintOn(device, Winners(*wheel, 7));
  ASSERT_EQ(out.Pages.size(), 1u);
  // The fourth block has its own heading band.
  EXPECT_EQ(RowsPerBlock(out.Pages[0]), (std::vector<size_t>{2, 2, 2, 1}));
}

TEST(PrintWinCheck, OneWinnerMoreThanAPageGoesToPageTwoAtTheSummarysHeight) {
  ScopedFormatSettings english(test::EnglishFormat());
  auto wheel = test::FullWheel(6, test::Range(20));
  tFakePrintDevice device;
  // 3000 winners are more than one page holds, so this print shows how many rows page one takes.
  const tPrintout probe = PrintOn(device, Winners(*wheel, 3000));
  ASSERT_GT(probe.Pages.size(), 1u);
  size_t capacity = 0;
  for (const tBlock& b : probe.Pages[0]) capacity += b.Rows.size();
  // Page one must hold more than 20 rows before its count is used as the capacity below.
  ASSERT_GT(capacity, 20u);

  const tPrintout exact = PrintOn(device, Winners(*wheel, static_cast<int>(capacity)));
  EXPECT_EQ(exact.Pages.size(), 1u);
  const tPrintout more = PrintOn(device, Winners(*wheel, static_cast<int>(capacity) + 1));
  ASSERT_EQ(more.Pages.size(), 2u);
  ASSERT_EQ(more.Pages[1].size(), 1u);
  // Page two's only row is the winner numbered capacity + 1; for example, 61 when page one held
  // 60.
  EXPECT_EQ(more.Pages[1][0].Rows, (std::vector<std::string>{std::to_string(capacity + 1)}));
  EXPECT_EQ(more.Pages[1][0].Top, more.SummaryTop);
  // The second page has its page heading.
  EXPECT_EQ(std::count_if(more.Ops.begin(), more.Ops.end(),
                          [](const tDrawOp& op) { return op.Kind == tDrawOp::kText && op.Text == kWinReportTitle; }),
            2);
}

// The widest report: a pick-10 check of 12 main, 4 bonus and 2 power numbers with every
// category, so the table has twelve columns and the matched line three parts. On narrow
// paper and in large fonts the table and the winners' blocks are set smaller, the matched
// line wraps by its parts: nothing passes the margins, nothing is lost.
TEST(PrintWinCheck, TheWidestReportStaysOnThePaper) {
  auto wheel = test::FullWheel(10, test::Range(20), 2);
  tWinReportData data;
  data.Wheel = wheel.get();
  // Thirty tickets, each with 10 main and 4 bonus matches, numbered 1001 to 1030, so the last
  // prints as "1,030".
  for (int i = 1; i <= 30; ++i) data.List.Add(1000 + i, 10, 4);
  data.MainNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  data.BonusNumbers = {13, 14, 15, 16};
  for (int n : data.MainNumbers) data.MainSet.Include(n);
  for (int n : data.BonusNumbers) data.BonusSet.Include(n);
  data.MainMatched = 10;
  data.BonusMatched = 4;
  data.PowerMatched = 2;
  const std::string all = "(0,1,2,3,4,5,6,7,8,9,10)";
  WinSetFromText(data.Prize, "4 " + all + " " + all + " " + all + " " + all + " " + all);
  data.Counts = data.List.Counts();
  data.TicketCount = wheel->CombinationCount();
  data.Title = wheel->Title();
  data.SavedText = wheel->SavedText();
  struct tCase {
    int width, font;
  };
  // Two paper widths and four font sizes, from the default-like size 9 up to 30.
  for (const tCase& c : {tCase{5100, 9}, tCase{3000, 9}, tCase{5100, 24}, tCase{3000, 30}}) {
    tFakePrintDevice device;
    device.Width = c.width;
    tPrintSettings settings;
    settings.MainFont.Size = c.font;
    device.Paper.Ops.clear();
    tRecordingDocument doc(device.Paper);
    tPrintWinCheck report(data, settings, device, doc);
    ASSERT_TRUE(report.Print());
    const tPrintSupport& job = report.Job();
    bool summary = false;
    std::vector<std::string> texts;
    for (const tDrawOp& op : device.Paper.Ops) {
      if (op.Kind == tDrawOp::kText && op.Text == "Summary") summary = true;
      if (!summary) continue;  // the page heading's own layout
      int left = op.X1, right = op.X2;
      if (op.Kind == tDrawOp::kText) {
        texts.push_back(op.Text);
        // A text's width is estimated as its character count times the font size, made positive
        // because the size may be negative, and widened by half when bold. For example, "1,030" at
        // size 9 counts as 45 wide, or 67 when bold.
        const int w = static_cast<int>(op.Text.size()) * std::abs(op.Font.Size);
        right = op.X1 + ((op.Font.Style & tFontRec::fsBold) ? w * 3 / 2 : w);
      }
      // Both ends of every op after the summary heading, whether a line, a fill or a text, must
      // lie within the job's margins.
      EXPECT_GE(std::min(left, right), job.mleft) << c.width << "/" << c.font << " " << op.Text;
      EXPECT_LE(std::max(left, right), job.mRight) << c.width << "/" << c.font << " " << op.Text;
    }
    auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has("Main Numbers Matched: ")) << c.font;
    // The label is accepted with or without its five leading spaces.
    EXPECT_TRUE(has("     Bonus Numbers Matched: ") || has("Bonus Numbers Matched: ")) << c.font;
    EXPECT_TRUE(has("     Power Numbers Matched: ") || has("Power Numbers Matched: ")) << c.font;
    for (const char* t : {"10 of 12", "4 of 4", "2 of 2", "Match 10", "Match 0", "+ 4 bonus", "30", "1,030"})
      EXPECT_TRUE(has(t)) << c.width << "/" << c.font << " " << t;
  }
}

// Tickets of a 13-number pick-6 wheel with the 2, 2 + b, 1 and 0 tiers ticked: texts of
// unequal widths in the Ticket and Match columns, the last row's the narrowest or the
// widest; in near-real text sizes each text stays within its own cell.
TEST(PrintWinCheck, EveryTicketAndMatchTextStaysInItsCell) {
  ScopedFormatSettings english(test::EnglishFormat());
  auto wheel = test::FullWheel(6, test::Range(13));
  // One winning ticket: its number, then its main and bonus match counts.
  struct tWin {
    std::uint32_t ticket;
    int match, bonus;
  };
  struct tCase {
    const char* name;
    std::vector<tWin> wins;
  } cases[] = {
      {"narrow last", {{1, 1, 1}, {2, 0, 1}, {122, 1, 1}, {1001, 2, 1}, {1716, 2, 0}}},
      {"wide last", {{3, 2, 0}, {17, 1, 0}, {1716, 0, 1}}},
      {"one", {{1716, 0, 1}}},
  };
  for (const tCase& c : cases) {
    tWinReportData data;
    data.Wheel = wheel.get();
    // Each case adds its tickets in the listed order, so the last row is the case's last entry.
    for (const tWin& w : c.wins) data.List.Add(w.ticket, w.match, w.bonus);
    data.MainNumbers = {1, 2, 3, 30, 31, 32};
    data.BonusNumbers = {4};
    for (int n : data.MainNumbers) data.MainSet.Include(n);
    data.BonusSet.Include(4);
    WinSetFromText(data.Prize, "1 (0,1,2) (2)");
    data.Counts = data.List.Counts();
    data.TicketCount = wheel->CombinationCount();
    data.Title = wheel->Title();
    data.SavedText = wheel->SavedText();
    tFakePrintDevice device;
    device.Paper.Scale = 5;
    tRecordingDocument doc(device.Paper);
    tPrintWinCheck report(data, {}, device, doc);
    ASSERT_TRUE(report.Print()) << c.name;
    const tPrintSupport& job = report.Job();
    // Each fault the checker finds within the job's margins becomes a separate failure named for
    // its case.
    for (const std::string& fault : test::LayoutFaults(device.Paper, {job.mleft, job.mtop, job.mRight, job.mbottom}))
      ADD_FAILURE() << c.name << ": " << fault;
    // Ticket 1716 appears in every case and must print with its separator.
    EXPECT_NE(device.Paper.FindText("1,716"), nullptr) << c.name;
  }
}

// A small game with its check environment and a fake print device, shared by the model-based
// tests.
class PrintWinCheckOfAModel : public ::testing::Test {
 protected:
  test::tCvhGame game_ = test::SmallGame();
  test::tCheckEnv env_{&game_};
  tFakePrintDevice device_;
};

TEST_F(PrintWinCheckOfAModel, HistoryModeNamesTheDrawing) {
  auto wheel = test::FullWheel(6, test::Range(8));
  tWinCheckModel model(*wheel, env_.Config());
  // Initialize(0) and Start() run the check in history mode, so the report names the drawing it
  // checked.
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  const tPrintout out = PrintOn(device_, model.ReportData());
  EXPECT_TRUE(out.Has("Test Lotto -- Draw Nr 5 " + env_.History().DrawDateText(5)));
  EXPECT_TRUE(out.Has("Summary"));
  EXPECT_TRUE(out.Has("Your 8 Numbers"));
  EXPECT_TRUE(out.Has("Numbers tested:"));
  EXPECT_TRUE(out.Has("Main Numbers Matched: "));
  EXPECT_TRUE(out.Has("     Bonus Numbers Matched: "));
  EXPECT_TRUE(out.Has("No Bonus"));
  EXPECT_TRUE(out.Has("+ 1 bonus"));
  // A full 6-of-8 wheel has 28 tickets, and none of them wins here.
  EXPECT_TRUE(out.Has("Winning Tickets: 0 of 28"));
  EXPECT_TRUE(out.Has("No Tickets Matched"));
  // With no winners, page one has no block bands at all.
  EXPECT_TRUE(out.Pages[0].empty());
  EXPECT_TRUE(out.Has("[Not Saved]"));
}

TEST_F(PrintWinCheckOfAModel, TypedWithoutBonusAndWithAPowerNumber) {
  auto wheel = test::FullWheel(5, {40, 1, 2, 3, 4, 5, 6}, 1);
  tWinCheckModel model(*wheel, env_.Config());
  model.Initialize(0);
  model.Start();
  // Leaves history mode so the numbers typed next are the ones checked; the drawing's name must
  // then not appear.
  model.ToggleMode();
  model.EditChanged(kMainEdit, "01-02-03-40-44-45");
  ASSERT_TRUE(model.CheckNow(17));
  const tPrintout out = PrintOn(device_, model.ReportData());
  EXPECT_FALSE(out.Has("Test Lotto -- Draw Nr 5 " + env_.History().DrawDateText(5)));
  EXPECT_TRUE(out.Has("4 of 6"));
  EXPECT_FALSE(out.Has("     Bonus Numbers Matched: "));
  EXPECT_TRUE(out.Has("     Power Numbers Matched: "));
  EXPECT_TRUE(out.Has("1 of 1"));
  EXPECT_TRUE(out.Has("Totals"));
  EXPECT_FALSE(out.Has("No Bonus"));
  EXPECT_TRUE(out.Has("Match 5"));
  EXPECT_TRUE(out.Has("Winning Tickets: 12 of 15"));
  // The tested numbers the wheel holds are bold: 40 in the summary and in the tested line.
  const auto bold40 = std::count_if(out.Ops.begin(), out.Ops.end(), [](const tDrawOp& op) {
    // rfind with position 0 tests that the text starts with "40".
    return op.Kind == tDrawOp::kText && op.Text.rfind("40", 0) == 0 && (op.Font.Style & tFontRec::fsBold);
  });
  EXPECT_GE(bold40, 2);
  ASSERT_EQ(out.Pages.size(), 1u);
  size_t rows = 0;
  for (const tBlock& b : out.Pages[0]) rows += b.Rows.size();
  // The rows of all blocks add up to the 12 winning tickets of the "12 of 15" line.
  EXPECT_EQ(rows, 12u);
}

}  // namespace
}  // namespace tavo
