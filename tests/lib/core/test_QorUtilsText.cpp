/*
 * Checks the text and number helpers against exact expected strings and values. Most tests feed a
 * table of cases through one call and stream the input into the failure message, so a failing row
 * names itself. The fixture gives every test English format settings, with "," grouping and "."
 * decimals. Tests that need other separators stack a ScopedFormatSettings on top of it. That
 * setting lasts to the end of the test body, so every check written after it sees the new
 * separators.
 */
#include "core/QorUtilsText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"
#include "platform/Locale.h"
#include "TestSupport.h"

namespace tavo {
namespace {

// Each TEST_F gets a fresh fixture, so a separator change made in one test cannot leak into the
// next.
class QorUtilsText : public ::testing::Test {
 protected:
  // The settings are held for the whole life of the fixture object, which means the whole test
  // body.
  ScopedFormatSettings english_{test::EnglishFormat()};
};

// Starts from the English settings and swaps only the two separators, so German results differ
// from English ones in separators alone.
tFormatSettings GermanFormat() {
  tFormatSettings s = test::EnglishFormat();
  s.ThousandSeparator = ".";
  s.DecimalSeparator = ',';
  return s;
}

// The low bits of the flag word carry a minimum width, and the named flags are ORed over it. The
// width pads but never truncates: 1234 with width 2 stays "1234".
TEST_F(QorUtilsText, IntToTextFlags) {
  struct Case { std::int64_t value; std::uint32_t flags; const char* expected; };
  // With grouping, width and zero fill count digits and sign, not the separators. Width 10 on
  // 1234567 gives 3 blanks before the 9-character "1,234,567". Zero fill 6 on 1234 gives "001234",
  // grouped as "001,234". The sign also uses one place of the width: -7 with zero fill 4 gives
  // "-007". With every flag word shown here except the dash one, zero prints "NO". That includes a
  // bit with no named constant.
  const Case cases[] = {
      {0, 0, "0"},
      {42, 0, "42"},
      {-42, 0, "-42"},
      {0, kIttDash | 5, "    -"},
      {0, kIttGrouping, "NO"},
      {0, kIttZeroPlaceholder | 5, "   NO"},
      {0, kIttZeroPlaceholder | 1, "NO"},
      {0, kIttZeroFill | 3, " NO"},
      {0, (1u << 13), "NO"},
      {7, kIttZeroFill | 3, "007"},
      {7, 3, "  7"},
      {1234, 2, "1234"},
      {1234567, kIttGrouping, "1,234,567"},
      {1234567, kIttGrouping | 10, "   1,234,567"},
      {123, kIttGrouping, "123"},
      {1234, kIttGrouping, "1,234"},
      {1234, kIttGrouping | kIttZeroFill | 6, "001,234"},
      {-1234567, kIttGrouping, "-1,234,567"},
      {-7, kIttZeroFill | 4, "-007"},
  };
  // The flags are streamed in hex so a failure shows which bits were set.
  for (const Case& c : cases)
    EXPECT_EQ(IntToTextFlags(c.value, c.flags), c.expected) << c.value << " flags " << std::hex << c.flags;
  // The flag word 511 is read entirely as a width, which gives 511 characters: 510 blanks and then
  // the digit.
  EXPECT_EQ(IntToTextFlags(5, 511), std::string(510, ' ') + "5");
  // -2147483648 is the lowest 32-bit value, passed here as a 64-bit argument.
  EXPECT_EQ(IntToText(-2147483648LL), "-2147483648");
}

// The empty-separator scope is nested inside the German one. With no separator at all, grouping
// prints the bare digits.
TEST_F(QorUtilsText, IntToTextFlagsUsesLocaleSeparator) {
  ScopedFormatSettings german(GermanFormat());
  EXPECT_EQ(IntToTextFlags(1234567, kIttGrouping), "1.234.567");
  tFormatSettings none = test::EnglishFormat();
  none.ThousandSeparator = "";
  ScopedFormatSettings noSep(none);
  EXPECT_EQ(IntToTextFlags(1234567, kIttGrouping), "1234567");
}

// BitsToList names set bits 1-based, lowest first. 0x80000005 has bits 0, 2 and 31 set, which
// gives "1,3,32". Blanks treats a negative count like zero.
TEST_F(QorUtilsText, SmallNumberTexts) {
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(99), "99");
  EXPECT_EQ(PluralS(1), "");
  EXPECT_EQ(PluralS(0), "s");
  EXPECT_EQ(PluralS(2), "s");
  EXPECT_EQ(Blanks(3), "   ");
  EXPECT_EQ(Blanks(0), "");
  EXPECT_EQ(Blanks(-2), "");
  EXPECT_EQ(BitsToList(0), "");
  EXPECT_EQ(BitsToList(1), "1");
  EXPECT_EQ(BitsToList(0x80000005u), "1,3,32");
}

// The 11th to 13th of every hundred take "th" (also 111th, 112th, 113th).
TEST_F(QorUtilsText, OrdinalText) {
  struct Case { std::int64_t n; const char* expected; };
  const Case cases[] = {
      {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},
      {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},
      {23, "23rd"},   {101, "101st"}, {111, "111th"}, {112, "112th"}, {113, "113th"},
      {121, "121st"}, {1011, "1011th"}, {1001, "1001st"},
  };
  // Only the last two digits decide the suffix: 1011 takes "th" like 11, and 1001 takes "st" like
  // 1.
  for (const Case& c : cases) EXPECT_EQ(OrdinalText(c.n), c.expected);
}

// Leading non-digit text is skipped, and grouping separators between digits are dropped. A single
// '-' directly before the digits negates the value. Reading stops at the first other character, so
// "  7 8" gives 7. A doubled "--5" gives 0.
TEST_F(QorUtilsText, ParseInt) {
  struct Case { const char* text; std::int32_t expected; };
  const Case cases[] = {
      {"", 0},
      {"123", 123},
      {"abc1,234,567xyz", 1234567},
      {"Total: -42 items", -42},
      {"x,12", 12},
      {"  7 8", 7},
      {"-", 0},
      {"--5", 0},
      {"no digits", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      // Beyond 32 bits the value saturates instead of keeping the low bits.
      {"2147483648", 2147483647},
      {"4294967297", 2147483647},
      {"-2147483649", -2147483647 - 1},
      {"99999999999999999999999999999999", 2147483647},
      {"-99999999999999999999999999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInt(c.text), c.expected) << c.text;
    // The string and C-string forms must agree on every row.
    EXPECT_EQ(ParseIntPChar(c.text), c.expected) << c.text;
  }
  // A null pointer reads as 0.
  EXPECT_EQ(ParseIntPChar(nullptr), 0);
  ScopedFormatSettings german(GermanFormat());
  EXPECT_EQ(ParseInt("1.234.567"), 1234567);
  // Under German settings "," is the decimal mark, so the integer reading stops before it and
  // "1,5" gives 1.
  EXPECT_EQ(ParseInt("1,5"), 1);
}

// NextIntField consumes one field and its delimiter from the front of the text, which it takes by
// reference. The delimiter argument is a set of characters, any one of which ends the field.
TEST_F(QorUtilsText, NextIntField) {
  std::string text = "12/31/2024";
  EXPECT_EQ(NextIntField(text, "/"), 12);
  EXPECT_EQ(text, "31/2024");
  EXPECT_EQ(NextIntField(text, "/-"), 31);
  EXPECT_EQ(text, "2024");
  // The last field has no delimiter after it, so it takes the rest and leaves the text empty.
  EXPECT_EQ(NextIntField(text, "/"), 2024);
  EXPECT_EQ(text, "");
  text = "5;6";
  EXPECT_EQ(NextIntField(text, ",;"), 5);
  EXPECT_EQ(text, "6");
  text = "/9";
  // An empty leading field reads as 0 but still consumes its delimiter.
  EXPECT_EQ(NextIntField(text, "/"), 0);
  EXPECT_EQ(text, "9");
}

// Text before the number is skipped, and grouping separators inside it are dropped. An exponent
// needs a capital 'E' and digits after it: "1.5E" gives 0, while "1e5" stops at the 'e' and gives
// 1. "1E999" saturates to the largest double. Trailing text such as '%' is ignored.
TEST_F(QorUtilsText, ParseFloat) {
  struct Case { const char* text; double expected; };
  const Case cases[] = {
      {"", 0},
      {"3.25", 3.25},
      {"abc -1,234.5 def", -1234.5},
      {"1.5E3", 1500},
      {"1.5E", 0},
      {" 2.5E-1 ", 0.25},
      {"x1.5E3", 0},
      {"1.2.3", 0},
      {"-", 0},
      {"12%", 12},
      {"1e5", 1},
      {"1E999", 1.7976931348623157e308},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseFloat(c.text), c.expected) << c.text;
  ScopedFormatSettings german(GermanFormat());
  // German settings swap the roles of the two marks. Here "1.234,5" is 1234.5, and the
  // English-style "2.5E2" reads as 0.
  EXPECT_DOUBLE_EQ(ParseFloat("1.234,5"), 1234.5);
  EXPECT_DOUBLE_EQ(ParseFloat("2,5E2"), 250);
  EXPECT_DOUBLE_EQ(ParseFloat("2.5E2"), 0);
}

// HexToCard reads at most the given number of digits and stops at the first non-hex character.
// "12345678" with length 4 gives 0x1234, and length 0 gives 0.
TEST_F(QorUtilsText, HexToCardAndHexValue) {
  EXPECT_EQ(HexToCard("1aF", 8), 0x1AFu);
  EXPECT_EQ(HexToCard("12345678", 4), 0x1234u);
  EXPECT_EQ(HexToCard("FFFFFFFF", 8), 0xFFFFFFFFu);
  EXPECT_EQ(HexToCard("12G4", 8), 0x12u);
  EXPECT_EQ(HexToCard("", 8), 0u);
  EXPECT_EQ(HexToCard("ff", 0), 0u);
  // The try/catch form lets the test check both the message and the Kind of the ERangeError, which
  // EXPECT_THROW alone would not.
  try {
    HexToCard("1", 9);
    FAIL() << "no error";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "HexToCard cannot use length greater than 8");
    EXPECT_EQ(e.Kind(), ERangeError::tKind::Assertion);
  }
  // HexValue accepts one leading '#' or '$', but a second prefix character gives 0. Leading zeros
  // do not count toward the 32 bits, so the 16-character input still fits.
  EXPECT_EQ(HexValue("#ff00"), 0xFF00u);
  EXPECT_EQ(HexValue("$00FF00"), 0x00FF00u);
  EXPECT_EQ(HexValue("$$1"), 0u);
  EXPECT_EQ(HexValue("abc"), 0xABCu);
  EXPECT_EQ(HexValue(""), 0u);
  EXPECT_EQ(HexValue("0000000012345678"), 0x12345678u);
  // The digit rule reads ":" to "@" as 3 to 9.
  EXPECT_EQ(HexValue("1:"), 0x13u);
  // More than 32 bits saturate instead of shifting digits out.
  EXPECT_EQ(HexValue("$123456789"), 0xFFFFFFFFu);
}

TEST_F(QorUtilsText, VersionToInt) {
  EXPECT_EQ(VersionToInt("1.2.3.4"), ((1 * 32 + 2) * 32 + 3) * 32768 + 4);
  EXPECT_EQ(VersionToInt("17"), 17);
  EXPECT_EQ(VersionToInt(""), 0);
  EXPECT_EQ(VersionToInt("v1.0 beta.2"), (1 * 32 + 0) * 32768 + 2);
  EXPECT_GT(VersionToInt("2.0.0.10"), VersionToInt("2.0.0.9"));
  // Large parts saturate instead of overflowing.
  EXPECT_EQ(VersionToInt("99.99.99.99"), 2147483647);
  EXPECT_EQ(VersionToInt("1.2.3.99999999999999999999"), 2147483647);
  // Even a first part far beyond 64 bits must not throw.
  EXPECT_NO_THROW(VersionToInt("99999999999999999999.1"));
}

// Versions are compared as whole numbers part by part, never through the packed value.
TEST_F(QorUtilsText, CompareVersions) {
  struct Case { const char* a; const char* b; int expected; };
  const Case cases[] = {
      {"2.0.0.10", "2.0.0.9", 1},
      {"1.33.0.0", "2.1.0.0", -1},
      {"2.1.0.0", "1.33.0.0", 1},
      {"1.2.3.4", "1.2.3.4", 0},
      {"1.2", "1.2.0.0", 0},
      {"1.2.0.1", "1.2", 1},
      {"10.0.0.0", "9.99.99.99", 1},
      {"1.0.0.40000", "1.0.0.39999", 1},
      {"", "0.0.0.0", 0},
      {"4294967296.0", "4294967295.0", 0},
  };
  // Each row is also checked with its arguments swapped and the result negated, so the comparison
  // must be antisymmetric.
  for (const Case& c : cases) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
  // The packed value aliases these two; the comparison does not.
  EXPECT_NE(CompareVersions("1.32.0.0", "2.0.0.0"), 0);
}

// Digits are read in pairs. Any non-digit ends a short group, so "5,12" gives 5 and 12, and a '-'
// is just a separator. An odd digit count leaves a one-digit last byte: "123" gives 12 and 3.
TEST_F(QorUtilsText, TwoDigitTextToBytes) {
  struct Case { const char* text; std::vector<std::uint8_t> expected; };
  const Case cases[] = {
      {"01020304", {1, 2, 3, 4}},
      {"0512", {5, 12}},
      {"5,12", {5, 12}},
      {"5", {5}},
      {"", {}},
      {" 7 -8x99", {7, 8, 99}},
      {"123", {12, 3}},
  };
  for (const Case& c : cases) {
    const tArrayOfByte got = TwoDigitTextToBytes(c.text);
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), c.expected) << c.text;
  }
  // The 600 digits would make 300 pairs, but the result stops at 255 bytes.
  EXPECT_EQ(TwoDigitTextToBytes(std::string(600, '1')).size(), 255u);
}

