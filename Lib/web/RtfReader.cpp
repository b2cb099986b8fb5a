/*
 * Turns a message's rich text into styled UTF-8 runs, with hard limits on input size, output size
 * and group depth. ReadRtf sends text that does not start with "{\rtf" down a plain-text path.
 * Otherwise tRtfParser walks the bytes once: braces save and restore a tGroupState, control words
 * go through ControlAt and Word, and every character reaches Put. Put routes each character by the
 * group's destination into the colour table, a field instruction, nowhere, or a styled run. A
 * HYPERLINK field's instruction becomes the Link of the runs in its result group.
 * LinkPlainAddresses and AlertLinkTarget then work on the finished runs.
 */
#include "web/RtfReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/QorUtilsText.h"

namespace tavo {

namespace {

// Windows-1252's characters 0x80 to 0x9F (0 where it has none).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};

// Bytes 0x80 to 0x9F go through the table, and its gaps become '?'. All other bytes keep their
// value, which for 0xA0 and up matches Latin-1.
char32_t FromCp1252(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) {
    const char32_t u = kCp1252High[c - 0x80];
    return u ? u : U'?';
  }
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogate code points cannot be encoded in UTF-8 and become U+FFFD. Worked example: U+00E9 is
  // below 0x800, so it gives 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
  if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Where the characters of the current group go.
enum class tDest { Text, FieldInstruction, ColorTable, Skip };

// Pushed on '{' and restored on '}', so formatting set inside a group ends with that group.
struct tGroupState {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int HalfPoints = 0;
  int ColorIndex = 0;
  int UnicodeSkip = 1;
  tDest Dest = tDest::Text;
  int Field = -1;  // the field whose group this is, or -1
  // The link target carried by the text runs of this group.
  std::string Link;
};

struct tField {
  std::string Instruction;
};

struct tColor {
  bool Set = false;
  std::uint32_t Rgb = 0;
};

// The target of "HYPERLINK "url" \o ..." (the first quoted text, else the first word).
std::string HyperlinkTarget(const std::string& instruction) {
  std::string s = instruction;
  const auto start = s.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  s = s.substr(start);
  // A shorter string gives a shorter substring, which simply fails to match; the comparison
  // ignores case.
  if (!SameText(s.substr(0, 9), "HYPERLINK")) return {};
  s = s.substr(9);
  const auto at = s.find_first_not_of(" \t\r\n");
  if (at == std::string::npos) return {};
  s = s.substr(at);
  if (s[0] == '"') {
    const auto end = s.find('"', 1);
    return s.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  }
  if (s[0] == '\\') return {};  // a switch only (a link inside the document)
  return s.substr(0, s.find_first_of(" \t\r\n"));
}

bool IsSkippedDestination(const std::string& word) {
  // The whole group of any of these words is dropped. The comparison is case-sensitive.
  static const char* const kWords[] = {
      "fonttbl", "stylesheet", "info", "pict", "object", "objdata", "header", "headerl", "headerr", "headerf",
      "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable", "revtbl", "rsidtbl",
      "generator", "xmlnstbl", "themedata", "colorschememapping", "datastore", "latentstyles", "filetbl",
      "nonshppict", "shppict", "shp", "shpinst", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend",
      "pgdsctbl", "mmathPr", "private", "template", "docvar", "userprops", "xe", "tc", "txe", "blipuid"};
  for (const char* w : kWords)
    if (word == w) return true;
  return false;
}

class tRtfParser {
 public:
  // in_ is a reference, so the input must outlive the parser. ReadRtf builds the parser and parses
  // within one expression.
  explicit tRtfParser(const std::string& input) : in_(input) {}

