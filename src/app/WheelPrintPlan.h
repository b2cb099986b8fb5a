#pragma once
// The layout of a printed wheel: blocks of Line / Combination / Sum columns across the
// page, rows per block on the first page (below the numbers block) and on later pages,
// the page count and the combinations a page range prints. Also the printout's texts.
#include <cstdint>
#include <string>

namespace tavo {

class tFilteredWheel;

// What the layout is made from, in printer pixels. The column widths are the widths of
// the texts WheelPrintColumnTexts names (without the cell padding).
struct tWheelPrintMetrics {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // printable edges
  int DpiX = 0, DpiY = 0;
  int TextHeight = 0;  // h, of the main print font
  int Pad = 0;         // cell margin
  int Gap = 0;         // gap between blocks before it is spread out
  int LineWidth = 0, CombinationWidth = 0, SumWidth = 0;
  int NumberWidth = 0;  // width of "99-"
  int NumberCount = 0;  // N, the wheel's numbers
  std::int64_t Count = 0;  // combinations of the wheel
  // The settings' page range: a first page above 1 starts there; a last page of 0 or
  // beyond the end prints to the end.
  std::int64_t FirstPage = 0, LastPage = 0;
};

struct tWheelPrintPlan {
  int BlockWidth = 0;      // W
  int Blocks = 1;          // B, at least 1 (a block wider than the page is clipped)
  int Gap = 0;             // the space beside each block, never negative
  int HeadingHeight = 0;   // H
  int NumbersPerLine = 1;  // M, at least 1
  int NumberLines = 1;     // L
  int NumbersBlock = 0;    // U
  int RowsFirst = 0;       // R1; 0 when the numbers block fills page 1
  int RowsLater = 1;       // R2, at least 1
  std::int64_t Pages = 1;        // of the whole wheel
  std::int64_t DialogPages = 1;  // the count the print dialog is given
  // What the settings' range prints.
  std::int64_t FirstPageNumber = 1;
  std::int64_t LastPageNumber = 1;
  std::int64_t FirstCombination = 1;  // 1-based
  std::int64_t LastCombination = 0;   // below FirstCombination when no combination prints
  bool NumbersPage = true;  // page 1 (with the numbers block) is printed
  // A block fits across the page and a row below the heading of a later page.
  bool Fits = true;

  bool PrintsNothing() const { return !NumbersPage && FirstCombination > LastCombination; }
  std::int64_t CombinationsPerPage(std::int64_t page) const {
    return std::int64_t{page == 1 ? RowsFirst : RowsLater} * Blocks;
  }
};

tWheelPrintPlan PlanWheelPrint(const tWheelPrintMetrics& metrics);

// The texts whose widths make the three columns.
struct tWheelPrintColumnTexts {
  std::string Line;         // the combination count in decimal
  std::string Combination;  // 01-02-...-k
  std::string Sum;          // the highest possible sum, or "Sum" when shorter than 3
};
tWheelPrintColumnTexts WheelPrintColumnTexts(int pickSize, std::int64_t count, int highestNumber);

inline constexpr const char* kWheelPrintHeadings[3] = {"Line", "Combination", "Sum"};

// "TAVO Print Wheeled Combinations".
std::string WheelPrintTitle(const std::string& productUpper);
// The print dialog's title for a wheel: its caption becomes "Print Wheeled Combinations".
std::string WheelPrintDialogTitle();
// "TAVO Version: " and the build text.
std::string WheelPrintVersionLine(const std::string& build);
// "(Saved: date Ref: name)" or "(Not Saved)".
std::string WheelPrintHeading(const tFilteredWheel& wheel);
// "Pick-6 Filtered Wheel 66012 in 924 combinations." or "Pick-6 Full Wheel ...".
std::string WheelPrintSubHeading(const tFilteredWheel& wheel);
// Two-digit numbers joined by "-".
std::string JoinTwoDigits(const std::uint8_t* numbers, int count);

}  // namespace tavo
