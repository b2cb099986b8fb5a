/*
 * Lays out and prints the win report through one tPrintWinCheck per pass. The constructors start
 * the print job and fix the page measures. Print runs PrintBody inside the document: it prints
 * page 1's boxed summary (wheel numbers, numbers tested, matched line, category table), then flows
 * the winning rows into side-by-side blocks over as many pages as needed. The members y_,
 * lineHeight_ and summaryTop_ carry the pen position from step to step, so the steps must run in
 * PrintBody's order. WinReportPages and PrintWinReport share the same printout: one runs it on the
 * counting printer to get the page total, the other prints the settings' pages on a real device.
 */
#include "gui/check/PrintWinCheck.h"

#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "gui/QtPrinter.h"
#include "gui/common/PageRange.h"

namespace tavo {

namespace {

// The whole report, on the device and document given.
tWholePrintout WholeReport(const tWinReportData& data, const tPrintSettings& settings) {
  // The lambda captures by reference, so the data and settings must outlive every run of the
  // printout; each run builds a fresh report on the device and document it is handed.
  return [&data, &settings](tPrintDevice& device, tPrintDocument& document) {
    tPrintWinCheck report(data, settings, device, document);
    return report.Print();
  };
}

}  // namespace

std::int64_t WinReportPages(const tWinReportData& data, const tPrintSettings& settings) {
  // The total comes from running the whole report on the counting printer, so it follows exactly
  // the same layout as the real print.
  return CountPrintoutPages(CountingPrinter(), WholeReport(data, settings));
}

bool PrintWinReport(const tWinReportData& data, const tPrintSettings& settings, tPrintDevice* device,
                    tPrintDocument* document) {
  // This document is used only when the caller gives none, and it lives for the whole print call.
  tSystemPrintDocument systemDocument;
  return PrintPrintoutPages(device ? *device : SystemPrinter(), document ? *document : systemDocument, settings,
                            WholeReport(data, settings));
}

// No document or device is given here, so the base class and Setup both receive null.
tPrintWinCheck::tPrintWinCheck(tWinReportData data, const tPrintSettings& settings)
    : tReportPrint(nullptr), data_(std::move(data)) {
  Setup(settings, nullptr);
}

tPrintWinCheck::tPrintWinCheck(tWinReportData data, const tPrintSettings& settings, tPrintDevice& device,
                               tPrintDocument& document)
    : tReportPrint(&document), data_(std::move(data)) {
  Setup(settings, &device);
}

tPrintWinCheck::~tPrintWinCheck() = default;

// BeginJob must run before the measures below, which read the job's resolution and margins.
// Padding is a sixteenth of an inch; rightLimit_ ends number lines a quarter inch before the right
// margin, so at 600 dpi they wrap 150 pixels short of it.
void tPrintWinCheck::Setup(const tPrintSettings& settings, tPrintDevice* device) {
  title1_ = kWinReportTitle;
  title2_ = WinReportVersionLine(ExeVersionText());
  caption_ = "Win Checking " + data_.Title;
  heading_ = Format("[%s]", {data_.SavedText});
  BeginJob(settings, device, title1_);
  padding_ = job_.DpiX / 16;
  printableWidth_ = job_.mRight - job_.mleft;
  rightLimit_ = job_.mRight - job_.DpiX / 4;
}

bool tPrintWinCheck::Print() {
  return PrintDocument("Win Check report", true, [this] { PrintBody(); });
}

// pages_ counts the headings printed, which is the total Pages() reports after Print.
void tPrintWinCheck::PageHeading() {
  job_.pageHdg(title1_, title2_, heading_, data_.Title);
  ++pages_;
}

std::string tPrintWinCheck::Cell(int col, std::int64_t row) const { return data_.GridText(col, row); }

void tPrintWinCheck::PrintBody() {
  tPrintCanvas& canvas = job_.Canvas();
  PageHeading();
  // The summary starts three quarters of an inch below the top margin. This first line height
  // comes from the main font; MeasureGrid later replaces it with the grid's row height.
  y_ = job_.mtop + job_.DpiY * 3 / 4;
  canvas.SetFont(job_.Settings.MainFont);
  lineHeight_ = canvas.TextHeight(kTextHeightSample);
  Summary();
  NumbersTested();
  MatchedAndTable();

  y_ += job_.DpiY / 6;
  WinningCombinationsTitle();
  y_ += lineHeight_;

  // Only StoredCount rows are printed. When there are none, the grid is replaced by a centred
  // notice.
  const std::int64_t winners = data_.List.StoredCount();
  if (winners == 0) {
    job_.CenterTextAt(y_, job_.Settings.MainFont, "No Tickets Matched");
    return;
  }
  // Sets the fonts, column widths, block width and row height that the loop below relies on.
  MeasureGrid();
  std::int64_t first = 1;
  int top = y_;
  bool firstPage = true;
  // Each pass fills one page: PlanWinBlocks works out, for the rows still left, how many blocks
  // fit across and how many rows each block holds. Rows run down a block before moving to the
  // next, so with 40 rows per block and first at 1, block 0 holds rows 1-40, block 1 rows 41-80
  // and block 2 rows 81-120.
  while (first <= winners) {
    const tWinBlockLayout layout = PlanWinBlocks(winners - first + 1, top, job_.mbottom, lineHeight_, printableWidth_,
                                                 blockWidth_, job_.DpiX);
    // Page 1 already has its heading from the start of PrintBody; only later pages need a new page
    // and a heading.
    if (!firstPage) {
      document_->NewPage();
      PageHeading();
    }
    firstPage = false;
    const int rows = layout.RowsPerBlock;
    auto blockX = [&](int b) { return job_.mleft + layout.Gap + b * (blockWidth_ + layout.Gap); };
    for (int b = 0; b < layout.Blocks; ++b)
      if (first + static_cast<std::int64_t>(b) * rows <= winners) HeadingBand(blockX(b), top);
    // Each row goes one line below the previous one; the first sits one line below the band's top,
    // raised by an eighth of the heading text height.
    int y = top - hdgTextHeight_ / 8;
    for (int i = 0; i < rows; ++i) {
      y += lineHeight_;
      for (int b = 0; b < layout.Blocks; ++b) {
        const std::int64_t row = first + i + static_cast<std::int64_t>(b) * rows;
        if (row <= winners) GridRow(row, blockX(b), y);
      }
    }
    first += layout.RowsOnPage;
    // Continuation pages start where the summary started on page 1, just below the page heading.
    top = summaryTop_;
  }
}

void tPrintWinCheck::Summary() {
  // summaryTop_ marks where the box drawn at the end of MatchedAndTable begins, and it is also
  // where the blocks start on later pages.
  summaryTop_ = y_;
  job_.HeadingRule(y_, "Summary");
  y_ += lineHeight_;
  int x0 = job_.mleft + job_.DpiX / 10;
  job_.TextAtStyle(x0, y_, Format("Your %d Numbers", {data_.Wheel->Definition().NumberCount}), 0);
  y_ += lineHeight_;
  x0 += job_.DpiX / 10;

  tNumberSet tested;
  for (std::uint8_t n : data_.MainNumbers) tested.Include(n);
  // Zero bonus entries are skipped, so an empty bonus slot never makes a wheel number bold.
  for (std::uint8_t n : data_.BonusNumbers)
    if (n != 0) tested.Include(n);

  const tWheelDef& def = data_.Wheel->Definition();
  tPrintCanvas& canvas = job_.Canvas();
  int x = x0;
  // The wheel's numbers are stored from index 1 to NumberCount; each one is bold when it is among
  // the tested numbers.
  for (int j = 1; j <= def.NumberCount; ++j) {
    const int n = def.Numbers[static_cast<size_t>(j)];
    const bool last = j == def.NumberCount;
    job_.TextAtStyle(x, y_, TwoDigits(n) + (last ? "" : "-"), tested.Has(n) ? tFontRec::fsBold : 0);
    x = canvas.PenX();
    // The wrap check uses the pen position after each number and is skipped for the last one, so
    // no empty line is ever added.
    if (x >= rightLimit_ && !last) {
      x = x0;
      y_ += lineHeight_;
    }
  }
  y_ += job_.DpiY / 6;
}

void tPrintWinCheck::NumbersTested() {
  y_ += lineHeight_ / 2;
  int x = job_.mleft + job_.DpiX / 10;
  job_.TextAtStyle(x, y_, "Numbers tested:", 0);
  y_ += lineHeight_;
  x += job_.DpiX / 10;
  if (data_.HistoryMode) {
    job_.TextAtStyle(x, y_, Format("%s -- Draw Nr %d %s", {data_.GameName, data_.DrawNumber, data_.DrawDate}), 0);
    y_ += lineHeight_;
  }
  tNumberSet wheelSet;
  const tWheelDef& def = data_.Wheel->Definition();
  for (int j = 1; j <= def.NumberCount; ++j) wheelSet.Include(def.Numbers[static_cast<size_t>(j)]);
  // The tested numbers are the mains followed by the first NonZeroBonusCount bonus entries, never
  // more than the bonus list holds; each is bold when the wheel contains it.
  std::vector<std::uint8_t> numbers = data_.MainNumbers;
  const size_t mains = numbers.size();
  const int bonus = data_.NonZeroBonusCount();
  for (int i = 0; i < bonus && i < static_cast<int>(data_.BonusNumbers.size()); ++i)
    numbers.push_back(data_.BonusNumbers[static_cast<size_t>(i)]);
  tPrintCanvas& canvas = job_.Canvas();
  for (size_t i = 0; i < numbers.size(); ++i) {
    // Unlike in Summary, the wrap check here runs before a number is printed.
    if (x > rightLimit_) {
      x = job_.mleft + job_.DpiX / 10;
      y_ += lineHeight_;
    }
    // No dash follows the last main number or the last number overall, and an extra eighth of an
    // inch separates the mains from the bonus numbers.
    const bool noDash = i + 1 == mains || i + 1 == numbers.size();
    job_.TextAtStyle(x, y_, TwoDigits(numbers[i]) + (noDash ? "" : "-"),
                     wheelSet.Has(numbers[i]) ? tFontRec::fsBold : 0);
    x = canvas.PenX();
    if (i + 1 == mains) x += job_.DpiX / 8;
  }
  y_ += job_.DpiX / 6;
}

void tPrintWinCheck::MatchedAndTable() {
  tPrintCanvas& canvas = job_.Canvas();
  // The matched line, centred: labels plain, values bold; parts that do not fit beside
  // the ones before go on to the next line (a part's leading blanks then dropped).
  const auto parts = WinReportMatchedParts(data_);
  std::vector<std::vector<std::pair<std::string, std::string>>> lines(1);
  std::vector<int> widths(1, 0);
  // Parts are filled greedily: a part opens a new line only when the current line already has
  // something and the part would pass the printable width, so a single overlong part still sits
  // alone on its line. The blanks are trimmed from the label before its width is added.
  for (auto part : parts) {
    std::string& label = part.first;
    const std::string& value = part.second;
    auto width = [&] {
      canvas.SetFontStyle(0);
      int w = canvas.TextWidth(label);
      canvas.SetFontStyle(tFontRec::fsBold);
      return w + canvas.TextWidth(value);
    };
    if (!lines.back().empty() && widths.back() + width() > printableWidth_) {
      label.erase(0, label.find_first_not_of(' '));
      lines.emplace_back();
      widths.push_back(0);
    }
    widths.back() += width();
    lines.back().emplace_back(label, value);
  }
  canvas.SetFontStyle(0);
  y_ += job_.DpiY / 8;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each line is centred on its measured width; a line wider than the page starts at the left
    // margin rather than before it.
    canvas.MoveTo(job_.mleft + std::max(0, (printableWidth_ - widths[i]) / 2), y_);
    for (const auto& [label, value] : lines[i]) {
      job_.TextAtPen(label, 0);
      job_.TextAtPen(value, tFontRec::fsBold);
    }
    y_ += lineHeight_;
  }

