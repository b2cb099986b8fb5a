/*
 * Turns numbers and text into strings for the program's format directives. Format walks the format
 * once, reads the flag, width, precision and type after each '%', takes the next argument in order
 * and builds one piece per directive, padding it to the width. Floating pieces go through
 * FormatFixed, which rounds on the decimal digits from FixedDigits and groups the integer part
 * with Group. Any directive that does not fit its argument ends in BadFormat.
 */
#include "core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Errors.h"
#include "platform/Locale.h"

namespace tavo {

namespace {

// The decimal digits of |value| rounded half away from zero at `decimals` places,
// taken from its 17-digit decimal form (so 0.125 gives 0.13, 2.675 gives 2.67).
std::string FixedDigits(double value, int decimals, std::string& intPart, std::string& fracPart) {
  intPart.clear();
  fracPart.clear();
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  char buf[64];
  // %.16e gives 17 significant digits. With the point dropped, they go into digits, and the
  // exponent tells where the point belongs.
  std::snprintf(buf, sizeof buf, "%.16e", std::fabs(value));
  // buf: d.dddddddddddddddde[+-]xx
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 16);
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  // Position of the decimal point within `digits` is exponent + 1.
  int point = exponent + 1;
  // Pad so that the point lies inside and there are enough decimals.
  if (point <= 0) {
    // Leading zeros move a point that falls before the first digit inside the string. 0.125 is
    // 1.25e-1 with point 0, so digits becomes "0125..." with point 1.
    digits.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  const int needed = point + decimals + 1;
  if (static_cast<int>(digits.size()) < needed) digits.append(static_cast<size_t>(needed - digits.size()), '0');
  // Round at point + decimals.
  const bool up = digits[static_cast<size_t>(point + decimals)] >= '5';
  digits.resize(static_cast<size_t>(point + decimals));
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0) {
      if (digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++digits[static_cast<size_t>(i)];
        break;
      }
    }
    // A carry out of all nines adds a leading 1 and moves the point: 9.996 at 2 decimals gives
    // "1000", integer part "10".
    if (i < 0) {
      digits.insert(0, 1, '1');
      ++point;
    }
  }
  intPart = digits.substr(0, static_cast<size_t>(point));
  fracPart = digits.substr(static_cast<size_t>(point));
  size_t lead = 0;
  while (lead + 1 < intPart.size() && intPart[lead] == '0') ++lead;
  intPart.erase(0, lead);
  // An empty result means the value was finite and the parts are filled; for NAN and INF the parts
  // stay empty.
  return {};
}

std::string Group(const std::string& intPart) {
  const std::string& sep = FormatSettings().ThousandSeparator;
  if (sep.empty() || intPart.size() <= 3) return intPart;
  std::string out;
  // The first group takes the leftover digits: "1234567" with separator "," becomes "1,234,567".
  const size_t first = intPart.size() % 3 == 0 ? 3 : intPart.size() % 3;
  out = intPart.substr(0, first);
  for (size_t i = first; i < intPart.size(); i += 3) {
    out += sep;
    out += intPart.substr(i, 3);
  }
  return out;
}

[[noreturn]] void BadFormat(std::string_view format) {
  RaiseAssertion("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

}  // namespace

std::string FormatFixed(double value, int decimals, bool grouping) {
  std::string intPart, fracPart;
  const std::string special = FixedDigits(value, decimals, intPart, fracPart);
  if (!special.empty()) return special;
  std::string out = grouping ? Group(intPart) : intPart;
  if (decimals > 0) {
    out += FormatSettings().DecimalSeparator;
    out += fracPart;
  }
  bool zero = true;
  for (char c : intPart + fracPart) zero = zero && c == '0';
  // A value that rounds to all zeros gets no sign, so -0.001 at 2 decimals gives "0.00".
  if (value < 0 && !zero) out.insert(0, 1, '-');
  return out;
}

std::string Format(std::string_view format, std::initializer_list<tFormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  const tFormatArg* next = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < format.size() && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      // Width and precision are capped, so a huge number in a format raises instead of building
      // huge padding.
      width = (width < 0 ? 0 : width) * 10 + (format[i++] - '0');
      if (width > 10000) BadFormat(format);
    }
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      precision = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        precision = precision * 10 + (format[i++] - '0');
        if (precision > 1000) BadFormat(format);
      }
    }
    if (i >= format.size()) BadFormat(format);
    // The type letter is case-folded, so "%D" acts as "%d".
    const char type = static_cast<char>(format[i++] | 0x20);
    if (next == args.end()) BadFormat(format);
    const tFormatArg& arg = *next++;
    std::string piece;
    switch (type) {
      case 'd':
      case 'u': {
        if (arg.Kind() != tFormatArg::tKind::Int) BadFormat(format);
        const std::int64_t v = arg.Int();
        std::string digits;
        if (arg.IsUnsigned64()) digits = std::to_string(static_cast<std::uint64_t>(v));
        else digits = std::to_string(v < 0 ? -(v + 1) + static_cast<std::uint64_t>(1) : static_cast<std::uint64_t>(v));
        if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        piece = (!arg.IsUnsigned64() && v < 0 ? "-" : "") + digits;
        break;
      }
      case 'x': {
        if (arg.Kind() != tFormatArg::tKind::Int) BadFormat(format);
        std::uint64_t v = static_cast<std::uint64_t>(arg.Int());
        // Negative values from INT32_MIN up are shown in 32 bits (-1 gives FFFFFFFF); lower values
        // show all 64 bits.
        if (!arg.IsUnsigned64() && arg.Int() < 0 && arg.Int() >= INT32_MIN) v &= 0xFFFFFFFFu;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
        piece = buf;
        if (precision > static_cast<int>(piece.size())) piece.insert(0, static_cast<size_t>(precision) - piece.size(), '0');
        break;
      }
      case 'f':
      case 'n': {
        double v;
        if (arg.Kind() == tFormatArg::tKind::Float) v = arg.Float();
        else if (arg.Kind() == tFormatArg::tKind::Int) v = arg.IsUnsigned64() ? static_cast<double>(static_cast<std::uint64_t>(arg.Int())) : static_cast<double>(arg.Int());
        else BadFormat(format);
        // Integers are accepted and converted. Without a precision, two decimals are used, and "n"
        // adds thousands separators.
        piece = FormatFixed(v, precision < 0 ? 2 : precision, type == 'n');
        break;
      }
      case 's': {
        if (arg.Kind() != tFormatArg::tKind::Text) BadFormat(format);
        piece = std::string(arg.Text());
        // Precision cuts the text to that many bytes.
        if (precision >= 0 && static_cast<int>(piece.size()) > precision) piece.resize(static_cast<size_t>(precision));
        break;
      }
      default:
        BadFormat(format);
    }
    if (width > static_cast<int>(piece.size())) {
      const std::string pad(static_cast<size_t>(width) - piece.size(), ' ');
      // The "-" flag pads on the right; width counts bytes.
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return out;
}

}  // namespace tavo
