/*
 * Keeps INI-style settings in memory and writes them back whole, and also edits one value directly
 * inside a file's text. tMemIniFile parses text into sections of "key=value" lines with SetText,
 * serves typed reads and writes against those lines, and turns them back into CRLF text with
 * GetText. tConfig builds on it: its constructor creates the folder and loads the file, and if the
 * file cannot be read it either moves it aside or marks it to be left untouched. The Write...Def
 * methods store a value only when it differs from its default, and they set Modified.
 * tConfig::UpdateFile checks the size limit, replaces the file atomically, records the outcome in
 * lastWrite_ and logs a failure once until a write succeeds.
 */
#include "files/cnfigini.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/FileLocks.h"
#include "platform/Locale.h"
#include "platform/UserDialogs.h"

namespace tavo {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Every control byte and the space count as blank; bytes above 127 do not, so UTF-8 text is never
// trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// The name part of a line: the text before its first "=" (a line without "=" has none).
bool LineName(const std::string& line, std::string_view& name) {
  const auto eq = line.find('=');
  if (eq == std::string::npos) return false;
  name = std::string_view(line).substr(0, eq);
  return true;
}

// Whole decimal, or hexadecimal after "$" or "0x"; false when it does not convert.
bool ParseInt64(const std::string& text, std::int64_t& value) {
  // Leading blanks are skipped but trailing ones are not: from_chars must consume the whole rest,
  // so "12 " fails.
  std::string_view s = text;
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  std::uint64_t mag = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), mag, base);
  // A sign after the prefix, or any text left after the digits, makes the whole text fail.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (neg) {
    // The magnitude is read unsigned so that "-9223372036854775808" fits: it equals INT64_MAX+1
    // and maps to INT64_MIN without overflowing.
    if (mag > static_cast<std::uint64_t>(INT64_MAX) + 1) return false;
    value = mag == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(mag);
  } else {
    if (mag > static_cast<std::uint64_t>(INT64_MAX)) return false;
    value = static_cast<std::int64_t>(mag);
  }
  return true;
}

// General float text with "." as decimal separator: 15 significant digits, "E" exponent.
std::string FloatText(double value) {
  char buf[64];
  // Fifteen significant digits, so 0.1 prints as "0.1" instead of its full binary expansion.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  const auto e = s.find('e');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    // The exponent loses its "+" and leading zeros: "1e+20" becomes "1E20" and "1.5e-07" becomes
    // "1.5E-7".
    s = mant + "E" + (neg ? "-" : "") + exp;
  }
  return s;
}