  // The table of winners per category, set smaller when it is wider than the page (a
  // pick-10 check has twelve columns).
  const auto table = WinReportTable(data_);
  // Row 0 holds the headings, and every row is taken to have as many columns as it does.
  const size_t cols = table[0].size();
  const int pad = job_.DpiX / 16;
  std::vector<int> colWidth(cols, 0), dataWidth(cols, 0);
  int tableWidth = 0;
  tFontRec mainFont = job_.Settings.MainFont;
  // Each pass measures every cell, with the headings in the heading font capped to the current
  // main font. The loop stops when the table plus the band's 4-pixel lead fits, or when
  // OnePointSmaller no longer lowers the size; in that case the table stays wider than the page.
  // dataWidth keeps each column's widest data cell, leaving out the heading.
  for (;; mainFont = OnePointSmaller(mainFont)) {
    canvas.SetFont(mainFont);
    std::fill(colWidth.begin(), colWidth.end(), 0);
    std::fill(dataWidth.begin(), dataWidth.end(), 0);
    // The headings in the font they print in.
    tFontRec headings = job_.Settings.ColHdgFont;
    CapHeadingSize(headings, mainFont);
    for (size_t r = 0; r < table.size(); ++r)
      for (size_t c = 0; c < cols; ++c) {
        canvas.SetFont(r == 0 ? headings : mainFont);
        const int w = canvas.TextWidth(table[r][c]);
        colWidth[c] = std::max(colWidth[c], w);
        if (r > 0) dataWidth[c] = std::max(dataWidth[c], w);
      }
    tableWidth = 0;
    // A cell is its widest text plus padding on both sides and 2 pixels for the rule.
    for (size_t c = 0; c < cols; ++c) tableWidth += colWidth[c] + 2 + 2 * pad;
    // The band starts 4 pixels before the table.
    if (tableWidth + 4 <= printableWidth_ || OnePointSmaller(mainFont).Size == mainFont.Size) break;
  }
  // The tickets line prints in the full-size main font; the shrunk mainFont is set again only for
  // the data rows.
  canvas.SetFont(job_.Settings.MainFont);
  tFontRec headingFont = job_.Settings.ColHdgFont;
  CapHeadingSize(headingFont, mainFont);
  // The table is centred but starts at least 4 pixels right of the margin, so the band that begins
  // 4 pixels before the table stays inside the margin.
  const int x0 = job_.mleft + std::max(4, (printableWidth_ - tableWidth) / 2);

