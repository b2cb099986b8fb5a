/*
 * Turns the export layout rules into the one-line text form "[flags],separator,width,margin,lines"
 * and reads them back, keeping the numbers in range. ExportRulesToText walks the keyword table in
 * its order and names the separator by its index in the name table. ExportRulesFromText starts
 * from the defaults, reads the bracketed keywords, then the comma-separated fields, and clamps
 * with LimitExportRules once past the "[" check. SeparatorText gives the characters put between
 * values.
 */
#include "app/ExportRules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

namespace {

// Pairs a flag bit with its keyword; reading compares ignoring case, so any casing of a keyword
// sets the same bit.
struct tFlagName {
  std::uint16_t Flag;
  const char* Keyword;
};

// The order of the text form.
constexpr std::array<tFlagName, 9> kFlagNames{{
    {erPageHeadings, "PageHeadings"},
    {erYourNrs, "YourNrs"},
    {erPageFooters, "PageFooters"},
    {erMultiColumn, "MultiColumn"},
    {erLineNumbers, "LineNumbers"},
    {erSums, "Sums"},
    {erNotepad, "notepad"},
    {erClipboard, "Clipboard"},
    {erColHeadings, "ColHeadings"},
}};

// Indexed by the tExportSeparator codes: position i is the name of code i, so the order is shared
// by writing and reading.
constexpr std::array<const char*, 5> kSeparatorNames{"Comma", "Dash", "Space", "Tab", "Nothing"};

// Returns at least one part and keeps empty ones: "a,,b" gives "a", "", "b"; "" gives one empty
// part; a trailing separator gives a trailing empty part.
std::vector<std::string> SplitAt(const std::string& text, char c) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(c, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::string ExportRulesToText(const tExportRules& rules) {
  std::string flags;
  for (const tFlagName& f : kFlagNames) {
    if (!rules.Has(f.Flag)) continue;
    if (!flags.empty()) flags += ',';
    flags += f.Keyword;
  }
  // A code past the table is written as "Comma", so it reads back as esComma.
  const char* separator = rules.Separator < kSeparatorNames.size() ? kSeparatorNames[rules.Separator] : "Comma";
  return Format("[%s],%s,%d,%d,%d", {flags, separator, rules.LineWidth, rules.Margin, rules.LinesPerPage});
}

void ExportRulesFromText(tExportRules& rules, const std::string& text) {
  // Text that is empty or does not start with "[" leaves the defaults, flags included.
  rules = tExportRules{};
  if (text.empty()) return;
  const std::size_t close = text.find(']');
  const std::string head = text.substr(0, close);
  if (head.empty() || head[0] != '[') return;

  // Pieces are compared whole ignoring case, without trimming: " Clipboard" is no keyword.
  rules.Flags = 0;
  // substr(1) drops the "["; "[]" yields one empty piece that matches no keyword, so Flags stays
  // 0. Without a "]" the head is the whole text and only keywords are read.
  for (const std::string& piece : SplitAt(head.substr(1), ','))
    for (const tFlagName& f : kFlagNames)
      if (SameText(piece, f.Keyword)) rules.Flags |= f.Flag;
  if (close == std::string::npos) {
    LimitExportRules(rules);
    return;
  }

  // After the "]": one character (the ","), then separator, line width, margin, lines.
  std::string rest = text.substr(close + 1);
  // Drops whatever single character follows the "]", not only a comma.
  if (!rest.empty()) rest.erase(0, 1);
  std::vector<std::string> fields = SplitAt(rest, ',');
  // Missing fields become empty strings, so fields[0..3] can always be indexed. Example
  // "[Sums,Clipboard],Tab,72,4,0" gives erSums|erClipboard, esTab, width 72, margin 4, no paging.
  fields.resize(std::max<std::size_t>(fields.size(), 4));
  rules.Separator = esComma;
  for (std::size_t i = 0; i < kSeparatorNames.size(); ++i)
    if (SameText(fields[0], kSeparatorNames[i])) rules.Separator = static_cast<std::uint8_t>(i);
  rules.LineWidth = ParseInt(fields[1]);
  rules.Margin = ParseInt(fields[2]);
  rules.LinesPerPage = ParseInt(fields[3]);
  LimitExportRules(rules);
}

std::string SeparatorText(const tExportRules& rules) {
  switch (rules.Separator) {
    case esDash: return "-";
    case esSpace: return " ";
    case esTab: return "\t";
    case esNothing: return {};
    default: return ",";
  }
}

void LimitExportRules(tExportRules& rules) {
  const tExportRules defaults;
  if (rules.LineWidth == 0) rules.LineWidth = 80;
  if (rules.LineWidth < 0) rules.LineWidth = defaults.LineWidth;
  rules.LineWidth = std::min(rules.LineWidth, kMaxExportLineWidth);
  if (rules.Margin < 0) rules.Margin = defaults.Margin;
  rules.Margin = std::min(rules.Margin, kMaxExportMargin);
  if (rules.LinesPerPage < 0) rules.LinesPerPage = defaults.LinesPerPage;
  rules.LinesPerPage = std::min(rules.LinesPerPage, kMaxExportLinesPerPage);
}

}  // namespace tavo
