// libFuzzer target for the maker's messages. The first byte chooses what the rest is:
// 0, a message text that the target packs as the site does (unpacking it must give it
// back); 2, an alert caption: written before rules that exclude this program, the entry
// never applies; 3, a character beyond U+FFFF, written as rich text does (a surrogate
// pair), reads back as itself; otherwise an alert file as downloaded. A text that unpacks
// is saved as a message and shown as the viewer shows it: the page holds the text up to
// its parameter tail, the rich text reads within its limits into UTF-8 without a
// surrogate, and every link it leads to is http, https or mailto.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/QorUtilsBytes.h"
#include "platform/Clock.h"
#include "web/AlertFile.h"
#include "web/AlertMessages.h"
#include "web/RtfReader.h"
#include "web/uEligible.h"

namespace {

using namespace tavo;
namespace fz = tavo::fuzz;

// Packed as the site packs it: the head with the text's length, the zlib stream, all
// scrambled with the alert key.
std::string Packed(const std::string& text) {
  std::string head(kAlertHeadLength, '\0');
  const auto length = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) head[kAlertLengthOffset + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  z.resize(size);
  std::string served = head + z;
  KeyScramble(BuildAlertKey(), served);
  return served;
}

// The scheme in any case, as an address may write it.
bool StartsWith(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Well-formed UTF-8 of characters that are no surrogates.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0 || i + static_cast<std::size_t>(n) >= text.size() + (n == 0 ? 1 : 0)) return false;
    char32_t u = n == 0 ? c : c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      u = (u << 6) | (d & 0x3F);
    }
    if ((u >= 0xD800 && u < 0xE000) || u > 0x10FFFF) return false;
    i += static_cast<std::size_t>(n) + 1;
  }
  return true;
}

std::string Utf8(char32_t c) {
  std::string out;
  out += static_cast<char>(0xF0 | (c >> 18));
  out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
  return out;
}

// A caption before RequireNone "any": whatever the caption holds (its commas aside, which
// shift the fields as the format says), this program is installed and the alert does not
// apply.
void CaptionKeepsTheRules(const std::string& bytes) {
  static const bool places = [] {
    tInventoryPlaces p;
    p.ProgramPath = fz::ScratchFile("prog/nessatavo");
    p.ProgramFiles = fz::ScratchFile("progs") + "/";
    p.CommonDocs = fz::ScratchFile("docs") + "/";
    p.Desktop = fz::ScratchFile("desk") + "/";
    p.DriveRoot = fz::ScratchFile("root") + "/";
    SetInventoryPlaces(&p);
    return true;
  }();
  FUZZ_CHECK(places);
  std::string caption;
  for (const char c : bytes)
    if (c != ',' && c != ';' && c != '\r' && c != '\n' && c != '\0') caption += c;
  int y = 0, m = 0, d = 0;
  DecodeDate(Today(), y, m, d);
  const std::string entry = Format("news=%d/%d/%d,10,%s,,any,", {m, d, y, caption});
  std::string file = "unchanged";
  AlertEligible(entry, file);
  FUZZ_CHECK(file.empty());
  // Without the rule it applies, unless its quotes do not pair up.
  AlertEligible(Format("news=%d/%d/%d,10,%s,,,", {m, d, y, caption}), file);
  FUZZ_CHECK(file.empty() == (std::count(caption.begin(), caption.end(), '"') % 2 != 0));
}

// The pair of a character beyond U+FFFF, as signed 16-bit \u values, reads back as it.
void PairReadsBack(const std::string& bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 3; ++i) v = v << 8 | static_cast<unsigned char>(bytes[i]);
  const char32_t c = 0x10000 + v % 0x100000;
  const int high = 0xD800 + static_cast<int>((c - 0x10000) >> 10), low = 0xDC00 + static_cast<int>((c - 0x10000) & 0x3FF);
  const std::string tail = bytes.size() > 3 ? bytes.substr(3) : std::string();
  const std::string rtf = Format("{\\rtf1 \\u%d?\\u%d?}", {high - 65536, low - 65536});
  FUZZ_CHECK(ReadRtf(rtf).PlainText() == Utf8(c));
  // Anything after the pair leaves the character whole.
  const tRtfDocument document = ReadRtf(rtf.substr(0, rtf.size() - 1) + tail);
  FUZZ_CHECK(document.PlainText().compare(0, 4, Utf8(c)) == 0);
  for (const tRtfRun& run : document.Runs) FUZZ_CHECK(IsUtf8(run.Text));
}

void ShowMessage(const std::string& text) {
  static const bool docs = [] { return setenv("TAVO_DOCS_DIR", fz::ScratchDir().c_str(), 1) == 0; }();
  FUZZ_CHECK(docs);
  tAlertViewerModel viewer(fz::ScratchFile("prog/tavo"));
  viewer.Setup("a1", text);
  const tAlertPage page = viewer.Page();
  FUZZ_CHECK(page.Found);
  FUZZ_CHECK(text.compare(0, page.Rtf.size(), page.Rtf) == 0);
  if (page.Rtf.size() < text.size()) FUZZ_CHECK(text.compare(page.Rtf.size(), 12, kParametersMarker) == 0);

  tRtfDocument document = ReadRtf(page.Rtf);
  for (const tRtfRun& run : document.Runs) FUZZ_CHECK(IsUtf8(run.Text));
  LinkPlainAddresses(document);
  for (const tRtfRun& run : document.Runs) {
    if (run.Link.empty()) continue;
    const std::string target = AlertLinkTarget(run.Link);
    FUZZ_CHECK(target.empty() || StartsWith(target, "http://") || StartsWith(target, "https://") ||
               StartsWith(target, "mailto:"));
  }
}

}  // namespace

// A plain and a rich message, each packed and as text to pack.
std::vector<std::string> tavo::fuzz::Seeds() {
  const std::string plain = "New draws are ready. See www.example.com/draws\r\n";
  const std::string rich =
      "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\b Hello\\b0 \\cf1 red\\par "
      "{\\field{\\*\\fldinst HYPERLINK \"https://example.com\"}{\\fldrslt here}}\\u8364?}"
      "|Parameters|,x,tag1,";
  return {std::string(1, '\0') + plain, std::string(1, '\0') + rich, "\x01" + Packed(plain), "\x01" + Packed(rich),
          "\x02\"Hello", "\x02Say \"hi\" now", std::string("\x03\x00\xF6\x00 more\\par}", 14)};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::BeginInput();
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 2) {
    CaptionKeepsTheRules(rest);
    return 0;
  }
  if (data[0] == 3) {
    PairReadsBack(rest);
    return 0;
  }
  std::string text;
  if (data[0] == 0) {
    text = UnpackAlertFile(Packed(rest));
    FUZZ_CHECK(text == rest);
  } else {
    text = UnpackAlertFile(rest);
    FUZZ_CHECK(text.size() <= kMaxAlertTextLength);
  }
  if (!text.empty()) ShowMessage(text);
  return 0;
}