// IsAllDigits is false for empty text. IsAlpha counts ASCII letters only, so a high byte such as
// '\xC4' is not a letter.
TEST_F(QorUtilsText, CharacterTests) {
  EXPECT_TRUE(IsAllDigits("0123"));
  EXPECT_FALSE(IsAllDigits(""));
  EXPECT_FALSE(IsAllDigits("12a"));
  EXPECT_TRUE(IsAlpha('a'));
  EXPECT_TRUE(IsAlpha('Z'));
  EXPECT_FALSE(IsAlpha('1'));
  EXPECT_FALSE(IsAlpha('\xC4'));
  EXPECT_TRUE(IsDigit('9'));
  EXPECT_FALSE(IsDigit('a'));
}

// Each word gets an uppercase first letter and lowercase for the rest. A blank, an apostrophe or a
// period starts a new word, but a hyphen does not, so "york-city" becomes "York-city".
TEST_F(QorUtilsText, CapitalizeWords) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"new york-city", "New York-city"},
      {"NEW YORK", "New York"},
      {"", ""},
      {"1st 0a 5b", "1st 0A 5b"},
      {"o'neil", "O'Neil"},
      {"a.b", "A.B"},
  };
  for (const Case& c : cases) EXPECT_EQ(CapitalizeWords(c.text), c.expected) << c.text;
}

