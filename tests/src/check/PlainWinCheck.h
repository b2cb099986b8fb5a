#pragma once
// Win Check written straight from its rules, for the tests and the benchmark: every
// ticket read with GetCombination, matches counted with nested loops, the prize set
// asked per ticket, and the memo's lines as the rules give them.
#include <cstdint>
#include <string>
#include <vector>

#include "check/uWinCheck.h"
#include "engine/uWheel.h"
#include "store/uwinsets.h"

namespace tavo::test {

// The winners of the wheel's CombinationCount tickets against the numbers.
void PlainWinCheck(tFilteredWheel& wheel, const std::vector<std::uint8_t>& main,
                   const std::vector<std::uint8_t>& bonus, const tWinSet& set, tWinList& list);

// The memo after a check of those numbers.
std::vector<std::string> PlainMemo(const tFilteredWheel& wheel, const std::vector<std::uint8_t>& main,
                                   const std::vector<std::uint8_t>& bonus, const tWinSet& set,
                                   const tWinList& list);

}  // namespace tavo::test
