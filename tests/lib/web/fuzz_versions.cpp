// libFuzzer target for the versions file. The first byte chooses what the rest is:
// 0, a versions text that the target packs as the site does (unpacking it must give it
// back); otherwise the raw file as downloaded. A text that unpacks is split into its
// sections, which always ends, and every entry of the upgrade section is found by its
// key, with values that stay inside the entry.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "web/uCVvers.h"
#include "web/uWWW.h"

namespace {

using namespace tavo;

// The versions text of the tests.
const char* kText =
    "[upgrade=exes]\r\n"
    "abc=1.0.0.1,2.0.0.5,x,abc_setup.exe\r\n"
    "\r\n"
    "big=1.0.0.0,1.0.0.5,x,big_setup.exe\r\n"
    "short=1.0.0.0,1.0.0.5,x,../short/exes/abc_setup.exe\r\n"
    "evil=1.0.0.0,1.0.0.5,x,..\r\n"
    "gone=1.0.0.0,1.0.0.5,x,gone_setup.exe\r\n"
    "[other]\r\n"
    "skipped=1\r\n"
    "[alerts=alerts]\r\n"
    "a1=20261201,x\n"
    "[List]\r\n"
    "Tavo\r\n";

// Packed as the site packs it: "#CVV", the masked length in hex, the zlib stream.
std::string Packed(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  z.resize(size);
  return "#CVV" + Format("%.8x", {static_cast<std::uint32_t>(text.size()) ^ kVersionsLengthMask}) + z;
}

// One object for the run; its own load at creation finds no site (nothing listens there).
TcvVers& Versions() {
  static TcvVers* vers = [] {
    setenv("TAVO_DOCS_DIR", tavo::fuzz::ScratchDir().c_str(), 1);
    SetMakerSiteHost("127.0.0.1:9");
    return new TcvVers("127.0.0.1:9/exes/cvvers.dat", "", "");
  }();
  return *vers;
}

}  // namespace

std::vector<std::string> tavo::fuzz::Seeds() {
  const std::string small = "[upgrade=exes/new]\r\ntavo=1.0.0.0,1.2.0.0,x,tavo_setup.exe\r\n[x]\r\n[alerts]\r\n[List]\r\n";
  return {Packed(kText), Packed(small), Packed(""), std::string(1, '\0') + kText, std::string(1, '\0') + small,
          "#CVV00000000" + std::string(kText)};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  if (size == 0) return 0;
  std::string raw(reinterpret_cast<const char*>(data), size);
  std::string plain;
  if (data[0] == 0) {
    plain = raw.substr(1);
    raw = Packed(plain);
  }
  std::string text, error;
  const bool unpacked = UnpackVersionsFile(raw, "cvvers.dat", text, error);
  if (data[0] == 0) FUZZ_CHECK(unpacked && text == plain);
  if (!unpacked) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(text.size() <= kMaxVersionsTextLength);

  // The sections follow one another: each read moves on, and the last one ends the text.
  std::size_t position = 0;
  for (int sections = 0; position < text.size(); ++sections) {
    const std::size_t before = position;
    (void)TcvVers::ReadSection(text, position);
    FUZZ_CHECK(position > before && sections <= static_cast<int>(text.size()));
  }

  TcvVers& vers = Versions();
  vers.VersionsText = text;
  vers.InitializeData();
  const std::string& up = vers.Upgrades;
  const std::string base = vers.UpgradeBaseDir();
  FUZZ_CHECK(base.empty() || base.back() == '/');
  for (std::size_t at = 0; at < up.size(); ++at) {
    if (up[at] != ';' && up[at] != ']') continue;
    const std::size_t eq = up.find('=', at + 1);
    const std::size_t end = up.find(';', at + 1);
    if (eq == std::string::npos || (end != std::string::npos && end < eq) || eq == at + 1) continue;
    const std::string key = up.substr(at + 1, eq - at - 1);
    const int found = vers.FindUpgradeKey(key);
    if (key.find_first_of(";]") != std::string::npos || LowerCase(key) != key) continue;
    FUZZ_CHECK(found >= 2);
    FUZZ_CHECK(up.compare(static_cast<std::size_t>(found) - 1, key.size() + 1, key + "=") == 0);
    FUZZ_CHECK(up[static_cast<std::size_t>(found) - 2] == ';' || up[static_cast<std::size_t>(found) - 2] == ']');
    for (int n = 1; n <= 5; ++n) FUZZ_CHECK(TcvVers::EntryValue(up, found, n).find(';') == std::string::npos);
    (void)vers.UpgradeMinVersion(found);
    (void)vers.UpgradeVersion(found);
    (void)vers.UpgradeFileUrl(found);
  }
  return 0;
}