bool ParseFloat(const std::string& text, double& value) {
  std::string s = Trim(text);
  // The locale's decimal separator is turned into "." before parsing, so "3,5" reads as 3.5 where
  // the separator is a comma; a "." in the text is still accepted.
  const char sep = FormatSettings().DecimalSeparator;
  if (sep != '.') std::replace(s.begin(), s.end(), sep, '.');
  std::string_view v = s;
  // from_chars rejects a leading "+", so it is dropped here; it handles a "-" itself.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), value);
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

// Whole numbers separated by Sep; false on anything else.
bool SplitNumbers(std::string_view text, char sep, std::vector<int>& numbers) {
  numbers.clear();
  size_t p = 0;
  while (true) {
    int v = 0;
    const auto r = std::from_chars(text.data() + p, text.data() + text.size(), v);
    // A negative number, an empty part or a number too large for int makes the whole text fail.
    if (r.ec != std::errc() || v < 0) return false;
    numbers.push_back(v);
    p = static_cast<size_t>(r.ptr - text.data());
    if (p == text.size()) return true;
    // Each number must be followed by Sep or by the end, so a trailing Sep leaves an empty part:
    // "1:2:" is rejected.
    if (text[p] != sep) return false;
    ++p;
  }
}

// A date in the locale's short date order ("m/d/yyyy", "dd.mm.yyyy", "yyyy-mm-dd" ...).
bool ParseDate(std::string_view text, tDateTime& value) {
  const tFormatSettings& fs = FormatSettings();
  std::string order;
  // The first d, m and y letters of the short date format give the field order: "dd.MM.yyyy" gives
  // "dmy".
  for (char c : fs.ShortDateFormat) {
    const char l = LowerAscii(c);
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  // A format that lacks any of the three letters falls back to month, day, year.
  if (order.size() != 3) order = "mdy";
  std::vector<int> n;
  if (!SplitNumbers(text, fs.DateSeparator, n) || n.size() != 3) return false;
  int y = n[order.find('y')], m = n[order.find('m')], d = n[order.find('d')];
  // Two-digit years pivot at 50, so 49 becomes 2049 and 50 becomes 1950; a year of 100 or more is
  // kept as written.
  if (y < 100) y += y < 50 ? 2000 : 1900;
  if (!IsValidDate(y, m, d)) return false;
  value = EncodeDate(y, m, d);
  return true;
}

// Reads hours and minutes, optional seconds, then an optional "." with milliseconds up to 999. The
// digits after "." are a whole count, so "7:05:09.25" gives 25 ms, not 250.
bool ParseTime(std::string_view text, tDateTime& value) {
  std::vector<int> n;
  std::string_view main = text;
  int ms = 0;
  const auto dot = text.find('.');
  if (dot != std::string_view::npos) {
    main = text.substr(0, dot);
    std::vector<int> z;
    if (!SplitNumbers(text.substr(dot + 1), ':', z) || z.size() != 1 || z[0] > 999) return false;
    ms = z[0];
  }
  if (!SplitNumbers(main, ':', n) || n.size() < 2 || n.size() > 3) return false;
  if (n.size() == 2) n.push_back(0);
  if (n[0] > 23 || n[1] > 59 || n[2] > 59) return false;
  value = EncodeTime(n[0], n[1], n[2], ms);
  return true;
}

// One line of a text: [Start, End) its bytes, Next where the following line begins.
struct tTextLine {
  std::size_t Start = 0, End = 0, Next = 0;
};

// The lines of a text (CRLF, CR or LF ends), as the store reads and edits them.
std::vector<tTextLine> TextLines(std::string_view text) {
  std::vector<tTextLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    tTextLine line;
    line.Start = pos;
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    line.End = end;
    pos = end;
    // A CR followed directly by LF ends one line; a lone CR or LF ends a line too, so "a\r\rb" has
    // an empty middle line.
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    line.Next = pos;
    lines.push_back(line);
  }
  // A text that ends in a line break has no empty line after it, and an empty text has no lines.
  return lines;
}

// A "[name]" line (trimmed), its name trimmed.
bool SectionLine(const std::string& line, std::string& name) {
  // The caller passes a trimmed line; blanks inside the brackets are trimmed here, so "[ a ]"
  // gives the name "a".
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = Trim(std::string_view(line).substr(1, line.size() - 2));
  return true;
}

}  // namespace

// Every control byte and DEL becomes a space, so a value cannot start a new line or section; the
// length stays the same.
std::string IniLineText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') c = ' ';
  return out;
}

bool ReadIniFileText(const std::string& fileName, std::string& text) {
  text.clear();
  // A missing file is not an error: it reads as empty text and gives true.
  if (!FileExists(fileName)) return true;
  return ReadWholeFile(fileName, text, kIniFileLimit);
}

bool IniTextFits(const std::string& fileName, std::string_view text) {
  // A text at or below the limit passes silently; a larger one is logged and errno is set to EFBIG
  // for the caller.
  if (text.size() <= kIniFileLimit.MaxBytes) return true;
  LogFmt("Config(%s): not written: %d bytes, more than an ini file may hold ",
         {DisplayPath(fileName), static_cast<std::int64_t>(text.size())});
  errno = EFBIG;
  return false;
}

