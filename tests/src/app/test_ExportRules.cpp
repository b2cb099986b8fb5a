/*
 * Tests the export rules and their text form, "[keywords],Separator,width,margin,lines". Reading
 * it matches keywords whole and without regard to case, and falls back to defaults for missing or
 * unusable parts. The text form must round-trip. Each separator code maps to its characters.
 * tExportFormModel edits a rules value through check boxes, a separator choice and digit-only
 * number fields. A field is enabled only when a checked flag uses it, and Rules() applies the same
 * fallbacks as the text reader.
 */
#include "app/ExportRules.h"

#include <gtest/gtest.h>

#include "app/ExportFormModel.h"

namespace tavo {
namespace {

TEST(ExportRules, DefaultsAndTheirTextForm) {
  const tExportRules d;
  // These default flags are written as the keywords notepad and Clipboard, as the text form below
  // shows.
  EXPECT_EQ(d.Flags, 192);
  EXPECT_EQ(d.Separator, esComma);
  EXPECT_EQ(d.LineWidth, 80);
  EXPECT_EQ(d.Margin, 0);
  EXPECT_EQ(d.LinesPerPage, 60);
  EXPECT_EQ(ExportRulesToText(d), "[notepad,Clipboard],Comma,80,0,60");
  tExportRules none;
  none.Flags = 0;
  none.Separator = esNothing;
  EXPECT_EQ(ExportRulesToText(none), "[],Nothing,80,0,60");
}

TEST(ExportRules, KeywordsAreWrittenInTheirOwnOrder) {
  tExportRules all;
  // 511 sets every flag: the nine option flags OR together to 511, as CaptionsAndHints checks. The
  // keywords then come in the writer's fixed order, not alphabetical.
  all.Flags = 511;
  all.Separator = esTab;
  all.LineWidth = 132;
  all.Margin = 4;
  all.LinesPerPage = 0;
  EXPECT_EQ(ExportRulesToText(all),
            "[PageHeadings,YourNrs,PageFooters,MultiColumn,LineNumbers,Sums,notepad,Clipboard,ColHeadings],Tab,132,4,0");
}

TEST(ExportRules, ReadingTheTextForm) {
  struct {
    const char* text;
    std::uint16_t flags;
    std::uint8_t separator;
    std::int32_t width, margin, lines;
  } cases[] = {
      // Pieces are compared whole: " Clipboard" is no keyword; a line width of 0 is 80.
      {"[sums, Clipboard],Tab,0,5,40", erSums, esTab, 80, 5, 40},
      {"", 192, esComma, 80, 0, 60},
      {"no bracket,Dash,1,2,3", 192, esComma, 80, 0, 60},
      {"[]", 0, esComma, 80, 0, 0},  // missing numbers read 0, a width of 0 is 80
      {"[pageheadings,COLHEADINGS,bogus],space", erPageHeadings | erColHeadings, esSpace, 80, 0, 0},
      {"[YourNrs],Semicolon,70,1,2", erYourNrs, esComma, 70, 1, 2},
      {"[notepad],nothing,100,0,0", erNotepad, esNothing, 100, 0, 0},
      // Numbers the writer cannot use: negative ones read as their defaults, large ones
      // are kept within 10,000.
      {"[],Comma,-5,-1,-9", 0, esComma, 80, 0, 60},
      {"[],Comma,99999,20000,70000", 0, esComma, 10000, 10000, 70000},
  };
  for (const auto& c : cases) {
    tExportRules r;
    // A non-default start value shows that the reader replaces the flags. A text with no bracket
    // gives back all defaults, including flags 192, while "[]" clears the flags. An unknown
    // separator such as Semicolon reads as Comma. The last case keeps 70000 lines per page but
    // caps width and margin at 10,000.
    r.Flags = 1;
    ExportRulesFromText(r, c.text);
    EXPECT_EQ(r.Flags, c.flags) << c.text;
    EXPECT_EQ(r.Separator, c.separator) << c.text;
    EXPECT_EQ(r.LineWidth, c.width) << c.text;
    EXPECT_EQ(r.Margin, c.margin) << c.text;
    EXPECT_EQ(r.LinesPerPage, c.lines) << c.text;
  }
}

TEST(ExportRules, TheTextFormRoundTrips) {
  for (std::uint16_t flags : {0, 1, 192, 257, 511}) {
    for (std::uint8_t sep = 0; sep <= 4; ++sep) {
      tExportRules r;
      r.Flags = flags;
      r.Separator = sep;
      // The width stays between 1 and 200 (flags 511 gives 112) and is never 0, which would read
      // back as 80 and break equality.
      r.LineWidth = 1 + flags % 200;
      r.Margin = sep * 3;
      r.LinesPerPage = flags % 7;
      tExportRules back;
      ExportRulesFromText(back, ExportRulesToText(r));
      EXPECT_EQ(back, r) << ExportRulesToText(r);
    }
  }
}

TEST(ExportRules, SeparatorTexts) {
  // Codes 0 to 4 give comma, dash, space, tab and nothing, in that order. Any other code, such as
  // 9, falls back to a comma.
  const char* texts[] = {",", "-", " ", "\t", ""};
  for (std::uint8_t code = 0; code <= 4; ++code) {
    tExportRules r;
    r.Separator = code;
    EXPECT_EQ(SeparatorText(r), texts[code]);
  }
  tExportRules odd;
  odd.Separator = 9;
  EXPECT_EQ(SeparatorText(odd), ",");
}

TEST(ExportFormModel, ShowsTheRulesAndEnablesTheFieldsTheyUse) {
  tExportRules r;
  r.Separator = esNothing;
  r.LineWidth = 120;
  // Here neither MultiColumn nor a page flag is set, so width and lines per page start disabled
  // while margin stays enabled. Lines per page needs PageHeadings or PageFooters, either one
  // alone.
  tExportFormModel m(r);
  EXPECT_EQ(m.Separator(), esNothing);
  EXPECT_EQ(m.FieldText(efLineWidth), "120");
  EXPECT_EQ(m.FieldText(efMargin), "0");
  EXPECT_EQ(m.FieldText(efLinesPerPage), "60");
  EXPECT_TRUE(m.Checked(erNotepad));
  EXPECT_FALSE(m.FieldEnabled(efLineWidth));
  EXPECT_FALSE(m.FieldEnabled(efLinesPerPage));
  EXPECT_TRUE(m.FieldEnabled(efMargin));
  m.SetChecked(erMultiColumn, true);
  EXPECT_TRUE(m.FieldEnabled(efLineWidth));
  m.SetChecked(erPageFooters, true);
  EXPECT_TRUE(m.FieldEnabled(efLinesPerPage));
  m.SetChecked(erPageFooters, false);
  m.SetChecked(erPageHeadings, true);
  EXPECT_TRUE(m.FieldEnabled(efLinesPerPage));
  m.SetChecked(erPageHeadings, false);
  EXPECT_FALSE(m.FieldEnabled(efLinesPerPage));
  // Default() resets everything to a fresh tExportRules, including the checks set above.
  m.Default();
  EXPECT_EQ(m.Rules(), tExportRules{});
  tExportRules unknown;
  unknown.Separator = 7;
  // An out-of-range separator is shown as Comma rather than as no choice.
  EXPECT_EQ(tExportFormModel(unknown).Separator(), esComma);
}

TEST(ExportFormModel, FieldsTakeDigitsAndAnEmptyFieldReadsZero) {
  tExportFormModel m;
  // Non-digit characters are dropped as typed, so "1x2-3" keeps only "123".
  m.SetFieldText(efMargin, "1x2-3");
  EXPECT_EQ(m.FieldText(efMargin), "123");
  m.SetFieldText(efLinesPerPage, "");
  m.SetFieldText(efLineWidth, "");
  m.SetSeparator(esDash);
  m.SetChecked(erSums, true);
  const tExportRules r = m.Rules();
  EXPECT_EQ(r.Margin, 123);
  EXPECT_EQ(r.LinesPerPage, 0);
  EXPECT_EQ(r.LineWidth, 80);  // 0 reads as 80, as in the text form
  EXPECT_EQ(r.Separator, esDash);
  // The default flags stay checked, and Sums is added to them.
  EXPECT_EQ(r.Flags, 192 | erSums);
  // Typed numbers are kept where the writer can use them.
  m.SetFieldText(efLineWidth, "999999999999");
  m.SetFieldText(efMargin, "50000");
  EXPECT_EQ(m.Rules().LineWidth, kMaxExportLineWidth);
  EXPECT_EQ(m.Rules().Margin, kMaxExportMargin);
}

TEST(ExportFormModel, CaptionsAndHints) {
  ASSERT_EQ(ExportOptions().size(), 9u);
  EXPECT_STREQ(ExportOptions()[0].Caption, "Include <b>Page Headings</b> on each page.");
  EXPECT_STREQ(ExportOptions()[3].Caption, "Include Combination <B>Numbers</B>.");
  EXPECT_STREQ(ExportOptions()[6].Hint, "Print Column Headings on first page.\r\nEx: Line,B1,B2,B3,B4,B5,Sum");
  std::uint16_t all = 0;
  for (const tExportOption& o : ExportOptions()) all |= o.Flag;
  EXPECT_EQ(all, 511);
  EXPECT_STREQ(ExportOptions()[8].Hint, ExportOptions()[4].Hint);  // the clipboard box carries the sums hint
  EXPECT_STREQ(ExportNumberFields()[efLinesPerPage].Label, "Lines Per Page:");
}

}  // namespace
}  // namespace tavo
