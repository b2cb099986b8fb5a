#pragma once
// Histories in memory and dialog environments for the filter dialogs' tests.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "CvhTestEncoder.h"
#include "engine/uEngineSettings.h"
#include "engine/uWheel.h"
#include "engine/ufilters.h"
#include "filterui/FilterDialogEnv.h"
#include "filterui/HistoryFilterModels.h"
#include "history/cvhu.h"

namespace tavo::test {

// A game of mainCount numbers of 1..pool with the given draws (each sorted by the caller).
tCvhGame GameOf(int mainCount, int pool, const std::vector<std::vector<int>>& draws,
                const std::string& name = "Test Lotto");

// A loaded history and the engine settings that hold it.
class tTestHistory {
 public:
  explicit tTestHistory(const tCvhGame& game);
  const tCvh& Cvh() const { return cvh_; }
  tCvh& Cvh() { return cvh_; }
  const tEngineSettings* Settings() const { return &settings_; }

 private:
  tCvh cvh_;
  tSimpleEngineSettings settings_;
};

// The real Canada 6/49 history of the test data (about 4,200 draws).
const tTestHistory& Canada649();

// An environment without a history.
tFilterDialogEnv EnvWithout(int highestNumber = 49, tSumsDb* sums = nullptr);
// An environment with the history.
tFilterDialogEnv EnvWith(const tTestHistory& history, int highestNumber = 49, tSumsDb* sums = nullptr);

// A pick-6 wheel of 12 numbers of a 1-to-49 game: 3 7 11 12 19 23 27 31 38 41 45 49.
tWheelDef TwelveOf49();

// A pick-6 record of the kind on a 1-to-49 wheel of 924 combinations, owned by wheel,
// that OK accepts as its dialog opens (the forced kind gets two numbers to force).
tFilterRec AcceptedRecord(tFiltType kind, tFilteredWheel& wheel);

// A set of the listed members.
tNumberSet SetOf(std::initializer_list<int> members);
std::vector<int> Members(const tNumberSet& set);

// Draw records in memory (three bytes before the main numbers, as in a history) and a
// view of all of them as the range.
class tDrawRecords {
 public:
  explicit tDrawRecords(const std::vector<std::vector<int>>& draws);
  tDrawsView View() const;

 private:
  std::vector<std::uint8_t> bytes_;
  int mainCount_ = 0;
  int count_ = 0;
};

// The effect of the in-past-draws filter as it is worded: each draw of the range against
// every retained earlier draw, number by number (the reference of the fast count).
tInPastEffect InPastEffectPairwise(const tDrawsView& draws, int high);

}  // namespace tavo::test
