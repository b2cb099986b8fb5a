/*
 * Lays out and draws printouts on a print device, in device pixels. BeginPrint must come first: it
 * stores the device and settings, selects the printer, and turns the margins into the pixel bounds
 * mleft, mtop, mRight and mbottom that every later step draws within. Canvas asserts when
 * BeginPrint has not run. MeasureGrid fills ColWidths, RowHeight and TotalWidth for
 * PrintColumnHeadings to use. Each text method records LastTextWidth and LastTextHeight, which
 * pageHdg reads to stack its lines as it draws one page's heading and advances PageNumber.
 */
#include "gui/uPrintSupport.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DateUtils.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "files/uLogging.h"
#include "gui/QtPrinter.h"

namespace tavo {

namespace {

// Nearest integer, halves to even; a value outside 32 bits is an overflow.
std::int32_t RoundEven(double value) {
  // nearbyint rounds in the current rounding mode, which by default sends halves to even: 2.5
  // gives 2 and 3.5 gives 4. NaN and infinity fail the isfinite test and raise as well.
  const double r = std::nearbyint(value);
  if (!std::isfinite(r) || r < std::numeric_limits<std::int32_t>::min() ||
      r > std::numeric_limits<std::int32_t>::max())
    RaiseOverflow("Print geometry out of range");
  return static_cast<std::int32_t>(r);
}

void CheckColumns(const tPrintGrid& grid) {
  // MeasureGrid and PrintColumnHeadings index ColWidths by column, so both run this check first.
  if (grid.ColCount() > tPrintSupport::kMaxColumns) RaiseRangeError("Print grid has more than 256 columns");
}

// Cuts a text with "<B>" and "</B>" tags into runs; tags set or clear the canvas's
// bold style, other tags are dropped.
template <class tRun>
void ForEachMarkupRun(tPrintCanvas& canvas, const std::string& text, tRun run) {
  size_t i = 0;
  while (i < text.size()) {
    // "a<b>bold</B>c" gives the run "a", then bold style, the run "bold", then style 0, then the
    // run "c".
    const size_t lt = text.find('<', i);
    const size_t runEnd = lt == std::string::npos ? text.size() : lt;
    if (runEnd > i) run(text.substr(i, runEnd - i));
    if (lt == std::string::npos) break;
    const size_t gt = text.find('>', lt + 1);
    std::string tag = text.substr(lt + 1, (gt == std::string::npos ? text.size() : gt) - lt - 1);
    for (char& c : tag)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The style is set outright, so "</B>" also clears any other style the canvas had.
    if (tag == "B") canvas.SetFontStyle(tFontRec::fsBold);
    else if (tag == "/B") canvas.SetFontStyle(0);
    // A "<" with no closing ">" takes the rest of the text as its tag, so nothing after it is
    // printed.
    if (gt == std::string::npos) break;
    i = gt + 1;
  }
}

}  // namespace

int tTextGrid::ColCount() const {
  size_t n = 0;
  // Rows may differ in length; the widest row decides the count.
  for (const auto& row : rows_) n = std::max(n, row.size());
  return static_cast<int>(n);
}

std::string tTextGrid::Cell(int col, int row) const {
  // Any cell outside the grid, or past the end of a short row, reads as an empty string.
  if (row < 0 || row >= RowCount() || col < 0) return {};
  const auto& r = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < r.size() ? r[static_cast<size_t>(col)] : std::string();
}

void tPrintSupport::BeginPrint(const tPrintSettings& settings, const std::string& title, const QImage* logo,
                               const tFontRec& headingFont, const tFontRec& titleFont) {
  BeginPrint(SystemPrinter(), settings, title, logo, headingFont, titleFont);
}

void tPrintSupport::BeginPrint(tPrintDevice& device, const tPrintSettings& settings, const std::string& title,
                               const QImage* logo, const tFontRec& headingFont, const tFontRec& titleFont) {
  Device = &device;
  Settings = settings;
  StartTime = Now();
  Logo = logo;
  HeadingFont = headingFont;
  TitleFont = titleFont;

  // A printer that is not in the device's list is not selected, and the job prints on the current
  // printer; an empty ID also keeps the current one.
  if (!settings.PrinterID.empty() && settings.PrinterID != device.CurrentPrinter()) {
    const std::vector<std::string> names = device.PrinterNames();
    if (std::find(names.begin(), names.end(), settings.PrinterID) != names.end())
      device.SelectPrinter(settings.PrinterID);
  }
  device.SetColorMode(!settings.ForceBW);
  device.SetPortrait(settings.Portrait);
  device.SetTitle(title);

  DpiX = device.DpiX();
  DpiY = device.DpiY();
  const int offsetX = device.OffsetX();
  const int offsetY = device.OffsetY();
  const int pageWidth = device.PageWidth();
  const int pageHeight = device.PageHeight();

  const tPrintMargins m = settings.Inches ? settings.Margins : CmToInches(settings.Margins);
  // At 600 dpi, a 0.5 inch left margin is 300 pixels, and an offset of 100 leaves mleft at 200. An
  // offset larger than the margin is clamped to 0.
  mleft = std::max(0, RoundEven(DpiX * m.Left) - offsetX);
  mtop = std::max(0, RoundEven(DpiY * m.Top) - offsetY);
  // mRight and mbottom are measured from the page origin: a page width of 4800 with a 0.5 inch
  // right margin and an offset of 100 gives 4800 - 300 - 100 = 4400.
  mRight = RoundEven(static_cast<double>(pageWidth) - RoundEven(DpiX * m.Right) - offsetX);
  mbottom = RoundEven(static_cast<double>(pageHeight) - RoundEven(DpiY * m.Bottom) - offsetY);

  device.Canvas().SetBrushColor(0xFFFFFF);
  LastTextHeight = 0;
  LastTextWidth = 0;
  // At 600 dpi the cell padding is 37 pixels and the column gap is 100.
  CellPad = DpiX / 16;
  ColumnGap = DpiX / 6;
  TotalWidth = 0;
  // Measures from an earlier job are cleared so they do not carry over.
  ColWidths.fill(0);
  RowHeight = 0;
  PageNumber = 1;
}

tPrintCanvas& tPrintSupport::Canvas() const {
  CheckAssert(Device != nullptr, "Print job not set up");
  return Device->Canvas();
}

int tPrintSupport::FontTextHeight() const { return Canvas().TextHeight(kTextHeightSample); }

std::string FitTextToWidth(tPrintCanvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  // find_last_not_of gives npos for a text of only spaces, and npos + 1 wraps to 0, so cut is then
  // empty.
  std::string cut = text.substr(0, text.find_last_not_of(' ') + 1);
  if (canvas.TextWidth(cut) <= width) return cut;
  while (!cut.empty()) {
    cut.pop_back();
    // Characters are dropped one at a time until the shortened text plus the ellipsis fits; when
    // none fits, the result is empty.
    if (canvas.TextWidth(cut + kEllipsis) <= width) return cut + kEllipsis;
  }
  return {};
}

void tPrintSupport::pageHdg(const std::string& line1, const std::string& line2, const std::string& heading,
                            const std::string& subHeading) {
  tPrintCanvas& canvas = Canvas();
  const int logoWidth = Logo ? Logo->width() : 0;
  const int logoHeight = Logo ? Logo->height() : 0;
  // The logo keeps its proportions: 200 by 100 pixels at 600 dpi gives a height of 100 * 600 / 254
  // = 236 and a width of 236 * 200 / 100 = 472.
  const int height = RoundEven(static_cast<double>(logoHeight) * DpiX / 254.0);
  // A logo without height has no width either (never divided by).
  const int width = logoHeight > 0 ? RoundEven(static_cast<double>(height) * logoWidth / logoHeight) : 0;
  const int left = mleft, top = mtop, right = mleft + width, bottom = mtop + height;
  // With no logo both sizes are 0, so this branch logs and nothing is drawn; the title then starts
  // DpiX / 18 right of mleft.
  if (right <= left || bottom <= top) {
    LogFmt("tPrintSupport.pageHdg error: arect = (%d,%d,%d,%d)\r\nmleft=%d,mRight=%d,mtop=%d,mbottom=%d",
           {left, top, right, bottom, mleft, mRight, mtop, mbottom});
  } else if (Logo) {
    PrintBitmap(canvas, left, top, width, height, *Logo);
  }

  const int x = right + DpiX / 18;
  TextAtFont(x, mtop, TitleFont, line1);
  // LastTextHeight here is line1's height, recorded by the TextAtFont call above.
  const int line2Top = mtop + LastTextHeight;
  tFontRec small = TitleFont;
  small.Size = -6;
  small.Style = 0;
  TextAtFont(x, line2Top, small, line2);
  const int titleBottom = line2Top + LastTextHeight;

  tFontRec dateFont = TitleFont;
  dateFont.Style = 0;
  dateFont.Size = CheckedSub(HeadingFont.Size, 1);
  RightTextAt(mRight, mtop, dateFont, Format("Page %d", {PageNumber}));
  // The second line sits under the page line, whose height RightTextAt has just recorded.
  RightTextAt(mRight, mtop + LastTextHeight, dateFont, Format("Printed: %s", {DateToStr(StartTime)}));

  // The heading splits at its first "\n", or else its first "\r", into a larger first line and a
  // smaller second one.
  size_t split = heading.find('\n');
  if (split == std::string::npos) split = heading.find('\r');
  const std::string first = heading.substr(0, split);
  const std::string second = split == std::string::npos ? std::string() : heading.substr(split + 1);
  tFontRec headFont = Settings.MainFont;
  headFont.Style = tFontRec::fsBold;
  headFont.Size = 11;
  int y = top + height / 2;
  // The heading is centred on the logo's middle and raised by one line when it has two lines;
  // LastTextHeight is still the date line's height here.
  if (!second.empty()) y -= LastTextHeight;
  // Never above the end of the title lines: a logo shorter than them would let the
  // heading run into them.
  y = std::max(y, titleBottom);
  CenterTextAt(y, headFont, first);
  if (!second.empty()) {
    y += LastTextHeight;
    headFont.Size = 10;
    CenterTextAt(y, headFont, second);
  }
  if (!subHeading.empty()) {
    tFontRec subFont = Settings.MainFont;
    subFont.Size = 7;
    subFont.Style = 0;
    // The sub-heading goes one line under the last heading line drawn.
    CenterTextAt(y + LastTextHeight, subFont, subHeading);
  }
  // The page line above used the number before this step, so the next call prints the next page's
  // number.
  PageNumber = CheckedAdd(PageNumber, 1);
}

void tPrintSupport::MeasureGrid(const tPrintGrid& grid) {
  CheckColumns(grid);
  tPrintCanvas& canvas = Canvas();
  ColWidths.fill(0);
  // Row 0 holds the column headings and is measured in the heading font; after it, the loop
  // switches to the main font for every other row.
  canvas.SetFont(Settings.ColHdgFont);
  RowHeight = FontTextHeight();
  const int cols = grid.ColCount();
  const int rows = grid.RowCount();
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const std::string text = grid.Cell(col, row);
      int width;
      if (text.find('<') != std::string::npos) {
        int height = 0;
        // Cells with markup are measured run by run and may make the row taller than the plain
        // font.
        MeasureMarkup(text, width, height);
        RowHeight = std::max(RowHeight, height);
      } else {
        width = canvas.TextWidth(text);
      }
      ColWidths[static_cast<size_t>(col)] = std::max(ColWidths[static_cast<size_t>(col)], width);
    }
    if (row == 0) canvas.SetFont(Settings.MainFont);
  }
  // With at least one row, the canvas is on the main font here, so RowHeight is at least one
  // main-font line; with no rows, it is the heading font's height.
  RowHeight = std::max(RowHeight, FontTextHeight());
  std::int32_t total = 0;
  for (int col = 0; col < cols; ++col)
    total = CheckedAdd(total, CheckedAdd(ColWidths[static_cast<size_t>(col)], 2 * CellPad));
  TotalWidth = total;
}