  tRtfDocument Parse() {
    std::size_t end = in_.size();
    // Bytes past the limit are never looked at.
    if (end > kMaxRtfInput) {
      end = kMaxRtfInput;
      doc_.Truncated = true;
    }
    std::size_t p = 0;
    while (p < end && !stopped_) {
      const char c = in_[p];
      if (c == '{') {
        // Settled before the group changes, so a pending first half is emitted with the style of
        // the group it came from.
        FlushSurrogate();
        // Too deep a nesting stops parsing altogether instead of skipping the group.
        if (static_cast<int>(stack_.size()) >= kMaxRtfDepth) {
          doc_.Truncated = true;
          break;
        }
        stack_.push_back(state_);
        // Inner groups do not inherit the field mark; CurrentField finds the enclosing field
        // through the stack instead.
        state_.Field = -1;
        ++p;
      } else if (c == '}') {
        FlushSurrogate();
        // A stray '}' with nothing open is ignored.
        if (!stack_.empty()) {
          state_ = stack_.back();
          stack_.pop_back();
          if (stack_.empty()) closedOuter_ = true;
        }
        ++p;
        // Closing the outermost group ends the document; anything after it is ignored.
        if (closedOuter_) break;
      } else if (c == '\\') {
        p = ControlAt(p + 1, end);
      } else if (c == '\r' || c == '\n') {
        ++p;
      } else {
        Char(FromCp1252(static_cast<unsigned char>(c)));
        ++p;
      }
    }
    FlushSurrogate();
    // A missing closing brace marks the result as truncated.
    if (!closedOuter_) doc_.Truncated = true;
    return std::move(doc_);
  }

