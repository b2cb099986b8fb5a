/*
 * Lays out and prints a wheel's combinations as blocks of Line, Combination and Sum columns across
 * each page. LayoutWheelPrint measures the column texts in the job's fonts and passes the margins,
 * resolution and widths to PlanWheelPrint. PrintWheelPages then walks the plan page by page,
 * drawing the heading, the numbers block on page 1 and the rows through a tWheelPage, which keeps
 * the measured widths and row height and clips everything at the right margin. Rows are read by a
 * reader of their own, seeked to the plan's first combination. PrintWheel runs the steps in the
 * order they need: BeginPrint on the job, then the layout, then the pages.
 */
#include "gui/app/WheelPrinter.h"

#include <QApplication>
#include <QImage>
#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/fmPrintDlg.h"
#include "gui/common/uDataGui.h"
#include "gui/uPrintSupport.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// Rows printed between two looks at the progress window and the stop test.
constexpr int kRowsPerPump = 64;

// The largest number the column texts must hold: the definition's MaxNumber, or the wheel's
// highest number when that is larger.
int GameHighest(const tFilteredWheel& wheel) {
  return std::max(wheel.Definition().MaxNumber, static_cast<int>(wheel.HighestNumber()));
}

// The three column widths (texts only) in the main font, as the plan counts them.
struct tColumns {
  int Line = 0, Combination = 0, Sum = 0;
};

// The combination column also grows once per power number by the extra width bold "00-" takes over
// normal. For example, PowerCount 2 with normal 20 and bold 23 adds 6. A negative difference
// counts as zero, and the canvas is left in the main font.
tColumns MeasureColumns(tPrintCanvas& canvas, const tPrintSettings& settings, const tFilteredWheel& wheel) {
  const tWheelDef& d = wheel.Definition();
  const tWheelPrintColumnTexts t = WheelPrintColumnTexts(d.PickSize, wheel.CombinationCount(), GameHighest(wheel));
  canvas.SetFont(settings.MainFont);
  tColumns c;
  c.Line = std::max(canvas.TextWidth(kWheelPrintHeadings[0]), canvas.TextWidth(t.Line));
  const int normal = canvas.TextWidth("00-");
  canvas.SetFontStyle(tFontRec::fsBold);
  const int bold = canvas.TextWidth("00-");
  canvas.SetFont(settings.MainFont);
  c.Combination = std::max(canvas.TextWidth(kWheelPrintHeadings[1]), canvas.TextWidth(t.Combination)) +
                  d.PowerCount * std::max(0, bold - normal);
  c.Sum = canvas.TextWidth(t.Sum);
  return c;
}

// One wheel printout in progress: the job, the plan and the block geometry.
class tWheelPage {
 public:
  // Each column width is its text width plus 2 * CellPad + 2; with CellPad 4, a 30-wide text gives
  // 40. The row height is at least 1.
  tWheelPage(tPrintSupport& job, const tFilteredWheel& wheel, const tWheelPrintPlan& plan)
      : job_(job), canvas_(job.Canvas()), wheel_(wheel), plan_(plan) {
    const tColumns c = MeasureColumns(canvas_, job.Settings, wheel);
    const int cell = 2 * job.CellPad + 2;
    widths_[0] = c.Line + cell;
    widths_[1] = c.Combination + cell;
    widths_[2] = c.Sum + cell;
    canvas_.SetFont(job.Settings.MainFont);
    h_ = std::max(1, canvas_.TextHeight(kTextHeightSample));
  }

  int RowHeight() const { return h_; }

  // The numbers block of page 1 from y; returns the top of what follows it.
  int NumbersBlock(int y) {
    const tWheelDef& d = wheel_.Definition();
    canvas_.SetFont(job_.Settings.MainFont);
    job_.HeadingRule(y, Format("Your %d Numbers", {d.NumberCount}));
    const int left = job_.mleft + job_.DpiX / 4;
    int lineTop = y + h_;
    int x = left;
    for (int i = 1; i <= d.NumberCount; ++i) {
      if (i > 1 && (i - 1) % plan_.NumbersPerLine == 0) {
        lineTop += h_;
        x = left;
      }
      const std::string text = TwoDigits(d.Numbers[static_cast<std::size_t>(i)]) + (i < d.NumberCount ? "-" : "");
      job_.TextAtStyle(x, lineTop, text, i <= d.PowerCount ? tFontRec::fsBold : 0);
      x += job_.LastTextWidth;
    }
    job_.DrawBox(y, lineTop + 2 * h_);
    return lineTop + 2 * h_ + job_.DpiY / 6;
  }

