#pragma once
// How a printout looks: printer, margins, colour, orientation, page range, grid lines,
// fonts and heading colour, with the text forms kept in the ini file. No widgets here.
#include <cstdint>
#include <string>

namespace tavo {

// A colour reference of the window system: red in the low byte, blue in the third.
using tColorRef = std::uint32_t;

// Font styles, a set held in one byte.
using tFontStyles = std::uint8_t;

struct tFontRec {
  static constexpr tFontStyles fsBold = 1;
  static constexpr tFontStyles fsItalic = 2;
  static constexpr tFontStyles fsUnderline = 4;
  static constexpr tFontStyles fsStrikeOut = 8;

  std::string Name;
  std::int32_t Size = 0;  // points; a negative size is a cell height
  tFontStyles Style = 0;
  tColorRef Color = 0x000000;

  bool operator==(const tFontRec&) const = default;
};

// Left, right, top, bottom, in the unit of tPrintSettings::Inches.
struct tPrintMargins {
  double Left = 0.5;
  double Right = 0.5;
  double Top = 0.5;
  double Bottom = 0.5;

  bool operator==(const tPrintMargins&) const = default;
};

struct tPrintSettings {
  std::string PrinterID;  // empty: the current printer
  bool Inches = true;
  tPrintMargins Margins;
  bool ForceBW = false;
  bool Portrait = true;
  bool LinesAround = true;
  std::int32_t FirstPage = 0;
  std::int32_t LastPage = 0;
  bool VertLines = true;
  std::int32_t HorzLines = 5;  // a switch: lines when above 0
  bool HdgLines = true;
  tFontRec MainFont{"Tahoma", 9, 0, 0x000000};
  tFontRec ColHdgFont{"Tahoma", 7, tFontRec::fsBold, 0xFFFFFF};
  tColorRef ColHdgBack = 0xFF0000;  // blue

  bool operator==(const tPrintSettings&) const = default;
};

// The built-in defaults; never changed.
extern const tPrintSettings DefaultPrintSettings;

// "0.500;0.500;0.500;0.500", always with "." as the decimal separator.
std::string MarginsToText(const tPrintMargins& margins);
// Reads "," or "." as the decimal separator; missing or bad pieces give 0.
tPrintMargins TextToMargins(const std::string& text);

// "Tahoma,7,[B],00FFFFFF".
std::string FontRecToText(const tFontRec& font);
tFontRec TextToFontRec(const std::string& text);

// "Tahoma 7 pt Bold White".
std::string FontRecCaption(const tFontRec& font);
// One of the twenty colour names, else "Custom".
std::string PrintColorName(tColorRef color);

bool AllMarginsEqual(const tPrintMargins& margins);
// Each value times 0.393696.
tPrintMargins CmToInches(const tPrintMargins& margins);
// Each value times 2.54.
tPrintMargins InchesToCm(const tPrintMargins& margins);

// The column-heading font is never larger than the main font (sizes compared as
// absolute values); a larger one takes the main font's size.
void CapHeadingFont(tPrintSettings& settings);
// The same rule on a pair of fonts (a table set in fonts of its own).
void CapHeadingSize(tFontRec& heading, const tFontRec& main);

// The font one point smaller, for a table set smaller to fit the page: a negative size
// (a cell height) one smaller in magnitude; a size of 1, -1 or 0 stays as it is.
tFontRec OnePointSmaller(tFontRec font);

}  // namespace tavo
