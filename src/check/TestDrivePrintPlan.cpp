#include "check/TestDrivePrintPlan.h"

#include <algorithm>

namespace tavo {

namespace {

int CellWidth(int text, int pad) { return std::max(0, text) + 2 * pad + 2; }

int LinesOf(const tDrivePrintMetrics& m, std::int64_t row) {
  if (row < 0 || row >= static_cast<std::int64_t>(m.RowLines.size())) return 1;
  return std::max(1, m.RowLines[static_cast<size_t>(row)]);
}

// The rows of one page from row first on: blocks of at most the lines the page holds,
// spread evenly over the blocks when the rows left fit on the page. A block takes at
// least one row, unless that row would fit a later page better; a row longer than any
// page is printed alone.
tDrivePrintPage RowsOfPage(const tDrivePrintMetrics& m, const tDrivePrintPlan& plan, int rowsTop, int laterTop,
                           std::int64_t first, std::int64_t rows) {
  tDrivePrintPage page;
  page.RowsTop = rowsTop;
  page.FirstRow = first;
  const int rh = std::max(1, m.RowHeight);
  // At least one line per block, also when the summary fills the page.
  const std::int64_t lines = std::max<std::int64_t>(1, (std::int64_t{m.Bottom} - rowsTop) / rh - 1);
  const std::int64_t laterLines = std::max<std::int64_t>(1, (std::int64_t{m.Bottom} - laterTop) / rh - 1);
  const std::int64_t room = lines * plan.Blocks;
  // Do the rows left fit on this page?
  std::int64_t left = rows - first, needed = 0;
  for (std::int64_t r = first; r < rows && needed <= room; ++r) needed += LinesOf(m, r);
  std::int64_t perBlock = lines;
  if (needed <= room && left < lines * plan.Blocks) perBlock = (left + plan.Blocks - 1) / plan.Blocks;
  perBlock = std::max<std::int64_t>(1, perBlock);

  std::int64_t next = first;
  for (int b = 0; b < plan.Blocks && next < rows; ++b) {
    std::int64_t taken = 0, used = 0;
    const std::int64_t start = next;
    while (next < rows && taken < perBlock) {
      const int l = LinesOf(m, next);
      const bool fits = used + l <= lines;
      if (!fits && !(taken == 0 && l > laterLines)) break;
      used += l;
      ++taken;
      ++next;
    }
    if (taken == 0) break;  // the row waits for the next page
    page.BlockFirst.push_back(start);
    page.RowsPerBlock = static_cast<int>(std::max<std::int64_t>(page.RowsPerBlock, taken));
  }
  page.RowCount = next - first;
  return page;
}

}  // namespace

int DriveResultsWidth(const tDrivePrintMetrics& m) {
  const std::int64_t width = std::max(0, m.Right - m.Left);
  const std::int64_t others = std::int64_t{CellWidth(m.TextWidths[0], m.CellPad)} +
                              CellWidth(m.TextWidths[1], m.CellPad) + 2 * std::int64_t{m.CellPad} + 2;
  const std::int64_t room = width - others;
  const int widest = std::max(0, m.TextWidths[2]);
  if (widest <= room) return widest;
  return static_cast<int>(std::clamp<std::int64_t>(room, 1, widest));
}

int DriveTotalsWidth(const tDrivePrintMetrics& m) {
  return std::max(1, m.Right - m.Left - 2 * (m.DpiX / 4));
}

tDrivePrintPlan PlanDrivePrint(const tDrivePrintMetrics& m) {
  tDrivePrintPlan plan;
  const int rh = std::max(1, m.RowHeight);
  const std::array<int, 3> texts = {m.TextWidths[0], m.TextWidths[1], DriveResultsWidth(m)};
  std::int64_t block = 0;
  for (size_t i = 0; i < 3; ++i) {
    plan.CellWidths[i] = CellWidth(texts[i], m.CellPad);
    block += plan.CellWidths[i];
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
  plan.TotalsBox = plan.TotalsRule + rh + (std::max(1, m.TotalsLines) - 1) * rh + 2 * rh;
  const int firstRowsTop = plan.TotalsBox + m.DpiY / 6 + rh;
  const int laterRowsTop = bodyTop + rh;
  plan.Fits = block <= width && (std::int64_t{m.Bottom} - laterRowsTop) / rh - 1 >= 1;

  const std::int64_t rows = std::max<std::int64_t>(0, m.Rows);
  // Every page of the whole print, so a page prints the same rows in any range.
  std::vector<tDrivePrintPage> pages;
  std::int64_t done = 0;
  for (std::int64_t number = 1;; ++number) {
    tDrivePrintPage page = RowsOfPage(m, plan, number == 1 ? firstRowsTop : laterRowsTop, laterRowsTop, done, rows);
    page.Number = number;
    page.Summary = number == 1;
    page.BodyTop = bodyTop;
    done += page.RowCount;
    pages.push_back(std::move(page));
    if (done >= rows) break;
  }
  plan.Pages = static_cast<std::int64_t>(pages.size());
  // A first page past the last prints nothing.
  const std::int64_t first = std::max<std::int64_t>(m.FirstPage, 1);
  const std::int64_t last =
      m.LastPage <= 0 || m.LastPage > plan.Pages ? plan.Pages : std::max(first, m.LastPage);
  for (std::int64_t p = first; p <= std::min(last, plan.Pages); ++p) plan.Printed.push_back(pages[static_cast<size_t>(p - 1)]);
  return plan;
}

std::vector<std::string> WrapItems(std::string_view text, int width,
                                   const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  // A text that fits stays as it is.
  if (measure(std::string(text)) <= width) return {std::string(text)};
  std::string line;
  auto flush = [&] {
    lines.push_back(line);
    line.clear();
  };
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    pos = end;
    std::string item(text.substr(start, end - start));
    if (!line.empty()) {
      if (measure(line + " " + item) <= width) {
        line += " " + item;
        continue;
      }
      flush();
    }
    // An item wider than a line: its longest part that fits (at least one character).
    while (measure(item) > width && item.size() > 1) {
      size_t lo = 1, hi = item.size() - 1;
      while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (measure(item.substr(0, mid)) <= width)
          lo = mid;
        else
          hi = mid - 1;
      }
      line = item.substr(0, lo);
      flush();
      item.erase(0, lo);
    }
    line = item;
  }
  if (!line.empty() || lines.empty()) flush();
  return lines;
}

}  // namespace tavo
