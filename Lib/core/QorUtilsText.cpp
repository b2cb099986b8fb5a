/*
 * Converts between numbers and 8-bit text and provides short text routines whose case handling is
 * ASCII-only. Number reading follows the locale's separators from FormatSettings. ParseIntView
 * serves ParseInt, ParseIntPChar and NextIntField, while ParseFloat first reduces a text to plain
 * decimal notation that ConvertFloat then checks and converts. The integer readers saturate rather
 * than overflow, HexDigitValue backs both hex readers, and ForEachVersionPart splits version texts
 * for both VersionToInt and CompareVersions. The search routines return 1-based positions, with 0
 * meaning not found.
 */
#include "core/QorUtilsText.h"

#include <cfloat>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "core/Errors.h"
#include "platform/Locale.h"

namespace tavo {

namespace {

// Case is changed for ASCII letters only, and bytes of the upper half are left as they are.
char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of one hex digit by the program's rule, or -1 when outside 0..15.
int HexDigitValue(char c) {
  // Example: 'f' upper-cases to 'F', and 70 - 48 = 22, less 7, gives 15; 'G' gives 16 and is
  // rejected, and any byte below '0' goes negative.
  int v = static_cast<unsigned char>(UpCase(c)) - '0';
  if (v > 9) v -= 7;
  return (v >= 0 && v <= 15) ? v : -1;
}

bool StartsWithAt(std::string_view text, std::size_t pos, std::string_view what) {
  // An empty what never matches, so an empty thousands separator is never skipped. pos must not
  // exceed text.size(), or substr throws.
  return !what.empty() && text.substr(pos).substr(0, what.size()) == what;
}

// Inserts the thousands separator between groups of three characters of s counted from
// its right end.
std::string GroupFromRight(std::string_view s) {
  const std::string& sep = FormatSettings().ThousandSeparator;
  if (sep.empty() || s.size() <= 3) return std::string(s);
  std::string out;
  // Example: "1234567" has 7 % 3 = 1 leading character and gives "1,234,567" with a "," separator;
  // a length of 6 gives a full first group of 3.
  const std::size_t first = s.size() % 3 == 0 ? 3 : s.size() % 3;
  out.append(s.substr(0, first));
  for (std::size_t i = first; i < s.size(); i += 3) {
    out += sep;
    out.append(s.substr(i, 3));
  }
  return out;
}

}  // namespace

// ---- Numbers to text ----

std::string IntToText(std::int64_t value) { return std::to_string(value); }

std::string IntToTextFlags(std::int64_t value, std::uint32_t flags) {
  const std::size_t width = flags & kIttWidthMask;
  // Zero with any placeholder bit becomes "NO" or "-", right-aligned in the width, with no zero
  // fill or grouping.
  if (value == 0 && (flags & kIttPlaceholderMask) != 0) {
    const std::string placeholder = (flags & kIttDash) ? "-" : "NO";
    if (width > placeholder.size()) return std::string(width - placeholder.size(), ' ') + placeholder;
    return placeholder;
  }
  const bool negative = value < 0;
  // Digits of |value| without overflow at the lowest value.
  std::string digits = std::to_string(value);
  if (negative) digits.erase(0, 1);
  const std::size_t textLength = digits.size() + (negative ? 1 : 0);
  // The minus sign counts toward the width. Example: -42 in width 6 gives "   -42", or "-00042"
  // with zero fill, where the sign stays before the fill.
  const std::size_t pad = (width > textLength) ? width - textLength : 0;
  const bool zeroFill = (flags & kIttZeroFill) != 0;
  if (zeroFill) digits.insert(0, pad, '0');
  if (flags & kIttGrouping) digits = GroupFromRight(digits);
  std::string out;
  if (!zeroFill) out.assign(pad, ' ');
  if (negative) out += '-';
  out += digits;
  return out;
}

std::string TwoDigits(int n) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + n / 10);
  s[1] = static_cast<char>('0' + n % 10);
  return s;
}

