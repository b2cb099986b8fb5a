/*
 * Tests the print-job helper tPrintSupport against a fake print device whose recording canvas logs
 * every draw operation with its coordinates, font, pen and brush. Each fixture test installs a
 * fixed clock and English date formats, then calls Begin, which runs BeginPrint. BeginPrint must
 * come first because it sets the margins, resolution, page number and start time that later layout
 * calls read. Tests then drive page headings, markup text, grid measuring, column headings, rules,
 * boxes and text placing. They compare the recorded operations with values worked out from the
 * fake's metrics: a 5100 x 6600 page at 600 dpi, and 9 pixels a character at the default size.
 */
#include "gui/uPrintSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include "FixedClock.h"
#include "FakePrinter.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "core/Errors.h"
#include "files/uLogging.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

using test::tDrawOp;
using test::tFakePrintDevice;

// Passed to BeginPrint as the title font; the heading's first line is drawn in it.
const tFontRec kTitleFont{"Arial", 12, tFontRec::fsBold, 0x000000};
// Passed as the heading font; the page number and "Printed:" lines come out one point smaller, at
// 9.
const tFontRec kHeadingFont{"Arial", 10, 0, 0x000000};

class PrintSupportTest : public ::testing::Test {
 protected:
  // StartTime and the "Printed:" date both come from this clock. TearDown clears it because clock_
  // dies with the fixture.
  void SetUp() override { SetClock(&clock_); }
  void TearDown() override { SetClock(nullptr); }

  // Default settings give 300-pixel margins on every side at the fake's 600 dpi, so mleft and mtop
  // are 300 and mRight is 4800. Later tests rely on these figures.
  void Begin(const tPrintSettings& settings = tPrintSettings{}, const QImage* logo = nullptr) {
    job_.BeginPrint(device_, settings, "Job", logo, kHeadingFont, kTitleFont);
  }

  // Kept for the fixture's life so the printed date comes out month-first, as in "3/5/2024".
  ScopedFormatSettings english_{test::EnglishFormat()};
  // Half a day past the date's day number, which is noon on 5 March 2024.
  tFixedClock clock_{EncodeDate(2024, 3, 5) + 0.5};
  tFakePrintDevice device_;
  tPrintSupport job_;
};

// A margin in printer pixels is the margin times the dpi, rounded half to even, less the
// unprintable offset, and never below 0.
TEST_F(PrintSupportTest, MarginsInPrinterPixels) {
  struct tCase {
    int Dpi, Offset;
    double Margin;
    bool Inches;
    int Expected;
  };
  const tCase cases[] = {
      {600, 100, 0.5, true, 200},     // 300 - 100
      {300, 0, 0.125, true, 38},      // 37.5 to even
      {300, 0, 0.375, true, 112},     // 112.5 to even
      {600, 200, 0.25, true, 0},      // margin inside the unprintable strip
      {1000, 0, 2.54, false, 1000},   // 0.99998784 inch
      {100, 0, 2.54, false, 100},
  };
  for (const tCase& c : cases) {
    // The same dpi and offset on both axes, so mleft and mtop must agree.
    device_.Dpi = device_.DpiVert = c.Dpi;
    device_.OffX = device_.OffY = c.Offset;
    tPrintSettings s;
    s.Inches = c.Inches;
    s.Margins = {c.Margin, c.Margin, c.Margin, c.Margin};
    // Begin is called again on the same job, and each call works out the margins afresh.
    Begin(s);
    EXPECT_EQ(job_.mleft, c.Expected) << c.Dpi << " " << c.Margin;
    EXPECT_EQ(job_.mtop, c.Expected) << c.Dpi << " " << c.Margin;
  }
}