void tPrintSupport::PrintColumnHeadings(const tPrintGrid& grid, int row, int lastRow, int x, int y, int height) {
  CheckColumns(grid);
  tPrintCanvas& canvas = Canvas();
  const tFontRec saved = canvas.Font();
  canvas.SetFont(Settings.ColHdgFont);
  canvas.SetBrushColor(Settings.ColHdgBack);
  canvas.SetPenColor(Settings.ColHdgFont.Color);
  canvas.FillRect(x, y, x + TotalWidth, y + height);

  const int textY = y + (height - FontTextHeight()) / 2;
  const int cols = grid.ColCount();
  int cellLeft = x;
  for (int col = 0; col < cols; ++col) {
    const int cellRight = cellLeft + ColWidths[static_cast<size_t>(col)] + 2 * CellPad + 2;
    const std::string text = grid.Cell(col, 0);
    // Heading text is right-aligned in its cell, CellPad from the cell's right edge, and centred
    // vertically in the band.
    canvas.TextOut(cellRight - CellPad - canvas.TextWidth(text), textY, text);
    // Dividers go only between cells, never after the last column.
    if (Settings.HdgLines && col != cols - 1) {
      canvas.MoveTo(cellRight, y + 1);
      canvas.LineTo(cellRight, y + height - 1);
    }
    cellLeft = cellRight;
  }

  canvas.SetBrushColor(0xFFFFFF);
  canvas.SetPenColor(Settings.MainFont.Color);
  const int right = x + TotalWidth;
  if (Settings.LinesAround || Settings.VertLines) {
    canvas.MoveTo(x, y);
    canvas.LineTo(x, y + height);
    canvas.MoveTo(right, y);
    canvas.LineTo(right, y + height);
  }
  // The bottom edge is closed only on the grid's last row or on lastRow.
  if (Settings.LinesAround && (row == grid.RowCount() - 1 || row == lastRow)) {
    canvas.MoveTo(x, y + height);
    canvas.LineTo(right, y + height);
  }
  if (Settings.HorzLines > 0) {
    canvas.MoveTo(x, y);
    canvas.LineTo(right, y);
    canvas.MoveTo(x, y + height);
    canvas.LineTo(right, y + height);
  }
  // The caller's font is put back; the brush is left white and the pen in the main font's colour.
  canvas.SetFont(saved);
}

