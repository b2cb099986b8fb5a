#pragma once
// Back-tests of filters on past draws and on random combinations of the game.
#include <cstdint>

#include "engine/ufilters.h"

namespace tavo {

// Clears the counters and rebuilds the numbers of kinds 14, 15 and 16 from the newest
// draws of the range.
void PrepareFilter(tFilterRec& filter, const tFilterContext& context);
void PrepareFilter(tFilterRec& filter);

// Runs the filter over every draw of the range.
void BacktestFilter(tFilterRec& filter, const tFilterContext& context);
void BacktestFilter(tFilterRec& filter, const tCvh& history);

// Runs the filter over n random combinations of the game.
void BacktestFilterRandom(tFilterRec& filter, std::int32_t n, const tFilterContext& context);
void BacktestFilterRandom(tFilterRec& filter, std::int32_t n);

}  // namespace tavo
