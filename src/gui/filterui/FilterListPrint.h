#pragma once
// Printing a wheel's filter list: the grid of the filter manager, page by page with the
// page heading and the column-heading band, and on the first page the block of the
// wheel's numbers.
#include <string>

#include "gui/common/PrintDocument.h"
#include "gui/uPrintSupport.h"

namespace tavo {

struct tWheelDef;

struct tFilterListPrintTexts {
  std::string JobTitle;     // "TAVO Filter List"
  std::string VersionLine;  // "TAVO " and the build
  std::string Heading;      // "Filtered Combinations: %.0n"
  std::string SubHeading;   // the manager's caption
};

// Prints every row of the grid below its heading row on a job that BeginPrint set up;
// the document is started and ended here. False when the document cannot start.
bool PrintFilterListPages(tPrintSupport& job, tPrintDocument& document, const tPrintGrid& grid,
                          const tWheelDef& wheel, const tFilterListPrintTexts& texts);

}  // namespace tavo
