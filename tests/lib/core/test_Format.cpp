/*
 * Checks the printf-like Format against fixed text. ScopedFormatSettings pins the English
 * defaults, or a set with '.' and ',' swapped, for its scope, so the separators in the expected
 * strings cannot vary. The tests cover the d, x, n, f and s directives with width, precision and
 * left alignment, rounding half away from zero, values that are not finite, the program's own
 * strings with several directives, and the ERangeError raised on mismatches.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Errors.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

TEST(Format, DirectivesWithEnglishSeparators) {
  ScopedFormatSettings english{tFormatSettings{}};
  EXPECT_EQ(Format("%d of %s", {6, "49"}), "6 of 49");
  EXPECT_EQ(Format("100%%", {}), "100%");
  // Precision on %d is a minimum digit count padded with zeros and never cuts digits; with -5 the
  // sign goes before the zeros.
  EXPECT_EQ(Format("%.2d", {5}), "05");
  EXPECT_EQ(Format("%.2d", {123}), "123");
  EXPECT_EQ(Format("%.3d", {-5}), "-005");
  EXPECT_EQ(Format("%2d|", {7}), " 7|");
  EXPECT_EQ(Format("%-3d|", {7}), "7  |");
  EXPECT_EQ(Format("%.8x", {255}), "000000FF");
  // A negative argument to %x prints its 32-bit two's complement in upper case.
  EXPECT_EQ(Format("%x", {-1}), "FFFFFFFF");
  EXPECT_EQ(Format("%.0n", {13983816}), "13,983,816");
  // Rounding happens before grouping, so 999.5 becomes 1000 and gains a separator.
  EXPECT_EQ(Format("%.0n", {999.5}), "1,000");
  EXPECT_EQ(Format("%.1n", {1234.56}), "1,234.6");
  EXPECT_EQ(Format("%.2n", {-1234567.891}), "-1,234,567.89");
  EXPECT_EQ(Format("%5.0n|", {12.0}), "   12|");
  EXPECT_EQ(Format("%0.3n", {0.5}), "0.500");
  EXPECT_EQ(Format("%.3f", {1234.5}), "1234.500");
  // %n without a precision gives two decimals.
  EXPECT_EQ(Format("%n", {1.0}), "1.00");
  EXPECT_EQ(Format("%.3s", {"abcdef"}), "abc");
  EXPECT_EQ(Format("%s", {std::string("x")}), "x");
}

TEST(Format, RoundsHalfAwayFromZeroOnDecimalDigits) {
  ScopedFormatSettings english{tFormatSettings{}};
  EXPECT_EQ(Format("%.2n", {0.125}), "0.13");
  EXPECT_EQ(Format("%.0n", {0.5}), "1");
  EXPECT_EQ(Format("%.0n", {-0.5}), "-1");
  EXPECT_EQ(Format("%.0n", {-0.4}), "0");
  EXPECT_EQ(Format("%.1n", {99.95}), "100.0");
  EXPECT_EQ(Format("%.2n", {2.675}), "2.67");  // 2.67499999... in binary
}

// The program's own format strings with more than one directive.
TEST(Format, ProgramFormatStrings) {
  ScopedFormatSettings english{tFormatSettings{}};
  EXPECT_EQ(Format("%.2n%% (%d/%d)", {12.345, 5, 40}), "12.35% (5/40)");
  EXPECT_EQ(Format("%.2n%% (%.0n)", {100.0, 1234567.0}), "100.00% (1,234,567)");
  // "%2n" is a width of 2 with the default two decimals, so 7.5 prints as "7.50".
  EXPECT_EQ(Format("This filter eliminates %.0n (%2n%%) of the %.0n drawings", {3.0, 7.5, 1200.0}),
            "This filter eliminates 3 (7.50%) of the 1,200 drawings");
  EXPECT_EQ(Format("%s %5.0n of %5.0n", {"Winning Tickets:", 3.0, 54264.0}), "Winning Tickets:     3 of 54,264");
  // The two literal spaces plus the width-2 field give three spaces before 5, and the empty %s
  // adds nothing.
  EXPECT_EQ(Format("  %2d%s: %s", {5, "", "x"}), "   5: x");
  EXPECT_EQ(Format("%s,%d,[%s],%.8x", {"Arial", 10, "BI", 0x00FF00u}), "Arial,10,[BI],0000FF00");
  EXPECT_EQ(Format("%0.3n;%0.3n", {0.5, 12.25}), "0.500;12.250");
  EXPECT_EQ(Format("%.0n kb", {1024.0}), "1,024 kb");
  EXPECT_EQ(Format("{%s} %s", {"pa", "My wheel"}), "{pa} My wheel");
  EXPECT_EQ(Format("%.1n %s", {1.5, "Million"}), "1.5 Million");
}

TEST(Format, NotFiniteValues) {
  ScopedFormatSettings english{tFormatSettings{}};
  EXPECT_EQ(Format("%.1n", {std::numeric_limits<double>::infinity()}), "INF");
  EXPECT_EQ(Format("%.1n", {-std::numeric_limits<double>::infinity()}), "-INF");
  EXPECT_EQ(Format("%.1n", {std::numeric_limits<double>::quiet_NaN()}), "NAN");
}

TEST(Format, LocaleSeparators) {
  tFormatSettings german;
  german.ThousandSeparator = ".";
  german.DecimalSeparator = ',';
  ScopedFormatSettings pinned{german};
  // One decimal rounds .25 up to .3, and the digits are grouped by '.' with ',' before the
  // decimals.
  EXPECT_EQ(Format("%.1n", {1234567.25}), "1.234.567,3");
  german.ThousandSeparator = "";
  ScopedFormatSettings none{german};
  // An empty thousand separator leaves the digits ungrouped.
  EXPECT_EQ(Format("%.0n", {1234567}), "1234567");
}

// Each case throws: an argument of the wrong type, too few arguments, a lone '%', and the unknown
// directive 'q'.
TEST(Format, MismatchesRaiseTheProgramError) {
  EXPECT_THROW(Format("%d", {"text"}), ERangeError);
  EXPECT_THROW(Format("%s", {5}), ERangeError);
  EXPECT_THROW(Format("%d %d", {5}), ERangeError);
  EXPECT_THROW(Format("%", {5}), ERangeError);
  EXPECT_THROW(Format("%q", {5}), ERangeError);
}

}  // namespace
}  // namespace tavo
