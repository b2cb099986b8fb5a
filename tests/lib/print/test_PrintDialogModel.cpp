/*
 * Tests tPrintDialogModel, which holds a copy of the print settings and a page count. It turns
 * dialog control text into clamped settings, converts margins between inches and centimetres, and
 * builds the fault and refusal messages. Each test scopes the English format so that numbers read
 * and print with a dot.
 */
#include "print/PrintDialogModel.h"

#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

class PrintDialogModelTest : public ::testing::Test {
 protected:
  ScopedFormatSettings english_{test::EnglishFormat()};
};

// ShowMargins rounds to three decimals, so 0.1235 shows as 0.124.
TEST_F(PrintDialogModelTest, MarginsShownWithThreeDecimals) {
  tPrintSettings s;
  s.Margins = {0.5, 1.25, 0.1235, 2};
  tPrintDialogModel model(s, 1);
  EXPECT_EQ(model.ShowMargins(true), (std::array<std::string, 4>{"0.500", "1.250", "0.124", "2.000"}));

  // A held margin that cannot be shown resets all four margins to 0.5 and the unit to inches, both
  // in the display and in Settings.
  model.Settings.Margins.Top = std::numeric_limits<double>::infinity();
  model.Settings.Inches = false;
  EXPECT_EQ(model.ShowMargins(false), (std::array<std::string, 4>{"0.500", "0.500", "0.500", "0.500"}));
  EXPECT_TRUE(model.Settings.Inches);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.5, 0.5, 0.5, 0.5}));
}

// A round trip gives 0.99998784, not 1: 1 inch becomes 2.54 cm, and 2.54 times 0.393696 is
// 0.99998784.
TEST_F(PrintDialogModelTest, UnitSwitchConvertsHeldMargins) {
  tPrintSettings s;
  s.Margins = {1, 1, 1, 1};
  tPrintDialogModel model(s, 1);
  model.ChooseUnit(true);  // unchanged unit: nothing converted
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Left, 1.0);
  model.ChooseUnit(false);
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Left, 2.54);
  EXPECT_FALSE(model.Settings.Inches);
  model.ChooseUnit(true);
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Left, 0.99998784);
  EXPECT_DOUBLE_EQ(model.Settings.Margins.Bottom, 0.99998784);
}

// With its second argument true, StoreLeft copies the value to all four margins; text that does
// not parse stores 0.
TEST_F(PrintDialogModelTest, LeftMarginAndAllEqual) {
  tPrintDialogModel model(tPrintSettings{}, 1);
  model.StoreLeft("0.75", false);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.75, 0.5, 0.5, 0.5}));
  model.StoreLeft("1.5", true);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{1.5, 1.5, 1.5, 1.5}));
  model.StoreLeft("junk", false);
  EXPECT_EQ(model.Settings.Margins.Left, 0.0);
}

// With Pages off, Collect sets pages 1 to the model's count of 4 and caps the heading font at the
// main font's 9. It also stores 0 for the unparsable fourth margin and keeps HorzLines as 1 or 0.
TEST_F(PrintDialogModelTest, CollectTakesTheControls) {
  tPrintSettings s;
  s.ColHdgFont.Size = 12;
  tPrintDialogModel model(s, 4);
  tPrintChoices c;
  c.Margins = {"0.25", "0.5", "0.75", "x"};
  c.Inches = false;
  c.BlackAndWhite = true;
  c.Portrait = false;
  c.HorzLines = true;
  c.VertLines = false;
  model.Collect(c);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.25, 0.5, 0.75, 0}));
  EXPECT_FALSE(model.Settings.Inches);
  EXPECT_TRUE(model.Settings.ForceBW);
  EXPECT_FALSE(model.Settings.Portrait);
  EXPECT_EQ(model.Settings.FirstPage, 1);
  EXPECT_EQ(model.Settings.LastPage, 4);
  EXPECT_EQ(model.Settings.ColHdgFont.Size, 9);
  EXPECT_EQ(model.Settings.HorzLines, 1);
  EXPECT_FALSE(model.Settings.VertLines);

  c.AllEqual = true;  // the left edit stands for all four
  c.Pages = true;
  c.FirstPage = "2";
  c.LastPage = "3";
  c.HorzLines = false;
  model.Collect(c);
  EXPECT_EQ(model.Settings.Margins, (tPrintMargins{0.25, 0.25, 0.25, 0.25}));
  EXPECT_EQ(model.Settings.FirstPage, 2);
  EXPECT_EQ(model.Settings.LastPage, 3);
  EXPECT_EQ(model.Settings.HorzLines, 0);
}

