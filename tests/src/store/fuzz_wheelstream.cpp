// libFuzzer target for the single-wheel stream: a stream that loads saves back to a
// stream that loads the same wheel (definition, retrievable flag, filters, results), and
// the texts shown for a loaded wheel never throw, and its head gives its length. A stream
// that is refused leaves the wheel as it was. Every registered reader of single-wheel
// files takes the bytes exactly when the format's rule does.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "StoreTestHelpers.h"
#include "store/WheelFormats.h"
#include "store/uWheelStream.h"

namespace {

using namespace tavo;

std::string StreamOf(const tFilteredWheel& wheel) {
  std::ostringstream out;
  SaveToStream(wheel, out);
  return out.str();
}

}  // namespace

// The wheels of the stream tests: full and filtered, with power numbers, retrievable.
std::vector<std::string> tavo::fuzz::Seeds() {
  std::vector<std::string> seeds;
  seeds.push_back(StreamOf(*test::MakeWheel(6, 20, 0, 0, 14)));
  seeds.push_back(StreamOf(*test::MakeWheel(6, 24, 0, 4, 1)));
  seeds.push_back(StreamOf(*test::MakeWheel(6, 10, 1, 2, 5)));
  seeds.push_back(StreamOf(*test::MakeWheel(3, 8, 0, 19, 40, 1)));
  auto retrievable = test::MakeWheel(10, 12, 2, 1, 3, 7);
  retrievable->SetRetrievable(true);
  seeds.push_back(StreamOf(*retrievable));
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const bool valid = WheelFormatAccepts(tWheelFormat::SingleWheel, bytes, why);
  auto makeFile = [](const std::string& name, const std::string& contents) {
    fuzz::WriteFile(fuzz::ScratchFile(name), contents);
    return fuzz::ScratchFile(name);
  };
  for (const tWheelFileReader& reader : WheelFileReaders())
    if (reader.Format == tWheelFormat::SingleWheel) FUZZ_CHECK(reader.Read(bytes, makeFile) == valid);
  auto wheel = test::MakeWheel(5, 8, 0, 1, 2);
  const tWheelDef oldDef = wheel->Definition();
  const tFilterList oldFilters = wheel->Filters();
  std::istringstream in(bytes);
  if (!LoadFromStream(*wheel, in)) {
    FUZZ_CHECK(!valid);
    FUZZ_CHECK(wheel->Definition() == oldDef && wheel->Filters() == oldFilters);
    return 0;
  }
  // A file of the stream is never refused for its length: its head gives that length.
  tWheelStreamData decoded;
  std::size_t used = 0;
  std::string reason;
  FUZZ_CHECK(DecodeWheelStream(bytes, decoded, used, reason));
  FUZZ_CHECK(WheelStreamLengthOfHead(bytes) == used);
  (void)wheel->SavedText();
  (void)wheel->Title();
  (void)BinaryFileName(*wheel);
  FUZZ_CHECK(StreamSizeEstimate(*wheel) >= StreamOf(*wheel).size());

  const std::string again = StreamOf(*wheel);
  tFilteredWheel copy(tWheelDef{});
  std::istringstream in2(again);
  FUZZ_CHECK(LoadFromStream(copy, in2));
  FUZZ_CHECK(copy.Definition() == wheel->Definition());
  FUZZ_CHECK(copy.Retrievable() == wheel->Retrievable());
  FUZZ_CHECK(copy.Results() == wheel->Results());
  FUZZ_CHECK(copy.Filters().size() == wheel->Filters().size());
  for (std::size_t i = 0; i < copy.Filters().size(); ++i) {
    tFilterRec a = copy.Filters()[i], b = wheel->Filters()[i];
    a.Owner = b.Owner = nullptr;
    FUZZ_CHECK(a == b);
  }
  FUZZ_CHECK(StreamOf(copy) == again);
  return 0;
}