std::string OrdinalText(std::int64_t n) {
  // The C++ remainder keeps the sign of n, so a negative n is made positive here: -112 gives
  // lastTwo 12 and "-112th".
  const std::int64_t lastTwo = (n < 0 ? -(n % 100) : n % 100);
  const std::int64_t last = lastTwo % 10;
  const char* suffix = "th";
  // The endings 11 to 13 always take "th"; otherwise the last digit picks the suffix, so 21 gives
  // "21st".
  if (lastTwo < 11 || lastTwo > 13) {
    if (last == 1) suffix = "st";
    else if (last == 2) suffix = "nd";
    else if (last == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

std::string PluralS(std::int64_t n) { return n == 1 ? std::string() : std::string("s"); }

std::string Blanks(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

std::string BitsToList(std::uint32_t mask) {
  std::string out;
  // Example: mask 5 has bits 0 and 2 set and gives "1,3"; a mask of 0 gives an empty text.
  for (int bit = 0; bit < 32; ++bit) {
    if (mask & (1u << bit)) {
      if (!out.empty()) out += ',';
      out += std::to_string(bit + 1);
    }
  }
  return out;
}

// ---- Text to numbers ----

namespace {

std::int32_t ParseIntView(std::string_view text) {
  const std::string& sep = FormatSettings().ThousandSeparator;
  std::size_t i = 0;
  while (i < text.size() && text[i] != '-' && !IsDigit(text[i]) && !StartsWithAt(text, i, sep)) ++i;
  bool negative = false;
  // A "-" is taken only where the skip stops; a "-" met later ends the reading.
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Saturates at 2^31, the magnitude of the lowest value.
  constexpr std::int64_t kLimit = 2147483648LL;
  std::int64_t value = 0;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      value = value * 10 + (text[i] - '0');
      // Capping at 2^31 keeps the 64-bit value from overflowing on long digit runs, so
      // "-3000000000" gives -2147483648 and "3000000000" gives 2147483647.
      if (value > kLimit) value = kLimit;
      ++i;
    } else if (StartsWithAt(text, i, sep)) {
      i += sep.size();
    } else {
      break;
    }
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(value > 2147483647 ? 2147483647 : value);
}

}  // namespace

std::int32_t ParseIntPChar(const char* text) {
  if (text == nullptr) return 0;
  return ParseIntView(std::string_view(text));
}

std::int32_t ParseInt(std::string_view text) {
  // A zero-terminated text ends at its first NUL.
  const std::size_t nul = text.find('\0');
  // Example: "12\0 34" reads as "12".
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  return text.empty() ? 0 : ParseIntView(text);
}

std::int32_t NextIntField(std::string& text, std::string_view delimiters) {
  const std::size_t p = text.find_first_of(delimiters);
  std::int32_t value;
  // Example: "12/31/24" with "/" returns 12 and leaves "31/24". The last field has no delimiter,
  // so it is read whole and the text is emptied.
  if (p == std::string::npos || delimiters.empty()) {
    value = ParseInt(text);
    text.clear();
  } else {
    value = ParseInt(std::string_view(text).substr(0, p));
    text.erase(0, p + 1);
  }
  return value;
}

namespace {

// Converts a whole text with "." as decimal point; false unless all of it is a number.
bool ConvertFloat(std::string_view s, double& result) {
  result = 0;
  // Plain decimal notation only (no "inf", "nan" or hex forms).
  if (s.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
  // from_chars accepts no leading "+", so one is removed here; a second one, as in "++1", is
  // rejected.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Trailing text makes the conversion fail: "1.2.3" parses only "1.2" and is rejected.
  if (r.ptr != s.data() + s.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Too large saturates; too small is 0.
    const bool neg = s[0] == '-';
    std::size_t e = s.find_first_of("eE");
    // from_chars leaves v unchanged when out of range, so the sign of the exponent decides:
    // "1e400" and "1e+400" give DBL_MAX, and "1e-400" gives 0.
    const bool bigExp = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] != '-';
    v = bigExp ? (neg ? -DBL_MAX : DBL_MAX) : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  result = v;
  return true;
}

// Every byte up to the space counts as blank, control characters included; the unsigned cast keeps
// upper-half bytes from counting as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

double ParseFloat(std::string_view text) {
  const char decimal = FormatSettings().DecimalSeparator;
  const std::string& sep = FormatSettings().ThousandSeparator;
  std::string kept;
  // Only an upper-case "E" selects this branch; a lower-case "e" goes to the other branch, where
  // it ends the reading.
  if (text.find('E') != std::string_view::npos) {
    // Converted whole, with the locale's decimal separator standing for the point.
    const std::string_view whole = Trimmed(text);
    for (char c : whole) {
      // A "." that is not the decimal separator makes the whole result 0, and thousands separators
      // are not removed in this branch.
      if (c == decimal) kept += '.';
      else if (c == '.' && decimal != '.') return 0;
      else kept += c;
    }
  } else {
    // Example with "," as decimal separator and "." as thousands separator: "Price 1.234,5 kg"
    // keeps "1234.5" and gives 1234.5.
    std::size_t i = 0;
    while (i < text.size() && text[i] != '-' && !IsDigit(text[i])) ++i;
    if (i < text.size() && text[i] == '-') {
      kept += '-';
      ++i;
    }
    while (i < text.size()) {
      if (IsDigit(text[i])) {
        kept += text[i++];
      } else if (StartsWithAt(text, i, sep)) {
        i += sep.size();
      } else if (text[i] == decimal) {
        kept += '.';
        ++i;
      } else {
        break;
      }
    }
  }
  double v = 0;
  return ConvertFloat(kept, v) ? v : 0.0;
}

std::uint32_t HexToCard(const char* text, int length) {
  // The limit is checked before the null test, so a null text with a length above 8 still raises.
  // At most 8 digits cannot overflow 32 bits.
  if (length > 8) RaiseAssertion("HexToCard cannot use length greater than 8");
  std::uint32_t value = 0;
  if (text == nullptr) return 0;
  // Reading ends at the length, at a NUL or at the first non-hex character, and a length of 0 or
  // less gives 0.
  for (int i = 0; i < length && text[i] != '\0'; ++i) {
    const int d = HexDigitValue(text[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return value;
}

std::uint32_t HexValue(std::string_view text) {
  std::size_t i = 0;
  // Example: "$FF" gives 255 and "#1G" gives 1, while a bare "$" gives 0.
  if (!text.empty() && (text[0] == '#' || text[0] == '$')) i = 1;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = HexDigitValue(text[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<std::uint64_t>(d);
    // Capping at each step keeps the 64-bit value from overflowing, however many digits follow.
    if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
  }
  return static_cast<std::uint32_t>(value);
}

namespace {

// The parts of a version text: split at ".", digits only, each saturating.
template <class F>
void ForEachVersionPart(std::string_view text, F&& f) {
  // f gets one call with last false for each ".", then one final call with last true. So "1.2"
  // yields 1 and 2, an empty text yields a single 0, and a trailing "." adds a 0.
  constexpr std::uint64_t kPartLimit = 0xFFFFFFFFull;
  std::uint64_t part = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      // Other characters are passed over without splitting, so "1.2b3" yields 1 and 23.
      part = part * 10 + static_cast<std::uint64_t>(c - '0');
      if (part > kPartLimit) part = kPartLimit;
    } else if (c == '.') {
      f(part, false);
      part = 0;
    }
  }
  f(part, true);
}

}  // namespace

std::int32_t VersionToInt(std::string_view text) {
  constexpr std::uint64_t kMax = 2147483647;
  // Once beyond the 32-bit range the result stays saturated; the accumulator is capped
  // well below the point where the shifts could overflow 64 bits.
  std::uint64_t acc = 0;
  bool saturated = false;
  ForEachVersionPart(text, [&](std::uint64_t part, bool last) {
    if (saturated) return;
    if (last) {
      // Example: "1.2.3" gives 1, then 1 * 32 + 2 = 34, then 34 * 32768 + 3 = 1114115.
      acc = acc * 32768 + part;
    } else {
      acc = acc * 32 + part;
    }
    if (acc > kMax) saturated = true;
  });
  return saturated ? static_cast<std::int32_t>(kMax) : static_cast<std::int32_t>(acc);
}

int CompareVersions(std::string_view a, std::string_view b) {
  std::vector<std::uint64_t> pa, pb;
  ForEachVersionPart(a, [&](std::uint64_t part, bool) { pa.push_back(part); });
  ForEachVersionPart(b, [&](std::uint64_t part, bool) { pb.push_back(part); });
  // Missing parts count as 0, so "1.2" and "1.2.0" compare equal, and "1.10" is above "1.9"
  // because parts compare as numbers.
  const std::size_t n = pa.size() > pb.size() ? pa.size() : pb.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t x = i < pa.size() ? pa[i] : 0;
    const std::uint64_t y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

tArrayOfByte TwoDigitTextToBytes(std::string_view text) {
  tArrayOfByte out;
  std::size_t i = 0;
  // Stops after 255 numbers even when digits remain.
  while (i < text.size() && out.size() < 255) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    const int first = text[i] - '0';
    // Example: "123" gives 12 and then 3 on its own, and "5,12" gives 5, passes over the ",", then
    // gives 12.
    if (i + 1 < text.size() && IsDigit(text[i + 1])) {
      out.push_back(static_cast<std::uint8_t>(first * 10 + (text[i + 1] - '0')));
    } else {
      out.push_back(static_cast<std::uint8_t>(first));
    }
    // The second character, digit or not, is passed over with the first.
    i += 2;
  }
  return out;
}

// ---- Text ----

bool IsAllDigits(std::string_view text) {
  // An empty text counts as not all digits.
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  // The lengths must match, and upper-half bytes compare exactly.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string CapitalizeWords(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowCase(c);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i == 0) {
      out[i] = UpCase(out[i]);
      continue;
    }
    const char before = out[i - 1];
    // Apostrophes and blanks are not in the set, so "o'neil" gives "O'Neil". "0" is not in it
    // either, so "0abc" gives "0Abc" while "1abc" stays as it is.
    const bool keep = before == '-' || (before >= '1' && before <= '9') || IsAlpha(before);
    if (!keep) out[i] = UpCase(out[i]);
  }
  return out;
}

std::string TrimBlanks(std::string_view text) { return std::string(Trimmed(text)); }

std::string TextBefore(std::string_view text, char c) {
  const std::size_t p = text.find(c);
  return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

std::string TextAfterLast(std::string_view text, char c) {
  const std::size_t p = text.rfind(c);
  return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

void SplitHead(std::string& text, std::string_view delimiter, std::string& head) {
  // An empty delimiter counts as absent. Example: "a::b::c" with "::" gives Head "a" and leaves
  // "b::c".
  const std::size_t p = delimiter.empty() ? std::string::npos : text.find(delimiter);
  if (p == std::string::npos) {
    head = text;
    text.clear();
  } else {
    head = text.substr(0, p);
    text.erase(0, p + delimiter.size());
  }
}

std::string ExtractBetween(std::string_view text, std::string_view delimiters) {
  if (delimiters.empty()) return {};
  const char open = delimiters[0];
  // Example: "f(x)y" with "()" gives "x", and "a|b|c" with "|" gives "b"; a text without the
  // opening character gives an empty result.
  const char close = delimiters.size() >= 2 ? delimiters[1] : open;
  const std::size_t p = text.find(open);
  if (p == std::string_view::npos) return {};
  const std::string_view rest = text.substr(p + 1);
  const std::size_t q = rest.find(close);
  return std::string(q == std::string_view::npos ? rest : rest.substr(0, q));
}

std::string ExtractEnclosed(std::string_view text, std::string_view delimiters) {
  if (text.empty() || delimiters.empty()) return {};
  if (delimiters.size() == 1) {
    const std::size_t p = text.find(delimiters[0]);
    return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
  }
  // 1-based positions, 0 when missing.
  const std::size_t po = text.find(delimiters[0]);
  const std::size_t pc = text.find(delimiters[1]);
  if (pc == std::string_view::npos) return {};
  const std::size_t open = po == std::string_view::npos ? 0 : po + 1;
  const std::size_t close = pc + 1;
  // Example: "a[bc]d" gives open 2 and close 5, so two characters from index 2, "bc". "a[]" gives
  // open 2, close 3 and an empty result, as does a closing character that comes before the opening
  // one.
  if (close < open + 2) return {};
  return std::string(text.substr(open, close - open - 1));
}

std::string CsvField(std::string_view line, char delimiter, int n) {
  if (line.empty() || n < 1) return {};
  bool quoted = false;
  std::size_t pos = 0;
  // The quote state is not reset between fields, and a delimiter inside quotes does not end a
  // field.
  for (int field = 1;; ++field) {
    std::size_t start = pos;
    while (pos < line.size() && !(line[pos] == delimiter && !quoted)) {
      if (line[pos] == '"') {
        quoted = !quoted;
        // At the closing quote, start moves past the opening one, and the trailing quote is
        // dropped below. Example: field 2 of 1,"a,b",c is a,b.
        if (!quoted) ++start;
      }
      ++pos;
    }
    if (field == n) {
      std::string out(start < pos ? line.substr(start, pos - start) : std::string_view());
      if (!out.empty() && out.back() == '"') out.pop_back();
      return out;
    }
    // A line with fewer than n fields gives an empty text.
    if (pos >= line.size()) return {};
    ++pos;  // the delimiter
  }
}

std::string QuoteIfNeeded(std::string_view text) {
  // Example: an empty text becomes two double quotes, and a text that holds a quote is returned
  // unchanged.
  if (text.find('"') != std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out.append(text);
  out += '"';
  return out;
}

std::string Unquote(std::string_view text) {
  // Example: '  "abc" x ' gives abc.
  const std::string_view t = Trimmed(text);
  const std::size_t p = t.find('"');
  if (p == std::string_view::npos) return std::string(t);
  const std::string_view rest = t.substr(p + 1);
  const std::size_t q = rest.find('"');
  return std::string(q == std::string_view::npos ? rest : rest.substr(0, q));
}

std::string StripTags(std::string_view text) {
  std::string out;
  std::size_t opened = 0, closed = 0;
  // Counts are used instead of a flag, so a nested "<<a>>" is dropped whole, and "a<b>c" gives
  // "ac".
  for (char c : text) {
    if (c == '<') ++opened;
    else if (c == '>') ++closed;
    else if (opened == closed) out += c;
  }
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return std::string(text);
  std::string out;
  if (newText.size() >= oldText.size() || newText.find(oldText) != std::string_view::npos) {
    // Searching again could go on for ever: one pass, left to right.
    std::size_t from = 0;
    // Example: "aa" with Old "a" and New "aa" gives "aaaa", because the inserted text is not
    // searched again.
    for (;;) {
      const std::size_t p = text.find(oldText, from);
      if (p == std::string_view::npos) break;
      out.append(text.substr(from, p - from));
      out.append(newText);
      from = p + oldText.size();
    }
    out.append(text.substr(from));
    return out;
  }
  // Out never holds Old, so the first occurrence is the first one to end: characters go
  // onto out one by one, and when out ends in Old that is replaced by New, whose
  // characters are read again before the rest. Each step shortens the text, so this ends.
  std::string pending;  // replacement text still to read, reversed
  std::size_t i = 0;
  while (i < text.size() || !pending.empty()) {
    if (pending.empty()) {
      out.push_back(text[i++]);
    } else {
      out.push_back(pending.back());
      pending.pop_back();
    }
    // Example: "aab" with Old "ab" and New "b": out reaches "aab", drops to "a" and rereads "b" to
    // make "ab", then drops to "" and rereads "b", giving "b", as repeated replacing from the
    // start would.
    if (out.size() >= oldText.size() && out.compare(out.size() - oldText.size(), oldText.size(), oldText) == 0) {
      out.resize(out.size() - oldText.size());
      pending.append(newText.rbegin(), newText.rend());
    }
  }
  return out;
}

std::size_t LastPos(std::string_view sub, std::string_view text) {
  if (sub.empty() || text.empty() || sub.size() > text.size()) return 0;
  // Positions are 1-based: "bc" in "abcabc" is found at index 4 and returned as 5.
  const std::size_t p = text.rfind(sub);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t FindPos(std::string_view sub, std::string_view text, std::size_t& position) {
  const std::size_t p = sub.empty() ? std::string_view::npos : text.find(sub);
  // position always receives the result, which is 0 when nothing is found.
  position = p == std::string_view::npos ? 0 : p + 1;
  return position;
}

std::size_t CountOccurrences(std::string_view sub, std::string_view text) {
  if (sub.empty()) return 0;
  std::size_t count = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t p = text.find(sub, from);
    if (p == std::string_view::npos) break;
    ++count;
    // The search resumes after each match, so "aa" occurs twice in "aaaa", not three times.
    from = p + sub.size();
  }
  return count;
}

}  // namespace tavo
