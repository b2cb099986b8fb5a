#pragma once
// The page layout of the printed indexes: a narrow grid is printed in several bands side
// by side, each band continuing the rows of the one before, the grid's heading row above
// every band. Pure arithmetic in printer pixels.
#include <cstdint>
#include <vector>

namespace tavo {

struct tBandPlanInput {
  int Left = 0, Right = 0, Bottom = 0;  // printable edges
  int Top0 = 0;           // top of the body: below the page heading
  int GridWidth = 0;      // W, the measured grid's width
  int Gap = 0;            // least space between bands
  int RowHeight = 0;      // h, the print font's text height
  int RowCount = 0;       // the grid's rows, its heading row included
  int FirstPage = 1;      // the pages asked for
  int LastPage = 1;
};

// One grid row to print.
struct tBandRow {
  int Row = 0;              // the grid row (1 = first data row)
  bool NewPage = false;     // start a new page before it
  bool PageHeading = false; // print the page heading before it
  bool Headings = false;    // print the heading row at Y - RowHeight
  bool LastOfBand = false;  // the band's last row (or the last printed)
  int X = 0, Y = 0;         // the row's top-left corner
};

struct tBandPlan {
  int Bands = 1;          // B, bands per page (at least 1)
  int Spacing = 0;        // S, space before each band (never negative)
  int RowsPerBand = 1;    // R (at least 1)
  std::int64_t RowsPerPage = 1;  // P = R x B
  std::int64_t Pages = 0;        // pages the grid needs
  int LastPage = 0;              // the last page printed
  std::int64_t FirstRow = 1;     // first and last row printed, within the grid
  std::int64_t LastRow = 0;
  int RowTop = 0;                // top of the first row of a band on each page
  bool Fits = true;              // the grid fits across the page and a row below its heading
  std::vector<tBandRow> Rows;    // in print order; empty when nothing is printed
};

tBandPlan PlanBands(const tBandPlanInput& in);

}  // namespace tavo