TEST_F(QorUtilsText, TrimBlanksCutsControlsAndBlanksAtBothEnds) {
  EXPECT_EQ(TrimBlanks(" \t a b \r\n"), "a b");
  // The explicit length keeps the leading NUL, which the trim must cut like any other control
  // byte.
  EXPECT_EQ(TrimBlanks(std::string("\0x\x01", 3)), "x");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanks("\xA0x"), "\xA0x");  // 8-bit characters are text
}

// TextBefore and TextAfterLast return the whole text when the character is absent. A trailing
// delimiter leaves TextAfterLast empty.
TEST_F(QorUtilsText, TextBeforeAfterAndSplit) {
  EXPECT_EQ(TextBefore("key=value", '='), "key");
  EXPECT_EQ(TextBefore("novalue", '='), "novalue");
  EXPECT_EQ(TextAfterLast("a/b/c.exe", '/'), "c.exe");
  EXPECT_EQ(TextAfterLast("c.exe", '/'), "c.exe");
  EXPECT_EQ(TextAfterLast("a/", '/'), "");
  std::string text = "one::two::three";
  std::string head;
  // SplitHead moves the part before the first separator into head and keeps only what follows the
  // separator.
  SplitHead(text, "::", head);
  EXPECT_EQ(head, "one");
  EXPECT_EQ(text, "two::three");
  text = "last";
  // Without a separator, the whole text moves into head and the source is left empty.
  SplitHead(text, "::", head);
  EXPECT_EQ(head, "last");
  EXPECT_EQ(text, "");
}

