#pragma once
// The filtering engine's entry, behind tFilteredWheel::ApplyFilters: walks the wheel's
// combinations in lexicographic order, runs the filter list on each, charges an omitted
// combination to the first filter that omits it, and keeps the ordinals of the survivors.
#include <cstdint>

#include "core/QorUtilsTypes.h"
#include "engine/uWheel.h"

namespace tavo::engine {

struct tEngineOutcome {
  bool completed = false;
  std::int64_t passed = 0;
};

// Walks the total combinations of def with filters; results receive the ordinals of the
// survivors while at most maxWheel pass (more may be written past that count: the caller
// cuts them). On completion every filter that ran has its Tested, Omitted and LastValue.
tEngineOutcome RunFilterEngine(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
                               std::int64_t total, std::uint32_t maxWheel, tCardinalArray& results,
                               const tApplyProgressProc& progress);

}  // namespace tavo::engine