void tPrintSupport::MeasureMarkup(const std::string& text, int& width, int& height) {
  tPrintCanvas& canvas = Canvas();
  // Only the style is saved, since the runs change nothing but the style.
  const tFontStyles saved = canvas.Font().Style;
  width = 0;
  height = FontTextHeight();
  ForEachMarkupRun(canvas, text, [&](const std::string& run) {
    width += canvas.TextWidth(run);
    // Bold runs may be taller, so the height is that of the tallest run.
    height = std::max(height, FontTextHeight());
  });
  canvas.SetFontStyle(saved);
}

void tPrintSupport::MarkupTextOut(int x, int y, const std::string& text) {
  tPrintCanvas& canvas = Canvas();
  ForEachMarkupRun(canvas, text, [&](const std::string& run) {
    canvas.TextOut(x, y, run);
    // Each run starts where the previous one left the pen, so the runs join into one line.
    x = canvas.PenX();
  });
}

void tPrintSupport::HeadingRule(int y, const std::string& text) {
  tPrintCanvas& canvas = Canvas();
  const int savedSize = canvas.Font().Size;
  canvas.SetFontStyle(tFontRec::fsBold);
  // The heading text is bold and one size smaller than the canvas font; the size is restored at
  // the end.
  canvas.SetFontSize(savedSize - 1);
  const int width = canvas.TextWidth(text);
  const int height = FontTextHeight();
  const int x = mleft + (mRight - mleft - width) / 2;
  canvas.TextOut(x, y - height / 2, text);
  canvas.MoveTo(mleft, y);
  // The rule stops DpiX / 8 short of each side of the text, which is 75 pixels at 600 dpi.
  canvas.LineTo(x - DpiX / 8, y);
  canvas.MoveTo(x + width + DpiX / 8, y);
  canvas.LineTo(mRight, y);
  canvas.SetFontSize(savedSize);
}