  y_ += lineHeight_ / 2;
  const std::string tickets = Format("Winning Tickets: %.0n of %.0n", {data_.List.Count(), data_.TicketCount});
  canvas.TextOut(x0 + (tableWidth - canvas.TextWidth(tickets)) / 2, y_, tickets);
  y_ += lineHeight_ + lineHeight_ / 8;

  {
    // The canvas's font and colours are restored when this block ends.
    tCanvasState state(canvas);
    canvas.SetFont(headingFont);
    const int hh = canvas.TextHeight(kTextHeightSample);
    canvas.SetBrushColor(job_.Settings.ColHdgBack);
    canvas.FillRect(x0 - 4, y_, x0 - 4 + tableWidth, y_ + hh);
    canvas.SetPenColor(job_.Settings.ColHdgFont.Color);
    int left = x0;
    for (size_t c = 0; c < cols; ++c) {
      const int cell = colWidth[c] + 2 + 2 * pad;
      canvas.TextOut(left + (cell - canvas.TextWidth(table[0][c])) / 2, y_, table[0][c]);
      if (c + 1 < cols) {
        canvas.MoveTo(left + cell, y_);
        canvas.LineTo(left + cell, y_ + hh);
      }
      left += cell;
    }
    y_ += hh;
  }
  canvas.SetFont(mainFont);

