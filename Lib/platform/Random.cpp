/*
 * Implements the linear congruential generator's draws and the program-wide switch: an installed
 * generator wins, otherwise a function-local built-in one seeded 0 is used.
 */
#include "platform/Random.h"

#include <chrono>

namespace tavo {

double tLcgRandom::NextReal() {
  Step();
  return static_cast<double>(seed_) / 4294967296.0;
}

std::uint32_t tLcgRandom::NextBelow(std::uint32_t bound) {
  Step();
  // Scales by multiply and shift: seed 0x80000000 with bound 10 gives 5, and bound 0 gives 0.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * bound) >> 32);
}

namespace {
tRandom* g_random = nullptr;
tLcgRandom& BuiltIn() {
  static tLcgRandom random;
  return random;
}
}  // namespace

tRandom& ProgramRandom() { return g_random ? *g_random : BuiltIn(); }

void SetProgramRandom(tRandom* random) { g_random = random; }

void RandomizeProgramRandom() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  ProgramRandom().SetSeed(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

}  // namespace tavo