// ExtractBetween takes text after the first opening mark, up to a closing mark or to the end:
// "x[ab" gives "ab". ExtractEnclosed needs the closing mark and starts at the text's beginning
// when there is no opener: "ab]y" gives "ab". With a one-character set the same mark opens and
// closes. Between then stops at the next mark, while Enclosed runs to the last one: "a|b|c" gives
// "b" and "b|c". An empty set yields nothing from either.
TEST_F(QorUtilsText, ExtractBetweenAndEnclosed) {
  struct Case { const char* text; const char* delims; const char* between; const char* enclosed; };
  const Case cases[] = {
      {"x[ab]y", "[]", "ab", "ab"},
      {"x]a[", "[]", "", ""},
      {"x[ab", "[]", "ab", ""},
      {"ab]y", "[]", "", "ab"},
      {"]y", "[]", "", ""},
      {"x[]y", "[]", "", ""},
      {"x[a]y", "[]", "a", "a"},
      {"a|b|c", "|", "b", "b|c"},
      {"abc", "|", "", "abc"},
      {"abc", "", "", ""},
      {"", "[]", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractBetween(c.text, c.delims), c.between) << c.text << " " << c.delims;
    EXPECT_EQ(ExtractEnclosed(c.text, c.delims), c.enclosed) << c.text << " " << c.delims;
  }
}

