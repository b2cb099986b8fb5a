/*
 * Turns a tWinReportData snapshot into the printed report's pieces: grid cells, the version and
 * matched lines, the summary table of winners per prize category, and the page layout of winner
 * blocks.
 */
#include "check/WinReport.h"

#include <algorithm>

#include "core/Format.h"

namespace tavo {

std::string tWinReportData::GridText(int col, std::int64_t row) const {
  if (!Wheel) return {};
  return WinGridText(*Wheel, List, MainSet, BonusSet, col, row);
}

// Zeros are skipped and the count is capped at kWinSetMaxBonus, so bonus {7, 0, 12} gives 2 and
// the table never gets more bonus rows than a set has tiers.
int tWinReportData::NonZeroBonusCount() const {
  int c = 0;
  for (std::uint8_t n : BonusNumbers)
    if (n != 0) ++c;
  return std::min(c, kWinSetMaxBonus);
}

std::string WinReportVersionLine(const std::string& buildText) { return Format("%s Version: %s", {"TAVO", buildText}); }

std::vector<std::pair<std::string, std::string>> WinReportMatchedParts(const tWinReportData& data) {
  std::vector<std::pair<std::string, std::string>> parts;
  parts.emplace_back("Main Numbers Matched: ",
                     Format("%d of %d", {data.MainMatched, static_cast<int>(data.MainNumbers.size())}));
  const int c = data.NonZeroBonusCount();
  if (c > 0) parts.emplace_back("     Bonus Numbers Matched: ", Format("%d of %d", {data.BonusMatched, c}));
  const int p = data.Wheel ? data.Wheel->Definition().PowerCount : 0;
  if (p > 0) parts.emplace_back("     Power Numbers Matched: ", Format("%d of %d", {data.PowerMatched, p}));
  return parts;
}

std::vector<std::vector<std::string>> WinReportTable(const tWinReportData& data) {
  const int k = data.Wheel ? data.Wheel->Definition().PickSize : 0;
  // m is the highest main match a ticket can reach: 6 main numbers and pick size 5 give m = 5. The
  // clamp keeps it within the counts' rows 0..10.
  const int m = std::clamp(std::min(static_cast<int>(data.MainNumbers.size()), k), 0, kWinMainLevels - 1);
  const int c = data.NonZeroBonusCount();
  std::vector<std::vector<std::string>> table(static_cast<size_t>(c + 2),
                                              std::vector<std::string>(static_cast<size_t>(m + 2)));
  // Columns run from Match m down to Match 0, so e sits in column m - e + 1: with m = 5, Match 5
  // is column 1 and Match 0 is column 6.
  for (int e = m; e >= 0; --e) table[0][static_cast<size_t>(m - e + 1)] = Format("Match %d", {e});
  // Without bonus numbers tested the one row holds every category.
  table[1][0] = c == 0 ? "Totals" : "No Bonus";
  for (int r = 2; r < c + 2; ++r) table[static_cast<size_t>(r)][0] = Format("+ %d bonus", {r - 1});
  for (int r = 1; r < c + 2; ++r)
    for (int e = m; e >= 0; --e)
      table[static_cast<size_t>(r)][static_cast<size_t>(m - e + 1)] =
          WinSetHas(data.Prize, e, r - 1)
              ? Format("%d", {data.Counts[static_cast<size_t>(e)][static_cast<size_t>(r - 1)]})
              : std::string("-");
  return table;
}

tWinBlockLayout PlanWinBlocks(std::int64_t rowsLeft, int top, int bottom, int lineHeight, int printableWidth,
                              int blockWidth, int dpiX) {
  tWinBlockLayout layout;
  const int lh = std::max(1, lineHeight);
  int gap = dpiX / 4;
  layout.RowsPerBlock = std::max(1, (bottom - (top + 2 * lh)) / lh);
  // Each block needs its width plus a quarter inch of gap: printable 2000, block 600 and dpiX 600
  // give 2000 / 750 = 2 blocks.
  layout.Blocks = std::max(1, printableWidth / std::max(1, blockWidth + gap));
  const std::int64_t room = static_cast<std::int64_t>(layout.RowsPerBlock) * layout.Blocks;
  // When the page holds more rows than are left, the rows are spread evenly, rounding up: 25
  // winners over 2 blocks give 13 rows per block.
  if (room > rowsLeft)
    layout.RowsPerBlock = static_cast<int>(std::max<std::int64_t>(1, (rowsLeft + layout.Blocks - 1) / layout.Blocks));
  // The leftover width is then shared by the Blocks + 1 spaces around the blocks: (2000 - 1200) /
  // 3 = 266.
  layout.Gap = (printableWidth - layout.Blocks * blockWidth) / (layout.Blocks + 1);
  layout.RowsOnPage = std::min(rowsLeft, static_cast<std::int64_t>(layout.RowsPerBlock) * layout.Blocks);
  return layout;
}

}  // namespace tavo
