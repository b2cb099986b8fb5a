/*
 * Converts print settings to and from the text forms kept in the ini file and supplies small rules
 * on margins and fonts. Margins are written with "." whatever the locale and read back leniently,
 * a bad piece giving 0; fonts are written as name, size, bracketed style letters and an
 * eight-digit hex colour, and parsed by position. The remaining functions name colours for
 * captions, convert margin units and keep a heading font no larger than the main font, comparing
 * absolute sizes since a negative size is a cell height.
 */
#include "print/PrintSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/Format.h"
#include "platform/Locale.h"
#include "core/QorUtilsText.h"

namespace tavo {

// Value-initialised: every field takes the default written in tPrintSettings.
const tPrintSettings DefaultPrintSettings{};

namespace {

constexpr double kCmToInches = 0.393696;
constexpr double kInchesToCm = 2.54;


// A piece of the margins text, "." as the decimal separator; false when it is no number.
bool ConvertMargin(std::string piece, double& value) {
  while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.erase(0, 1);
  while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.pop_back();
  // One leading "+" is dropped because std::from_chars does not accept a plus sign.
  if (!piece.empty() && piece.front() == '+') piece.erase(0, 1);
  if (piece.empty()) return false;
  double v = 0;
  const char* end = piece.data() + piece.size();
  const auto [ptr, ec] = std::from_chars(piece.data(), end, v, std::chars_format::general);
  // The whole piece must be read, so "1.5cm" is rejected; from_chars also parses "inf" and "nan",
  // which isfinite turns away.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

std::string MarginsToText(const tPrintMargins& margins) {
  tFormatSettings fs = FormatSettings();
  fs.DecimalSeparator = '.';
  // The dot separator holds only while dot lives, so the written text reads back the same under
  // any locale.
  ScopedFormatSettings dot(fs);
  return Format("%0.3n;%0.3n;%0.3n;%0.3n", {margins.Left, margins.Right, margins.Top, margins.Bottom});
}

tPrintMargins TextToMargins(const std::string& text) {
  std::string t = text;
  // Commas become dots before splitting, so only ";" separates fields: "1,5;2" reads 1.5 and 2.
  for (char& c : t)
    if (c == ',') c = '.';
  tPrintMargins m{0, 0, 0, 0};
  double* fields[4] = {&m.Left, &m.Right, &m.Top, &m.Bottom};
  size_t start = 0;
  // At most four pieces are read and missing ones stay 0: "1;2" gives 1, 2, 0, 0, and "1;" gives 1
  // then 0 for the empty piece.
  for (int n = 0; n < 4 && start <= t.size(); ++n) {
    const size_t pos = t.find(';', start);
    const std::string piece = t.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
    double v = 0;
    if (ConvertMargin(piece, v)) *fields[n] = v;
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return m;
}

std::string FontRecToText(const tFontRec& font) {
  std::string styles;
  auto add = [&](tFontStyles bit, const char* letter) {
    // Letters go in B, I, S, U order with commas between: bold and underline give "[B,U]".
    if (!(font.Style & bit)) return;
    if (!styles.empty()) styles += ',';
    styles += letter;
  };
  add(tFontRec::fsBold, "B");
  add(tFontRec::fsItalic, "I");
  add(tFontRec::fsStrikeOut, "S");
  add(tFontRec::fsUnderline, "U");
  return Format("%s,%d,[%s],%.8x", {font.Name, font.Size, styles, font.Color});
}

tFontRec TextToFontRec(const std::string& text) {
  tFontRec font;
  font.Style = 0;
  font.Color = 0;
  const size_t comma = text.find(',');
  // Everything before the first comma is the name, so a font name cannot hold a comma; text
  // without a comma is all name.
  font.Name = text.substr(0, comma);
  std::string rest = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  font.Size = NextIntField(rest, ",");
  const size_t open = rest.find('[');
  if (open == std::string::npos) return font;
  const size_t close = rest.find(']', open + 1);
  const size_t styleEnd = close == std::string::npos ? rest.size() : close;
  // Style letters are read up to "]", or to the end when it is missing; commas and unknown letters
  // are skipped.
  for (size_t i = open + 1; i < styleEnd; ++i) {
    switch (rest[i]) {
      case 'B': font.Style |= tFontRec::fsBold; break;
      case 'I': font.Style |= tFontRec::fsItalic; break;
      case 'S': font.Style |= tFontRec::fsStrikeOut; break;
      case 'U': font.Style |= tFontRec::fsUnderline; break;
      default: break;  // "," and anything else
    }
  }
  // Without "]" the colour is not read and stays 0.
  if (close == std::string::npos) return font;
  const size_t colorComma = rest.find(',', close + 1);
  // The colour is whatever follows the first comma after "]".
  if (colorComma != std::string::npos) font.Color = HexValue(rest.substr(colorComma + 1));
  return font;
}

std::string FontRecCaption(const tFontRec& font) {
  std::string words;
  if (font.Style & tFontRec::fsBold) words += " Bold";
  if (font.Style & tFontRec::fsItalic) words += " Italic";
  if (font.Style & tFontRec::fsStrikeOut) words += " Strikeout";
  if (font.Style & tFontRec::fsUnderline) words += " Underline";
  // The magnitude is shown, so a size of -12 reads "12 pt".
  const std::int64_t size = std::llabs(static_cast<std::int64_t>(font.Size));
  return Format("%s %d pt%s %s", {font.Name, size, words, PrintColorName(font.Color)});
}

std::string PrintColorName(tColorRef color) {
  struct tNamed {
    tColorRef Value;
    const char* Name;
  };
  static constexpr tNamed kNames[] = {
      {0x000000, "Black"},  {0x000080, "Maroon"}, {0x0000FF, "Red"},        {0x008000, "Green"},
      {0x008080, "Olive"},  {0x00FF00, "Lime"},   {0x00FFFF, "Yellow"},     {0x800000, "Navy"},
      {0x800080, "Purple"}, {0x808000, "Teal"},   {0x808080, "Gray"},       {0xA4A0A0, "MedGray"},
      {0xC0C0C0, "Silver"}, {0xC0DCC0, "MoneyGreen"}, {0xF0CAA6, "SkyBlue"}, {0xF0FBFF, "Cream"},
      {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},      {0xFFFFFF, "White"},
  };
  // Only an exact match of all three bytes gets a name.
  for (const tNamed& n : kNames)
    if (n.Value == color) return n.Name;
  return "Custom";
}

bool AllMarginsEqual(const tPrintMargins& m) {
  // Exact floating-point equality: 0.5 and 0.5000001 count as different.
  return m.Left == m.Right && m.Right == m.Top && m.Top == m.Bottom;
}

tPrintMargins CmToInches(const tPrintMargins& m) {
  return {m.Left * kCmToInches, m.Right * kCmToInches, m.Top * kCmToInches, m.Bottom * kCmToInches};
}

tPrintMargins InchesToCm(const tPrintMargins& m) {
  return {m.Left * kInchesToCm, m.Right * kInchesToCm, m.Top * kInchesToCm, m.Bottom * kInchesToCm};
}

void CapHeadingSize(tFontRec& heading, const tFontRec& main) {
  // Compared by magnitude, but the main size is taken with its sign: a heading of -12 under a main
  // font of 9 becomes 9.
  if (std::llabs(static_cast<std::int64_t>(heading.Size)) > std::llabs(static_cast<std::int64_t>(main.Size)))
    heading.Size = main.Size;
}

void CapHeadingFont(tPrintSettings& settings) { CapHeadingSize(settings.ColHdgFont, settings.MainFont); }

tFontRec OnePointSmaller(tFontRec font) {
  // Moves one step toward zero without reaching it: 2 becomes 1 and -2 becomes -1, while 1, -1 and
  // 0 are kept.
  if (font.Size > 1)
    --font.Size;
  else if (font.Size < -1)
    ++font.Size;
  return font;
}

}  // namespace tavo
