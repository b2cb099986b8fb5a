#include "engine/uEngine.h"

#include "engine/BlockWalk.h"

namespace tavo::engine {

namespace {

template <class M>
tEngineOutcome Run(const tWheelDef& def, tFilterList& filters, const tFilterContext& context, std::int64_t total,
                   std::uint32_t maxWheel, tCardinalArray& results, const tApplyProgressProc& progress) {
  tBlockWalk<M> walk(def, filters, context);
  tEngineOutcome outcome;
  outcome.completed = walk.Run(total, maxWheel, results, outcome.passed, progress);
  walk.Finish(outcome.completed);
  return outcome;
}

}  // namespace

tEngineOutcome RunFilterEngine(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
                               std::int64_t total, std::uint32_t maxWheel, tCardinalArray& results,
                               const tApplyProgressProc& progress) {
  return def.NumberCount <= 63 ? Run<std::uint64_t>(def, filters, context, total, maxWheel, results, progress)
                               : Run<tWide>(def, filters, context, total, maxWheel, results, progress);
}

}  // namespace tavo::engine
