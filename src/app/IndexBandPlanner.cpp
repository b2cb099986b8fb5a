#include "app/IndexBandPlanner.h"

#include <algorithm>

namespace tavo {

tBandPlan PlanBands(const tBandPlanInput& in) {
  tBandPlan plan;
  const std::int64_t width = static_cast<std::int64_t>(in.Right) - in.Left;
  const std::int64_t w = std::max(in.GridWidth, 0);
  // At least one band and one row per band, so that every page makes progress; a grid
  // wider than the page is clipped at the right.
  const std::int64_t bandRoom = w + std::max(in.Gap, 0);
  plan.Bands = static_cast<int>(std::max<std::int64_t>(1, bandRoom > 0 ? width / bandRoom : 1));
  plan.Spacing = static_cast<int>(std::max<std::int64_t>(0, (width - plan.Bands * w) / (plan.Bands + 1)));
  const int h = std::max(in.RowHeight, 1);
  // Rows per band, measured once with the row height that is printed.
  std::int64_t r = (static_cast<std::int64_t>(in.Bottom) - in.Top0) / h - 1;
  plan.Fits = w <= width && r >= 1;
  // A short grid is spread evenly over the bands.
  if (in.RowCount < r) r = (static_cast<std::int64_t>(in.RowCount) + plan.Bands - 1) / plan.Bands;
  plan.RowsPerBand = static_cast<int>(std::clamp<std::int64_t>(r, 1, 1 << 30));
  const std::int64_t rows = std::max(in.RowCount, 0);
  plan.RowsPerPage = static_cast<std::int64_t>(plan.RowsPerBand) * plan.Bands;
  plan.Pages = (rows + plan.RowsPerPage - 1) / plan.RowsPerPage;
  plan.LastPage = static_cast<int>(std::min<std::int64_t>(in.LastPage, plan.Pages));
  const std::int64_t firstPage = std::max(in.FirstPage, 1);
  plan.FirstRow = std::min((firstPage - 1) * plan.RowsPerPage + 1, std::max<std::int64_t>(rows, 1));
  plan.LastRow = std::clamp<std::int64_t>(static_cast<std::int64_t>(plan.LastPage) * plan.RowsPerPage, 0, rows);
  plan.RowTop = in.Top0 + h;
  if (firstPage > plan.LastPage) return plan;

  const std::int64_t lastRow = std::min(plan.LastRow, rows - 1);  // the grid's last data row at most
  const int R = plan.RowsPerBand;
  std::int64_t firstBand = -static_cast<std::int64_t>(plan.Bands) - 1;  // below the range: the first row starts a page
  std::int64_t pageFirstRow = plan.FirstRow;
  for (std::int64_t i = plan.FirstRow; i <= lastRow; ++i) {
    tBandRow row;
    row.Row = static_cast<int>(i);
    const std::int64_t band = (i - 1) / R;
    if (band >= firstBand + plan.Bands) {
      row.NewPage = i != plan.FirstRow;
      row.PageHeading = true;
      firstBand = band;
      pageFirstRow = i;
    }
    const std::int64_t b = band - firstBand;
    row.X = static_cast<int>(in.Left + (b + 1) * plan.Spacing + b * w);
    const std::int64_t inBand = (i - pageFirstRow) % R;
    row.Y = static_cast<int>(plan.RowTop + inBand * h);
    row.Headings = inBand == 0;
    row.LastOfBand = inBand == R - 1 || i == lastRow;
    plan.Rows.push_back(row);
  }
  return plan;
}

}  // namespace tavo