  const int right = x0 + tableWidth;
  for (size_t r = 1; r < table.size(); ++r) {
    int left = x0;
    for (size_t c = 0; c < cols; ++c) {
      const int cell = colWidth[c] + 2 + 2 * pad;
      const std::string& text = table[r][c];
      const int w = canvas.TextWidth(text);
      // Column 0 is right-aligned in its cell. The other columns centre their data width in the
      // cell and right-align each value inside it, so digits line up: with colWidth 100, dataWidth
      // 60, pad 10 and a 40-wide text, x = left + 10 + 20 + 60 - 40 = left + 50.
      if (c == 0)
        canvas.TextOut(left + cell - pad - w, y_, text);
      else
        canvas.TextOut(left + pad + (colWidth[c] - dataWidth[c]) / 2 + dataWidth[c] - w, y_, text);
      // Each cell draws its own left rule 2 pixels before it; the bottom and right rules close the
      // row after the loop.
      canvas.MoveTo(left - 2, y_);
      canvas.LineTo(left - 2, y_ + lineHeight_);
      left += cell;
    }
    canvas.MoveTo(x0 - 2, y_ + lineHeight_);
    canvas.LineTo(right, y_ + lineHeight_);
    canvas.LineTo(right, y_);
    y_ += lineHeight_;
  }
  canvas.SetFont(job_.Settings.MainFont);
  y_ += lineHeight_ + lineHeight_ / 8;
  // The box runs from summaryTop_ to below the table and encloses the whole summary.
  job_.DrawBox(summaryTop_, y_);
}