  // Block b starts after b + 1 gaps and b block widths from the left margin. With Gap 10,
  // BlockWidth 300 and mleft 50, block 1 starts at 20 + 50 + 300 = 370.
  int BlockLeft(int block) const { return (block + 1) * plan_.Gap + job_.mleft + block * plan_.BlockWidth; }

  // The Combination heading starts one pad in from its cell's left edge, as the row texts do; Line
  // and Sum are centred in their cells. Separators appear only when both heading lines and
  // vertical lines are on. Afterwards the white brush and the main font are restored for the rows.
  void HeadingBand(int x, int y) {
    const tPrintSettings& s = job_.Settings;
    const int right = Clip(x + plan_.BlockWidth);
    canvas_.SetFont(s.ColHdgFont);
    canvas_.SetBrushColor(s.ColHdgBack);
    canvas_.FillRect(x, y, right, y + h_);
    const int textY = y + (h_ - canvas_.TextHeight(kTextHeightSample)) / 2;
    int cellLeft = x;
    for (int col = 0; col < 3; ++col) {
      const std::string text = kWheelPrintHeadings[col];
      const int width = canvas_.TextWidth(text);
      const int tx = col == 1 ? cellLeft + job_.CellPad : cellLeft + (widths_[col] - width) / 2;
      if (tx < job_.mRight) canvas_.TextOut(tx, textY, text);
      cellLeft += widths_[col];
      if (s.HdgLines && s.VertLines && col < 2) WideLine(cellLeft, y, y + h_, s.ColHdgFont.Color);
    }
    canvas_.SetBrushColor(0xFFFFFF);
    canvas_.SetPenColor(s.MainFont.Color);
    if (s.LinesAround || s.VertLines) {
      Line(x, y, x, y + h_);
      Line(right, y, right, y + h_);
    }
    if (s.LinesAround) Line(x, y, right, y);
    canvas_.SetFont(s.MainFont);
  }

  // The index goes in the Line column, the picks in the Combination column and their total in the
  // Sum column.
  void Row(int x, int y, std::int64_t index, const tCombination& c, bool lastOfBlock) {
    const tPrintSettings& s = job_.Settings;
    const tWheelDef& d = wheel_.Definition();
    const int right = Clip(x + plan_.BlockWidth);
    canvas_.SetFont(s.MainFont);
    canvas_.SetPenColor(s.MainFont.Color);
    const int textY = y + (h_ - canvas_.TextHeight(kTextHeightSample)) / 2;

    const std::string number = IntToText(index);
    CenteredText(x, widths_[0], textY, number);
    int cx = x + widths_[0] + job_.CellPad;
    int sum = 0;
    for (int j = 0; j < d.PickSize; ++j) {
      const int v = c[static_cast<std::size_t>(j)];
      sum += v;
      const std::string text = TwoDigits(v) + (j + 1 < d.PickSize ? "-" : "");
      // The sum still counts picks whose text would start past the right margin, so the Sum column
      // stays correct on a clipped block.
      if (cx >= job_.mRight) continue;
      job_.TextAtStyle(cx, textY, text, j < d.PowerCount ? tFontRec::fsBold : 0);
      cx += job_.LastTextWidth;
    }
    CenteredText(x + widths_[0] + widths_[1], widths_[2], textY, IntToText(sum));

    if (s.VertLines) {
      Line(x + widths_[0], y, x + widths_[0], y + h_);
      Line(x + widths_[0] + widths_[1], y, x + widths_[0] + widths_[1], y + h_);
    }
    if (s.VertLines || s.LinesAround) {
      Line(x, y, x, y + h_);
      Line(right, y, right, y + h_);
    }
    if (s.HorzLines > 0) {
      Line(x, y, right, y);
      Line(x, y + h_, right, y + h_);
    }
    // The lines around a block close its bottom only on the block's last row.
    if (s.LinesAround && lastOfBlock) Line(x, y + h_, right, y + h_);
  }