// Edits one value while keeping every other byte, comment and line end. The first line of the
// section with a matching key, ignoring case, gets the new value. Otherwise a key line is added
// after the last line of the section's first instance, or a new section is appended.
std::string SetIniValueInText(const std::string& text, const std::string& section, const std::string& key,
                              const std::string& value) {
  const std::string cleanValue = IniLineText(value);
  const std::vector<tTextLine> lines = TextLines(text);
  // New lines take the line end of the text's first line, or CRLF when the text has no line end.
  std::string eol = "\r\n";
  if (!lines.empty() && lines.front().End < lines.front().Next)
    eol = text.substr(lines.front().End, lines.front().Next - lines.front().End);

  bool inSection = false;      // a line of an instance of the section
  bool firstInstance = false;  // of its first instance
  bool seen = false;
  std::size_t lastOfFirst = 0;  // the line after which a new key goes
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const tTextLine& l = lines[i];
    const std::string line = Trim(std::string_view(text).substr(l.Start, l.End - l.Start));
    // Comments and blank lines neither end a section nor move the insertion point.
    if (line.empty() || line[0] == ';') continue;
    std::string name;
    if (SectionLine(line, name)) {
      // Every instance of the section is searched for the key, but only the first instance gets a
      // new line.
      inSection = SameText(name, section);
      firstInstance = inSection && !seen;
      if (firstInstance) {
        seen = true;
        lastOfFirst = i;
      }
      continue;
    }
    if (!inSection) continue;
    if (firstInstance) lastOfFirst = i;
    const auto eq = line.find('=');
    if (eq == std::string::npos || !SameText(Trim(std::string_view(line).substr(0, eq)), key)) continue;
    // The value runs from after the "=" to the end of the line.
    const std::size_t at = text.find('=', l.Start) + 1;
    // Spaces before the "=" stay and old spacing after it is lost: "key = old" becomes "key =new".
    return text.substr(0, at) + cleanValue + text.substr(l.End);
  }
  const std::string newLine = IniLineText(key) + "=" + cleanValue + eol;
  if (seen) {
    const tTextLine& l = lines[lastOfFirst];
    // When that line is the last one of the text and has no line end, a line end is added before
    // the new line.
    const std::string end = l.End < l.Next ? std::string() : eol;  // the file's last line has no end
    return text.substr(0, l.Next) + end + newLine + text.substr(l.Next);
  }
  std::string out = text;
  // A text that does not end in a line break gets one before the new section.
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
  return out + "[" + IniLineText(section) + "]" + eol + newLine;
}

// ---- tMemIniFile

tMemIniFile::tMemIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

tMemIniFile::tSection* tMemIniFile::FindSection(const std::string& name) {
  for (auto& s : sections_)
    if (SameText(s.Name, name)) return &s;
  return nullptr;
}

const tMemIniFile::tSection* tMemIniFile::FindSection(const std::string& name) const {
  for (const auto& s : sections_)
    if (SameText(s.Name, name)) return &s;
  return nullptr;
}

// Gives the index of the first line whose name before "=" equals Key ignoring case, or -1; a line
// without "=" never matches.
int tMemIniFile::FindKey(const tSection& section, const std::string& key) {
  for (size_t i = 0; i < section.Lines.size(); ++i) {
    std::string_view name;
    if (LineName(section.Lines[i], name) && SameText(name, key)) return static_cast<int>(i);
  }
  return -1;
}

void tMemIniFile::SetText(const std::string& text) {
  sections_.clear();
  tSection* current = nullptr;
  for (const tTextLine& l : TextLines(text)) {
    const std::string line = Trim(std::string_view(text).substr(l.Start, l.End - l.Start));
    if (line.empty() || line[0] == ';') continue;
    if (std::string name; SectionLine(line, name)) {
      // Names are compared ignoring case, so "[A]" and a later "[a]" form one section under the
      // first spelling.
      current = FindSection(name);  // a repeated section adds to the first
      if (!current) {
        sections_.push_back(tSection{name, {}});
        current = &sections_.back();
      }
      continue;
    }
    if (!current) continue;  // text before the first section has no place here
    const auto eq = line.find('=');
    // A key line is stored as the trimmed key, "=" and the trimmed value; a line without "=" keeps
    // its trimmed text and shows up in ReadSectionValues.
    std::string stored = line;
    if (eq != std::string::npos) {
      const std::string key = Trim(std::string_view(line).substr(0, eq));
      stored = key + "=" + Trim(std::string_view(line).substr(eq + 1));
      if (FindKey(*current, key) >= 0) continue;  // the first of repeated keys is the one read
    }
    current->Lines.push_back(std::move(stored));
  }
}

