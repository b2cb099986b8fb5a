// libFuzzer target for the abbreviations file: any bytes, installed beside the program,
// are copied to the shared folder byte for byte and read from there; every code of a
// line answers a name and other states that come from the file (or the "no state"
// text), whatever the case in which the code is asked; no other state holds ";".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TestSupport.h"
#include "core/QorUtilsText.h"
#include "history/uStates.h"

namespace {

using namespace tavo;
namespace fz = tavo::fuzz;

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool FromFile(const std::string& answer, const std::string& text) { return text.find(answer) != std::string::npos; }

}  // namespace

// The abbreviations file of the data folder, and a few lines of each kind.
std::vector<std::string> tavo::fuzz::Seeds() {
  return {fz::ReadFile((test::TestDataDir() / "abbrev.dat").string()).value_or(std::string()),
          "ny=New York\r\nca=California\r\nmulti=Multi-State;ny,ca,pa\r\ncan=Canada\r\n",
          "NY=first\nny=second\n=no code\nno equals\n;comment=x\n",
          "mm=Multi-State Mega;ny,nj;pa\nn;j=New Jersey\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::BeginInput();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string program = fz::ScratchFile("prog/tavo");
  std::filesystem::create_directories(fz::ScratchFile("prog"));
  fz::WriteFile(fz::ScratchFile("prog/abbrev.dat"), text);
  tStateAbbrev abbrev(tAbbrevLocations{program, fz::ScratchDir()});
  FUZZ_CHECK(abbrev.FileName() == fz::ScratchFile("corvanta/abbrev.dat"));
  if (!text.empty()) FUZZ_CHECK(fz::ReadFile(abbrev.FileName()) == text);

  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    const std::string code = line.substr(0, eq);
    const std::string name = abbrev.NameOf(code);
    FUZZ_CHECK(FromFile(name, text) || name.rfind(".No ", 0) == 0);
    // Each other state comes from the file and can end the "path;state" answer.
    std::string others = abbrev.OtherStates(code);
    while (true) {
      const std::size_t comma = others.find(',');
      const std::string other = others.substr(0, comma);
      FUZZ_CHECK(FromFile(other, text));
      FUZZ_CHECK(other.find(';') == std::string::npos);
      if (comma == std::string::npos) break;
      others.erase(0, comma + 1);
    }
    FUZZ_CHECK(abbrev.NameOf(Upper(code)) == abbrev.NameOf(LowerCase(code)) || name.rfind(".No ", 0) == 0);
  }
  (void)abbrev.NameOf("");
  (void)abbrev.OtherStates("zz");
  return 0;
}
