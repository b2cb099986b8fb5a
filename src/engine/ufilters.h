#pragma once
// Filter records, the 19 filter tests, the pattern table shared by the kinds 5 to 8, and
// the texts that describe a filter.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Lottery.h"
#include "core/NumberSet.h"

namespace tavo {

class tCvh;
class tFilteredWheel;

enum tFiltType : std::uint8_t {
  ftNone = 0,
  ftSums = 1,
  ftOdd = 2,
  ftLow = 3,
  ftGap = 4,
  ftNeighbors = 5,
  ftLastDig = 6,
  ftFirstDig = 7,
  ftMultiples = 8,
  ftUniqueGaps = 9,
  ftSpread = 10,
  ftStdDev = 11,
  ftForced = 12,
  ftInPast = 13,
  ftInLastX = 14,
  ftInLastDraw = 15,
  ftMultiHit = 16,
  ftKeepEveryNth = 17,
  ftOmitEveryNth = 18,
  ftRandomPct = 19,
};
constexpr int kFilterKindCount = 20;  // 0 .. 19

struct tFilterRec {
  tFilteredWheel* Owner = nullptr;  // not stored on disk
  tFiltType FilterType = ftNone;
  std::uint8_t PickSize = 0;
  std::uint8_t MaxNumber = 0;
  std::uint16_t Low = 0;
  std::uint16_t High = 0;
  std::uint8_t xback = 0;  // X draws (14, 16), N (17, 18), percent (19)
  tNumberSet Choices;  // pattern indexes or numbers
  std::int32_t Omitted = 0;
  std::int32_t Tested = 0;
  std::int32_t HistOmitted = 0;
  std::int32_t HistTested = 0;
  std::int32_t WheelSize = 0;  // not stored on disk
  std::int32_t LastValue = 0;  // not stored on disk

  bool operator==(const tFilterRec&) const = default;
};

using tFilterList = std::vector<tFilterRec>;

// A new record: all zero but kind, pick size, highest number and wheel size.
tFilterRec NewFilterRec(tFiltType kind, int pickSize, int maxNumber, std::int32_t wheelSize);

// Checks a record that comes from outside (a file, the ini): kind 0 to 19, pick size 3 to
// 25, highest number at most 99. False (with a reason) when it breaks one of them.
bool IsValidFilterRec(const tFilterRec& filter, std::string* reason = nullptr);

// Kinds 13 to 16 read the current history.
bool KindNeedsHistory(int kind);

// The draws the history kinds read: the range in use of one history.
struct tDrawsView {
  const std::uint8_t* firstRecord = nullptr;  // record of draw 1
  int recordLength = 0;
  int drawCount = 0;
  int first = 0;  // range in use, inclusive
  int last = 0;
  int mainCount = 0;
  int poolSize = 0;

  bool Empty() const { return firstRecord == nullptr || drawCount <= 0; }
  // Main numbers of draw i, i limited to 1 .. drawCount like tCvh::DrawRecord.
  const std::uint8_t* Main(int i) const {
    if (i > drawCount) i = drawCount;
    if (i < 1) i = 1;
    return firstRecord + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(recordLength) + 3;
  }
};

tDrawsView DrawsOf(const tCvh& history);

// What a test needs besides the record: whether a history with draws is loaded, and its
// draws.
struct tFilterContext {
  bool historyLoaded = false;
  tDrawsView draws;
};

// From the engine settings in force.
tFilterContext CurrentFilterContext();

// The kind's own test (true = omit), as the back-tests call it.
bool FilterTest(const tCombination& combination, tFilterRec& filter, const tFilterContext& context);

// True = omit. False at once for kind 0 and for the history kinds without a history.
bool FilterRejects(tFilterRec& filter, const tCombination& combination, const tFilterContext& context);
// The same with the context of the engine settings in force.
bool FilterRejects(tFilterRec& filter, const tCombination& combination);

// Pattern table of the kinds 5 to 8.
constexpr int kPatternCount = 41;
extern const std::array<std::uint16_t, kPatternCount> kPatternCodes;      // ascending
extern const std::array<const char*, kPatternCount> kPatternNames;        // display order
extern const std::array<std::uint8_t, kPatternCount> kPatternIndexToRow;  // 0-based row
extern const std::array<std::uint8_t, kPatternCount> kPatternRowToIndex;
// Display rows offered for pick sizes 3 to 10.
extern const std::array<std::uint8_t, 8> kPatternRowsForPick;

// Index of the first code not below Code; 41 above them all.
int PatternIndex(int code);
std::string PatternName(int codeIndex);
std::string PatternSetText(const tNumberSet& choices);
std::string NumberSetText(const tNumberSet& choices);
int FilterSetCount(const tFilterRec& filter);
double FilterCombinations(const tFilterRec& filter);
std::string FilterTypeName(const tFilterRec& filter);
std::string FilterTypeName(int kind);
std::string FilterDescription(const tFilterRec& filter);
// Shows the message of an empty or a full pattern set; true when none was shown.
bool CheckPatternSet(const tNumberSet& choices, const tNumberSet& allPatterns);
std::string StandardFilterTypesText();

}  // namespace tavo