 private:
  // One control word or symbol after its backslash; the position after it.
  std::size_t ControlAt(std::size_t p, std::size_t end) {
    // A backslash at the very end yields nothing.
    if (p >= end) return p;
    const char c = in_[p];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++p;
      switch (c) {
        case '\\': case '{': case '}': Char(static_cast<unsigned char>(c)); break;
        case '~': Char(0x00A0); break;
        case '_': Char(0x2011); break;
        // Returns before the reset below, so the flag reaches the next control word.
        case '*': ignorable_ = true; return p;
        case '\'': {
          int value = 0, digits = 0;
          // Up to two hex digits are read. "\'e9" gives 0xE9, which becomes é; fewer than two
          // digits drops the escape.
          while (digits < 2 && p < end && std::isxdigit(static_cast<unsigned char>(in_[p]))) {
            const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(in_[p])));
            value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
            ++digits;
            ++p;
          }
          if (digits == 2) Char(FromCp1252(static_cast<unsigned char>(value)));
          break;
        }
        case '\r': case '\n': Word("par", false, 0); break;
        default: break;  // "\-", "\|", "\:" and the like
      }
      // Any other control symbol cancels a pending "\*".
      ignorable_ = false;
      return p;
    }
    std::size_t w = p;
    while (p < end && p - w < 32 && std::isalpha(static_cast<unsigned char>(in_[p]))) ++p;
    const std::string word = in_.substr(w, p - w);
    while (p < end && std::isalpha(static_cast<unsigned char>(in_[p]))) ++p;  // an overlong word
    bool hasParam = false;
    long long param = 0;
    bool negative = false;
    // A '-' counts as a sign only when a digit follows it.
    if (p < end && in_[p] == '-' && p + 1 < end && std::isdigit(static_cast<unsigned char>(in_[p + 1]))) {
      negative = true;
      ++p;
    }
    int digits = 0;
    while (p < end && std::isdigit(static_cast<unsigned char>(in_[p]))) {
      // Only the first 10 digits count, so the value fits a long long. The clamp below brings it
      // into int range: "\fs99999999999" becomes 9999999999, then 2147483647, then 3276 through
      // the \fs clamp.
      if (digits < 10) param = param * 10 + (in_[p] - '0');
      ++digits;
      hasParam = true;
      ++p;
    }
    if (negative) param = -param;
    // A single space after a control word only delimits it and is not text.
    if (p < end && in_[p] == ' ') ++p;
    const bool ignorable = ignorable_;
    ignorable_ = false;
    // A "\*" destination is skipped unless it is \fldinst, which fields need. When the group is
    // already skipped, Word drops the word anyway.
    if (ignorable && word != "fldinst" && state_.Dest != tDest::Skip) {
      state_.Dest = tDest::Skip;
      return p;
    }
    Word(word, hasParam, static_cast<int>(std::clamp<long long>(param, -2147483647LL, 2147483647LL)));
    return p;
  }

  void Word(const std::string& word, bool hasParam, int param) {
    // Everything inside a skipped group is ignored until its '}' restores the outer state.
    if (state_.Dest == tDest::Skip) return;
    if (IsSkippedDestination(word)) {
      state_.Dest = tDest::Skip;
      return;
    }
    if (state_.Dest == tDest::ColorTable) {
      const std::uint32_t v = static_cast<std::uint32_t>(std::clamp(param, 0, 255));
      // Components are clamped to 0..255 and packed with red high: \red255\green128\blue0 gives
      // 0xFF8000. Put stores the entry at its ';'.
      if (word == "red") colorEntry_.Rgb = (colorEntry_.Rgb & 0x00FFFF) | v << 16, colorEntry_.Set = true;
      if (word == "green") colorEntry_.Rgb = (colorEntry_.Rgb & 0xFF00FF) | v << 8, colorEntry_.Set = true;
      if (word == "blue") colorEntry_.Rgb = (colorEntry_.Rgb & 0xFFFF00) | v, colorEntry_.Set = true;
      return;
    }
    // "\b" and "\b1" switch on; "\b0" switches off.
    const bool on = !hasParam || param != 0;
    if (word == "par" || word == "line" || word == "sect" || word == "row") {
      Char(U'\n');
    } else if (word == "tab" || word == "cell") {
      Char(U'\t');
    } else if (word == "b") {
      state_.Bold = on;
    } else if (word == "i") {
      state_.Italic = on;
    } else if (word == "ul") {
      state_.Underline = on;
    } else if (word == "ulnone") {
      state_.Underline = false;
    } else if (word == "fs") {
      state_.HalfPoints = hasParam ? std::clamp(param, 0, 3276) : 0;
    } else if (word == "cf") {
      // An index of 0 gives no colour, because Put only colours for indexes above 0.
      state_.ColorIndex = hasParam ? std::max(param, 0) : 0;
    } else if (word == "plain") {
      state_.Bold = state_.Italic = state_.Underline = false;
      state_.HalfPoints = 0;
      state_.ColorIndex = 0;
    } else if (word == "uc") {
      state_.UnicodeSkip = std::clamp(param, 0, 10);
    } else if (word == "u") {
      const int code = std::clamp(param < 0 ? param + 65536 : param, 0, 0x10FFFF);
      if (pendingSkip_ > 0) {
        --pendingSkip_;  // the fallback of the \u before, as Char skips it
      } else if (code >= 0xDC00 && code < 0xE000 && highSurrogate_) {
        // The second half of a pair: one character beyond U+FFFF.
        const char32_t high = highSurrogate_;
        highSurrogate_ = 0;
        Put(0x10000 + ((high - 0xD800) << 10) + (static_cast<char32_t>(code) - 0xDC00));
      } else if (code >= 0xD800 && code < 0xDC00) {
        // An earlier unpaired first half is emitted as U+FFFD before the new one is held.
        FlushSurrogate();
        highSurrogate_ = static_cast<char32_t>(code);
      } else {
        Char(static_cast<char32_t>(code));
      }
      pendingSkip_ = state_.UnicodeSkip;
    } else if (word == "emdash") {
      Char(0x2014);
    } else if (word == "endash") {
      Char(0x2013);
    } else if (word == "bullet") {
      Char(0x2022);
    } else if (word == "lquote") {
      Char(0x2018);
    } else if (word == "rquote") {
      Char(0x2019);
    } else if (word == "ldblquote") {
      Char(0x201C);
    } else if (word == "rdblquote") {
      Char(0x201D);
    } else if (word == "colortbl") {
      state_.Dest = tDest::ColorTable;
      // Each \colortbl starts with a fresh entry; a leading ";" yields an unset entry 0.
      colorEntry_ = tColor{};
    } else if (word == "field") {
      fields_.push_back(tField{});
      // The field belongs to the group that holds \field. Its \fldinst and \fldrslt subgroups find
      // it through CurrentField.
      state_.Field = static_cast<int>(fields_.size()) - 1;
    } else if (word == "fldinst") {
      state_.Dest = tDest::FieldInstruction;
    } else if (word == "fldrslt") {
      state_.Dest = tDest::Text;
      const int f = CurrentField();
      // An instruction other than HYPERLINK gives an empty target, so the result stays plain text.
      if (f >= 0) state_.Link = HyperlinkTarget(fields_[static_cast<std::size_t>(f)].Instruction);
    }
  }

  // The innermost open field.
  int CurrentField() const {
    // Searches from the innermost group outwards.
    if (state_.Field >= 0) return state_.Field;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
      if (it->Field >= 0) return it->Field;
    return -1;
  }

  void Char(char32_t c) {
    // Fallback characters are dropped whatever produced them, including \'hh and symbols.
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    FlushSurrogate();
    Put(c);
  }

  // A first half of a pair that no second half followed: a replacement mark.
  void FlushSurrogate() {
    if (!highSurrogate_) return;
    highSurrogate_ = 0;
    Put(0xFFFD);
  }

  void Put(char32_t c) {
    switch (state_.Dest) {
      case tDest::Skip: return;
      case tDest::ColorTable:
        // Inside the colour table only ';' matters: it closes the current entry.
        if (c == U';') {
          colors_.push_back(colorEntry_);
          colorEntry_ = tColor{};
        }
        return;
      case tDest::FieldInstruction: {
        const int f = CurrentField();
        // Each field instruction is capped at 4096 bytes.
        if (f >= 0 && fields_[static_cast<std::size_t>(f)].Instruction.size() < 4096)
          AppendUtf8(fields_[static_cast<std::size_t>(f)].Instruction, c);
        return;
      }
      case tDest::Text: break;
    }
    if (textSize_ >= kMaxRtfText) {
      doc_.Truncated = true;
      // Setting stopped_ ends the main loop in Parse.
      stopped_ = true;
      return;
    }
    tRtfRun style;
    style.Bold = state_.Bold;
    style.Italic = state_.Italic;
    style.Underline = state_.Underline;
    style.HalfPoints = state_.HalfPoints;
    // A colour applies only when its index exists and the entry had at least one component set.
    if (state_.ColorIndex > 0 && static_cast<std::size_t>(state_.ColorIndex) < colors_.size() &&
        colors_[static_cast<std::size_t>(state_.ColorIndex)].Set) {
      style.HasColor = true;
      style.Color = colors_[static_cast<std::size_t>(state_.ColorIndex)].Rgb;
    }
    style.Link = state_.Link;
    auto& runs = doc_.Runs;
    // Characters in the same style join the last run instead of starting a new one.
    if (runs.empty() || !SameStyle(runs.back(), style)) runs.push_back(std::move(style));
    const std::size_t before = runs.back().Text.size();
    AppendUtf8(runs.back().Text, c);
    // textSize_ counts UTF-8 bytes of visible text, the measure kMaxRtfText limits.
    textSize_ += runs.back().Text.size() - before;
  }

  static bool SameStyle(const tRtfRun& a, const tRtfRun& b) {
    return a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline && a.HalfPoints == b.HalfPoints &&
           a.HasColor == b.HasColor && a.Color == b.Color && a.Link == b.Link;
  }

  const std::string& in_;
  tRtfDocument doc_;
  tGroupState state_;
  std::vector<tGroupState> stack_;
  std::vector<tField> fields_;
  std::vector<tColor> colors_;
  tColor colorEntry_;
  bool ignorable_ = false;
  int pendingSkip_ = 0;
  char32_t highSurrogate_ = 0;  // the first half of a pair, waiting for its second
  std::size_t textSize_ = 0;
  bool stopped_ = false;
  bool closedOuter_ = false;
};

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  // at must not exceed text.size(). The prefix must be given in lower case, since only the text is
  // lowered.
  if (text.size() - at < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
  return true;
}

