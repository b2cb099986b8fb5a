#include "check/TestDrivePrintPlan.h"

#include <algorithm>

namespace tavo {

namespace {

struct tPageRows {
  int RowsTop = 0;
  int RowsPerBlock = 1;
  std::int64_t Count = 0;
};

tPageRows RowsOfPage(const tDrivePrintMetrics& m, const tDrivePrintPlan& plan, int rowsTop, std::int64_t left) {
  tPageRows page;
  page.RowsTop = rowsTop;
  const int rh = std::max(1, m.RowHeight);
  // At least one row per block, also when the summary fills the page.
  std::int64_t perBlock = std::max<std::int64_t>(1, (std::int64_t{m.Bottom} - rowsTop) / rh - 1);
  if (left < perBlock * plan.Blocks) perBlock = (left + plan.Blocks - 1) / plan.Blocks;
  page.RowsPerBlock = static_cast<int>(std::max<std::int64_t>(1, perBlock));
  page.Count = std::min<std::int64_t>(left, std::int64_t{page.RowsPerBlock} * plan.Blocks);
  return page;
}

}  // namespace

tDrivePrintPlan PlanDrivePrint(const tDrivePrintMetrics& m) {
  tDrivePrintPlan plan;
  const int rh = std::max(1, m.RowHeight);
  std::int64_t block = 0;
  for (int i = 0; i < 3; ++i) {
    plan.CellWidths[static_cast<size_t>(i)] = std::max(0, m.TextWidths[static_cast<size_t>(i)]) + 2 * m.CellPad + 2;
    block += plan.CellWidths[static_cast<size_t>(i)];
  }
  plan.BlockWidth = static_cast<int>(std::min<std::int64_t>(block, 1 << 30));
  const std::int64_t width = std::max(0, m.Right - m.Left);
  plan.Blocks = static_cast<int>(std::max<std::int64_t>(1, width / std::max<std::int64_t>(1, block + m.ColumnGap)));
  plan.Gap = static_cast<int>(std::max<std::int64_t>(0, (width - std::int64_t{plan.Blocks} * block) / (plan.Blocks + 1)));

  const int bodyTop = m.Top + m.DpiY * 3 / 4;
  plan.NumbersRule = bodyTop;
  const int lines = std::max(1, m.NumberLines);
  plan.NumbersBox = plan.NumbersRule + rh + (lines - 1) * rh + 2 * rh;
  plan.TotalsRule = plan.NumbersBox + m.DpiY / 6;
  plan.TotalsBox = plan.TotalsRule + rh + 2 * rh;
  const int firstRowsTop = plan.TotalsBox + m.DpiY / 6 + rh;
  const int laterRowsTop = bodyTop + rh;

  const std::int64_t rows = std::max<std::int64_t>(0, m.Rows);
  // Every page of the whole print, so a page prints the same rows in any range.
  std::vector<tDrivePrintPage> pages;
  std::int64_t done = 0;
  for (std::int64_t number = 1;; ++number) {
    const tPageRows r = RowsOfPage(m, plan, number == 1 ? firstRowsTop : laterRowsTop, rows - done);
    tDrivePrintPage page;
    page.Number = number;
    page.Summary = number == 1;
    page.BodyTop = bodyTop;
    page.RowsTop = r.RowsTop;
    page.FirstRow = done;
    page.RowCount = r.Count;
    page.RowsPerBlock = r.RowsPerBlock;
    pages.push_back(page);
    done += r.Count;
    if (done >= rows) break;
  }
  plan.Pages = static_cast<std::int64_t>(pages.size());
  const std::int64_t first = std::clamp<std::int64_t>(m.FirstPage, 1, plan.Pages);
  const std::int64_t last =
      m.LastPage <= 0 || m.LastPage > plan.Pages ? plan.Pages : std::max(first, m.LastPage);
  for (std::int64_t p = first; p <= last; ++p) plan.Printed.push_back(pages[static_cast<size_t>(p - 1)]);
  return plan;
}

}  // namespace tavo