 private:
  // A block wider than the page ends at the right margin.
  int Clip(int x) const { return std::min(x, job_.mRight); }

  // Text is skipped whole when its start would fall past the right margin.
  void CenteredText(int left, int width, int y, const std::string& text) {
    const int x = left + (width - canvas_.TextWidth(text)) / 2;
    if (x < job_.mRight) canvas_.TextOut(x, y, text);
  }

  // A line that starts past the right margin is dropped; otherwise its end is clipped to the
  // margin.
  void Line(int x1, int y1, int x2, int y2) {
    if (x1 > job_.mRight) return;
    canvas_.MoveTo(x1, y1);
    canvas_.LineTo(Clip(x2), y2);
  }

  // The separators of the heading band, two pixels wide.
  void WideLine(int x, int y1, int y2, tColorRef color) {
    // The caller's pen colour is put back afterwards.
    const tColorRef saved = canvas_.PenColor();
    canvas_.SetPenColor(color);
    Line(x, y1 + 1, x, y2 - 1);
    Line(x + 1, y1 + 1, x + 1, y2 - 1);
    canvas_.SetPenColor(saved);
  }

  tPrintSupport& job_;
  tPrintCanvas& canvas_;
  const tFilteredWheel& wheel_;
  const tWheelPrintPlan& plan_;
  int widths_[3] = {0, 0, 0};
  int h_ = 1;
};

}  // namespace

// Copies the job's margins, resolution, padding and gap, together with the measured column widths,
// the number width and the page range, into metrics for PlanWheelPrint.
tWheelPrintPlan LayoutWheelPrint(tPrintSupport& job, const tFilteredWheel& wheel) {
  tPrintCanvas& canvas = job.Canvas();
  const tColumns c = MeasureColumns(canvas, job.Settings, wheel);
  tWheelPrintMetrics m;
  m.Left = job.mleft;
  m.Top = job.mtop;
  m.Right = job.mRight;
  m.Bottom = job.mbottom;
  m.DpiX = job.DpiX;
  m.DpiY = job.DpiY;
  canvas.SetFont(job.Settings.MainFont);
  m.TextHeight = canvas.TextHeight(kTextHeightSample);
  m.Pad = job.CellPad;
  m.Gap = job.ColumnGap;
  m.LineWidth = c.Line;
  m.CombinationWidth = c.Combination;
  m.SumWidth = c.Sum;
  m.NumberWidth = canvas.TextWidth("99-");
  // Power numbers print bold, which is wider.
  if (wheel.Definition().PowerCount > 0) {
    // Bold is added to the main font's own style rather than replacing it.
    canvas.SetFontStyle(job.Settings.MainFont.Style | tFontRec::fsBold);
    m.NumberWidth = std::max(m.NumberWidth, canvas.TextWidth("99-"));
    canvas.SetFont(job.Settings.MainFont);
  }
  m.NumberCount = wheel.Definition().NumberCount;
  m.Count = wheel.CombinationCount();
  m.FirstPage = job.Settings.FirstPage;
  m.LastPage = job.Settings.LastPage;
  return PlanWheelPrint(m);
}

tWheelPrintTexts WheelPrintTexts(const tConfigdata& config, const tFilteredWheel& wheel) {
  tWheelPrintTexts t;
  t.Title = WheelPrintTitle(config.ProductCodeUpper());
  t.Version = WheelPrintVersionLine(ExeVersionText());
  t.Heading = WheelPrintHeading(wheel);
  t.SubHeading = WheelPrintSubHeading(wheel);
  return t;
}