TEST_F(PrintSupportTest, BeginPrintSetsUpTheJob) {
  device_.OffX = 100;
  device_.OffY = 50;
  tPrintSettings s;
  // The order is left, right, top, bottom. The left margin is 0.5 x 600 - 100 = 200, and the top
  // is 1 x 600 - 50 = 550.
  s.Margins = {0.5, 0.25, 1, 0.75};
  s.ForceBW = true;
  s.Portrait = false;
  s.PrinterID = "Label";
  Begin(s);
  EXPECT_EQ(device_.Selected, std::vector<std::string>{"Label"});
  EXPECT_FALSE(device_.Color);
  EXPECT_FALSE(device_.IsPortrait);
  EXPECT_EQ(device_.Title, "Job");
  EXPECT_EQ(job_.mleft, 200);
  EXPECT_EQ(job_.mtop, 550);
  // The page width less the 0.25-inch right margin (150) and less OffX. The right edge loses the
  // offset too.
  EXPECT_EQ(job_.mRight, 5100 - 150 - 100);
  EXPECT_EQ(job_.mbottom, 6600 - 450 - 50);
  EXPECT_EQ(job_.DpiX, 600);
  EXPECT_EQ(job_.CellPad, 37);
  EXPECT_EQ(job_.ColumnGap, 100);
  EXPECT_EQ(job_.PageNumber, 1);
  EXPECT_EQ(job_.StartTime, clock_.Now());
  // BeginPrint leaves the paper brush white.
  EXPECT_EQ(device_.Paper.BrushColor(), 0xFFFFFFu);

  // A printer no longer installed, or the current one, is not selected.
  device_.Selected.clear();
  s.PrinterID = "Gone";
  Begin(s);
  s.PrinterID = "Label";
  Begin(s);
  EXPECT_TRUE(device_.Selected.empty());
  // Default settings turn colour back on, so ForceBW does not carry over from the previous job.
  Begin(tPrintSettings{});
  EXPECT_TRUE(device_.Color);
}

