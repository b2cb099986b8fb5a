// libFuzzer target for the history reader: any bytes, read as a ".cvh" or ".anz" file,
// must load or be refused without reading or writing out of bounds, and every accessor
// must stay within the draws held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "history/cvhu.h"

// The seeds are the files of fuzz_seeds, written by the tests' history encoder.
std::vector<std::string> tavo::fuzz::Seeds() { return {}; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tavo::tCvh h;
  if (!h.LoadHistoryFromBytes(bytes, size % 2 ? "fuzz.anz" : "fuzz.cvh")) return 0;

  unsigned sink = 0;
  const int count = h.DrawCount();
  for (int i = -1; i <= count + 1; ++i) {
    const std::uint8_t* r = h.DrawRecord(i);
    FUZZ_CHECK(r != nullptr);
    for (int b = 0; b < h.RecordLength(); ++b) sink += r[b];
    sink += static_cast<unsigned>(h.DrawDate(i) + h.PoolMaxOfDraw(i) + h.BonusMaxOfDraw(i));
    sink += h.PackedDrawDate(i);
  }
  sink += static_cast<unsigned>(h.FindDrawByDate(h.PackedDrawDate(count / 2 + 1)));
  sink += static_cast<unsigned>(h.GameName().size() + h.BonusName().size() + h.PoolSize() + h.HighestNumber(0));
  for (int k = 0; k < 10; ++k) sink += static_cast<unsigned>(h.PoolBonusMax(k));
  int first = 0, last = 0;
  h.GetDrawRange(first, last);
  h.SetFirstDraw(-count - 5);
  h.SetLastDraw(count);
  FUZZ_CHECK(h.FirstDraw() >= 1 && h.DrawsInRange() <= count + 1);
  return static_cast<int>(sink & 0);
}