std::string tMemIniFile::GetText() const {
  std::string out;
  for (const auto& s : sections_) {
    // Every section, even an empty one, gets CRLF line ends and a blank line after it; comments
    // and text before the first section are not written back.
    out += "[" + s.Name + "]\r\n";
    for (const auto& line : s.Lines) out += line + "\r\n";
    out += "\r\n";
  }
  return out;
}

bool tMemIniFile::LoadFromFile() {
  // A missing file leaves the sections as they are and counts as loaded.
  if (!FileExists(fileName_)) return true;
  std::string data;
  // On a read failure the sections are left untouched, and tConfig's constructor reads errno to
  // explain the failure.
  if (!ReadIniFileText(fileName_, data)) return false;
  SetText(data);
  return true;
}

std::string tMemIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const tSection* s = FindSection(section);
  if (!s) return def;
  const int i = FindKey(*s, key);
  if (i < 0) return def;
  const std::string& line = s->Lines[static_cast<size_t>(i)];
  // The value is everything after the first "=", so "a=b=c" reads "b=c" for key "a".
  return line.substr(line.find('=') + 1);
}

void tMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A line break in any of them would start a line of its own in the file.
  const std::string name = IniLineText(section);
  const std::string k = IniLineText(key);
  const std::string line = k + "=" + IniLineText(value);
  // The cleaned name is looked up, so an existing section with that name is reused; a new section
  // goes at the end.
  tSection* s = FindSection(name);
  if (!s) {
    sections_.push_back(tSection{name, {}});
    s = &sections_.back();
  }
  const int i = FindKey(*s, k);
  // An existing key keeps its position and takes the cleaned spelling given here.
  if (i >= 0) s->Lines[static_cast<size_t>(i)] = line;
  else s->Lines.push_back(line);
}

std::int32_t tMemIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const {
  const std::string text = ReadString(section, key, "");
  std::int64_t v = 0;
  if (text.empty() || !ParseInt64(text, v)) return def;
  // A value outside the 32-bit range gives the default, except a hex text of up to 32 bits:
  // "$FFFFFFFF" is 4294967295 and reads as -1.
  if (v < INT32_MIN || v > INT32_MAX) {
    // Hexadecimal texts of 32 bits read as their bit pattern.
    if (v > INT32_MAX && v <= static_cast<std::int64_t>(UINT32_MAX) && text.find_first_of("$xX") != std::string::npos)
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return def;
  }
  return static_cast<std::int32_t>(v);
}

void tMemIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

bool tMemIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // Any nonzero number reads as true; a text that is not a number gives the default.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void tMemIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string tMemIniFile::ReadBinaryStream(const std::string& section, const std::string& key) const {
  const std::string text = ReadString(section, key, "");
  std::string bytes;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // Reads two hex digits per byte in either case. It stops at the first pair that is not hex and
  // ignores an odd last digit, so "4A6" gives the single byte 0x4A.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

void tMemIniFile::WriteBinaryStream(const std::string& section, const std::string& key, const std::string& bytes) {
  // Writes two upper-case hex digits per byte, so ReadBinaryStream gives back exactly these bytes.
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  WriteString(section, key, text);
}

double tMemIniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
  const std::string text = ReadString(section, key, "");
  double v = 0;
  if (text.empty() || !ParseFloat(text, v)) return def;
  return v;
}

void tMemIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  // The text always uses "."; ParseFloat reads it back under any locale because it also accepts
  // ".".
  WriteString(section, key, FloatText(value));
}

tDateTime tMemIniFile::ReadDate(const std::string& section, const std::string& key, tDateTime def) const {
  tDateTime v = 0;
  // The date is read in the locale's short date order; a value with a time part fails and gives
  // the default.
  return ParseDate(Trim(ReadString(section, key, "")), v) ? v : def;
}

tDateTime tMemIniFile::ReadDateTime(const std::string& section, const std::string& key, tDateTime def) const {
  const std::string text = Trim(ReadString(section, key, ""));
  // Date and time are split at the first space; without a space the result is the date at
  // midnight.
  const auto blank = text.find(' ');
  tDateTime d = 0, t = 0;
  if (!ParseDate(std::string_view(text).substr(0, blank), d)) return def;
  if (blank != std::string::npos && !ParseTime(Trim(std::string_view(text).substr(blank + 1)), t)) return def;
  return d + t;
}

tDateTime tMemIniFile::ReadTime(const std::string& section, const std::string& key, tDateTime def) const {
  tDateTime v = 0;
  return ParseTime(Trim(ReadString(section, key, "")), v) ? v : def;
}

void tMemIniFile::WriteDate(const std::string& section, const std::string& key, tDateTime value) {
  WriteString(section, key, DateToStr(value));
}

void tMemIniFile::WriteDateTime(const std::string& section, const std::string& key, tDateTime value) {
  std::string text = DateToStr(value);
  // The time is added only when the value has a fraction of a day, so midnight is written as a
  // date alone; seconds are kept but milliseconds are not.
  if (value != std::floor(value)) text += " " + FormatDateTime("hh:nn:ss", value);
  WriteString(section, key, text);
}

void tMemIniFile::WriteTime(const std::string& section, const std::string& key, tDateTime value) {
  WriteString(section, key, FormatDateTime("hh:nn:ss", value));
}

std::vector<std::string> tMemIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  if (const tSection* s = FindSection(section))
    for (const auto& line : s->Lines) {
      std::string_view name;
      // Only lines with "=" give a name, and names come in stored order.
      if (LineName(line, name)) keys.emplace_back(name);
    }
  return keys;
}

std::vector<std::string> tMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.Name);
  return names;
}

// For "a", the sections "a\b", "A\B\c" and "a\x" give "b" and "x": only the first level after the
// prefix, each name once ignoring case, in the order found.
std::vector<std::string> tMemIniFile::ReadSubSections(const std::string& section) const {
  std::vector<std::string> names;
  const std::string prefix = section + "\\";
  for (const auto& s : sections_) {
    if (s.Name.size() <= prefix.size() || !SameText(std::string_view(s.Name).substr(0, prefix.size()), prefix)) continue;
    std::string sub = s.Name.substr(prefix.size());
    const auto bs = sub.find('\\');
    if (bs != std::string::npos) sub.resize(bs);
    if (sub.empty()) continue;
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, sub); }))
      names.push_back(sub);
  }
  return names;
}

std::vector<std::string> tMemIniFile::ReadSectionValues(const std::string& section) const {
  // Returns a copy of the stored lines, both "key=value" lines and lines without "=".
  if (const tSection* s = FindSection(section)) return s->Lines;
  return {};
}

void tMemIniFile::EraseSection(const std::string& section) {
  // Removes every section whose name matches ignoring case; a missing section is not an error.
  sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                 [&](const tSection& s) { return SameText(s.Name, section); }),
                  sections_.end());
}

void tMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  tSection* s = FindSection(section);
  if (!s) return;
  // The key is looked up again after each erase because indices shift, so every line with that key
  // name is removed.
  for (int i = FindKey(*s, key); i >= 0; i = FindKey(*s, key)) s->Lines.erase(s->Lines.begin() + i);
}

bool tMemIniFile::UpdateFile() {
  const std::string text = GetText();
  // An oversized text is never written; WriteFileAtomic logs its own failures.
  return IniTextFits(fileName_, text) && WriteFileAtomic(fileName_, text);
}

