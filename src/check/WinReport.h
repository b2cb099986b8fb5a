#pragma once
// What the printed win report takes from a Win Check: a snapshot of the check, and the
// report's texts and block layout, without the printer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/uWinCheck.h"
#include "core/NumberSet.h"
#include "engine/uWheel.h"
#include "store/uwinsets.h"

namespace tavo {

inline constexpr const char* kWinReportTitle = "TAVO Wincheck Results ";

// The window's state when the report is made; the list is a copy.
struct tWinReportData {
  tFilteredWheel* Wheel = nullptr;  // not owned; read for the tickets' numbers
  tWinList List;
  std::vector<std::uint8_t> MainNumbers;
  std::vector<std::uint8_t> BonusNumbers;
  tNumberSet MainSet;
  tNumberSet BonusSet;
  bool HistoryMode = false;
  std::int32_t DrawNumber = 0;
  std::string GameName;
  std::string DrawDate;  // the drawing's date in the short date format
  int MainMatched = 0;
  int BonusMatched = 0;
  int PowerMatched = 0;
  tWinCounts Counts{};
  tWinSet Prize{};
  std::int64_t TicketCount = 0;
  std::string Title;      // the wheel's title
  std::string SavedText;  // the wheel's saved text

  // The grid's display text (row 0 the headings, winners from row 1).
  std::string GridText(int col, std::int64_t row) const;
  int NonZeroBonusCount() const;
};

// Title line 2: "TAVO Version: " and the build text.
std::string WinReportVersionLine(const std::string& buildText);

// The matched line's parts: label and value ("%d of %d").
std::vector<std::pair<std::string, std::string>> WinReportMatchedParts(const tWinReportData& data);

// The summary table: c + 2 rows and m + 2 columns, c the non-zero bonus numbers tested
// (at most 4), m := min(main numbers tested, pick size).
std::vector<std::vector<std::string>> WinReportTable(const tWinReportData& data);

// One page of winner blocks.
struct tWinBlockLayout {
  int Gap = 0;
  int RowsPerBlock = 0;
  int Blocks = 0;
  std::int64_t RowsOnPage = 0;
};
// The blocks for rowsLeft winners between top and bottom (each page needs at least one
// row in one block).
tWinBlockLayout PlanWinBlocks(std::int64_t rowsLeft, int top, int bottom, int lineHeight, int printableWidth,
                              int blockWidth, int dpiX);

}  // namespace tavo