void tPrintSupport::DrawBox(int y1, int y2) {
  tPrintCanvas& canvas = Canvas();
  // Draws the left side, the bottom and the right side, leaving the top open.
  canvas.MoveTo(mleft, y1);
  canvas.LineTo(mleft, y2);
  canvas.LineTo(mRight, y2);
  canvas.LineTo(mRight, y1);
}

void tPrintSupport::TextAtFont(int x, int y, const tFontRec& font, const std::string& text) {
  tPrintCanvas& canvas = Canvas();
  const tFontRec saved = canvas.Font();
  canvas.SetFont(font);
  canvas.TextOut(x, y, text);
  // Width and height are measured in the given font before the canvas font is restored, so callers
  // can place the next text from them.
  LastTextWidth = canvas.TextWidth(text);
  LastTextHeight = FontTextHeight();
  canvas.SetFont(saved);
}

void tPrintSupport::TextAtStyle(int x, int y, const std::string& text, tFontStyles style) {
  tPrintCanvas& canvas = Canvas();
  const tFontStyles saved = canvas.Font().Style;
  canvas.SetFontStyle(style);
  canvas.TextOut(x, y, text);
  LastTextWidth = canvas.TextWidth(text);
  LastTextHeight = FontTextHeight();
  canvas.SetFontStyle(saved);
}