void tPrintWinCheck::WinningCombinationsTitle() {
  tPrintCanvas& canvas = job_.Canvas();
  // Puts back the font changed below. The title is bold, one point smaller, centred on the page
  // and vertically centred on y_, with a rule on each side running from half an inch to an eighth
  // of an inch away from it.
  tCanvasState state(canvas);
  const char* title = "Winning Combinations";
  canvas.SetFontStyle(tFontRec::fsBold);
  canvas.SetFontSize(canvas.Font().Size - 1);
  const int w = canvas.TextWidth(title);
  const int h = canvas.TextHeight(title);
  const int x = job_.mleft + (printableWidth_ - w) / 2;
  canvas.TextOut(x, y_ - h / 2, title);
  canvas.MoveTo(x - job_.DpiX / 2, y_);
  canvas.LineTo(x - job_.DpiX / 8, y_);
  canvas.MoveTo(x + w + job_.DpiX / 8, y_);
  canvas.LineTo(x + w + job_.DpiX / 2, y_);
}

void tPrintWinCheck::MeasureGrid() {
  tPrintCanvas& canvas = job_.Canvas();
  tCanvasState state(canvas);
  gridMain_ = job_.Settings.MainFont;
  gridHeading_ = job_.Settings.ColHdgFont;
  // A block wider than the page is set smaller until it fits.
  for (;;) {
    colWidths_.fill(0);
    canvas.SetFont(gridHeading_);
    hdgTextHeight_ = canvas.TextHeight(kTextHeightSample);
    int height = hdgTextHeight_;
    const std::int64_t winners = data_.List.StoredCount();
    for (std::int64_t row = 0; row <= winners; ++row) {
      if (row == 1) canvas.SetFont(gridMain_);
      for (int col = 0; col < 4; ++col) {
        int w = 0, h = 0;
        job_.MeasureMarkup(Cell(col, row), w, h);
        colWidths_[static_cast<size_t>(col)] = std::max(colWidths_[static_cast<size_t>(col)], w);
        height = std::max(height, h);
      }
    }
    // The row height is the tallest cell or the heading text, whichever is larger, and it replaces
    // the summary's line height for all grid drawing.
    lineHeight_ = height;
    blockWidth_ = 0;
    for (int w : colWidths_) blockWidth_ += w + 2 * padding_ + 2;
    const tFontRec smaller = OnePointSmaller(gridMain_);
    if (blockWidth_ <= printableWidth_ || smaller.Size == gridMain_.Size) break;
    gridMain_ = smaller;
    CapHeadingSize(gridHeading_, gridMain_);
  }
}