// Length of a plain address starting at the position, 0 when none starts there.
std::size_t AddressAt(const std::string& text, std::size_t at) {
  if (at > 0) {
    const unsigned char before = static_cast<unsigned char>(text[at - 1]);
    if (std::isalnum(before) || before == '/' || before == '.' || before == '@' || before >= 0x80) return 0;
  }
  std::size_t prefix = 0;
  for (const char* p : {"http://", "https://", "www.", "mailto:"})
    if (StartsWithNoCase(text, at, p)) {
      prefix = std::strlen(p);
      break;
    }
  if (prefix == 0) return 0;
  std::size_t end = at + prefix;
  while (end < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[end]);
    // The address ends at a space, a control byte, a quote or an angle bracket.
    if (c <= ' ' || c == '<' || c == '>' || c == '"' || c == '\'' || c == 0x7F) break;
    ++end;
  }
  while (end > at + prefix && std::strchr(".,;:!?)]}", text[end - 1])) --end;
  return end > at + prefix ? end - at : 0;
}

}  // namespace

std::string tRtfDocument::PlainText() const {
  std::string text;
  for (const auto& run : Runs) text += run.Text;
  return text;
}

tRtfDocument ReadRtf(const std::string& rtf) {
  if (rtf.compare(0, 5, "{\\rtf") != 0) {
    tRtfDocument doc;
    tRtfRun run;
    const std::size_t n = std::min(rtf.size(), kMaxRtfText);
    doc.Truncated = n < rtf.size();
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char c = static_cast<unsigned char>(rtf[i]);
      if (c == '\r') {
        // A CRLF pair becomes one "\n", and a lone CR also becomes "\n".
        if (i + 1 < n && rtf[i + 1] == '\n') continue;
        run.Text += '\n';
      } else {
        AppendUtf8(run.Text, FromCp1252(c));
      }
    }
    // Empty input gives a document with no runs.
    if (!run.Text.empty()) doc.Runs.push_back(std::move(run));
    return doc;
  }
  return tRtfParser(rtf).Parse();
}

