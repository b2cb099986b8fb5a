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

// Walks the total combinations of def with filters, on the threads EngineParameters() gives;
// results (empty, its room reserved) receive the ordinals of the survivors when at most
// maxWheel pass (when more pass, it holds some of them: the caller empties it). On
// completion every filter's Tested and Omitted are set (0 for a filter not run) and each
// filter that ran has the LastValue of the last combination it tested; a cancelled run
// changes no filter.
tEngineOutcome RunFilterEngine(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
                               std::int64_t total, std::uint32_t maxWheel, tCardinalArray& results,
                               const tApplyProgressProc& progress);

}  // namespace tavo::engine
