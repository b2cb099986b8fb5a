#pragma once
// How the filtering engine spreads one walk over the machine's cores. An engine parameter
// that tests and benchmarks set, not a user setting.
#include <cstdint>

namespace tavo {

struct tEngineThreads {
  // Threads that walk; 0: one per core of the machine; 1: the single-core walk on the
  // calling thread.
  int count = 0;
  // Wheels of fewer combinations walk on the calling thread alone: they gain nothing.
  std::int64_t smallestSplit = 1000000;
  // The fewest combinations of one task of a split walk.
  std::int64_t smallestTask = 32768;
};

// The parameters in force.
const tEngineThreads& EngineThreads();
// Sets the parameters in force (from the thread that applies filters, between runs).
void SetEngineThreads(const tEngineThreads& threads);
// The count in force resolved: at least 1.
int EngineThreadCount();

}  // namespace tavo