bool PrintWheelPages(tPrintSupport& job, tPrintDocument& document, const tFilteredWheel& wheel,
                     const tWheelPrintPlan& plan, const tWheelPrintTexts& texts, tRunProgress* progress,
                     const std::function<bool()>& stop) {
  // A page range that holds no page is reported to the user and still counts as done, not as a
  // failure.
  if (plan.PrintsNothing()) {
    ShowPageRangeHoldsNoPage(job.Settings.FirstPage, job.Settings.LastPage, plan.Pages);
    return true;
  }
  // One page is quick: no progress window for it.
  if (plan.LastPageNumber <= plan.FirstPageNumber) progress = nullptr;
  if (!document.BeginDoc()) {
    ShowPrintingCannotStart(job.Settings.PrinterID);
    return false;
  }
  // Asks stop first; the progress window is pumped only when there is one.
  auto cancelled = [&] { return (stop && stop()) || (progress && progress->Pump()); };
  // The page range is clamped to the int32 range the progress window takes.
  if (progress) progress->Start(static_cast<std::int32_t>(plan.FirstPageNumber),
                                static_cast<std::int32_t>(std::min<std::int64_t>(plan.LastPageNumber, 2147483647)));

  tWheelPage page(job, wheel, plan);
  const int h = page.RowHeight();
  const int blocks = plan.Blocks;
  job.PageNumber = static_cast<std::int32_t>(plan.FirstPageNumber);
  std::int64_t q = plan.FirstCombination;
  const std::int64_t last = plan.LastCombination;
  // A place of its own: the viewer's paints meanwhile read the same wheel.
  tWheelReader reader(wheel);
  // The reader is seeked only when there is a combination to print.
  if (q <= last) reader.SeekCombination(q);
  tCombination c{};
  int pumpCount = 0;

  for (std::int64_t number = plan.FirstPageNumber; number <= plan.LastPageNumber; ++number) {
    // A new page is started before every page but the first.
    if (number > plan.FirstPageNumber) document.NewPage();
    // Cancellation is checked once per page before it is drawn, and again every kRowsPerPump rows
    // below.
    if ((progress && progress->Progress(static_cast<std::int32_t>(std::min<std::int64_t>(number, 2147483647)))) ||
        (stop && stop())) {
      document.Abort();
      return false;
    }
    job.pageHdg(texts.Title, texts.Version, texts.Heading, texts.SubHeading);
    // The rows start three quarters of an inch below the top margin.
    int y = job.mtop + job.DpiY * 3 / 4;
    if (number == 1) y = page.NumbersBlock(y);
    const int rowsTop = y + h;
    int rows = number == 1 ? plan.RowsFirst : plan.RowsLater;
    const std::int64_t remaining = last - q + 1;
    // A page with no room for rows is skipped, and the loop ends once nothing remains.
    if (rows == 0 || remaining <= 0) {
      if (remaining <= 0) break;
      continue;
    }
    // On the page of the last combination the blocks end level.
    if (remaining < std::int64_t{rows} * blocks) rows = static_cast<int>((remaining + blocks - 1) / blocks);
    const std::int64_t onPage = std::min<std::int64_t>(remaining, std::int64_t{rows} * blocks);
    for (std::int64_t i = 0; i < onPage; ++i, ++q) {
      // Rows fill a block from top to bottom before the next block starts.
      const int block = static_cast<int>(i / rows);
      const int row = static_cast<int>(i % rows);
      const int x = page.BlockLeft(block);
      if (row == 0) page.HeadingBand(x, rowsTop - h);
      reader.GetCombination(c, q);
      // A row closes its block when it is the block's last row or the last combination.
      page.Row(x, rowsTop + row * h, q, c, row == rows - 1 || q == last);
      if (++pumpCount == kRowsPerPump) {
        pumpCount = 0;
        if (cancelled()) {
          document.Abort();
          return false;
        }
      }
    }
    // Stops once the last combination is printed, even when the plan has later pages.
    if (q > last) break;
  }
  document.EndDoc();
  return true;
}

bool PrintWheel(tConfigdata& config, const tFilteredWheel& wheel, const tPrintSettings& settings,
                tPrintDevice& device, tPrintDocument& document, tRunProgress* progress,
                const std::function<bool()>& stop) {
  // The wait cursor lasts for the whole printout; an empty logo is passed as null.
  tWaitCursor busy;
  const QImage logo = PrintLogo(&config, settings);
  const tWheelPrintTexts texts = WheelPrintTexts(config, wheel);
  tPrintSupport job;
  job.BeginPrint(device, settings, texts.Title, logo.isNull() ? nullptr : &logo, config.PrnHdgFont(),
                 config.PrnTitleFont());
  const tWheelPrintPlan plan = LayoutWheelPrint(job, wheel);
  return PrintWheelPages(job, document, wheel, plan, texts, progress, stop);
}

}  // namespace tavo
