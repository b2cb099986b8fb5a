/*
 * Keeps one process-wide copy of the engine parameters, replaced whole by the setter; an unset
 * thread count falls back to the usable CPUs.
 */
#include "engine/EngineParameters.h"

#include "platform/Processes.h"

namespace tavo {

namespace {
tEngineParameters gParameters;
}  // namespace

const tEngineParameters& EngineParameters() { return gParameters; }

void SetEngineParameters(const tEngineParameters& parameters) { gParameters = parameters; }

int EngineThreadCount() {
  // Only a positive count overrides the platform's answer.
  if (gParameters.threads > 0) return gParameters.threads;
  return UsableCpuCount();
}

}  // namespace tavo
