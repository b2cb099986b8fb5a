#pragma once
// How the filtering engine spreads one walk over the CPUs the process may use and what memory it asks
// for. Engine parameters that tests and benchmarks set, not user settings.
#include <cstddef>
#include <cstdint>

namespace tavo {

struct tEngineParameters {
  // Threads that walk; 0: one per CPU the process may use; 1: the single-core walk on the
  // calling thread.
  int threads = 0;
  // Wheels of fewer combinations walk on the calling thread alone: they gain nothing.
  std::int64_t smallestSplit = 1000000;
  // The fewest combinations of one task of a split walk.
  std::int64_t smallestTask = 32768;
  // Large result buffers ask for transparent huge pages (madvise): a fault per 2 MB
  // instead of one per 4 KB.
  bool hugePages = true;
  // Bytes at the start of a buffer that stay on small pages. The huge page the results end
  // in is held whole, 2 MB at most: for results past 32 MB no more than 6 % of them.
  std::size_t hugePagesFrom = std::size_t(32) << 20;
};

// The parameters in force.
const tEngineParameters& EngineParameters();
// Sets the parameters in force (from the thread that applies filters, between runs).
void SetEngineParameters(const tEngineParameters& parameters);
// The thread count in force resolved: at least 1.
int EngineThreadCount();

}  // namespace tavo
