#pragma once
// Test Drive written straight from its rules, for the tests and the benchmark: every
// ticket of every drawing read with GetCombination, matches counted with nested loops,
// the prize set asked per ticket, the texts built item by item.
#include <cstdint>

#include "check/TestDriveRun.h"
#include "engine/uWheel.h"
#include "history/cvhu.h"

namespace tavo::test {

// The drawings first..last (within the history) with bonusUsed bonus numbers.
tDriveRun PlainTestDrive(tFilteredWheel& wheel, const tCvh& history, std::int32_t first, std::int32_t last,
                         int bonusUsed, const tWinSet& set);

}  // namespace tavo::test
