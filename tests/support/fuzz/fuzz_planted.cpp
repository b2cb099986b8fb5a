// A libFuzzer target with a finding planted in it: its one seed breaks its property. The
// test of this target passes only when scripts/fuzz reports that finding as one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

std::vector<std::string> tavo::fuzz::Seeds() { return {"planted finding"}; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  FUZZ_CHECK(std::string(reinterpret_cast<const char*>(data), size).find("planted") == std::string::npos);
  return 0;
}
