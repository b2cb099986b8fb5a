// libFuzzer target for the maker's messages. The first byte chooses what the rest is:
// 0, a message text that the target packs as the site does (unpacking it must give it
// back); otherwise an alert file as downloaded. A text that unpacks is saved as a message
// and shown as the viewer shows it: the page holds the text up to its parameter tail, the
// rich text reads within its limits, and every link it leads to is http, https or mailto.
#include <zlib.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/QorUtilsBytes.h"
#include "web/AlertFile.h"
#include "web/AlertMessages.h"
#include "web/RtfReader.h"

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
  return {std::string(1, '\0') + plain, std::string(1, '\0') + rich, "\x01" + Packed(plain), "\x01" + Packed(rich)};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::BeginInput();
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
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