void tPrintSupport::TextAtPen(const std::string& text, tFontStyles style) {
  tPrintCanvas& canvas = Canvas();
  // Continues at the pen's position in the given style.
  TextAtStyle(canvas.PenX(), canvas.PenY(), text, style);
}

void tPrintSupport::CenterTextAt(int y, const tFontRec& font, const std::string& text) {
  tPrintCanvas& canvas = Canvas();
  const tFontRec saved = canvas.Font();
  canvas.SetFont(font);
  // A text wider than the margins leave is cut.
  const std::string fitted = FitTextToWidth(canvas, text, mRight - mleft);
  LastTextWidth = canvas.TextWidth(fitted);
  LastTextHeight = FontTextHeight();
  canvas.TextOut(mleft + (mRight - mleft - LastTextWidth) / 2, y, fitted);
  canvas.SetFont(saved);
}

void tPrintSupport::RightTextAt(int x, int y, const tFontRec& font, const std::string& text) {
  tPrintCanvas& canvas = Canvas();
  const tFontRec saved = canvas.Font();
  canvas.SetFont(font);
  LastTextWidth = canvas.TextWidth(text);
  LastTextHeight = FontTextHeight();
  // x is the right edge of the text.
  canvas.TextOut(x - LastTextWidth, y, text);
  canvas.SetFont(saved);
}

void PrintBitmap(tPrintCanvas& canvas, int x, int y, int width, int height, const QImage& bitmap) {
  // Each position and size is checked to lie within 0 to 65535 before drawing.
  CheckRange(x, 0, 65535, "PrintBitmap position out of range");
  CheckRange(y, 0, 65535, "PrintBitmap position out of range");
  CheckRange(width, 0, 65535, "PrintBitmap size out of range");
  CheckRange(height, 0, 65535, "PrintBitmap size out of range");
  canvas.StretchDraw(x, y, width, height, bitmap);
}

}  // namespace tavo
