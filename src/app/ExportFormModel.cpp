/*
 * Supplies the export dialog's fixed texts and keeps its control state apart from any widget. The
 * option, separator and field tables are static arrays built on first use and returned by
 * reference. tExportFormModel loads rules through Show, follows the controls through its setters,
 * and gives back limited rules through Rules.
 */
#include "app/ExportFormModel.h"

#include "core/QorUtilsText.h"

namespace tavo {

namespace {
// Shared by the sums option and the two output options.
constexpr const char* kSumsHint =
    "The sum of the numbers in each combination will show in parentheses at the right of each combination.";
}  // namespace

const std::array<tExportOption, 9>& ExportOptions() {
  // Each entry pairs a flag with its caption and hint, and the array's order is the dialog's
  // order.
  static const std::array<tExportOption, 9> options{{
      {erPageHeadings, "Include <b>Page Headings</b> on each page.",
       "Print heading information on each page - based on lines per page below."},
      {erPageFooters, "Include <b>Form Feed</b> Code at end of each page.",
       "This will cause a form feed code to be inserted in the document whenever the line count matches the Lines "
       "Per Page setting below. On some printers this will cause the current page to be ejected and a new page "
       "started."},
      {erMultiColumn, "Include <b>Multiple Combinations</b> on each line.",
       "Will include as many columns as will fit based on the Maximum Line Length setting below. Would be best if "
       "you intend to print the document."},
      {erLineNumbers, "Include Combination <B>Numbers</B>.", "Each combination would be preceeded by its numeric index."},
      {erSums, "Include Combination <B>Sums</B>.", kSumsHint},
      {erYourNrs, "Include <b>Your Numbers</b> on First page.",
       "Print the numbers used in this wheel on the first page below the heading."},
      {erColHeadings, "Include <b>Column Headings</b> on First page.",
       "Print Column Headings on first page.\r\nEx: Line,B1,B2,B3,B4,B5,Sum"},
      {erNotepad, "Show Exported text in Notepad", kSumsHint},
      {erClipboard, "Copy text to Clipboard", kSumsHint},
  }};
  return options;
}

const std::array<const char*, 5>& ExportSeparatorCaptions() {
  // The index is the separator code, from esComma at 0 to esNothing at 4.
  static const std::array<const char*, 5> captions{"Comma", "Dash", "Space", "Tab", "Nothing"};
  return captions;
}

const std::array<tExportField, 3>& ExportNumberFields() {
  static const std::array<tExportField, 3> fields{{
      {"Maximum Line Length (characters):", "This is ignored unless Multiple Combinations is checked above."},
      {"Left margin/Indent (spaces):",
       "This many spaces will be inserted at the start of each line. If printing mulitple columns per line, this "
       "number of spaces would be subtracted from the Maximum Line Length setting before calculating how many "
       "columns will fit on each line."},
      {"Lines Per Page:",
       "This is ignored if Page Headings and Form Feed are both unchecked. If set to zero, page headings will only "
       "be included on the first page."},
  }};
  return fields;
}

std::int32_t ExportFieldLimit(int field) {
  // Any field number other than the line width and the margin gets the lines-per-page limit.
  switch (field) {
    case efLineWidth: return kMaxExportLineWidth;
    case efMargin: return kMaxExportMargin;
    default: return kMaxExportLinesPerPage;
  }
}

void tExportFormModel::Show(const tExportRules& rules) {
  flags_ = rules.Flags;
  // A code above esNothing falls back to comma; for example, code 7 shows as Comma.
  separator_ = rules.Separator <= esNothing ? static_cast<int>(rules.Separator) : static_cast<int>(esComma);
  texts_[efLineWidth] = std::to_string(rules.LineWidth);
  texts_[efMargin] = std::to_string(rules.Margin);
  texts_[efLinesPerPage] = std::to_string(rules.LinesPerPage);
}

void tExportFormModel::SetChecked(std::uint16_t flag, bool on) {
  // Sets or clears every bit in flag and leaves the other bits alone: clearing erSums keeps
  // erLineNumbers.
  flags_ = static_cast<std::uint16_t>(on ? flags_ | flag : flags_ & ~flag);
}

void tExportFormModel::SetSeparator(int code) {
  // An unknown code is ignored, and the previous separator stays.
  if (code >= esComma && code <= esNothing) separator_ = code;
}

void tExportFormModel::SetFieldText(int field, const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  texts_[static_cast<std::size_t>(field)] = digits;
}

bool tExportFormModel::FieldEnabled(int field) const {
  switch (field) {
    // The line width matters only with several combinations per line; lines per page matters only
    // with headings or form feeds.
    case efLineWidth: return Checked(erMultiColumn);
    case efLinesPerPage: return Checked(erPageHeadings) || Checked(erPageFooters);
    default: return true;
  }
}

tExportRules tExportFormModel::Rules() const {
  tExportRules rules;
  rules.Flags = flags_;
  // The separator is always 0 to 4 here because Show and SetSeparator keep it in range.
  rules.Separator = static_cast<std::uint8_t>(separator_);
  // Digits only; ParseInt saturates a number too long for 32 bits.
  rules.LineWidth = ParseInt(texts_[efLineWidth]);
  rules.Margin = ParseInt(texts_[efMargin]);
  rules.LinesPerPage = ParseInt(texts_[efLinesPerPage]);
  // LimitExportRules brings the numbers within their limits, so a value above ExportFieldLimit is
  // not kept as typed.
  LimitExportRules(rules);
  return rules;
}

}  // namespace tavo