TEST_F(PrintSupportTest, PageHeadingLayout) {
  const QImage logo(100, 50, QImage::Format_RGB32);
  // The 100 x 50 logo is scaled to a height of 118, and at its 2:1 aspect that gives a width of
  // 236.
  Begin(tPrintSettings{}, &logo);  // 600 dpi, margins 300
  job_.pageHdg("Tavo", "Lottery wheels", "Wheel\nSecond", "Sub");
  const test::tRecordingCanvas& paper = device_.Paper;

  ASSERT_FALSE(paper.Ops.empty());
  const tDrawOp& image = paper.Ops.front();
  EXPECT_EQ(image.Kind, tDrawOp::kImage);
  EXPECT_EQ(image.X1, 300);
  EXPECT_EQ(image.Y1, 300);
  EXPECT_EQ(image.X2, 300 + 236);  // height 118, width by the logo's aspect
  EXPECT_EQ(image.Y2, 300 + 118);

  const tDrawOp* line1 = paper.FindText("Tavo");
  ASSERT_NE(line1, nullptr);
  // The first title line starts 33 pixels to the right of the logo's right edge, at 300 + 236 =
  // 536.
  EXPECT_EQ(line1->X1, 536 + 33);
  EXPECT_EQ(line1->Y1, 300);
  EXPECT_EQ(line1->Font, kTitleFont);
  const tDrawOp* line2 = paper.FindText("Lottery wheels");
  ASSERT_NE(line2, nullptr);
  // The second title line sits 24 pixels lower, the height of the first line.
  EXPECT_EQ(line2->Y1, 300 + 24);
  EXPECT_EQ(line2->Font.Size, -6);
  EXPECT_EQ(line2->Font.Style, 0);

  const tDrawOp* page = paper.FindText("Page ");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text, "Page 1");
  EXPECT_EQ(page->Font.Size, 9);  // heading font's size - 1
  EXPECT_EQ(page->Font.Style, 0);
  // The page number is right-aligned on mRight: "Page 1" is 6 characters at 9 pixels each.
  EXPECT_EQ(page->X1 + 6 * 9, job_.mRight);
  EXPECT_EQ(page->Y1, 300);
  const tDrawOp* printed = paper.FindText("Printed: ");
  ASSERT_NE(printed, nullptr);
  // The date comes from the fixed clock, written in the English month/day/year form.
  EXPECT_EQ(printed->Text, "Printed: 3/5/2024");
  EXPECT_EQ(printed->X1 + static_cast<int>(printed->Text.size()) * 9, job_.mRight);
  // One 18-pixel line below the page number, and also right-aligned on mRight.
  EXPECT_EQ(printed->Y1, 300 + 18);

  // Two heading lines centred on the logo's middle (359), 11 and 10 points bold.
  const tDrawOp* first = paper.FindText("Wheel");
  const tDrawOp* second = paper.FindText("Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Font.Size, 11);
  EXPECT_EQ(first->Font.Style, tFontRec::fsBold);
  EXPECT_EQ(first->Font.Name, "Tahoma");
  // 359 is the logo's middle, 300 + 118 / 2. The block of heading lines starts 18 pixels above it.
  EXPECT_EQ(first->Y1, 359 - 18);
  // Centred between the margins: 4500 is mRight - mleft, and 82 is the line's width.
  EXPECT_EQ(first->X1, 300 + (4500 - 82) / 2);
  EXPECT_EQ(second->Font.Size, 10);
  EXPECT_EQ(second->Y1, 359 - 18 + 22);
  const tDrawOp* sub = paper.FindText("Sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Font.Size, 7);
  EXPECT_EQ(sub->Font.Style, 0);
  EXPECT_EQ(sub->Y1, 359 - 18 + 22 + 20);
  // pageHdg moves PageNumber on after drawing, ready for the next page.
  EXPECT_EQ(job_.PageNumber, 2);
}

TEST_F(PrintSupportTest, PageNumbersRunOn) {
  const QImage logo(10, 10, QImage::Format_RGB32);
  Begin(tPrintSettings{}, &logo);
  for (int i = 0; i < 3; ++i) job_.pageHdg("a", "b", "Heading", "");
  std::vector<std::string> pages;
  for (const tDrawOp& op : device_.Paper.Texts())
    if (op.Text.rfind("Page ", 0) == 0) pages.push_back(op.Text);
  EXPECT_EQ(pages, (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
  // PageNumber can be set directly, and the next heading prints that value.
  job_.PageNumber = 7;
  job_.pageHdg("a", "b", "Heading", "");
  EXPECT_NE(device_.Paper.FindText("Page 7"), nullptr);
}

TEST_F(PrintSupportTest, HeadingWithoutLogoHeightIsStillPrinted) {
  test::TempDir dir;
  // Logging goes to a file in the temporary folder; the test reads print.log from there
  // afterwards.
  InitLog(dir.File("print.ini"), true);
  const QImage empty;
  // An empty image and a null pointer must both be treated as having no logo.
  for (const QImage* logo : {&empty, static_cast<const QImage*>(nullptr)}) {
    device_.Paper.Ops.clear();
    Begin(tPrintSettings{}, logo);
    job_.pageHdg("Tavo", "x", "Heading", "");
    for (const tDrawOp& op : device_.Paper.Ops) EXPECT_NE(op.Kind, tDrawOp::kImage);
    const tDrawOp* line1 = device_.Paper.FindText("Tavo");
    ASSERT_NE(line1, nullptr);
    // With no logo, the title starts 33 pixels to the right of mleft.
    EXPECT_EQ(line1->X1, 300 + 33);
    const tDrawOp* heading = device_.Paper.FindText("Heading");
    ASSERT_NE(heading, nullptr);
    // Below the two title lines (24 and 12 high), not over them.
    EXPECT_EQ(heading->Y1, 300 + 24 + 12);
    EXPECT_NE(device_.Paper.FindText("Page 1"), nullptr);
  }
  const std::string log = test::ReadFileBytes(dir.File("print.log"));
  // The global logging state is reset so that later tests do not write into the removed temporary
  // folder.
  LogEnabled = false;
  LogFileName.clear();
  // The logged line shows the zero-size logo rectangle at the top-left margin corner, followed by
  // the four margins.
  EXPECT_NE(log.find("tPrintSupport.pageHdg error: arect = (300,300,300,300)\r\nmleft=300,mRight=4800,mtop=300,mbottom=6300"),
            std::string::npos)
      << log;
}

TEST_F(PrintSupportTest, MarkupWidths) {
  Begin();
  tPrintCanvas& canvas = job_.Canvas();
  canvas.SetFont({"Tahoma", 9, 0, 0});
  int w = 0, h = 0;
  // Tags are not measured. Bold at 9 points is 13.5 pixels a character here, so four characters
  // give 54.
  job_.MeasureMarkup("<B>Word</B>", w, h);
  EXPECT_EQ(w, 54);  // four bold characters
  EXPECT_EQ(h, 18);
  // Tags work in either case, and an <i> left open at the end adds no width. Plain "ab" and "ef"
  // are 18 each, and bold "cd" is 27.
  job_.MeasureMarkup("ab<b>cd</b>ef<i>", w, h);
  EXPECT_EQ(w, 18 + 27 + 18);
  EXPECT_EQ(canvas.Font().Style, 0);  // restored

  // Each run starts where the previous one ended: 100, then 100 + 18, then 118 + 27.
  job_.MarkupTextOut(100, 50, "ab<B>cd</B>ef");
  const auto texts = device_.Paper.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].X1, 100);
  EXPECT_EQ(texts[1].X1, 118);
  EXPECT_EQ(texts[1].Font.Style, tFontRec::fsBold);
  EXPECT_EQ(texts[2].X1, 145);
  EXPECT_EQ(texts[2].Font.Style, 0);
}

TEST_F(PrintSupportTest, MeasureGridAndHeadingBand) {
  Begin();
  const tTextGrid grid({{"No.", "<B>Sum</B>"}, {"1", "12345"}, {"2", "7"}});
  // A column's width is its widest cell. The first row is measured in 7-point bold and the other
  // rows in 9 points. Tags are not counted, so "Sum" is narrower than "12345".
  job_.MeasureGrid(grid);
  EXPECT_EQ(job_.ColWidths[0], 31);  // "No." in 7-point bold
  EXPECT_EQ(job_.ColWidths[1], 45);  // "12345" in 9 points
  EXPECT_EQ(job_.ColWidths[2], 0);
  EXPECT_EQ(job_.RowHeight, 18);
  // Each column adds its width plus 74, which is twice the 37-pixel CellPad.
  EXPECT_EQ(job_.TotalWidth, 31 + 74 + 45 + 74);

  device_.Paper.Ops.clear();
  // From the values checked below, 1000 and 2000 are the band's x and y and 40 is its height.
  job_.PrintColumnHeadings(grid, 2, 5, 1000, 2000, 40);
  const auto& ops = device_.Paper.Ops;
  ASSERT_FALSE(ops.empty());
  // The first operation is a red fill that spans TotalWidth from x 1000.
  EXPECT_EQ(ops[0].Kind, tDrawOp::kFill);
  EXPECT_EQ(ops[0].X2, 1000 + job_.TotalWidth);
  EXPECT_EQ(ops[0].Brush, 0xFF0000u);
  const tDrawOp* no = device_.Paper.FindText("No.");
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->X1 + 31, 1000 + 31 + 74 + 2 - 37);  // ends CellPad before the cell's edge
  // The 14-pixel-high text is centred vertically in the 40-pixel band.
  EXPECT_EQ(no->Y1, 2000 + (40 - 14) / 2);
  const auto lines = device_.Paper.Lines();
  ASSERT_FALSE(lines.empty());
  // The first vertical separator, drawn in white, stops one pixel short of the band's top and
  // bottom edges.
  EXPECT_EQ(lines[0].X1, 1000 + 107);  // heading line between the columns
  EXPECT_EQ(lines[0].Y1, 2001);
  EXPECT_EQ(lines[0].Y2, 2039);
  EXPECT_EQ(lines[0].Pen, 0xFFFFFFu);
  // Outer verticals, the bottom for the grid's last row, top and bottom for HorzLines.
  EXPECT_EQ(lines.size(), 1u + 2u + 1u + 2u);
  // The canvas goes back to the main font from the settings.
  EXPECT_EQ(device_.Paper.Font(), job_.Settings.MainFont);  // font restored
}

