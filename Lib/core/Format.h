#pragma once
// The one formatter for the program's format strings: "%d", "%s", "%x", "%f", "%n"
// (fixed with thousands separators), "%%", with width ("%2d", "-" to pad right) and
// precision ("%.2d" zero-pads, "%.8x", "%.1n", "%.3f"; "%.Ns" cuts). Hex digits are
// upper case. Separators come from the locale in force.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace tavo {

class tFormatArg {
 public:
  enum class tKind { Int, Float, Text };

  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
  tFormatArg(T v) : kind_(tKind::Int), int_(static_cast<std::int64_t>(v)), unsigned_(std::is_unsigned_v<T> && sizeof(T) == 8) {}
  tFormatArg(bool v) : kind_(tKind::Int), int_(v ? 1 : 0) {}
  tFormatArg(double v) : kind_(tKind::Float), float_(v) {}
  tFormatArg(long double v) : kind_(tKind::Float), float_(static_cast<double>(v)) {}
  tFormatArg(float v) : kind_(tKind::Float), float_(v) {}
  tFormatArg(const char* v) : kind_(tKind::Text), text_(v ? v : "") {}
  tFormatArg(const std::string& v) : kind_(tKind::Text), text_(v) {}
  tFormatArg(std::string_view v) : kind_(tKind::Text), text_(v) {}
  tFormatArg(char v) : kind_(tKind::Text), text_(&char_, 1), char_(v) {}

  tKind Kind() const { return kind_; }
  std::int64_t Int() const { return int_; }
  bool IsUnsigned64() const { return unsigned_; }
  double Float() const { return float_; }
  std::string_view Text() const { return text_; }

  tFormatArg(const tFormatArg& o) : kind_(o.kind_), int_(o.int_), unsigned_(o.unsigned_), float_(o.float_), text_(o.text_), char_(o.char_) {
    if (o.text_.data() == &o.char_) text_ = std::string_view(&char_, 1);
  }
  tFormatArg& operator=(const tFormatArg&) = delete;

 private:
  tKind kind_;
  std::int64_t int_ = 0;
  bool unsigned_ = false;
  double float_ = 0;
  std::string_view text_;
  char char_ = 0;
};

// Formats; a directive that does not match its argument, or a missing argument, raises
// ERangeError (a programming fault, reported by the general handler).
std::string Format(std::string_view format, std::initializer_list<tFormatArg> args);

// A floating value in fixed notation with the given decimals, rounded half away from
// zero on its decimal digits; with grouping, the locale's thousands separator is used.
std::string FormatFixed(double value, int decimals, bool grouping);

}  // namespace tavo