// Fields are numbered from 1, so field 0 and fields past the end are empty. A quoted field loses
// its quotes and keeps separators inside them.
TEST_F(QorUtilsText, CsvField) {
  const std::string line = "a,\"b,c\",d";
  EXPECT_EQ(CsvField(line, ',', 1), "a");
  EXPECT_EQ(CsvField(line, ',', 2), "b,c");
  EXPECT_EQ(CsvField(line, ',', 3), "d");
  EXPECT_EQ(CsvField(line, ',', 4), "");
  EXPECT_EQ(CsvField(line, ',', 0), "");
  EXPECT_EQ(CsvField("", ',', 1), "");
  EXPECT_EQ(CsvField("a,,c", ',', 2), "");
  EXPECT_EQ(CsvField("a,,c", ',', 3), "c");
  EXPECT_EQ(CsvField("a,", ',', 2), "");
  // An empty quoted field gives "" and does not shift the numbering of the fields after it.
  EXPECT_EQ(CsvField("\"\",x", ',', 1), "");
  EXPECT_EQ(CsvField("\"\",x", ',', 2), "x");
  EXPECT_EQ(CsvField("x;\"y\";z", ';', 2), "y");
  // An unclosed quote keeps the rest of the line in one field.
  EXPECT_EQ(CsvField("a,\"b,c", ',', 2), "\"b,c");
  EXPECT_EQ(CsvField("a,\"b,c", ',', 3), "");
}

// QuoteIfNeeded wraps text that holds a blank, and it also wraps empty text. Text already in
// quotes is left alone.
TEST_F(QorUtilsText, QuotingAndTags) {
  EXPECT_EQ(QuoteIfNeeded("C:/a b"), "\"C:/a b\"");
  EXPECT_EQ(QuoteIfNeeded("\"x\""), "\"x\"");
  EXPECT_EQ(QuoteIfNeeded(""), "\"\"");
  EXPECT_EQ(Unquote("  plain \t"), "plain");
  // Unquote trims blanks and returns the first quoted run without its quotes. An unclosed quote
  // runs to the end, and the result is trimmed.
  EXPECT_EQ(Unquote(" \"quoted text\" rest"), "quoted text");
  EXPECT_EQ(Unquote("pre \"open to end "), "open to end");
  EXPECT_EQ(Unquote("\"\""), "");
  // StripTags removes each '<'...'>' run. The second check pins what happens when a lone '>' comes
  // before '<'.
  EXPECT_EQ(StripTags("<b>bold</b> text"), "bold text");
  EXPECT_EQ(StripTags("a > b < c"), "a  c");
  EXPECT_EQ(StripTags("plain"), "plain");
}

TEST_F(QorUtilsText, CaseOfAsciiLettersOnly) {
  // Only ASCII letters change case: '\xC4' stays as it is, and SameText does not pair it with
  // '\xE4'.
  EXPECT_EQ(LowerCase("PA.CVH \xC4x"), "pa.cvh \xC4x");
  EXPECT_TRUE(SameText("Favorites", "FAVORITES"));
  EXPECT_FALSE(SameText("\xC4", "\xE4"));
  EXPECT_FALSE(SameText("ab", "abc"));
}

