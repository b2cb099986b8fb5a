#pragma once
// The layout of a wheel's text export and its one-line text form (ini key
// "ExportRules").
#include <cstdint>
#include <string>

namespace tavo {

// Option flags of tExportRules::Flags.
inline constexpr std::uint16_t erPageHeadings = 1;
inline constexpr std::uint16_t erPageFooters = 2;  // a form feed after each page
inline constexpr std::uint16_t erMultiColumn = 4;
inline constexpr std::uint16_t erLineNumbers = 8;
inline constexpr std::uint16_t erSums = 16;
inline constexpr std::uint16_t erYourNrs = 32;
inline constexpr std::uint16_t erNotepad = 64;  // open the file when written
inline constexpr std::uint16_t erClipboard = 128;
inline constexpr std::uint16_t erColHeadings = 256;

enum tExportSeparator : std::uint8_t { esComma = 0, esDash = 1, esSpace = 2, esTab = 3, esNothing = 4 };

// The limits a line width and a margin are kept in, wherever they are read or typed.
inline constexpr std::int32_t kMaxExportLineWidth = 10000;
inline constexpr std::int32_t kMaxExportMargin = 10000;
inline constexpr std::int32_t kMaxExportLinesPerPage = 999999999;

struct tExportRules {
  std::uint16_t Flags = erNotepad | erClipboard;
  std::uint8_t Separator = esComma;
  std::int32_t LineWidth = 80;
  std::int32_t Margin = 0;
  std::int32_t LinesPerPage = 60;  // 0: no paging

  bool Has(std::uint16_t flag) const { return (Flags & flag) != 0; }
  bool operator==(const tExportRules&) const = default;
};

// "[%s],%s,%d,%d,%d": the keywords of the set flags, the separator's name, line width,
// margin and lines per page. The defaults read "[notepad,Clipboard],Comma,80,0,60".
std::string ExportRulesToText(const tExportRules& rules);
// The defaults, then what the text sets; see the .cpp for the rules of each piece.
void ExportRulesFromText(tExportRules& rules, const std::string& text);
// ",", "-", " ", the tab character or nothing; any other code gives ",".
std::string SeparatorText(const tExportRules& rules);

// Keeps the numbers where the writer can use them: a line width of 0 becomes 80, one
// below 0 its default, at most 10,000; a margin below 0 its default, at most 10,000; lines
// per page below 0 its default, at most 999,999,999.
void LimitExportRules(tExportRules& rules);

}  // namespace tavo
