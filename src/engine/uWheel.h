#pragma once
// The wheel: its definition, its ordered filter list and, after a run of the filtering
// engine, the ordinals of the combinations that passed.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Lottery.h"
#include "core/NamedRegistry.h"
#include "core/QorUtilsTypes.h"
#include "engine/ufilters.h"

namespace tavo {

// Numbers as a short string: byte 0 the length n, bytes 1..99 one number each (power
// numbers first, ascending, then the others ascending).
using tWheelNumbers = std::array<std::uint8_t, 100>;

struct tWheelDef {
  std::int32_t PickSize = 0;     // k, 3 to 10
  std::int32_t NumberCount = 0;  // n, k + 1 to 99
  std::int32_t PowerCount = 0;   // p, 0 to k - 1
  std::int32_t MaxNumber = 0;    // highest number of the game's field
  tWheelNumbers Numbers{};

  bool operator==(const tWheelDef&) const = default;
};

// C(n - p, k - p).
std::int64_t WheelTotal(const tWheelDef& def);
// "Full Wheel %s in %s combinations".
std::string FullWheelTitle(const tWheelDef& def);

// Called at most every 200 ms while the engine walks and once at the end (current = total),
// always on the thread that applies the filters; setting Cancel stops the run. While it
// runs, the engine's other threads hold, so a wait inside it pauses the whole run.
using tApplyProgressProc =
    std::function<void(std::int32_t current, std::int32_t total, std::uint32_t passed, bool& cancel)>;

// A way by which a wheel's filters come to it from elsewhere than its own run: read with
// it from a file or the store, brought from another wheel, or kept while its numbers or
// the history changed under them. Named once at namespace scope beside the code that takes
// it, which marks the wheel with it; All holds every way the program has.
class tFilterWay : public tNamedRegistry<tFilterWay> {
 public:
  using tNamedRegistry::tNamedRegistry;
};

class tFilteredWheel {
 public:
  explicit tFilteredWheel(const tWheelDef& definition);
  tFilteredWheel(const tFilteredWheel&) = delete;
  tFilteredWheel& operator=(const tFilteredWheel&) = delete;