void LinkPlainAddresses(tRtfDocument& document) {
  std::vector<tRtfRun> out;
  out.reserve(document.Runs.size());
  for (auto& run : document.Runs) {
    // Runs that are already links, such as HYPERLINK results, pass through unchanged.
    if (!run.Link.empty()) {
      out.push_back(std::move(run));
      continue;
    }
    const std::string& text = run.Text;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t n = AddressAt(text, i);
      if (n == 0) continue;
      if (i > from) {
        tRtfRun piece = run;
        piece.Text = text.substr(from, i - from);
        out.push_back(std::move(piece));
      }
      tRtfRun link = run;
      link.Text = text.substr(i, n);
      link.Link = link.Text;
      out.push_back(std::move(link));
      from = i + n;
      // The loop's ++i resumes right after the address.
      i = from - 1;
    }
    // from stays 0 only when no address was found, because any address sets it to at least its
    // length.
    if (from == 0) {
      out.push_back(std::move(run));
    } else if (from < text.size()) {
      tRtfRun piece = run;
      piece.Text = text.substr(from);
      out.push_back(std::move(piece));
    }
  }
  document.Runs = std::move(out);
}

std::string AlertLinkTarget(const std::string& link) {
  const std::string s = TrimBlanks(link);
  for (const char c : s)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) return {};
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (StartsWithNoCase(s, 0, scheme) && s.size() > std::strlen(scheme)) return s;
  if (StartsWithNoCase(s, 0, "www.") && s.size() > 4) return "http://" + s;
  return {};
}

}  // namespace tavo
