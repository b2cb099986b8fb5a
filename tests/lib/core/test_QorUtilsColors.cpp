/*
 * Tests the conversion between colour names and tColor values. Names match in any case, and '$'
 * followed by hex digits is read as a value. Anything else gives 0: an unknown name, empty text, a
 * '#' prefix, a lone '$' or a leading space.
 */
#include "core/QorUtilsColors.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(QorUtilsColors, ColorFromName) {
  struct Case { const char* text; tColor expected; };
  const Case cases[] = {
      {"Navy", 0x800000},    {"navy", 0x800000},      {"NAVY", 0x800000},  {"nAvY", 0x800000},
      {"$00FF00", 0x00FF00}, {"$123456", 0x123456},   {"unknown", 0},      {"", 0},
      {"Red", 0x0000FF},     {"moneygreen", 0xC0DCC0}, {"SkyBlue", 0xF0CAA6}, {"Cream", 0xF0FBFF},
      {"#00FF00", 0},        {"$", 0},                {" Navy", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorFromName(c.text), c.expected) << c.text;
}

TEST(QorUtilsColors, ColorToNameRoundTrip) {
  const char* names[] = {"Black", "Maroon", "Red",     "Green",  "Olive",      "Lime",    "Yellow",
                         "Navy",  "Purple", "White",   "Teal",   "Gray",       "MedGray", "Silver",
                         "MoneyGreen", "SkyBlue", "Cream", "Blue", "Fuchsia", "Aqua"};
  // Each listed name comes back with its own capitals. A value without a name comes out as '$'
  // with eight hex digits, and ColorFromName reads that form back.
  for (const char* name : names) EXPECT_EQ(ColorToName(ColorFromName(name)), name);
  EXPECT_EQ(ColorToName(0x123456), "$00123456");
  EXPECT_EQ(ColorToName(0xABCDEF), "$00ABCDEF");
  EXPECT_EQ(ColorFromName(ColorToName(0xABCDEF)), 0xABCDEFu);
}

}  // namespace
}  // namespace tavo
