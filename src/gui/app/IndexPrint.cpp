#include "gui/app/IndexPrint.h"

#include <algorithm>

#include "app/IndexBandPlanner.h"
#include "gui/fmPrintDlg.h"

namespace tavo {

namespace {

// The template a saved-wheels column centres, its cell's text right-aligned at the
// template's right edge; empty for the other columns.
std::string SavedTemplate(int col, const std::string& text) {
  switch (col) {
    case 0:
    case 3:
    case 5: return text;
    case 1: return "10";
    case 2:
    case 4: return "99";
    default: return {};
  }
}

// The saved list's column of descriptions, the one that gives up room first.
constexpr int kDescriptionColumn = 8;

// Measures the grid so that it fits the page's width: the saved list's descriptions give
// up their room down to their heading's width (longer ones are cut with "…" as they are
// printed), then every text is set one point smaller until the grid fits.
void MeasureToFit(tPrintSupport& job, const tPrintGrid& grid, tIndexGridKind kind) {
  const std::int64_t width = static_cast<std::int64_t>(job.mRight) - job.mleft;
  tPrintCanvas& canvas = job.Canvas();
  for (;;) {
    job.MeasureGrid(grid);
    if (kind == tIndexGridKind::SavedList && grid.ColCount() > kDescriptionColumn) {
      std::int32_t& description = job.ColWidths[kDescriptionColumn];
      canvas.SetFont(job.Settings.ColHdgFont);
      const std::int64_t least = canvas.TextWidth(grid.Cell(kDescriptionColumn, 0));
      const std::int64_t room = width - (job.TotalWidth - description);
      if (description > room && room >= least) {
        job.TotalWidth -= static_cast<std::int32_t>(description - room);
        description = static_cast<std::int32_t>(room);
      }
    }
    if (job.TotalWidth <= width) return;
    const tFontRec smaller = OnePointSmaller(job.Settings.MainFont);
    if (smaller.Size == job.Settings.MainFont.Size) return;
    job.Settings.MainFont = smaller;
    CapHeadingFont(job.Settings);
  }
}

void PrintRow(tPrintSupport& job, const tPrintGrid& grid, tIndexGridKind kind, const tBandRow& row, int h,
              bool lastDataRow) {
  tPrintCanvas& canvas = job.Canvas();
  const tPrintSettings& s = job.Settings;
  const tFontRec saved = canvas.Font();
  canvas.SetFont(s.MainFont);
  canvas.SetPenColor(s.MainFont.Color);
  const int textY = row.Y + (h - canvas.TextHeight(kTextHeightSample)) / 2;
  const int cols = grid.ColCount();
  const int x = row.X;
  const int y = row.Y;
  const int w = job.TotalWidth;
  int left = x;
  for (int col = 0; col < cols; ++col) {
    const int colWidth = job.ColWidths[static_cast<std::size_t>(col)];
    const int right = left + colWidth + 2 * job.CellPad + 2;
    const std::string text = FitTextToWidth(canvas, grid.Cell(col, row.Row), colWidth);
    int at;
    if (kind == tIndexGridKind::SavedList && col < 6) {
      const std::string pattern = SavedTemplate(col, text);
      const int patternLeft = left + (right - left - canvas.TextWidth(pattern)) / 2;
      at = patternLeft + canvas.TextWidth(pattern) - canvas.TextWidth(text);
    } else if (kind == tIndexGridKind::SavedList && col == 6) {
      at = left + job.CellPad;
    } else {
      at = right - job.CellPad - canvas.TextWidth(text);
    }
    // Within the cell whatever the alignment asks.
    at = std::clamp(at, left + job.CellPad, std::max(left + job.CellPad, right - job.CellPad - canvas.TextWidth(text)));
    canvas.TextOut(at, textY, text);
    if (s.VertLines && col != cols - 1) {
      canvas.MoveTo(right, y);
      canvas.LineTo(right, y + h);
    }
    left = right;
  }
  if (s.LinesAround || s.VertLines) {
    canvas.MoveTo(x, y);
    canvas.LineTo(x, y + h);
    canvas.MoveTo(x + w, y);
    canvas.LineTo(x + w, y + h);
  }
  if (s.LinesAround && (lastDataRow || row.LastOfBand)) {
    canvas.MoveTo(x, y + h);
    canvas.LineTo(x + w, y + h);
  }
  if (s.HorzLines > 0) {
    canvas.MoveTo(x, y);
    canvas.LineTo(x + w, y);
    canvas.MoveTo(x, y + h);
    canvas.LineTo(x + w, y + h);
  }
  canvas.SetFont(saved);
}

// The planner's input for the grid on the job (the grid is measured).
tBandPlanInput BandInput(tPrintSupport& job, const tPrintGrid& grid, tIndexGridKind kind) {
  tBandPlanInput in;
  in.Left = job.mleft;
  in.Right = job.mRight;
  in.Bottom = job.mbottom;
  // Three quarters of an inch are left for the page heading.
  in.Top0 = job.mtop + job.DpiY * 3 / 4;
  MeasureToFit(job, grid, kind);
  in.GridWidth = job.TotalWidth;
  in.Gap = job.DpiX / 4;
  tPrintCanvas& canvas = job.Canvas();
  canvas.SetFont(job.Settings.MainFont);
  in.RowHeight = std::max(1, canvas.TextHeight(kTextHeightSample));
  in.RowCount = grid.RowCount();
  in.FirstPage = job.Settings.FirstPage;
  in.LastPage = job.Settings.LastPage;
  return in;
}

}  // namespace

std::int64_t IndexPrintPages(tPrintSupport& job, const tPrintGrid& grid, tIndexGridKind kind) {
  const tBandPlan plan = PlanBands(BandInput(job, grid, kind));
  return plan.Fits ? std::max<std::int64_t>(1, plan.Pages) : 0;
}

bool PrintIndexBands(tPrintSupport& job, tPrintDocument& document, const tPrintGrid& grid, tIndexGridKind kind,
                     const tIndexPrintTexts& texts) {
  const tBandPlanInput in = BandInput(job, grid, kind);
  const int h = in.RowHeight;
  const tBandPlan plan = PlanBands(in);
  if (plan.Rows.empty() && grid.RowCount() > 1) {
    ShowPageRangeHoldsNoPage(job.Settings.FirstPage, job.Settings.LastPage, plan.Pages);
    return true;
  }
  if (!document.BeginDoc()) return false;
  try {
    job.PageNumber = std::max(1, job.Settings.FirstPage);
    const int lastDataRow = grid.RowCount() - 1;
    for (std::size_t n = 0; n < plan.Rows.size(); ++n) {
      const tBandRow& row = plan.Rows[n];
      if (row.NewPage) document.NewPage();
      if (row.PageHeading) job.pageHdg(texts.JobTitle, texts.VersionLine, texts.PageHeading, "");
      if (row.Headings) {
        // The band's last row: the row before the next band starts, or the last printed.
        std::size_t last = n;
        while (last + 1 < plan.Rows.size() && !plan.Rows[last + 1].Headings) ++last;
        job.PrintColumnHeadings(grid, row.Row, plan.Rows[last].Row, row.X, row.Y - h, h);
      }
      PrintRow(job, grid, kind, row, h, row.Row == lastDataRow);
    }
    document.EndDoc();
  } catch (...) {
    document.Abort();
    throw;
  }
  return true;
}

}  // namespace tavo
