// libFuzzer target for filter records that come from outside (a wheel stream's 37-byte
// record, the ini): a record that IsValidFilterRec accepts builds its texts without
// throwing, and a wheel filtered by it keeps exactly the combinations, and counts
// exactly what the plain reference engine does (on draws the input gives, for the
// history kinds). The input: pick size, count of numbers, power numbers, the record,
// then main numbers of draws.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ReferenceEngine.h"
#include "core/ByteOrder.h"
#include "engine/ufilters.h"
#include "engine/uWheel.h"
#include "platform/Random.h"

namespace {

using namespace tavo;

constexpr std::size_t kHead = 3, kRec = 37;

tFilterRec RecordOf(const std::uint8_t* b) {
  tFilterRec f;
  f.FilterType = static_cast<tFiltType>(b[0]);
  f.PickSize = b[1];
  f.MaxNumber = b[2];
  f.Low = GetU16(reinterpret_cast<const char*>(b) + 3);
  f.High = GetU16(reinterpret_cast<const char*>(b) + 5);
  f.xback = b[7];
  std::memcpy(f.Choices.bits.data(), b + 8, f.Choices.bits.size());
  f.Omitted = static_cast<std::int32_t>(GetU32(reinterpret_cast<const char*>(b) + 21));
  f.Tested = static_cast<std::int32_t>(GetU32(reinterpret_cast<const char*>(b) + 25));
  f.HistOmitted = static_cast<std::int32_t>(GetU32(reinterpret_cast<const char*>(b) + 29));
  f.HistTested = static_cast<std::int32_t>(GetU32(reinterpret_cast<const char*>(b) + 33));
  return f;
}

std::string Input(int k, int n, int p, const tFilterRec& f, const std::vector<int>& draws) {
  std::string out;
  out += static_cast<char>(k);
  out += static_cast<char>(n);
  out += static_cast<char>(p);
  PutU8(out, f.FilterType);
  PutU8(out, f.PickSize);
  PutU8(out, f.MaxNumber);
  PutU16(out, f.Low);
  PutU16(out, f.High);
  PutU8(out, f.xback);
  out.append(reinterpret_cast<const char*>(f.Choices.bits.data()), f.Choices.bits.size());
  for (std::int32_t v : {f.Omitted, f.Tested, f.HistOmitted, f.HistTested}) PutU32(out, static_cast<std::uint32_t>(v));
  for (int d : draws) out += static_cast<char>(d);
  return out;
}

}  // namespace

// One record of each kind as the engine's tests set them, over a small wheel.
std::vector<std::string> tavo::fuzz::Seeds() {
  std::vector<std::string> seeds;
  const std::vector<int> draws{1, 2, 3, 4, 5, 6, 3, 5, 7, 9, 11, 12, 2, 4, 6, 8, 10, 12};
  for (int kind = 0; kind <= 19; ++kind) {
    tNumberSet choices;
    for (int m = kind % 3; m < 12; m += 3) choices.Include(m);
    const tFilterRec f = test::FilterRecOf(static_cast<tFiltType>(kind), 6, 12, kind % 4, 3 + kind, choices, 1 + kind % 5);
    seeds.push_back(Input(6, 12, kind % 2, f, draws));
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  if (size < kHead + kRec) return 0;
  tFilterRec filter = RecordOf(data + kHead);
  if (!IsValidFilterRec(filter)) return 0;

  (void)FilterTypeName(filter);
  (void)FilterDescription(filter);
  (void)FilterSetCount(filter);
  (void)FilterCombinations(filter);
  (void)PatternSetText(filter.Choices);
  (void)NumberSetText(filter.Choices);

  // A wheel small enough to walk whole: k of at most 14 numbers.
  const int k = 3 + data[0] % 8;
  const int n = k + data[1] % (15 - k);
  const int p = data[2] % k;
  tWheelDef def;
  def.PickSize = k;
  def.NumberCount = n;
  def.PowerCount = p;
  def.MaxNumber = 49;
  def.Numbers.fill(127);
  def.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) def.Numbers[i] = static_cast<std::uint8_t>(3 * i % 50 == 0 ? 1 : 3 * i % 50);
  if (WheelTotal(def) > 20000) return 0;

  test::tTestDraws draws;
  draws.mainCount = 6;
  for (std::size_t at = kHead + kRec; at + 6 <= size && draws.records.size() < 60 * 9; at += 6) {
    std::vector<int> main;
    for (int i = 0; i < 6; ++i) main.push_back(1 + data[at + i] % 49);
    draws.Add(main);
  }
  const tFilterContext context = draws.Context();

  tFilterList ref{filter};
  tLcgRandom r1(7), r2(7);
  SetProgramRandom(&r1);
  const test::tReferenceRun expect = test::ReferenceApply(def, ref, context, 1000000);
  SetProgramRandom(&r2);
  tFilteredWheel wheel(def);
  wheel.AssignLoaded(def, {filter}, {});
  wheel.ApplyFilters({}, context, 1000000);
  SetProgramRandom(nullptr);
  FUZZ_CHECK(wheel.Results() == expect.results);
  FUZZ_CHECK(wheel.PassedCount() == expect.passed);
  FUZZ_CHECK(wheel.Filters()[0].Tested == ref[0].Tested && wheel.Filters()[0].Omitted == ref[0].Omitted);
  (void)wheel.Title();
  return 0;
}