void tPrintWinCheck::HeadingBand(int x, int y) {
  tPrintCanvas& canvas = job_.Canvas();
  tCanvasState state(canvas);
  canvas.SetBrushColor(job_.Settings.ColHdgBack);
  canvas.FillRect(x, y, x + blockWidth_, y + lineHeight_);
  canvas.SetFont(gridHeading_);
  canvas.SetPenColor(gridHeading_.Color);
  int left = x;
  for (int col = 0; col < 4; ++col) {
    const int cell = colWidths_[static_cast<size_t>(col)] + 2 * padding_ + 2;
    const std::string text = Cell(col, 0);
    const int w = canvas.TextWidth(text);
    int tx;
    // Column 0 is centred, columns 1 and 2 are right-aligned and column 3 is left-aligned; rules
    // follow the first three cells.
    if (col == 0)
      tx = left + (cell - w) / 2;
    else if (col <= 2)
      tx = left + cell - padding_ - w;
    else
      tx = left + padding_;
    canvas.TextOut(tx, y, text);
    if (col < 3) {
      canvas.MoveTo(left + cell, y);
      canvas.LineTo(left + cell, y + lineHeight_);
    }
    left += cell;
  }
}

void tPrintWinCheck::GridRow(std::int64_t row, int x, int y) {
  tPrintCanvas& canvas = job_.Canvas();
  canvas.SetFont(gridMain_);
  const std::int64_t last = data_.List.StoredCount();
  int left = x;
  for (int col = 0; col < 4; ++col) {
    const int cell = colWidths_[static_cast<size_t>(col)] + 2 * padding_ + 2;
    const std::string text = Cell(col, row);
    // Columns 0-2 print without tags, right-aligned to where the last stored row's text would end
    // if it were centred in the cell. With left 0, cell 100, padding 6 and a last width of 40,
    // that edge is 70, so a 30-wide text starts at 40. The max keeps clamp's upper bound at or
    // above its lower bound, so a text wider than its cell starts at the left padding.
    if (col <= 2) {
      const std::string plain = StripTags(text);
      const int h = canvas.TextHeight(plain);
      const int lastWidth = canvas.TextWidth(StripTags(Cell(col, last)));
      const int rightEdge = left + (cell - lastWidth) / 2 + lastWidth;
      // Aligned on the last row's text, but never out of its own cell.
      const int width = canvas.TextWidth(plain);
      const int at = std::clamp(rightEdge - width, left + padding_, std::max(left + padding_, left + cell - padding_ - width));
      canvas.TextOut(at, y + (lineHeight_ - h) / 2, plain);
    } else {
      int w = 0, h = 0;
      job_.MeasureMarkup(text, w, h);
      // Column 3 keeps its markup and is left-aligned; every cell is vertically centred in the row
      // height.
      job_.MarkupTextOut(left + padding_, y + (lineHeight_ - h) / 2, text);
    }
    if (col < 3) {
      // Column rules stop 2 pixels short of the row's top and bottom, and the outline then frames
      // the whole row.
      canvas.MoveTo(left + cell, y + 2);
      canvas.LineTo(left + cell, y + lineHeight_ - 2);
    }
    left += cell;
  }
  OutlineRect(canvas, x, y, x + blockWidth_, y + lineHeight_);
}

}  // namespace tavo