TEST_F(QorUtilsText, ReplaceAll) {
  struct Case { const char* text; const char* oldText; const char* newText; const char* expected; };
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      // Searched again from the start: what a replacement makes is replaced too.
      {"a    b", "  ", " ", "a b"},
      {"aab", "ab", "b", "b"},
      {"aaaa", "aa", "a", "a"},
      {"xaabb", "ab", "", "x"},
      {"abab", "ab", "", ""},
      {"abc", "x", "y", "abc"},
      {"", "x", "y", ""},
      // New text holding the old one: one pass, no endless loop.
      {"a.b", ".", "..", "a..b"},
      {"x", "x", "xx", "xx"},
      {"aaa", "a", "ba", "bababa"},
      // Empty old text: unchanged.
      {"abc", "", "z", "abc"},
      {"ab", "ab", "", ""},
      {"a\r\nb", "\r\n", "<br>", "a<br>b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected) << c.text;
  // A long text of shrinking replacements takes linear time.
  EXPECT_EQ(ReplaceAll(std::string(200000, 'a'), "aa", "a"), "a");
  // Each removed "ab" brings the next 'a' and 'b' together, so the whole text collapses to empty.
  EXPECT_EQ(ReplaceAll(std::string(100000, 'a') + std::string(100000, 'b'), "ab", ""), "");
}

// Positions are 1-based and 0 means not found. FindPos also writes its result into the out
// parameter, overwriting 99.
TEST_F(QorUtilsText, PositionsAndCounts) {
  std::size_t pos = 99;
  EXPECT_EQ(FindPos("b", "abcb", pos), 2u);
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(FindPos("x", "abc", pos), 0u);
  EXPECT_EQ(pos, 0u);
  pos = 99;
  // An empty pattern counts as not found here, and in LastPos and CountOccurrences too.
  EXPECT_EQ(FindPos("", "abc", pos), 0u);
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(LastPos("b", "abcb"), 4u);
  EXPECT_EQ(LastPos("", "abc"), 0u);
  EXPECT_EQ(LastPos("a", ""), 0u);
  EXPECT_EQ(LastPos("abcd", "abc"), 0u);
  EXPECT_EQ(LastPos("x", "abc"), 0u);
  // Matches are counted without overlap: "aa" fits twice into "aaaaa".
  EXPECT_EQ(CountOccurrences("aa", "aaaaa"), 2u);
  EXPECT_EQ(CountOccurrences("b", "abcb"), 2u);
  EXPECT_EQ(CountOccurrences("", "abc"), 0u);
  EXPECT_EQ(CountOccurrences("x", ""), 0u);
}

TEST_F(QorUtilsText, SmallHelpers) {
  EXPECT_EQ(IifStr(true, "a", "b"), "a");
  EXPECT_EQ(IifChar(false, 'a', 'b'), 'b');
  EXPECT_EQ(IifByte(true, 1, 2), 1);
  EXPECT_EQ(IifInt(false, 1, -2), -2);
  EXPECT_EQ(IifCardinal(true, 4000000000u, 0), 4000000000u);
  // ClampInt and InRange include both bounds.
  EXPECT_EQ(ClampInt(-5, 0, 10), 0);
  EXPECT_EQ(ClampInt(15, 0, 10), 10);
  EXPECT_EQ(ClampInt(5, 0, 10), 5);
  EXPECT_EQ(ClampCardinal(4000000000u, 0, 3000000000u), 3000000000u);
  EXPECT_EQ(ClampCardinal(1, 2, 3), 2u);
  EXPECT_TRUE(InRange(3, 3, 5));
  EXPECT_TRUE(InRange(5, 3, 5));
  EXPECT_FALSE(InRange(6, 3, 5));
  EXPECT_EQ(LowWord(0x12345678u), 0x5678);
  // Only the low 16 bits of the second argument are kept, so 0x12345 contributes 0x2345 next to 2
  // in the high word.
  EXPECT_EQ(MakeLong(2, 0x12345), 2 * 65536 + 0x2345);
  std::uint8_t a = 1, b = 2;
  SwapBytes(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  // Both corner points given by the rectangle are inside, so its right and bottom edges count as
  // inside too.
  const tRect r{10, 20, 30, 40};
  EXPECT_TRUE(PointInRect(10, 20, r));
  EXPECT_TRUE(PointInRect(30, 40, r));
  EXPECT_FALSE(PointInRect(31, 40, r));
  EXPECT_FALSE(PointInRect(10, 19, r));
  const std::uint8_t buf[] = {4, 5, 6};
  EXPECT_TRUE(ByteInBuffer(6, buf, 3));
  // Only the first n bytes are searched, so a length of 2 misses the 6, and a length of 0 finds
  // nothing.
  EXPECT_FALSE(ByteInBuffer(6, buf, 2));
  EXPECT_FALSE(ByteInBuffer(4, buf, 0));
  EXPECT_EQ(ElapsedTicks(100, 350), 250u);
  // For a counter that wrapped, the count is 4294967295 minus the start plus the end: 5 + 5 = 10.
  EXPECT_EQ(ElapsedTicks(4294967290u, 5), 10u);
}

}  // namespace
}  // namespace tavo
