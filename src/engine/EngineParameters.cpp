#include "engine/EngineParameters.h"

#include <thread>

namespace tavo {

namespace {
tEngineParameters gParameters;
}  // namespace

const tEngineParameters& EngineParameters() { return gParameters; }

void SetEngineParameters(const tEngineParameters& parameters) { gParameters = parameters; }

int EngineThreadCount() {
  if (gParameters.threads > 0) return gParameters.threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace tavo