// Every field takes only what the printout can use: margins within 0 and 100 inches (or
// the same in centimetres), pages within 1 and the page count.
TEST_F(PrintDialogModelTest, ChoicesAreKeptWhereAPrintoutCanUseThem) {
  // Margins clamp to 0 to 100 inches or 0 to 254 cm; empty, negative and nan text give 0, and
  // 1E300 gives the top.
  struct tCase {
    const char* margin;
    bool inches;
    double kept;
  } margins[] = {{"1E300", true, 100}, {"99.5", true, 99.5}, {"999", true, 100}, {"-2", true, 0},
                 {"999", false, 254}, {"", true, 0},      {"nan", true, 0}};
  tPrintDialogModel model(tPrintSettings{}, 11);
  for (const tCase& m : margins) {
    tPrintChoices c;
    c.Margins = {m.margin, m.margin, m.margin, m.margin};
    c.Inches = m.inches;
    EXPECT_EQ(model.Chosen(c).Margins, (tPrintMargins{m.kept, m.kept, m.kept, m.kept})) << m.margin;
  }
  // Pages clamp to 1 and the model's 11 pages: 0 and empty become 1, and a huge last page becomes
  // 11.
  struct tPages {
    const char *first, *last;
    int keptFirst, keptLast;
  } pages[] = {{"0", "0", 1, 1}, {"", "", 1, 1}, {"3", "99999999999999", 3, 11}, {"-5", "2", 1, 2}};
  for (const tPages& p : pages) {
    tPrintChoices c;
    c.Pages = true;
    c.FirstPage = p.first;
    c.LastPage = p.last;
    const tPrintSettings s = model.Chosen(c);
    EXPECT_EQ(s.FirstPage, p.keptFirst) << p.first << " to " << p.last;
    EXPECT_EQ(s.LastPage, p.keptLast) << p.first << " to " << p.last;
  }
  // A held margin beyond the fields' limit is not shown: the defaults come back.
  model.Settings.Margins.Bottom = 150;
  EXPECT_EQ(model.ShowMargins(true), (std::array<std::string, 4>{"0.500", "0.500", "0.500", "0.500"}));
  // 100 inches are 254 cm and back within the limit.
  EXPECT_DOUBLE_EQ(MarginLimit(false), 254);
  // 254 cm converts back to 254 times 0.393696, about 99.9988 inches, which is inside the 100-inch
  // limit.
  EXPECT_LE(CmToInches({254, 254, 254, 254}).Left, MarginLimit(true));
}

// PageRangeFault answers empty for a sound range and whenever Pages is off; the printed-nothing
// texts cover a range past the end and a backward one.
TEST_F(PrintDialogModelTest, APageRangeSaysWhatIsWrongWithIt) {
  tPrintDialogModel model(tPrintSettings{}, 11);
  tPrintChoices c;
  c.Pages = true;
  c.FirstPage = "3";
  c.LastPage = "2";
  EXPECT_EQ(model.PageRangeFault(c), "Pages 3 to 2 run backwards: the first page comes after the last.");
  c.LastPage = "11";
  EXPECT_EQ(model.PageRangeFault(c), "");
  c.Pages = false;
  c.LastPage = "2";
  EXPECT_EQ(model.PageRangeFault(c), "");  // "Entire Document"
  EXPECT_EQ(PageRangeHoldsNoPageText(50, 90, 11),
            "Pages 50 to 90 hold no page of this printout, which has 11 pages. Nothing was printed.");
  EXPECT_EQ(PageRangeHoldsNoPageText(3, 2, 11),
            "Pages 3 to 2 run backwards: the first page comes after the last. Nothing was printed.");
}

// LeastRoomLeft needs 2 by 2 inches, and negative room shows as 0.000; once the least room is met,
// the detail blames the columns and rows instead.
TEST_F(PrintDialogModelTest, TheNoRoomMessageSaysWhatTheMarginsLeave) {
  // Margins of 9 inches on a letter page.
  tPaperRoom room{8.5, 11, 8.5 - 18, 11 - 18};
  EXPECT_FALSE(LeastRoomLeft(room));
  tPrintRefusal r = NoRoomRefusal(true, room);
  EXPECT_EQ(r.Text, "The margins leave no room for the printout.");
  EXPECT_EQ(r.Detail,
            "Of this paper's 8.500 by 11.000 inches the margins leave 0.000 by 0.000 inches, and a printout needs at "
            "least 2.000 by 2.000 inches. Make the margins smaller.");
  room = {8.5, 11, 2.5, 10};
  EXPECT_TRUE(LeastRoomLeft(room));
  // The false unit shows centimetres: 8.5 inches times 2.54 is 21.590, and 2.5 inches is 6.350.
  r = NoRoomRefusal(false, room);
  EXPECT_EQ(r.Detail,
            "Of this paper's 21.590 by 27.940 centimeters the margins leave 6.350 by 25.400 centimeters, too little "
            "for the columns and rows of this printout. Make the margins smaller.");
}

// ChooseColor(false) sets a black heading background and ChooseColor(true) sets 0xFF0000;
// LoadDefaults replaces every setting with DefaultPrintSettings.
TEST_F(PrintDialogModelTest, ColourChoiceSetsHeadingBackground) {
  tPrintSettings s;
  s.ColHdgBack = 0x00FF00;
  tPrintDialogModel model(s, 1);
  model.ChooseColor(false);
  EXPECT_EQ(model.Settings.ColHdgBack, 0x000000u);
  model.ChooseColor(true);
  EXPECT_EQ(model.Settings.ColHdgBack, 0xFF0000u);
  model.Settings.MainFont.Size = 20;
  model.LoadDefaults();
  EXPECT_EQ(model.Settings, DefaultPrintSettings);
}

}  // namespace
}  // namespace tavo