bool tMemIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const tSection* s = FindSection(section);
  return s && FindKey(*s, key) >= 0;
}

bool tMemIniFile::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

// ---- tConfig

tConfig::tConfig(const std::string& fileName) : tMemIniFile(fileName) {
  std::string folder = ExtractFilePath(fileName);
  // The result of creating the folder is not checked, so a failure only shows up when saving.
  if (!folder.empty()) EnsureDirExists(folder);
  // A file that exists but cannot be read is dealt with at once, using errno from the failed load.
  if (!LoadFromFile()) KeepUnreadableFile(errno);
  // From here on, Write...Def calls remove keys whose value equals the default.
  DeleteDefaults = true;
}

void tConfig::KeepUnreadableFile(int error) {
  // EFBIG and EINVAL get their own wording; any other error uses strerror's text.
  const std::string why = error == EFBIG    ? std::string("it is larger than any settings file")
                          : error == EINVAL ? std::string("it is not a plain file")
                                            : std::string(std::strerror(error));
  LogFmt("Config.create(%s): cannot read the file (%s) ", {DisplayPath(fileName_), why});
  // The settings start empty, whatever the load read before it failed.
  sections_.clear();
  tMessageRequest request;
  request.Icon = tDialogIcon::Warning;
  request.Text = "The settings file " + fileName_ + " cannot be read: " + why + ".";
  if (KeepFileAside(fileName_, keptAs_)) {
    LogFmt("Config.create: the unreadable file is kept as %s ", {DisplayPath(keptAs_)});
    request.Detail = "It has been kept as " + keptAs_ + ", and the program starts with its default settings.";
  } else {
    // errno is copied at once, because the logging and string building that follow can change it.
    const int err = errno;
    LogFmt("Config.create: the unreadable file cannot be kept aside (%s); it is not written ", {std::strerror(err)});
    // From now on tConfig::UpdateFile leaves this file untouched instead of overwriting the file
    // that could not be read.
    leaveFile_ = true;
    request.Detail = "It could not be moved aside (" + std::string(std::strerror(err)) +
                     "), so it is left as it is: the program starts with its default settings and does not save "
                     "them in that file.";
  }
  UserDialogs().ShowMessage(request);
}

tConfig::~tConfig() {
  // Changes not yet saved are written at destruction through PurgeEmptyKeys, which also drops
  // empty values first.
  if (Modified) PurgeEmptyKeys();
}

bool tConfig::OpenSection(const std::string& section) {
  CurrentSection = section;
  // The current section is set even when it does not exist, so later Cur writes can create it; the
  // result only says whether it existed.
  return SectionExists(section);
}

bool tConfig::Save() {
  if (!UpdateFile()) return false;
  // Modified is cleared only after a successful write, so a failed save is tried again by the
  // destructor.
  Modified = false;
  return true;
}

bool tConfig::GetBool(const std::string& section, const std::string& key, bool def) const { return ReadBool(section, key, def); }
std::int32_t tConfig::GetInteger(const std::string& section, const std::string& key, std::int32_t def) const {
  return ReadInteger(section, key, def);
}
std::string tConfig::GetString(const std::string& section, const std::string& key, const std::string& def) const {
  return ReadString(section, key, def);
}
bool tConfig::GetCurBool(const std::string& key, bool def) const { return ReadBool(CurrentSection, key, def); }
std::int32_t tConfig::GetCurInteger(const std::string& key, std::int32_t def) const { return ReadInteger(CurrentSection, key, def); }
std::string tConfig::GetCurString(const std::string& key, const std::string& def) const { return ReadString(CurrentSection, key, def); }
bool tConfig::KeyExists(const std::string& section, const std::string& key) const { return ValueExists(section, key); }
bool tConfig::CurKeyExists(const std::string& key) const { return ValueExists(CurrentSection, key); }

