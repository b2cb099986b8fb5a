// libFuzzer target for the shared settings file: any bytes as cvcommon.ini give every
// getter an answer (a date that can be shown), a use is counted without harm, a value written is
// read back (one value, whatever line breaks it holds), and the sections the program does
// not own keep their keys and values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/DateUtils.h"
#include "core/QorUtilsText.h"
#include "files/cnfigini.h"
#include "settings/uCvcommon.h"

namespace {

using namespace tavo;
namespace fz = tavo::fuzz;

// Key and value of every section but [cvcommon], which the program rewrites.
std::vector<std::string> OthersOf(const std::string& path) {
  tMemIniFile ini(path);
  ini.LoadFromFile();
  std::vector<std::string> out;
  for (const std::string& section : ini.ReadSections()) {
    if (LowerCase(section) == "cvcommon") continue;
    for (const std::string& key : ini.ReadSection(section))
      out.push_back(section + "|" + key + "|" + ini.ReadString(section, key, "<missing>"));
  }
  return out;
}

// The keys of [cvcommon], lower-cased.
std::vector<std::string> KeysOf(const std::string& path) {
  tMemIniFile ini(path);
  ini.LoadFromFile();
  std::vector<std::string> keys = ini.ReadSection("cvcommon");
  for (std::string& k : keys) k = LowerCase(k);
  return keys;
}

}  // namespace

// Shared files as the tests write them.
std::vector<std::string> tavo::fuzz::Seeds() {
  return {
      "[cvcommon]\r\nusedby=3\r\nlaststate=pa\r\nlastdate=03/07/2026 9:05:04\r\nfavorites=a.cvh,b.cvh\r\n"
      "cvhdir=/x/cvh\r\nanzdir=/x/anz\r\nuseanz=1\r\nlasthistory=pa.cvh\r\n\r\n[Scoreboard]\r\npa=1,2,3\r\n",
      "[CvCommon]\nUsedBy=2147483647\nLastDate=99/99/9999\nfavorites=\n[other]\nx=\n[empty]\n",
      "[cvcommon]\r\nshowonenr=1\r\nshowdead=0\r\n[Kestrin]\r\nkey=value\r\n",
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::BeginInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string docs = fz::ScratchDir() + "/";
  const std::string ini = docs + "corvanta/cvcommon.ini";
  std::filesystem::create_directories(docs + "corvanta");
  fz::WriteFile(ini, bytes);
  const std::string program = docs + "opt/tavo/nessatavo";
  const std::vector<std::string> others = OthersOf(ini);

  tCvcommon c(true, program, docs);
  (void)c.GetCvhDir();
  (void)c.GetAnzDir();
  (void)c.UseAnzFiles();
  (void)c.GetLastHistory();
  (void)c.GetFavorites();
  (void)c.HasFavorites();
  (void)c.ReadScoreboard("pa");
  const tDateTime last = c.GetLastDate();
  if (last != 0) (void)DateToStr(last);

  FUZZ_CHECK(c.SetLastState("fz"));
  FUZZ_CHECK(c.GetLastState() == "fz");
  // Favourites taken from the input, line breaks and all, are one value: [cvcommon]
  // gains no other key, and the text reads back as the file holds it.
  const std::string favorites = bytes.substr(0, std::min<std::size_t>(bytes.size(), 48));
  const std::vector<std::string> keys = KeysOf(ini);
  FUZZ_CHECK(c.SetFavorites(favorites));
  std::vector<std::string> expected = keys;
  if (std::find(keys.begin(), keys.end(), "favorites") == keys.end())
    expected.push_back("favorites");
  FUZZ_CHECK(KeysOf(ini) == expected);
  FUZZ_CHECK(c.GetFavorites() == TrimBlanks(IniLineText(favorites)));
  FUZZ_CHECK(c.SetFavorites("one.cvh,two.cvh"));
  tCvcommon again(false, program, docs);
  FUZZ_CHECK(again.GetFavorites() == "one.cvh,two.cvh");
  // The clean-up may drop empty keys and sections; everything else stays as it was.
  std::vector<std::string> kept;
  for (const std::string& entry : others)
    if (entry.back() != '|') kept.push_back(entry);
  std::vector<std::string> now;
  for (const std::string& entry : OthersOf(ini))
    if (entry.back() != '|') now.push_back(entry);
  FUZZ_CHECK(now == kept);
  return 0;
}
