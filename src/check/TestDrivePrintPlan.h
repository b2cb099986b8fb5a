#pragma once
// The layout of the printed Test Drive results: page 1 holds the summary (the wheel's
// numbers and the totals line, each in a box), then the rows of the drawings in blocks
// of the grid's three columns side by side, over as many pages as they need. All in
// printer pixels; the printer measures the texts and follows the plan.
//
// Nothing passes the printable width: a result wider than a block can hold within it is
// wrapped onto more lines of its row, and the totals line onto more lines of its box.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
  int TotalsLines = 1;              // lines of the totals line in the summary
  std::int64_t Rows = 0;            // rows to print over all pages
  // The lines each row's result takes at DriveResultsWidth (none given: one each).
  std::vector<int> RowLines;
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
  int RowsPerBlock = 1;     // the most rows a block of the page holds
  // The first row of each block that holds rows, in order; a block ends where the next
  // one starts (the last at FirstRow + RowCount).
  std::vector<std::int64_t> BlockFirst;
};

struct tDrivePrintPlan {
  std::array<int, 3> CellWidths{};  // text width + 2 pads + 2
  int BlockWidth = 0;
  int Blocks = 1;  // at least 1
  int Gap = 0;     // never negative
  // The summary on page 1: the numbers' rule, box bottom, the totals' rule, box bottom.
  int NumbersRule = 0, NumbersBox = 0, TotalsRule = 0, TotalsBox = 0;
  std::int64_t Pages = 1;                 // of the whole print
  // A block fits across the page and a row below the heading of a later page.
  bool Fits = true;
  std::vector<tDrivePrintPage> Printed;   // the pages the dialog's range prints
};

// The width a result may take: its widest text when a block of the three columns fits
// the printable width, else what the printable width leaves beside the other two cells
// (at least 1).
int DriveResultsWidth(const tDrivePrintMetrics& metrics);
// The width the totals line may take: the printable width less a quarter inch each side
// (at least 1).
int DriveTotalsWidth(const tDrivePrintMetrics& metrics);

tDrivePrintPlan PlanDrivePrint(const tDrivePrintMetrics& metrics);

// A text of blank-separated items in lines no wider than width, by measure: a text that
// fits as it is; else as many whole items on a line as fit, and an item wider than a
// line alone over as many lines as it needs (at least one character a line).
std::vector<std::string> WrapItems(std::string_view text, int width,
                                   const std::function<int(const std::string&)>& measure);

}  // namespace tavo
