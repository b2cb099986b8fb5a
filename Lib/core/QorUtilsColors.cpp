/*
 * Maps colours to and from text through one table of 20 named colours searched in order, with
 * names matched ignoring ASCII case. A colour outside the table is written as "$" and hex digits,
 * and a "$" text is read back through HexValue.
 */
#include "core/QorUtilsColors.h"

#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

namespace {

struct tNamedColor {
  const char* Name;
  tColor Value;
};

constexpr tNamedColor kColors[] = {
    {"Black", 0x000000},   {"Maroon", 0x000080},  {"Red", 0x0000FF},        {"Green", 0x008000},
    {"Olive", 0x008080},   {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},     {"Navy", 0x800000},
    {"Purple", 0x800080},  {"White", 0xFFFFFF},   {"Teal", 0x808000},       {"Gray", 0x808080},
    {"MedGray", 0xA4A0A0}, {"Silver", 0xC0C0C0},  {"MoneyGreen", 0xC0DCC0}, {"SkyBlue", 0xF0CAA6},
    {"Cream", 0xF0FBFF},   {"Blue", 0xFF0000},    {"Fuchsia", 0xFF00FF},    {"Aqua", 0xFFFF00},
};

}  // namespace

tColor ColorFromName(std::string_view text) {
  for (const tNamedColor& c : kColors)
    if (SameText(text, c.Name)) return c.Value;
  // A table name wins over hex, and a bare "$" reads no digits and gives 0.
  if (!text.empty() && text[0] == '$') return HexValue(text);
  return 0;
}

std::string ColorToName(tColor color) {
  for (const tNamedColor& c : kColors)
    if (c.Value == color) return c.Name;
  return Format("$%.8x", {color});
}

}  // namespace tavo