TEST_F(PrintSupportTest, HorzLinesIsASwitch) {
  const tTextGrid grid({{"A", "B"}, {"1", "2"}});
  std::vector<std::vector<int>> drawn;
  // HorzLines is read only as on or off, so 5 and 1 must draw the same lines.
  for (int horz : {5, 1}) {
    tPrintSettings s;
    s.HorzLines = horz;
    Begin(s);
    job_.MeasureGrid(grid);
    device_.Paper.Ops.clear();
    job_.PrintColumnHeadings(grid, 0, 0, 10, 10, 30);
    std::vector<int> coords;
    for (const tDrawOp& op : device_.Paper.Lines()) coords.insert(coords.end(), {op.X1, op.Y1, op.X2, op.Y2});
    drawn.push_back(coords);
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(PrintSupportTest, TooManyColumnsAreRefused) {
  Begin();
  // 257 columns is one more than the 256 that ColWidths holds.
  std::vector<std::string> wide(257, "x");
  const tTextGrid tooWide({wide});
  job_.ColWidths.fill(-1);
  EXPECT_THROW(job_.MeasureGrid(tooWide), ERangeError);
  // The range check comes before any width is written.
  EXPECT_EQ(job_.ColWidths[0], -1);  // nothing written
  EXPECT_THROW(job_.PrintColumnHeadings(tooWide, 0, 0, 0, 0, 10), ERangeError);
  wide.pop_back();
  EXPECT_NO_THROW(job_.MeasureGrid(tTextGrid({wide})));
  // 256 columns are accepted, and the last index, 255, is filled.
  EXPECT_EQ(job_.ColWidths[255], 10);  // "x" in 7-point bold
}

TEST_F(PrintSupportTest, RulesBoxesAndTextPlacing) {
  Begin();
  tPrintCanvas& canvas = job_.Canvas();
  canvas.SetFont({"Tahoma", 9, 0, 0});
  // The title is centred between the margins, with its top half its height (8) above the rule's y.
  job_.HeadingRule(1000, "Title");  // 8-point bold: width 60, height 16
  const auto texts = device_.Paper.Texts();
  ASSERT_EQ(texts.size(), 1u);
  const int x = 300 + (4500 - 60) / 2;
  EXPECT_EQ(texts[0].X1, x);
  EXPECT_EQ(texts[0].Y1, 1000 - 8);
  auto lines = device_.Paper.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].X1, 300);
  // The rule runs from mleft to 75 pixels short of the title, then resumes 75 pixels past it and
  // runs to mRight.
  EXPECT_EQ(lines[0].X2, x - 75);
  EXPECT_EQ(lines[1].X1, x + 60 + 75);
  EXPECT_EQ(lines[1].X2, 4800);
  EXPECT_EQ(canvas.Font().Size, 9);
  // The canvas keeps its previous size but is left bold.
  EXPECT_EQ(canvas.Font().Style, tFontRec::fsBold);

  device_.Paper.Ops.clear();
  // Three lines trace the left side, the bottom and the right side from y 100 to 900. No top line
  // is drawn.
  job_.DrawBox(100, 900);
  lines = device_.Paper.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ((std::vector<int>{lines[0].X1, lines[0].Y1, lines[0].X2, lines[0].Y2}), (std::vector<int>{300, 100, 300, 900}));
  EXPECT_EQ((std::vector<int>{lines[1].X2, lines[1].Y2}), (std::vector<int>{4800, 900}));
  EXPECT_EQ((std::vector<int>{lines[2].X2, lines[2].Y2}), (std::vector<int>{4800, 100}));

  canvas.SetFont({"Tahoma", 9, 0, 0});
  job_.TextAtFont(10, 20, {"Arial", 5, 0, 0}, "abc");
  // At 5 points the fake measures 5 pixels a character and a height of 10. Afterwards the canvas
  // font goes back to 9 points.
  EXPECT_EQ(job_.LastTextWidth, 15);
  EXPECT_EQ(job_.LastTextHeight, 10);
  EXPECT_EQ(canvas.Font().Size, 9);
  job_.TextAtPen("de", tFontRec::fsBold);
  // TextAtPen carries on from where the last text ended, at 10 + 15. It draws bold "de" 27 wide
  // and then restores the style.
  EXPECT_EQ(device_.Paper.Texts().back().X1, 10 + 15);
  EXPECT_EQ(canvas.Font().Style, 0);
  EXPECT_EQ(job_.LastTextWidth, 27);
  job_.RightTextAt(500, 30, {"Arial", 4, 0, 0}, "xy");
  // Right-aligned on x 500: "xy" at 4 points is 8 pixels wide.
  EXPECT_EQ(device_.Paper.Texts().back().X1, 492);
  job_.CenterTextAt(40, {"Arial", 10, 0, 0}, "abcd");
  // Centred between the margins: 4500 less the text width of 40, halved, after mleft.
  EXPECT_EQ(device_.Paper.Texts().back().X1, 300 + (4500 - 40) / 2);
}

