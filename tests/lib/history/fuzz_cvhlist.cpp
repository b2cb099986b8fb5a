// libFuzzer target for the history catalogue. A cache that decodes holds only records of
// the format (region, kind and pick size in range, plain base names within their fields,
// state codes without ";"), and what it decodes to encodes and decodes to the same
// records. An input beginning "names:" is a list of file names (one a line), each made a
// history file of a folder: every record's key is the key of the file it opens, every
// file with a history name is found by its name, and no other name finds a record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <filesystem>

#include "FuzzSupport.h"
#include "HistoryFolderFixture.h"
#include "files/QorUtilsFiles.h"
#include "history/uStates.h"
#include "history/ucvhlist2.h"

namespace {

using namespace tavo;

bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

tCvhListRec Record(const char* base, std::uint8_t pick, std::uint8_t kind) {
  tCvhListRec rec;
  rec.PickSize = pick;
  rec.FieldSize = 49;
  rec.EntryKind = kind;
  rec.DrawCount = 3000;
  rec.LastDrawDay = 46000;
  rec.StateCode = "ny";
  rec.StateName = "New York";
  rec.BaseName = base;
  rec.GameName = "Lotto";
  rec.FileTime = 0x5A215C00;
  return rec;
}

constexpr char kNamesMark[] = "names:";

void ScanNames(std::string_view list) {
  namespace fz = tavo::fuzz;
  static const std::string game = EncodeCvh(test::SmallGame("Lotto", 6, 49), {});
  const std::string folder = fz::ScratchFile("hist") + "/";
  std::filesystem::create_directories(folder);
  std::vector<std::string> names;
  while (!list.empty() && names.size() < 8) {
    const std::size_t end = list.find('\n');
    std::string name(list.substr(0, end));
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    if (name.empty() || name.size() > 64 || name == "." || name == ".." || name.find_first_of(std::string("/\0", 2)) != std::string::npos ||
        name == CvhListFileName)
      continue;
    fz::WriteFile(folder + name, game);
    names.push_back(name);
  }
  static tStateAbbrev abbrev(tAbbrevLocations{fz::ScratchFile("none/prog"), fz::ScratchFile("none")});
  static const bool loaded = (abbrev.LoadText("ny=New York\nnj=New Jersey\npb=Multi-State Powerball;ny,nj\n"), true);
  FUZZ_CHECK(loaded);
  TCvhList2 list2(folder, abbrev, ".cvh", {true, true});
  for (int i = 1; i <= list2.Count(); ++i) {
    const std::string file = list2.FileName(i);
    FUZZ_CHECK(std::find(names.begin(), names.end(), file) != names.end());
    FUZZ_CHECK(HistoryKey(file) == list2.BaseName(i));
    FUZZ_CHECK(MatchesMask(file, "*.cvh"));
    FUZZ_CHECK(list2.StateCode(i).find(';') == std::string::npos);
  }
  for (const std::string& name : names) {
    if (!MatchesMask(name, "*.cvh")) continue;
    const int i = list2.IndexOf(name);
    FUZZ_CHECK(IsCatalogueName(HistoryKey(name)) == (i > 0));
    if (i > 0) FUZZ_CHECK(HistoryKey(list2.FileName(i)) == HistoryKey(name));
  }
}

}  // namespace

// An empty cache, and caches of one and of three records.
std::vector<std::string> tavo::fuzz::Seeds() {
  return {EncodeCvhListCache({}), EncodeCvhListCache({Record("nylotto", 6, ekSingleState)}),
          EncodeCvhListCache({Record("mm", 5, ekMultiState), Record("mm", 5, ekOtherState),
                              Record("can0649", 6, ekSingleState)}),
          std::string(kNamesMark) + "ny0649.2023.cvh\nny0649.cvh\nNJ0538.CVH\nnj0538.x.cvh\npb0569.cvh\ncvh\nx.anz"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.substr(0, sizeof kNamesMark - 1) == kNamesMark) {
    ScanNames(bytes.substr(sizeof kNamesMark - 1));
    return 0;
  }
  std::vector<tCvhListRec> records;
  if (!DecodeCvhListCache(bytes, records)) {
    FUZZ_CHECK(records.empty());
    return 0;
  }
  FUZZ_CHECK(records.size() <= size / static_cast<std::size_t>(kCvhListRecSize));
  for (const tCvhListRec& rec : records) {
    FUZZ_CHECK(rec.Region <= 1);
    FUZZ_CHECK(rec.EntryKind <= ekOtherState);
    FUZZ_CHECK(rec.PickSize >= 1 && rec.PickSize <= 10);
    FUZZ_CHECK(rec.BaseName.size() <= static_cast<std::size_t>(kCvhListMaxName));
    FUZZ_CHECK(PlainName(rec.BaseName));
    FUZZ_CHECK(rec.StateCode.size() <= 3);
    FUZZ_CHECK(rec.StateCode.find(';') == std::string::npos);
  }
  std::vector<tCvhListRec> again;
  FUZZ_CHECK(DecodeCvhListCache(EncodeCvhListCache(records), again));
  FUZZ_CHECK(again == records);
  return 0;
}
