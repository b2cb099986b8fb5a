/*
 * Prints a Test Drive report from tDrivePrintData. Setup measures the texts on the job's canvas,
 * wraps each result and the totals line to the widths the layout allows, and passes these measures
 * to PlanDrivePrint. The resulting plan decides which pages print and where each part goes. Print
 * then walks the planned pages: the heading, the summary box of numbers and totals on the page
 * that holds it, and side-by-side blocks of rows. results_ and totals_ keep the wrapped lines that
 * the plan counted, so Row and Summary draw exactly those lines. Both constructors run Setup
 * straight away; the first has no document and no device.
 */
#include "gui/check/PrintTestDrive.h"

#include <algorithm>

#include "check/WinReport.h"
#include "gui/fmPrintDlg.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"

namespace tavo {

tPrintTestDrive::tPrintTestDrive(tDrivePrintData data, const tPrintSettings& settings)
    : tReportPrint(nullptr), data_(std::move(data)) {
  Setup(settings, nullptr);
}

tPrintTestDrive::tPrintTestDrive(tDrivePrintData data, const tPrintSettings& settings, tPrintDevice& device,
                                 tPrintDocument& document)
    : tReportPrint(&document), data_(std::move(data)) {
  Setup(settings, &device);
}

tPrintTestDrive::~tPrintTestDrive() = default;

void tPrintTestDrive::Setup(const tPrintSettings& settings, tPrintDevice* device) {
  versionLine_ = WinReportVersionLine(ExeVersionText());
  BeginJob(settings, device, data_.Title);

  // The layout, from the widths of the texts in the main font.
  tPrintCanvas& canvas = job_.Canvas();
  canvas.SetFont(job_.Settings.MainFont);
  // At least 1, so a zero text height cannot give zero-height rows or a zero-sized layout.
  rh_ = std::max(1, canvas.TextHeight(kTextHeightSample));
  tDrivePrintMetrics m;
  m.Left = job_.mleft;
  m.Top = job_.mtop;
  m.Right = job_.mRight;
  m.Bottom = job_.mbottom;
  m.DpiX = job_.DpiX;
  m.DpiY = job_.DpiY;
  m.RowHeight = rh_;
  m.CellPad = job_.CellPad;
  m.ColumnGap = job_.ColumnGap;
  // Column 0 must fit both its heading and the draw-count text; column 2 is measured against the
  // widest unwrapped result.
  m.TextWidths[0] = std::max(canvas.TextWidth(kGridHeadings[0]), canvas.TextWidth(data_.DrawCountText));
  m.TextWidths[1] = canvas.TextWidth(data_.NewestDate);
  int results = canvas.TextWidth(kGridHeadings[2]);
  for (const tDrivePrintRow& row : data_.Rows) results = std::max(results, canvas.TextWidth(row.Result));
  m.TextWidths[2] = results;
  // The lines the wheel's numbers take in the summary.
  const int x0 = job_.mleft + job_.DpiX / 4;
  const int limit = job_.mRight - job_.DpiX / 4;
  int x = x0, lines = 1;
  for (size_t i = 0; i < data_.Numbers.size(); ++i) {
    const bool last = i + 1 == data_.Numbers.size();
    canvas.SetFontStyle(static_cast<int>(i) < data_.PowerCount ? tFontRec::fsBold : 0);
    x += canvas.TextWidth(TwoDigits(data_.Numbers[i]) + (last ? "" : "-"));
    // A line breaks only after a number that reaches the limit and is not the last one, so that
    // number stays on the line it started.
    if (x >= limit && !last) {
      x = x0;
      ++lines;
    }
  }
  // Restores the plain main font after the bold styles used for measuring.
  canvas.SetFont(job_.Settings.MainFont);
  m.NumberLines = lines;
  // Results and the totals line wrapped onto as many lines as they need to stay on the paper.
  const auto measure = [&canvas](const std::string& text) { return canvas.TextWidth(text); };
  const int resultsWidth = DriveResultsWidth(m);
  results_.clear();
  results_.reserve(data_.Rows.size());
  for (const tDrivePrintRow& row : data_.Rows) {
    results_.push_back(WrapItems(row.Result, resultsWidth, measure));
    m.RowLines.push_back(static_cast<int>(results_.back().size()));
  }
  totals_ = WrapItems(data_.TotalsLine, DriveTotalsWidth(m), measure);
  m.TotalsLines = static_cast<int>(totals_.size());
  m.Rows = static_cast<std::int64_t>(data_.Rows.size());
  m.FirstPage = settings.FirstPage;
  m.LastPage = settings.LastPage;
  plan_ = PlanDrivePrint(m);
}

void tPrintTestDrive::PageHeading(std::int64_t number) {
  // The page numbers follow the pages chosen (pageHdg prints the number, then counts on).
  job_.PageNumber = static_cast<std::int32_t>(std::clamp<std::int64_t>(number, 1, 2147483646));
  job_.pageHdg(data_.Title, versionLine_, data_.Heading, data_.SubHeading);
}

bool tPrintTestDrive::Print() {
  // When the chosen range holds no page, the user is told and nothing is printed, but the call
  // still counts as done.
  if (plan_.Printed.empty()) {
    ShowPageRangeHoldsNoPage(job_.Settings.FirstPage, job_.Settings.LastPage, plan_.Pages);
    return true;
  }
  return PrintDocument("Test Drive print", false, [this] {
    bool first = true;
    for (const tDrivePrintPage& page : plan_.Printed) {
      // Every page except the first starts a new page.
      if (!first) document_->NewPage();
      first = false;
      PageHeading(page.Number);
      job_.Canvas().SetFont(job_.Settings.MainFont);
      if (page.Summary) Summary();
      for (size_t b = 0; b < page.BlockFirst.size(); ++b) Block(page, b);
    }
  });
}

void tPrintTestDrive::Summary() {
  tPrintCanvas& canvas = job_.Canvas();
  job_.HeadingRule(plan_.NumbersRule, Format("Your %d Numbers", {static_cast<int>(data_.Numbers.size())}));
  canvas.SetFont(job_.Settings.MainFont);
  const int x0 = job_.mleft + job_.DpiX / 4;
  const int limit = job_.mRight - job_.DpiX / 4;
  int x = x0;
  int y = plan_.NumbersRule + rh_;
  for (size_t i = 0; i < data_.Numbers.size(); ++i) {
    const bool last = i + 1 == data_.Numbers.size();
    job_.TextAtStyle(x, y, TwoDigits(data_.Numbers[i]) + (last ? "" : "-"),
                     static_cast<int>(i) < data_.PowerCount ? tFontRec::fsBold : 0);
    x = canvas.PenX();
    if (x >= limit && !last) {
      x = x0;
      y += rh_;
    }
  }
  job_.DrawBox(plan_.NumbersRule, plan_.NumbersBox);
  job_.HeadingRule(plan_.TotalsRule, Format("Totals (%d Drawings)", {data_.Drawings}));
  canvas.SetFont(job_.Settings.MainFont);
  for (size_t i = 0; i < totals_.size(); ++i)
    job_.CenterTextAt(plan_.TotalsRule + rh_ * (1 + static_cast<int>(i)), job_.Settings.MainFont, totals_[i]);
  job_.DrawBox(plan_.TotalsRule, plan_.TotalsBox);
}

void tPrintTestDrive::Block(const tDrivePrintPage& page, size_t block) {
  // Example: block 2 with blocks 1000 wide and a gap of 50 starts at mleft + 50 + 2 * 1050.
  const int x = job_.mleft + plan_.Gap + static_cast<int>(block) * (plan_.BlockWidth + plan_.Gap);
  HeadingBand(x, page.RowsTop - rh_);
  const std::int64_t from = page.BlockFirst[block];
  // A block runs up to where the next one starts; the last block runs to the end of the page's
  // rows.
  const std::int64_t to =
      block + 1 < page.BlockFirst.size() ? page.BlockFirst[block + 1] : page.FirstRow + page.RowCount;
  int y = page.RowsTop;
  for (std::int64_t r = from; r < to; ++r) y = Row(static_cast<size_t>(r), x, y);
}

void tPrintTestDrive::HeadingBand(int x, int y) {
  tPrintCanvas& canvas = job_.Canvas();
  const tCanvasState state(canvas);
  canvas.SetBrushColor(job_.Settings.ColHdgBack);
  const int right = x + plan_.BlockWidth;
  canvas.FillRect(x, y, right, y + rh_);
  canvas.SetFont(job_.Settings.ColHdgFont);
  canvas.SetPenColor(job_.Settings.ColHdgFont.Color);
  const int hh = canvas.TextHeight(kTextHeightSample);
  // Centres the heading font's text vertically in the band, which is one main-font row high.
  const int ty = y + (rh_ - hh) / 2;
  int left = x;
  for (int c = 0; c < 3; ++c) {
    const int cell = plan_.CellWidths[static_cast<size_t>(c)];
    const std::string text = kGridHeadings[c];
    // The date heading starts at the cell padding; the other two headings are centred.
    if (c == 1)
      canvas.TextOut(left + job_.CellPad, ty, text);
    else
      canvas.TextOut(left + (cell - canvas.TextWidth(text)) / 2, ty, text);
    // Only the first two cells get a right-hand divider; OutlineRect draws the outer edges.
    if (c < 2) {
      canvas.MoveTo(left + cell, y);
      canvas.LineTo(left + cell, y + rh_);
    }
    left += cell;
  }
  OutlineRect(canvas, x, y, right, y + rh_);
}

int tPrintTestDrive::Row(size_t index, int x, int y) {
  tPrintCanvas& canvas = job_.Canvas();
  canvas.SetFont(job_.Settings.MainFont);
  const tDrivePrintRow& row = data_.Rows[index];
  const std::vector<std::string>& result = results_[index];
  // A row is rh_ times its number of wrapped result lines, and at least one line high.
  const int bottom = y + rh_ * static_cast<int>(std::max<size_t>(1, result.size()));
  const int right = x + plan_.BlockWidth;
  int left = x;
  for (int c = 0; c < 3; ++c) {
    const int cell = plan_.CellWidths[static_cast<size_t>(c)];
    if (c == 2) {
      for (size_t i = 0; i < result.size(); ++i)
        canvas.TextOut(left + job_.CellPad, y + rh_ * static_cast<int>(i), result[i]);
    } else {
      const std::string& text = c == 0 ? row.Draw : row.Date;
      canvas.TextOut(left + (cell - canvas.TextWidth(text)) / 2, y, text);
    }
    if (c < 2) {
      canvas.MoveTo(left + cell, y);
      canvas.LineTo(left + cell, bottom);
    }
    left += cell;
  }
  OutlineRect(canvas, x, y, right, bottom);
  // Returns the bottom edge so the next row starts directly below this one.
  return bottom;
}

}  // namespace tavo
