/*
 * Tests the text forms that print settings are stored in: margins as four ';'-separated numbers,
 * and fonts as name, size, style letters and eight hex digits of colour. It also covers captions,
 * colour names, unit conversion and the loose number readers, all under the English format.
 */
#include "print/PrintSettings.h"

#include <gtest/gtest.h>

#include "platform/Locale.h"
#include "core/QorUtilsText.h"
#include "TestSupport.h"

namespace tavo {
namespace {

class PrintSettingsTest : public ::testing::Test {
 protected:
  ScopedFormatSettings english_{test::EnglishFormat()};
};

TEST_F(PrintSettingsTest, DefaultsAreTheBuiltInValues) {
  const tPrintSettings& d = DefaultPrintSettings;
  EXPECT_EQ(d.PrinterID, "");
  EXPECT_TRUE(d.Inches);
  EXPECT_EQ(d.Margins, (tPrintMargins{0.5, 0.5, 0.5, 0.5}));
  EXPECT_FALSE(d.ForceBW);
  EXPECT_TRUE(d.Portrait);
  EXPECT_TRUE(d.LinesAround);
  EXPECT_EQ(d.FirstPage, 0);
  EXPECT_EQ(d.LastPage, 0);
  EXPECT_TRUE(d.VertLines);
  EXPECT_EQ(d.HorzLines, 5);
  EXPECT_TRUE(d.HdgLines);
  EXPECT_EQ(d.ColHdgBack, 0xFF0000u);
  EXPECT_EQ(FontRecToText(d.MainFont), "Tahoma,9,[],00000000");
  EXPECT_EQ(FontRecToText(d.ColHdgFont), "Tahoma,7,[B],00FFFFFF");
}

TEST_F(PrintSettingsTest, MarginsText) {
  EXPECT_EQ(MarginsToText({0.5, 0.5, 0.5, 0.5}), "0.500;0.500;0.500;0.500");
  EXPECT_EQ(MarginsToText({0.25, 1, 0.125, 2.5}), "0.250;1.000;0.125;2.500");

  struct tCase {
    const char* Text;
    tPrintMargins Expected;
  };
  // Reading accepts a comma as the decimal point, gives 0 for an empty or unparsable field, and
  // ignores fields past the fourth.
  const tCase cases[] = {
      {"0.500;0.500;0.500;0.500", {0.5, 0.5, 0.5, 0.5}},
      {"0,25;0,5;1;1", {0.25, 0.5, 1, 1}},
      {"1;;2", {1, 0, 2, 0}},
      {"1;x;2;3", {1, 0, 2, 3}},
      {"1;2;3;4;5;6", {1, 2, 3, 4}},
      {"", {0, 0, 0, 0}},
      {"garbage", {0, 0, 0, 0}},
  };
  for (const tCase& c : cases) EXPECT_EQ(TextToMargins(c.Text), c.Expected) << c.Text;
}

// Writing uses a dot whatever the locale, so stored margins read the same everywhere, while
// reading takes the locale's comma.
TEST_F(PrintSettingsTest, MarginsTextUsesDotUnderCommaLocale) {
  tFormatSettings comma = test::EnglishFormat();
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = ".";
  ScopedFormatSettings scoped(comma);
  EXPECT_EQ(MarginsToText({0.5, 0.75, 1, 2}), "0.500;0.750;1.000;2.000");
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',');  // restored after the call
  EXPECT_EQ(TextToMargins("0,500;0,750;1,000;2,000"), (tPrintMargins{0.5, 0.75, 1, 2}));
}

// Style letters come in the order B, I, S, U, and a negative size keeps its sign; every font must
// survive a round trip through text.
TEST_F(PrintSettingsTest, FontText) {
  const tFontRec redArial{"Arial", 10, tFontRec::fsBold | tFontRec::fsItalic, 0x0000FF};
  EXPECT_EQ(FontRecToText(redArial), "Arial,10,[B,I],000000FF");
  const tFontRec all{"Arial", 8, tFontRec::fsBold | tFontRec::fsItalic | tFontRec::fsUnderline, 0x123456};
  EXPECT_EQ(FontRecToText(all), "Arial,8,[B,I,U],00123456");
  const tFontRec strike{"Verdana", -6, tFontRec::fsStrikeOut | tFontRec::fsUnderline, 0xFFFFFF};
  EXPECT_EQ(FontRecToText(strike), "Verdana,-6,[S,U],00FFFFFF");

  const tFontRec fonts[] = {DefaultPrintSettings.MainFont, DefaultPrintSettings.ColHdgFont, redArial, all, strike,
                            tFontRec{"Times New Roman", 12, tFontRec::fsItalic, 0xA4A0A0}};
  for (const tFontRec& f : fonts) EXPECT_EQ(TextToFontRec(FontRecToText(f)), f) << FontRecToText(f);
}

TEST_F(PrintSettingsTest, DamagedFontText) {
  struct tCase {
    const char* Text;
    tFontRec Expected;
  };
  // Damaged text keeps what parsed: missing parts are 0, unknown style letters such as Q are
  // skipped, and the colour takes '#' or '$' and stops at the first non-hex character.
  const tCase cases[] = {
      {"", {"", 0, 0, 0}},
      {"Arial", {"Arial", 0, 0, 0}},
      {"Arial,11", {"Arial", 11, 0, 0}},
      {"Arial,x,[BQU],#ff", {"Arial", 0, tFontRec::fsBold | tFontRec::fsUnderline, 0xFF}},
      {"Arial,9,[I],$00FF00zz", {"Arial", 9, tFontRec::fsItalic, 0x00FF00}},
      {"Arial,9,[I", {"Arial", 9, tFontRec::fsItalic, 0}},
      {"Arial,9,[],", {"Arial", 9, 0, 0}},
  };
  for (const tCase& c : cases) EXPECT_EQ(TextToFontRec(c.Text), c.Expected) << c.Text;
}

// Captions drop the size's sign and name each style. Colours are stored with red in the low byte,
// so 0x000080 is Maroon, and a colour with no name, such as 0x0000FE, is Custom.
TEST_F(PrintSettingsTest, CaptionsAndColourNames) {
  EXPECT_EQ(FontRecCaption(DefaultPrintSettings.ColHdgFont), "Tahoma 7 pt Bold White");
  EXPECT_EQ(FontRecCaption(DefaultPrintSettings.MainFont), "Tahoma 9 pt Black");
  EXPECT_EQ(FontRecCaption({"Arial", -10, 15, 0x123456}), "Arial 10 pt Bold Italic Strikeout Underline Custom");
  EXPECT_EQ(PrintColorName(0x000080), "Maroon");
  EXPECT_EQ(PrintColorName(0xA4A0A0), "MedGray");
  EXPECT_EQ(PrintColorName(0xC0DCC0), "MoneyGreen");
  EXPECT_EQ(PrintColorName(0xF0CAA6), "SkyBlue");
  EXPECT_EQ(PrintColorName(0xFFFF00), "Aqua");
  EXPECT_EQ(PrintColorName(0xFF0000), "Blue");
  EXPECT_EQ(PrintColorName(0x0000FE), "Custom");
}

// Inches to centimetres multiplies by 2.54, so 2 inches is 5.08; the way back gives 0.99998784 for
// 2.54 cm.
TEST_F(PrintSettingsTest, UnitConversion) {
  const tPrintMargins inch{1, 1, 1, 1};
  const tPrintMargins back = CmToInches(InchesToCm(inch));
  EXPECT_DOUBLE_EQ(back.Left, 0.99998784);
  EXPECT_DOUBLE_EQ(CmToInches({2.54, 0, 0, 0}).Left, 0.99998784);
  EXPECT_DOUBLE_EQ(InchesToCm({0.5, 1, 2, 0}).Top, 5.08);
  EXPECT_TRUE(AllMarginsEqual({0.5, 0.5, 0.5, 0.5}));
  EXPECT_FALSE(AllMarginsEqual({0.5, 0.5, 0.5, 0.25}));
}

// CapHeadingFont lowers a 12-point heading to the main font's 9; with the main size at -10, a
// heading of 8 stays as it is.
TEST_F(PrintSettingsTest, HeadingFontIsCappedAtMainFont) {
  tPrintSettings s;
  s.ColHdgFont.Size = 12;
  CapHeadingFont(s);
  EXPECT_EQ(s.ColHdgFont.Size, 9);
  s.MainFont.Size = -10;
  s.ColHdgFont.Size = 8;
  CapHeadingFont(s);
  EXPECT_EQ(s.ColHdgFont.Size, 8);
}

// OnePointSmaller moves the size one step toward zero but not past 1 or -1, leaves 0 alone and
// changes no other field.
TEST_F(PrintSettingsTest, OnePointSmallerKeepsTheSignAndStopsAtOne) {
  struct tCase {
    int size, smaller;
  };
  for (const tCase& c : {tCase{9, 8}, tCase{2, 1}, tCase{1, 1}, tCase{0, 0}, tCase{-1, -1}, tCase{-12, -11}}) {
    tFontRec font{"Tahoma", c.size, tFontRec::fsBold, 0x123456};
    const tFontRec smaller = OnePointSmaller(font);
    EXPECT_EQ(smaller.Size, c.smaller) << c.size;
    font.Size = c.smaller;
    EXPECT_EQ(smaller, font) << c.size;
  }
}

// ParseInt skips non-digits before the number and drops thousands commas, capping at 2147483647.
// HexValue skips '#'. ParseFloat skips leading text and stops at trailing text.
TEST_F(PrintSettingsTest, TextReaders) {
  EXPECT_EQ(ParseInt("abc1,234x"), 1234);
  EXPECT_EQ(ParseInt("-17"), -17);
  EXPECT_EQ(ParseInt(""), 0);
  EXPECT_EQ(ParseInt("99999999999999999999"), 2147483647);
  EXPECT_EQ(HexValue("#00ff00"), 0x00FF00u);
  EXPECT_EQ(HexValue("xyz"), 0u);
  EXPECT_DOUBLE_EQ(ParseFloat("0.750"), 0.75);
  EXPECT_DOUBLE_EQ(ParseFloat(" 1,250.5 in"), 1250.5);
  EXPECT_DOUBLE_EQ(ParseFloat("abc"), 0.0);
  EXPECT_DOUBLE_EQ(ParseFloat("-2.5"), -2.5);
}

}  // namespace
}  // namespace tavo