void tConfig::WriteCurStringDef(const std::string& key, const std::string& value, const std::string& def) {
  // When there is no current section nothing is written and Modified stays as it was.
  if (!HasCurrentSection()) return;
  // A value equal to its default is not stored; with DeleteDefaults the key is removed, so reading
  // falls back to the default.
  if (value != def) WriteString(CurrentSection, key, value);
  else DeleteDefault(CurrentSection, key);
  Modified = true;
}

void tConfig::WriteCurIntegerDef(const std::string& key, std::int32_t value, std::int32_t def) {
  if (!HasCurrentSection()) return;
  if (value != def) WriteInteger(CurrentSection, key, value);
  else DeleteDefault(CurrentSection, key);
  Modified = true;
}

void tConfig::WriteCurInt64Def(const std::string& key, std::int64_t value, std::int64_t def) {
  if (!HasCurrentSection()) return;
  // The value is stored as decimal text; ReadInteger gives its default for a value outside the
  // 32-bit range.
  if (value != def) WriteString(CurrentSection, key, std::to_string(value));
  else DeleteDefault(CurrentSection, key);
  Modified = true;
}

void tConfig::WriteCurBoolDef(const std::string& key, bool value, bool def) {
  if (!HasCurrentSection()) return;
  if (value != def) WriteBool(CurrentSection, key, value);
  else DeleteDefault(CurrentSection, key);
  Modified = true;
}

void tConfig::WriteStringDef(const std::string& section, const std::string& key, const std::string& value, const std::string& def) {
  // These set CurrentSection as a side effect, and later Cur calls then use it.
  CurrentSection = section;
  WriteCurStringDef(key, value, def);
}

void tConfig::WriteIntegerDef(const std::string& section, const std::string& key, std::int32_t value, std::int32_t def) {
  CurrentSection = section;
  WriteCurIntegerDef(key, value, def);
}

void tConfig::WriteInt64Def(const std::string& section, const std::string& key, std::int64_t value, std::int64_t def) {
  CurrentSection = section;
  WriteCurInt64Def(key, value, def);
}

void tConfig::WriteBoolDef(const std::string& section, const std::string& key, bool value, bool def) {
  CurrentSection = section;
  WriteCurBoolDef(key, value, def);
}

void tConfig::WriteFloatDef(const std::string& section, const std::string& key, double value, double def) {
  // The value is rounded to six decimals before writing, so 0.12345678 is stored as "0.123457".
  // The comparison with the default uses the unrounded value, and CurrentSection is neither needed
  // nor changed.
  if (value == def) DeleteDefault(section, key);
  else WriteString(section, key, FloatText(std::round(value * 1e6) / 1e6));
  Modified = true;
}

void tConfig::ReadFormPlacement(const std::string& section, const std::string& key, tFormPlacementTarget* form) {
  CurrentSection = section;
  ReadCurFormPlacement(key, form);
}

void tConfig::ReadCurFormPlacement(const std::string& key, tFormPlacementTarget* form) {
  if (!form || !CurKeyExists(key)) return;
  const std::string v = GetCurString(key, "");
  if (v.empty()) return;
  // Five fields: left, top, width, height and a maximized flag; fields missing from a short text
  // stay 0.
  int n[5] = {0, 0, 0, 0, 0};
  size_t p = 0;
  for (int& x : n) {
    bool neg = false;
    // A field may start with "-"; digits are read up to the first non-digit, and the value stops
    // growing at INT32_MAX.
    if (p < v.size() && v[p] == '-') {
      neg = true;
      ++p;
    }
    std::int64_t r = 0;
    while (p < v.size() && v[p] >= '0' && v[p] <= '9') {
      r = std::min<std::int64_t>(r * 10 + (v[p] - '0'), INT32_MAX);
      ++p;
    }
    x = static_cast<int>(neg ? -r : r);
    // Any single character is skipped as the separator without checking what it is.
    ++p;  // the separator
  }
  // Negative positions become 0, a width up to 200 becomes 200 and a height up to 480 becomes 480.
  // For example, "-5,10,150,600,0" sets 0, 10, 200, 600.
  const int left = std::max(n[0], 0);
  const int top = std::max(n[1], 0);
  const int width = n[2] < 201 ? 200 : n[2];
  const int height = n[3] < 481 ? 480 : n[3];
  form->SetBounds(left, top, width, height);
  // Only a flag of exactly 1 maximizes, and this happens after SetBounds has applied the stored
  // size.
  if (n[4] == 1) form->Maximize();
}