TEST_F(PrintSupportTest, BitmapRectangleMustFitSixteenBits) {
  Begin();
  const QImage img(4, 4, QImage::Format_RGB32);
  // Coordinates must fit in 16 bits without a sign: 65535 is accepted, while -1 and 70000 throw.
  EXPECT_NO_THROW(PrintBitmap(device_.Paper, 0, 0, 65535, 10, img));
  EXPECT_THROW(PrintBitmap(device_.Paper, -1, 0, 10, 10, img), ERangeError);
  EXPECT_THROW(PrintBitmap(device_.Paper, 0, 0, 70000, 10, img), ERangeError);
}

// A text fitted to a width: whole, without its trailing blanks, or cut with "…" (one
// character of the program's 8-bit texts, shown as U+2026).
TEST(FitTextToWidth, WholeTrimmedOrCut) {
  // The fitted text is measured on this standalone canvas, at 9 pixels a character.
  test::tRecordingCanvas canvas;  // 9 pixels a character in the default font
  struct tCase {
    std::string text;
    int width;
    std::string fitted;
  } cases[] = {
      {"Office crew ", 108, "Office crew "},
      {"Office crew ", 99, "Office crew"},
      {"Office crew ", 98, std::string("Office cr") + kEllipsis},
      {"WWWW", 18, std::string("W") + kEllipsis},
      {"WWWW", 8, ""},
      {"", 0, ""},
  };
  for (const tCase& c : cases) {
    const std::string fitted = FitTextToWidth(canvas, c.text, c.width);
    EXPECT_EQ(fitted, c.fitted) << c.text << " in " << c.width;
    // Whatever the case, the fitted text never exceeds the width asked for.
    EXPECT_LE(canvas.TextWidth(fitted), c.width) << c.text;
  }
  EXPECT_EQ(ToQString(kEllipsis), QString(QChar(0x2026)));
}

// A centred text wider than the margins is cut to them.
TEST_F(PrintSupportTest, ACentredTextWiderThanTheMarginsIsCut) {
  // A second job on the same device, with default fonts.
  tPrintSupport job;
  job.BeginPrint(device_, tPrintSettings{}, "t", nullptr, tFontRec{}, tFontRec{});
  const tFontRec font{"Tahoma", 10, 0, 0};
  const int room = job.mRight - job.mleft;
  // Five characters more than room / 10 at 10 points, so the text is wider than the margins.
  job.CenterTextAt(100, font, std::string(static_cast<std::size_t>(room / 10 + 5), 'W'));
  const test::tDrawOp* op = device_.Paper.FindText("W");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->Text.back(), kEllipsis[0]);
  // The cut text still lies entirely between mleft and mRight.
  EXPECT_GE(op->X1, job.mleft);
  EXPECT_LE(op->X1 + device_.Paper.WidthIn(font, op->Text), job.mRight);
}

}  // namespace
}  // namespace tavo
