#pragma once
// Numbers to text and back, short text routines and the small choice and range helpers.
// Text is 8-bit (Windows-1252); character positions are 1-based, 0 meaning "none".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/QorUtilsTypes.h"

namespace tavo {

// ---- Numbers to text ----

// Flag word of IntToTextFlags.
constexpr std::uint32_t kIttWidthMask = 0x1FF;         // bits 0-8: field width, 0 = no padding
constexpr std::uint32_t kIttZeroPlaceholder = 1u << 12;  // show 0 as the placeholder
constexpr std::uint32_t kIttPlaceholderMask = 0x1F000;   // bits 12-16: any of them shows 0 as placeholder
constexpr std::uint32_t kIttGrouping = 1u << 14;        // thousands separators
constexpr std::uint32_t kIttZeroFill = 1u << 15;        // pad with "0" instead of blanks
constexpr std::uint32_t kIttDash = 1u << 16;            // the placeholder is "-" instead of "NO"

// Plain decimal.
std::string IntToText(std::int64_t value);
// Decimal with width, zero fill, grouping and a placeholder for 0, by the flag word above.
// With zero fill or grouping a minus sign stands before the fill and is not grouped.
std::string IntToTextFlags(std::int64_t value, std::uint32_t flags);
// Two digit characters, N div 10 and N mod 10 (for 0 to 99).
std::string TwoDigits(int n);
// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "111th", "112th", "113th".
std::string OrdinalText(std::int64_t n);
// Empty for 1, else "s".
std::string PluralS(std::int64_t n);
// N blanks (none for N <= 0).
std::string Blanks(int n);
// The numbers 1 to 32 of the set bits (bit 0 is 1), ascending, joined by ",".
std::string BitsToList(std::uint32_t mask);

// ---- Text to numbers ----
// These never raise: values beyond the 32-bit range saturate.

// Skips to the first "-", digit or thousands separator, then reads digits passing over
// thousands separators. Saturates at -2147483648 and 2147483647. Null gives 0.
std::int32_t ParseIntPChar(const char* text);
// ParseIntPChar of the text; 0 for an empty text.
std::int32_t ParseInt(std::string_view text);
// Parses the part of Text before the first character that is one of Delimiters; Text keeps
// what follows that character (empty when there is none).
std::int32_t NextIntField(std::string& text, std::string_view delimiters);
// A number with the locale's decimal and thousands separators; 0 when unparsable.
double ParseFloat(std::string_view text);
// Reads at most Length hex digits (see HexValue for the digit rule). Length above 8 raises
// an assertion error.
std::uint32_t HexToCard(const char* text, int length);
// Skips one leading "#" or "$", then reads hex digits up to the first other character.
// A digit's value is its upper-cased code minus "0", less 7 more when above 9; reading
// stops at a value outside 0..15. Saturates at 0xFFFFFFFF.
std::uint32_t HexValue(std::string_view text);
// Packs a version text: each "." folds the running part into an accumulator
// (acc * 32 + part); the result is acc * 32768 + last part. Other characters are ignored.
// Saturates at 2147483647 instead of overflowing. Compare versions with CompareVersions.
std::int32_t VersionToInt(std::string_view text);
// Compares two version texts part by part as whole numbers (parts split at ".", digits
// only, missing parts are 0): negative, 0 or positive.
int CompareVersions(std::string_view a, std::string_view b);
// Numbers of one or two digits: "0512" and "5,12" both give 5 and 12. At most 255 numbers.
tArrayOfByte TwoDigitTextToBytes(std::string_view text);

// ---- Text ----

// ASCII letters lower-cased; other bytes kept (names are compared ignoring ASCII case).
std::string LowerCase(std::string_view text);
// Equal ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);
bool IsAllDigits(std::string_view text);
bool IsAlpha(char c);
bool IsDigit(char c);
// Lower-cases, then upper-cases the first character and every character not preceded by
// "-", a digit 1 to 9 or a letter ("new york-city" gives "New York-city").
std::string CapitalizeWords(std::string_view text);
// The text without the control characters and blanks at either end.
std::string TrimBlanks(std::string_view text);
// The text before the first c; the whole text when c does not occur.
std::string TextBefore(std::string_view text, char c);
// The text after the last c; the whole text when c does not occur.
std::string TextAfterLast(std::string_view text, char c);
// Head = the text before the first delimiter, Text = what follows it; without the delimiter
// Head = the whole text and Text becomes empty.
void SplitHead(std::string& text, std::string_view delimiter, std::string& head);
// Delimiters = opening and closing character (one character serves as both): the text
// after the first opening character up to the first closing one after it, or to the end.
std::string ExtractBetween(std::string_view text, std::string_view delimiters);
// Two delimiters: the text between the first opening and the first closing character of
// the whole text (a missing opening character counts as position 0); empty when the
// closing one is missing or not at least two places after the opening one. One
// delimiter: the text after its first occurrence (the whole text when it does not occur).
std::string ExtractEnclosed(std::string_view text, std::string_view delimiters);
// The N-th field (N from 1) of a delimited line with double-quoted stretches.
std::string CsvField(std::string_view line, char delimiter, int n);
// The text in double quotes unless it already holds a double quote.
std::string QuoteIfNeeded(std::string_view text);
// The trimmed text; when it holds a double quote, the part after the first one up to the
// next one (to the end when there is no second one).
std::string Unquote(std::string_view text);
// Drops "<...>" tags: copies characters while as many "<" as ">" have been seen.
std::string StripTags(std::string_view text);
// Replaces Old by New until Old no longer occurs (searching again from the start), when
// New is shorter than Old and does not contain it; otherwise in one left-to-right pass.
// An empty Old leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);
// Position of the last occurrence of Sub; 0 when either is empty or Sub does not occur.
std::size_t LastPos(std::string_view sub, std::string_view text);
// Position of the first occurrence of Sub (0 when none or Sub is empty), also stored in
// position.
std::size_t FindPos(std::string_view sub, std::string_view text, std::size_t& position);
// Non-overlapping occurrences of Sub, left to right; 0 for an empty Sub.
std::size_t CountOccurrences(std::string_view sub, std::string_view text);

// ---- Small helpers ----

inline std::string IifStr(bool flag, const std::string& whenTrue, const std::string& whenFalse) {
  return flag ? whenTrue : whenFalse;
}
inline char IifChar(bool flag, char whenTrue, char whenFalse) { return flag ? whenTrue : whenFalse; }
inline std::uint8_t IifByte(bool flag, std::uint8_t whenTrue, std::uint8_t whenFalse) {
  return flag ? whenTrue : whenFalse;
}
inline std::int32_t IifInt(bool flag, std::int32_t whenTrue, std::int32_t whenFalse) {
  return flag ? whenTrue : whenFalse;
}
inline std::uint32_t IifCardinal(bool flag, std::uint32_t whenTrue, std::uint32_t whenFalse) {
  return flag ? whenTrue : whenFalse;
}
inline std::int32_t ClampInt(std::int32_t value, std::int32_t lo, std::int32_t hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}
inline std::uint32_t ClampCardinal(std::uint32_t value, std::uint32_t lo, std::uint32_t hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}
inline bool InRange(std::int64_t value, std::int64_t lo, std::int64_t hi) { return lo <= value && value <= hi; }
inline std::uint16_t LowWord(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFFu); }
// Hi * 65536 + the low 16 bits of Lo.
inline std::int64_t MakeLong(std::int32_t hi, std::int32_t lo) {
  return static_cast<std::int64_t>(hi) * 65536 + (static_cast<std::uint32_t>(lo) & 0xFFFFu);
}
inline void SwapBytes(std::uint8_t& a, std::uint8_t& b) {
  const std::uint8_t t = a;
  a = b;
  b = t;
}
// Edges included.
inline bool PointInRect(std::int32_t x, std::int32_t y, const tRect& rect) {
  return rect.Left <= x && x <= rect.Right && rect.Top <= y && y <= rect.Bottom;
}
// True when value occurs among the first n bytes.
inline bool ByteInBuffer(std::uint8_t value, const std::uint8_t* buffer, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (buffer[i] == value) return true;
  return false;
}
// Milliseconds from Start to Now of two tick counts; across a wrap 4294967295 - Start + Now.
inline std::uint32_t ElapsedTicks(std::uint32_t start, std::uint32_t now) {
  return now >= start ? now - start : 4294967295u - start + now;
}

}  // namespace tavo
