#pragma once
// Printing the main window's grids: the full-wheel index and the saved-wheels list, in
// bands side by side with the heading row above every band.
#include <string>

#include "app/FullWheelIndex.h"
#include "gui/common/PrintDocument.h"
#include "gui/uPrintSupport.h"

namespace tavo {

// How the columns of a row are aligned.
enum class tIndexGridKind { FullIndex, SavedList };

struct tIndexPrintTexts {
  std::string JobTitle;     // "TAVO Full Wheel Index"
  std::string VersionLine;  // "TAVO Version: " and the build
  std::string PageHeading;  // "Pick-6 Full Wheel Index"
};

// Prints the grid on a job that BeginPrint set up, set smaller where it is wider than the
// page; the document is started and ended here. False when the document cannot start.
bool PrintIndexBands(tPrintSupport& job, tPrintDocument& document, const tPrintGrid& grid, tIndexGridKind kind,
                     const tIndexPrintTexts& texts);
// The pages the grid takes on a job that BeginPrint set up (at least 1); 0 when the grid
// has no room on the page (wider than it at the smallest text, or no row below the heading).
std::int64_t IndexPrintPages(tPrintSupport& job, const tPrintGrid& grid, tIndexGridKind kind);

// The full-wheel index as a print grid (row 0 the headings, column 0 the counts).
class tIndexPrintGrid final : public tPrintGrid {
 public:
  explicit tIndexPrintGrid(const tFullWheelIndex& index) : index_(index) {}
  int ColCount() const override { return index_.ColCount(); }
  int RowCount() const override { return index_.RowCount(); }
  std::string Cell(int col, int row) const override { return index_.Text(row, col); }

 private:
  const tFullWheelIndex& index_;
};

}  // namespace tavo