  // State.
  void Clear();
  void ResetResults();
  void SetNumbers(const tWheelNumbers& numbers);
  // The highest number of the game's field, as the pick-numbers dialog sets it.
  void SetMaxNumber(std::int32_t value) { def_.MaxNumber = value; }
  const tWheelDef& Definition() const { return def_; }
  void SetRetrievable(bool value) { retrievable_ = value; }
  bool Retrievable() const { return retrievable_; }
  void SetSavedIndex(std::int32_t index) { savedIndex_ = index; }
  std::int32_t SavedIndex() const { return savedIndex_; }
  bool IsSaved() const { return savedIndex_ != 0; }
  void SetSavedDate(double date) { savedDate_ = date; }
  double SavedDate() const { return savedDate_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& Name() const { return name_; }
  // On only when a history with draws is loaded.
  void SetHistoryBacktest(bool on);
  bool HistoryBacktest() const { return historyBacktest_; }
  bool Filtered() const { return filtered_; }
  // A wheel loaded from a store or a file counts as filtered: its results are as saved.
  void SetFiltered(bool value) { filtered_ = value; }
  std::int32_t Total() const { return total_; }
  std::int32_t HighestNumber() const;
  // The count of results when there are any; 0 after a completed run in which none
  // passed; else the total.
  std::int32_t CombinationCount() const;
  const tCardinalArray& Results() const { return results_; }
  // Combinations that passed the last completed run (-1 when no run completed since the
  // last reset).
  std::int64_t PassedCount() const { return passed_; }
  // The filters made the combinations the wheel holds: a run completed since the last
  // reset, or results loaded with the wheel.
  bool FiltersApplied() const { return HasFilters() && (passed_ >= 0 || !results_.empty()); }
  // Whether the filters' combination counters are those of a run on this very wheel:
  // the first filter reached every combination, each later one what the earlier ones
  // left (a history kind may have been skipped; nothing reaches a filter once all are
  // omitted), and the results hold what the last one left. A list never applied (all
  // counters 0) is no run.
  bool CountersAreARun() const;
  // The way filters last came to this wheel from elsewhere; null when none ever did.
  const tFilterWay* FiltersCameBy() const { return cameBy_; }
  void SetFiltersCameBy(const tFilterWay& way) { cameBy_ = &way; }

  // Loading from a stream or a store: replaces definition, filter list (owners set to this
  // wheel) and results as read; no back-test, the wheel is not marked filtered. Without
  // results, filters whose Omitted add up to the total mean that nothing passed (0).
  void AssignLoaded(const tWheelDef& definition, const tFilterList& filters, const tCardinalArray& results);

  // The filter list. Each change ends with the list back-test (BacktestFilters).
  void AddFilter(const tFilterRec& filter);
  void DeleteFilter(int i);
  void ReplaceFilter(int i, const tFilterRec& filter);
  void MoveFilter(int i, int j);
  void MoveFilterUp(int i);
  void MoveFilterDown(int i);
  std::int32_t FilterCount() const { return static_cast<std::int32_t>(filters_.size()); }
  bool HasFilters() const { return !filters_.empty(); }
  // A copy of filter i; an index outside the list raises ERangeError.
  tFilterRec GetFilter(int i) const;
  // Puts back filter i's combination counters (Omitted, Tested), which the list back-test
  // clears; no back-test. An index outside the list changes nothing.
  void SetFilterCounters(int i, std::int32_t omitted, std::int32_t tested);
  const tFilterList& Filters() const { return filters_; }
  void PrepareFilters();

  // Combination i (numbers in positions 1..k): of the results when the wheel has them,
  // else of the full wheel; zeros past the results. Sequential reads go through a
  // tWheelReader.
  void GetCombinationAt(tCombination& combination, std::int64_t i) const;

  // Texts.
  std::string Title() const;
  std::string SavedText() const;

  // The filtering engine, on as many threads as EngineParameters() says; progress is called
  // on this thread. A cancelled run (or one that raises) leaves the wheel as it was.
  void ApplyFilters(const tApplyProgressProc& progress = {});
  // The same with the history context and limit given (tests and benchmarks).
  void ApplyFilters(const tApplyProgressProc& progress, const tFilterContext& context, std::int64_t maxWheel);

  // The list back-test over the current history's range.
  void BacktestFilters();
  void BacktestFilters(const tFilterContext& context);
  // The history counts again on the range in use, for a list of any length (one filter is
  // counted as the first of a list); a history that cannot measure the list (none, no
  // draws, another pick size) leaves them 0. The combination counters stay, and so does
  // the filtered flag unless the numbers of a history kind were rebuilt otherwise.
  void RecountFilters(const tFilterContext& context);

 private:
  friend class tWheelReader;
  // Combinations are read from the results (also when a completed run kept none).
  bool ReadsResults() const { return !results_.empty() || passed_ == 0; }
  void ListChanged();
  void SetOwners();

  tWheelDef def_;
  tFilterList filters_;
  std::string name_;
  std::int32_t total_ = 0;
  tCardinalArray results_;
  bool retrievable_ = false;
  bool filtered_ = false;
  bool historyBacktest_ = false;
  std::int32_t savedIndex_ = 0;
  double savedDate_ = 0;
  std::int64_t passed_ = -1;
  const tFilterWay* cameBy_ = nullptr;
};

// Reads a wheel's combinations in order from a place of its own, so that two readers of
// one wheel (the viewer's paint and a printout that lets events through) never move each
// other. The wheel must outlive it.
class tWheelReader {
 public:
  explicit tWheelReader(const tFilteredWheel& wheel) : wheel_(wheel) {}
  // Full wheel: i = 1 starts at the first combination, any other i steps to the next (i
  // itself is not used). Wheel with results: combination i of the results; past them the
  // last one read stays.
  void GetCombination(tCombination& combination, std::int64_t i);
  // Places the reader so that the next step of a full wheel yields combination i.
  void SeekCombination(std::int64_t i);

 private:
  const tFilteredWheel& wheel_;
  tCombination cursor_{};  // indexes 1..n into the wheel's numbers
};

}  // namespace tavo