void tConfig::WriteFormPlacement(const std::string& section, const std::string& key, const tFormPlacementTarget* form) {
  CurrentSection = section;
  WriteCurFormPlacement(key, form);
}

void tConfig::WriteCurFormPlacement(const std::string& key, const tFormPlacementTarget* form) {
  if (!form || !HasCurrentSection()) return;
  std::string text;
  if (form->IsMaximized()) {
    // A maximized form keeps its stored normal bounds: the old text is reused with its last
    // character set to "1". With no stored text, an empty value is written.
    text = GetCurString(key, "");
    if (text.size() > 1) text.back() = '1';
  } else {
    // A form that is not maximized writes its bounds, with width and height at least 200, and the
    // flag 0.
    text = Format("%d,%d,%d,%d,%d",
                  {form->Left(), form->Top(), std::max(form->Width(), 200), std::max(form->Height(), 200), 0});
  }
  WriteString(CurrentSection, key, text);
  Modified = true;
}

void tConfig::DeleteDefault(const std::string& section, const std::string& key) {
  // With DeleteDefaults off, the old stored value stays when the new value equals the default.
  if (DeleteDefaults) DeleteKey(section, key);
}

void tConfig::PurgeEmptyKeys() {
  // Sections and lines are walked from the end, so an erase does not shift the entries still to be
  // visited.
  for (size_t si = sections_.size(); si-- > 0;) {
    auto& lines = sections_[si].Lines;
    for (size_t li = lines.size(); li-- > 0;) {
      const std::string t = Trim(lines[li]);
      const auto eq = t.find('=');
      // A line whose trimmed text ends right after its first "=" has an empty value and is
      // dropped, such as "key=" or "key = ".
      if (eq != std::string::npos && eq + 1 == t.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(li));
    }
    // What is left holds values; lines without a key name do not keep a section.
    const bool hasKey = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      std::string_view name;
      return LineName(line, name) && !Trim(name).empty();
    });
    if (!hasKey) sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(si));
  }
  // Writes the result at once; the outcome is kept in lastWrite_ but not returned.
  UpdateFile();
}

bool tConfig::UpdateFile() {
  if (fileName_.empty()) return false;
  if (leaveFile_) {
    // Left as it is, which the user was told when it could not be read: not a failed write.
    lastWrite_ = tReplaceResult{};
    // The recorded stage is Locked, with error 0.
    lastWrite_.Stage = tReplaceResult::tStage::Locked;
    return false;
  }
  const std::string text = GetText();
  if (!IniTextFits(fileName_, text)) {
    lastWrite_ = tReplaceResult{};
    // An oversized text is recorded as a Write failure with EFBIG, and the file is not touched.
    lastWrite_.Stage = tReplaceResult::tStage::Write;
    lastWrite_.Error = EFBIG;
    return false;
  }
  const tReplaceResult r = ReplaceFileAtomically(fileName_, text);
  lastWrite_ = r;
  if (r.Ok) {
    failureLogged_ = false;
    return true;
  }
  // Only the first failure in a row is logged; a success resets the flag, so the next failure is
  // logged again.
  if (!failureLogged_) {
    failureLogged_ = true;
    LogFmt("Config.UpdateFile(%s): not written (%s, error %d) ",
           {DisplayPath(fileName_), r.Stage == tReplaceResult::tStage::Locked ? "locked or read-only" : "write failed", r.Error});
  }
  return false;
}

}  // namespace tavo
