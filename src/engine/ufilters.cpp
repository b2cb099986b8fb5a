/*
 * Builds, checks and applies filter records. FilterRejects skips undefined kinds and, without a
 * loaded history, the history kinds; it then dispatches through kTests, a table of test functions
 * indexed by FilterType, where true means the combination is dropped. CurrentFilterContext turns
 * the settings' history into a tDrawsView for the tests. The pattern kinds encode group sizes as a
 * hex code, which PatternIndex finds in the ascending kPatternCodes. kRowToIndex and its inverse
 * link those indexes to the display rows of kPatternNames. The remaining functions render filters
 * as text for the interface.
 */
#include "engine/ufilters.h"

#include "core/Errors.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uEngineSettings.h"
#include "engine/uFilterTests.h"
#include "history/cvhu.h"
#include "platform/UserDialogs.h"

namespace tavo {

// Only kind, pick size, highest number and wheel size are set, and the other fields keep
// tFilterRec's defaults. Pick size and highest number are narrowed to 8 bits.
tFilterRec NewFilterRec(tFiltType kind, int pickSize, int maxNumber, std::int32_t wheelSize) {
  tFilterRec f;
  f.FilterType = kind;
  f.PickSize = static_cast<std::uint8_t>(pickSize);
  f.MaxNumber = static_cast<std::uint8_t>(maxNumber);
  f.WheelSize = wheelSize;
  return f;
}

bool IsValidFilterRec(const tFilterRec& filter, std::string* reason) {
  const char* why = nullptr;
  if (filter.FilterType > ftRandomPct)
    why = "filter kind outside 0 to 19";
  else if (filter.PickSize < 3 || filter.PickSize > 25)
    why = "filter pick size outside 3 to 25";
  else if (filter.MaxNumber > 99)
    why = "filter highest number above 99";
  // reason may be null; it is written only when the record fails, with the first check that
  // failed.
  if (why && reason) *reason = why;
  return why == nullptr;
}

// The range is inclusive, so the history kinds must stay adjacent in the enum.
bool KindNeedsHistory(int kind) { return kind >= ftInPast && kind <= ftMultiHit; }

tDrawsView DrawsOf(const tCvh& history) {
  tDrawsView v;
  // An unloaded or empty history, or a missing first record, leaves the default view.
  if (!history.IsLoaded() || history.DrawCount() <= 0) return v;
  v.firstRecord = history.DrawRecord(1);
  if (v.firstRecord == nullptr) return v;
  v.recordLength = history.RecordLength();
  v.drawCount = history.DrawCount();
  v.first = history.FirstDraw();
  v.last = history.LastDraw();
  v.mainCount = history.MainCount();
  v.poolSize = history.PoolSize();
  return v;
}

tFilterContext CurrentFilterContext() {
  const tEngineSettings& s = EngineSettings();
  tFilterContext x;
  x.historyLoaded = s.HistoryLoaded();
  // A history reported loaded but with no object still leaves draws at its default.
  if (x.historyLoaded && s.History() != nullptr) x.draws = DrawsOf(*s.History());
  return x;
}

namespace {

using namespace filtertests;

bool TestNone(const tCombination&, tFilterRec&, const tFilterContext&) { return false; }

// Indexed by FilterType, so the order must follow the kind numbers; positions 14 and 15 reuse
// TestMembers, as 12 does.
constexpr tTestProc kTests[kFilterKindCount] = {
    TestNone,       TestSums,       TestOdd,         TestLow,        TestGap,
    TestNeighbors,  TestLastDig,    TestFirstDig,    TestMultiples,  TestUniqueGaps,
    TestSpread,     TestStdDev,     TestMembers,     TestInPast,     TestMembers,
    TestMembers,    TestMultiHit,   TestKeepEveryNth, TestOmitEveryNth, TestRandomPct,
};

}  // namespace

bool FilterTest(const tCombination& combination, tFilterRec& filter, const tFilterContext& context) {
  // Unlike FilterRejects, this runs history kinds even when no history is loaded.
  if (filter.FilterType >= kFilterKindCount) return false;
  return kTests[filter.FilterType](combination, filter, context);
}

bool FilterRejects(tFilterRec& filter, const tCombination& combination, const tFilterContext& context) {
  if (filter.FilterType == ftNone || filter.FilterType >= kFilterKindCount) return false;
  // History kinds never reject without a loaded history.
  if (KindNeedsHistory(filter.FilterType) && !context.historyLoaded) return false;
  return kTests[filter.FilterType](combination, filter, context);
}

bool FilterRejects(tFilterRec& filter, const tCombination& combination) {
  if (filter.FilterType == ftNone) return false;
  // Only history kinds read the settings; the others get a static context with no history.
  if (KindNeedsHistory(filter.FilterType)) return FilterRejects(filter, combination, CurrentFilterContext());
  static const tFilterContext kNoHistory;
  return FilterRejects(filter, combination, kNoHistory);
}

// Pattern table.
const std::array<std::uint16_t, kPatternCount> kPatternCodes = {
    0x0000, 0x2000, 0x2200, 0x2220, 0x2222, 0x3000, 0x3200, 0x3220, 0x3222, 0x3300, 0x3320,
    0x3322, 0x3330, 0x4000, 0x4200, 0x4220, 0x4222, 0x4300, 0x4320, 0x4330, 0x4400, 0x4420,
    0x5000, 0x5200, 0x5220, 0x5300, 0x5320, 0x5400, 0x5500, 0x6000, 0x6200, 0x6220, 0x6300,
    0x6400, 0x7000, 0x7200, 0x7300, 0x8000, 0x8200, 0x9000, 0xA000};

// Names in display row order; kPatternIndexToRow takes a code index to its row here.
const std::array<const char*, kPatternCount> kPatternNames = {
    "0",           "2",           "3",           "4",          "4 (2+2)",     "5",
    "5 (3+2)",     "6",           "6 (4+2)",     "6 (3+3)",    "6 (2+2+2)",   "7",
    "7 (5+2)",     "7 (4+3)",     "7 (3+2+2)",   "8",          "8 (6+2)",     "8 (5+3)",
    "8 (4+4)",     "8 (4+2+2)",   "8 (3+3+2)",   "8 (2+2+2+2)", "9",          "9 (7+2)",
    "9 (6+3)",     "9 (5+4)",     "9 (5+2+2)",   "9 (4*3*2)",  "9 (3+3+3)",   "9 (3+2+2+2)",
    "10",          "10 (8+2)",    "10 (7+3)",    "10 (6+4)",   "10 (6+2 + 2)", "10 (5+5)",
    "10 (5+3+2)",  "10 (4+4+2)",  "10 (4+3+3)",  "10 (4+2+2+2)", "10 (3+3+2+2)"};

namespace {
// Row r of kPatternNames is code index kRowToIndex[r]: row 4, "4 (2+2)", is index 2, code 0x2200.
constexpr std::array<std::uint8_t, kPatternCount> kRowToIndex = {
    0,  1,  5,  13, 2,  22, 6,  29, 14, 9,  3,  34, 23, 17, 7,  37, 30, 25, 20, 15, 10,
    4,  39, 35, 32, 27, 24, 18, 12, 8,  40, 38, 36, 33, 31, 28, 26, 21, 19, 16, 11};

// Each index appears once in kRowToIndex, so writing r[index] = row builds the inverse map.
constexpr std::array<std::uint8_t, kPatternCount> InvertRows() {
  std::array<std::uint8_t, kPatternCount> r{};
  for (int i = 0; i < kPatternCount; ++i) r[kRowToIndex[i]] = static_cast<std::uint8_t>(i);
  return r;
}
}  // namespace

const std::array<std::uint8_t, kPatternCount> kPatternRowToIndex = kRowToIndex;
const std::array<std::uint8_t, kPatternCount> kPatternIndexToRow = InvertRows();

// Entry j is the count of leading rows whose group total is at most j + 3: 3 rows (0, 2, 3) for a
// pick of 3, and all 41 for 10.
const std::array<std::uint8_t, 8> kPatternRowsForPick = {3, 5, 7, 11, 15, 22, 30, 41};

// Binary search for the first code not below the one given, so 0x3200 gives 6. A code absent from
// the table yields the index of the next larger code, or kPatternCount past the end.
int PatternIndex(int code) {
  int lo = 0;
  int hi = kPatternCount - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (kPatternCodes[mid] < code)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return lo;
}

std::string PatternName(int codeIndex) {
  CheckRange(codeIndex, 0, kPatternCount - 1, "PatternName index");
  // Turns the code index into its display row before taking the name.
  return kPatternNames[kPatternIndexToRow[codeIndex]];
}

namespace {
template <class F>
std::string SetText(const tNumberSet& choices, F text) {
  std::string s = "(";
  // Scans members 0 to 103; an empty set gives "()".
  for (int m = 0; m < 104; ++m) {
    if (choices.Has(m)) {
      s += text(m);
      s += ',';
    }
  }
  // Drops the comma after the last member.
  if (s.back() == ',') s.pop_back();
  s += ')';
  return s;
}
}  // namespace

std::string PatternSetText(const tNumberSet& choices) {
  // Members above the table have no name; they show as their number.
  return SetText(choices, [](int m) { return m < kPatternCount ? PatternName(m) : std::to_string(m); });
}

std::string NumberSetText(const tNumberSet& choices) {
  return SetText(choices, [](int m) { return TwoDigits(m); });
}

int FilterSetCount(const tFilterRec& filter) { return filter.Choices.Count(); }

double FilterCombinations(const tFilterRec& filter) {
  // Returns C(MaxNumber, PickSize) as a double.
  return static_cast<double>(Combinations(filter.MaxNumber, filter.PickSize));
}

std::string FilterTypeName(int kind) {
  static const char* const kNames[kFilterKindCount] = {
      "Undefined",
      "1. Sum of Numbers",
      "2. Odd/Even Numbers",
      "3. Low/High Numbers",
      "4. Low/High Gaps",
      "5. Neighboring Numbers",
      "6. Last Digits",
      "7. First Digits",
      "8. Multiple Numbers",
      "9. Unique Gaps",
      "10. Spread",
      "11. Standard Deviation",
      "12. Forced Numbers",
      "13. In Past Draws",
      "14. In Last x Draws",
      "15. In Last Draw",
      "16. Multi-Hit",
      "17. Keep Every Nth",
      "18. Omit Every Nth",
      "19. Random Reduce",
  };
  CheckRange(kind, 0, kFilterKindCount - 1, "FilterTypeName kind");
  return kNames[kind];
}

std::string FilterTypeName(const tFilterRec& filter) { return FilterTypeName(filter.FilterType); }

std::string FilterDescription(const tFilterRec& f) {
  const int k = f.PickSize;
  switch (f.FilterType) {
    case ftNone:
      return "Undefined";
    case ftSums:
    case ftUniqueGaps:
    case ftSpread:
    case ftStdDev:
      return Format("Lowest = %d, Highest = %d", {f.Low, f.High});
    case ftOdd:
      return Format("%s Odd Numbers", {NumberSetText(f.Choices)});
    case ftLow:
      return Format("%s Low Numbers", {NumberSetText(f.Choices)});
    case ftGap:
      return Format("Minimum %d, Maximum %d", {f.Low, f.High});
    case ftNeighbors:
    case ftLastDig:
    case ftFirstDig:
    case ftMultiples:
      return PatternSetText(f.Choices);
    case ftForced:
      // The upper bound shows only when it is below the pick size. Low 2, High 4, k 6 and ten
      // members give "At Least 2, at most 4 from list of 10 Nrs".
      return Format("At Least %d%s from list of %d Nrs",
                    {f.Low, f.High < k ? Format(", at most %d", {f.High}) : std::string(), FilterSetCount(f)});
    case ftInPast:
      return Format("No more than %d numbers match a past winner.", {f.High});
    case ftInLastX:
      return Format("At Least %d%s from past %d drawings.",
                    {f.Low, f.High < k ? Format(" and at most %d", {f.High}) : std::string(), f.xback});
    case ftInLastDraw:
      // The prefix supplies the "A" of "And", or ends in "a" before "nd". Low 0, High 2 reads "And
      // at most 2 from Last drawing."
      return Format("%snd at most %d from Last drawing.",
                    {f.Low > 0 ? Format("At Least %d a", {f.Low}) : std::string("A"), f.High});
    case ftMultiHit:
      return Format("At most %d hits in last %d drawings.", {f.High, f.xback});
    case ftKeepEveryNth:
      return Format("Keep only every %s combination.", {OrdinalText(f.xback)});
    case ftOmitEveryNth:
      return Format("Omit every %s combination.", {OrdinalText(f.xback)});
    case ftRandomPct:
      return Format("Reduce combinations by %d%%.", {f.xback});
  }
  // Reached for kinds outside the switch.
  return "Undefined";
}

bool CheckPatternSet(const tNumberSet& choices, const tNumberSet& allPatterns) {
  // An empty set would reject every combination and the full set none, so both are refused with a
  // message.
  if (choices.Empty()) {
    InfoBox("With no patterns checked, this filter will eliminate all combinations. Please select at least one pattern.");
    return false;
  }
  if (choices == allPatterns) {
    InfoBox("If you select every possible pattern, no combinations can be filtered. Please omit at least one pattern.");
    return false;
  }
  return true;
}

// A fixed text of kind numbers in which 12, 15 and 17 to 19 do not appear.
std::string StandardFilterTypesText() { return "1,2,3,4,5,6,7,8,9,10,11,13,14,16"; }

}  // namespace tavo
