/*
 * Keeps one process-wide copy of the thread settings; the resolved count falls back to the
 * machine's reported core count when unset.
 */
#include "engine/EngineThreads.h"

#include <thread>

namespace tavo {

namespace {
tEngineThreads gThreads;
}  // namespace

const tEngineThreads& EngineThreads() { return gThreads; }

void SetEngineThreads(const tEngineThreads& threads) { gThreads = threads; }

int EngineThreadCount() {
  if (gThreads.count > 0) return gThreads.count;
  // hardware_concurrency reports 0 when it cannot tell, hence the floor of 1.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace tavo
