// libFuzzer target for the history catalogue's cache. A cache that decodes holds only
// records of the format (region, kind and pick size in range, plain base names within
// their fields), and what it decodes to encodes and decodes to the same records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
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

}  // namespace

// An empty cache, and caches of one and of three records.
std::vector<std::string> tavo::fuzz::Seeds() {
  return {EncodeCvhListCache({}), EncodeCvhListCache({Record("nylotto", 6, ekSingleState)}),
          EncodeCvhListCache({Record("mm", 5, ekMultiState), Record("mm", 5, ekOtherState),
                              Record("can0649", 6, ekSingleState)})};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
  }
  std::vector<tCvhListRec> again;
  FUZZ_CHECK(DecodeCvhListCache(EncodeCvhListCache(records), again));
  FUZZ_CHECK(again == records);
  return 0;
}
