#pragma once
// The layout of the printed Test Drive results: page 1 holds the summary (the wheel's
// numbers and the totals line, each in a box), then the rows of the drawings in blocks
// of the grid's three columns side by side, over as many pages as they need. All in
// printer pixels; the printer measures the texts and follows the plan.
#include <array>
#include <cstdint>
#include <vector>

namespace tavo {

struct tDrivePrintMetrics {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // printable edges
  int DpiX = 0, DpiY = 0;
  int RowHeight = 0;  // RH, of the main font
  int CellPad = 0;
  int ColumnGap = 0;
  std::array<int, 3> TextWidths{};  // the widest text of each column
  int NumberLines = 1;              // lines of the wheel's numbers in the summary
  std::int64_t Rows = 0;            // rows to print over all pages
  // The print dialog's pages: a first page above 1 leaves the summary out and starts
  // with that page's first row; the last page (0 or beyond the end: to the end).
  std::int64_t FirstPage = 1, LastPage = 0;
};

struct tDrivePrintPage {
  std::int64_t Number = 1;  // page number printed
  bool Summary = false;     // page 1's summary
  int BodyTop = 0;          // y where the body starts
  int RowsTop = 0;          // y of the page's first row
  std::int64_t FirstRow = 0;  // 0-based, into the rows printed
  std::int64_t RowCount = 0;
  int RowsPerBlock = 1;
};

struct tDrivePrintPlan {
  std::array<int, 3> CellWidths{};  // text width + 2 pads + 2
  int BlockWidth = 0;
  int Blocks = 1;  // at least 1 (a block wider than the page is clipped)
  int Gap = 0;     // never negative
  // The summary on page 1: the numbers' rule, box bottom, the totals' rule, box bottom.
  int NumbersRule = 0, NumbersBox = 0, TotalsRule = 0, TotalsBox = 0;
  std::int64_t Pages = 1;                 // of the whole print
  std::vector<tDrivePrintPage> Printed;   // the pages the dialog's range prints
};

tDrivePrintPlan PlanDrivePrint(const tDrivePrintMetrics& metrics);

}  // namespace tavo
