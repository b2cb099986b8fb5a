/*
 * Implements the filtered wheel: a definition, an ordered filter list and, after a filtering run,
 * the ordinals of the combinations that passed. Each edit of the list ends in ListChanged, which
 * runs the list back-test. ApplyFilters runs the engine into a separate buffer and swaps it in
 * only on completion, then sets total_, filtered_ and passed_. GetCombinationAt and tWheelReader
 * turn ordinals into index cursors with CombinationAt and map indexes 1..n to the wheel's numbers.
 * A passed_ of 0 with no results makes reading use the empty results instead of the full wheel.
 */
#include "engine/uWheel.h"

#include <algorithm>

#include "core/DateUtils.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "engine/EngineParameters.h"
#include "engine/ResultMemory.h"
#include "engine/uEngine.h"
#include "engine/uEngineSettings.h"

namespace tavo {

std::int64_t WheelTotal(const tWheelDef& def) {
  // Picks the k - p non-power places from the n - p non-power numbers: k 6, n 10, p 1 gives C(9,
  // 5) = 126.
  return Combinations(def.NumberCount - def.PowerCount, def.PickSize - def.PowerCount);
}

std::string FullWheelTitle(const tWheelDef& def) {
  const std::int64_t total = WheelTotal(def);
  // A total above 999,999 shows BigCountText's form ahead of the exact count.
  const std::string count = total <= 999999 ? Format("%.0n", {total})
                                            : Format("%s (%.0n)", {BigCountText(total), total});
  return Format("Full Wheel %s in %s combinations",
                {WheelCode(def.PickSize, def.NumberCount, def.PowerCount), count});
}

namespace {
// The total as the wheel keeps it: 0 when it does not fit in 32 bits.
std::int32_t KeptTotal(const tWheelDef& def) {
  const std::int64_t total = WheelTotal(def);
  // A total above the int32 maximum is kept as 0, so Total reads 0 for such a wheel.
  return total > 2147483647 ? 0 : static_cast<std::int32_t>(total);
}
}  // namespace

tFilteredWheel::tFilteredWheel(const tWheelDef& definition) : def_(definition), total_(KeptTotal(definition)) {}

void tFilteredWheel::Clear() {
  filters_.clear();
  results_.clear();
  // -1 marks that no run has completed, so ReadsResults falls back to the full wheel.
  passed_ = -1;
}

void tFilteredWheel::ResetResults() {
  filtered_ = false;
  results_.clear();
  passed_ = -1;
  for (tFilterRec& f : filters_) {
    f.Omitted = 0;
    f.Tested = 0;
  }
}

void tFilteredWheel::SetNumbers(const tWheelNumbers& numbers) { def_.Numbers = numbers; }

// The flag is stored as on only when the settings report a history with draws; asking for on
// otherwise leaves it off.
void tFilteredWheel::SetHistoryBacktest(bool on) { historyBacktest_ = on && EngineSettings().HistoryLoaded(); }

std::int32_t tFilteredWheel::HighestNumber() const {
  // Numbers[0] is the length byte, so Numbers[n] is the last of the ascending non-power numbers.
  // The power numbers come first and may be higher, so they are checked too.
  const int n = std::clamp(def_.NumberCount, 0, 99);
  int highest = n > 0 ? def_.Numbers[n] : 0;
  const int p = std::clamp(def_.PowerCount, 0, n);
  for (int i = 1; i <= p; ++i) highest = std::max<int>(highest, def_.Numbers[i]);
  return highest;
}

std::int32_t tFilteredWheel::CombinationCount() const {
  if (!results_.empty()) return static_cast<std::int32_t>(results_.size());
  // A completed run with none passed counts 0, not the full total.
  if (passed_ == 0) return 0;
  return total_;
}

void tFilteredWheel::AssignLoaded(const tWheelDef& definition, const tFilterList& filters,
                                  const tCardinalArray& results) {
  def_ = definition;
  total_ = KeptTotal(def_);
  filters_ = filters;
  SetOwners();
  results_ = results;
  filtered_ = false;
  passed_ = -1;
  // No results kept: the filters' counters tell a run in which nothing passed (they
  // omitted the whole wheel) from one that kept too many.
  if (results_.empty() && !filters_.empty() && total_ > 0) {
    std::int64_t omitted = 0;
    for (const tFilterRec& f : filters_) omitted += f.Omitted;
    // Only an exact match counts; any other sum leaves passed_ at -1, and reading uses the full
    // wheel.
    if (omitted == total_) passed_ = 0;
  }
}

bool tFilteredWheel::CountersAreARun() const {
  std::int64_t reached = total_;
  bool counted = false;
  for (const tFilterRec& f : filters_) {
    // Skips a filter left at zero once nothing remains, and a history kind left at zero.
    if (f.Tested == 0 && f.Omitted == 0 && (reached == 0 || KindNeedsHistory(f.FilterType))) continue;
    // Each counted filter must have tested exactly what the earlier ones left. For example, with
    // total 100 and a first filter that omits 30, the next must show Tested 70.
    if (f.Tested != reached || f.Omitted < 0 || f.Omitted > f.Tested) return false;
    reached -= f.Omitted;
    counted = true;
  }
  if (!counted) return false;
  // No results: none passed, or more than the wheel keeps.
  if (!results_.empty()) return static_cast<std::int64_t>(results_.size()) == reached;
  // Without results, passed_ must agree with the chain whenever a run recorded it.
  return passed_ < 0 || passed_ == reached;
}

void tFilteredWheel::SetOwners() {
  // Filters copied in keep their source's Owner, so each is pointed back at this wheel.
  for (tFilterRec& f : filters_) f.Owner = this;
}

void tFilteredWheel::ListChanged() { BacktestFilters(); }

void tFilteredWheel::AddFilter(const tFilterRec& filter) {
  filters_.push_back(filter);
  filters_.back().Owner = this;
  ListChanged();
}

void tFilteredWheel::DeleteFilter(int i) {
  // An index out of range deletes nothing but still runs the back-test.
  if (i >= 0 && i < FilterCount()) filters_.erase(filters_.begin() + i);
  ListChanged();
}

void tFilteredWheel::ReplaceFilter(int i, const tFilterRec& filter) {
  if (i < 0 || i >= FilterCount()) return;
  // An equal filter changes nothing and skips the back-test.
  if (filters_[static_cast<size_t>(i)] == filter) return;
  filters_[static_cast<size_t>(i)] = filter;
  filters_[static_cast<size_t>(i)].Owner = this;
  ListChanged();
}

void tFilteredWheel::MoveFilter(int i, int j) {
  if (i < 0 || i >= FilterCount() || j < 0 || j >= FilterCount()) return;
  // Copied before the erase, because erasing invalidates a reference into the vector. j is the
  // index after removal: moving 0 to 2 in A B C D gives B C A D.
  const tFilterRec f = filters_[static_cast<size_t>(i)];
  filters_.erase(filters_.begin() + i);
  filters_.insert(filters_.begin() + j, f);
  ListChanged();
}

void tFilteredWheel::MoveFilterUp(int i) {
  if (i <= 0 || i >= FilterCount()) return;
  std::swap(filters_[static_cast<size_t>(i)], filters_[static_cast<size_t>(i - 1)]);
  ListChanged();
}

void tFilteredWheel::MoveFilterDown(int i) {
  if (i < 0 || i + 1 >= FilterCount()) return;
  std::swap(filters_[static_cast<size_t>(i)], filters_[static_cast<size_t>(i + 1)]);
  ListChanged();
}

tFilterRec tFilteredWheel::GetFilter(int i) const {
  CheckRange(i, 0, FilterCount() - 1, "GetFilter index");
  return filters_[static_cast<size_t>(i)];
}

void tFilteredWheel::SetFilterCounters(int i, std::int32_t omitted, std::int32_t tested) {
  if (i < 0 || i >= FilterCount()) return;
  filters_[static_cast<size_t>(i)].Omitted = omitted;
  filters_[static_cast<size_t>(i)].Tested = tested;
}

namespace {
inline void NumbersOf(const tCombination& cursor, const tWheelNumbers& numbers, int k, tCombination& out) {
  // A cursor slot of 0 yields 0 rather than reading the length byte Numbers[0].
  for (int j = 0; j < k; ++j) out[j] = cursor[j] ? numbers[cursor[j]] : 0;
}
}  // namespace

void tFilteredWheel::GetCombinationAt(tCombination& combination, std::int64_t i) const {
  const int k = def_.PickSize;
  CheckRange(k, 1, 25, "GetCombinationAt pick size");
  std::int64_t ordinal = i;
  // Position i selects a stored ordinal; outside 1..size the output is all zeros.
  if (ReadsResults()) {
    if (i < 1 || i > static_cast<std::int64_t>(results_.size())) {
      combination.fill(0);
      return;
    }
    ordinal = results_[static_cast<size_t>(i - 1)];
  }
  tCombination index{};
  CombinationAt(def_.NumberCount, k, index, ordinal);
  NumbersOf(index, def_.Numbers, k, combination);
}

void tWheelReader::GetCombination(tCombination& combination, std::int64_t i) {
  const tWheelDef& def = wheel_.def_;
  const int k = def.PickSize;
  const int n = def.NumberCount;
  CheckRange(k, 1, 25, "GetCombination pick size");
  if (!wheel_.ReadsResults()) {
    // i = 1 sets the cursor to indexes 1..k; any other i steps from the cursor's current place, so
    // reads must follow a start or SeekCombination in order.
    if (i == 1) {
      combination.fill(0);
      cursor_.fill(0);
      for (int j = 0; j < k; ++j) cursor_[j] = static_cast<std::uint8_t>(j + 1);
    } else {
      NextCombination(cursor_, n, k);
    }
  } else if (i >= 1 && i <= static_cast<std::int64_t>(wheel_.results_.size())) {
    // An i outside the results leaves cursor_ unchanged, so the last combination read comes back
    // again.
    CombinationAt(n, k, cursor_, wheel_.results_[static_cast<size_t>(i - 1)]);
  }
  NumbersOf(cursor_, def.Numbers, k, combination);
}

void tWheelReader::SeekCombination(std::int64_t i) {
  const tWheelDef& def = wheel_.def_;
  CheckRange(i, 1, Combinations(def.NumberCount, def.PickSize), "SeekCombination index");
  CombinationAt(def.NumberCount, def.PickSize, cursor_, i);
  // Backs the last index up by one so that the next full-wheel step yields combination i itself.
  --cursor_[static_cast<size_t>(def.PickSize - 1)];
}

std::string tFilteredWheel::Title() const {
  if (ReadsResults())
    return Format("Filtered Wheel %s in %.0n combinations",
                  {WheelCode(def_.PickSize, def_.NumberCount, def_.PowerCount), results_.size()});
  return FullWheelTitle(def_);
}

std::string tFilteredWheel::SavedText() const {
  // A saved date of 0 means the wheel was never saved.
  if (savedDate_ == 0) return "Not Saved";
  return Format("Saved: %s%s", {DateToStr(savedDate_), name_.empty() ? std::string() : " Ref: " + name_});
}

void tFilteredWheel::ApplyFilters(const tApplyProgressProc& progress) {
  ApplyFilters(progress, CurrentFilterContext(), EngineSettings().MaxWheel());
}

void tFilteredWheel::ApplyFilters(const tApplyProgressProc& progress, const tFilterContext& context,
                                  std::int64_t maxWheel) {
  const int k = def_.PickSize;
  const int n = def_.NumberCount;
  const int p = def_.PowerCount;
  CheckRange(k, 1, 10, "ApplyFilters pick size");
  CheckRange(n, k, 99, "ApplyFilters count of numbers");
  CheckRange(p, 0, k, "ApplyFilters count of power numbers");
  const std::int64_t total = WheelTotal(def_);
  // Checked after the ranges, since n up to 99 can make the total exceed the int32 counts the
  // wheel keeps.
  if (total < 0 || total > 2147483647) RaiseRangeError("ApplyFilters: the wheel has too many combinations");
  const std::uint32_t limit = ClampedMaxWheel(maxWheel);
  // The run fills a buffer of its own and the wheel changes only when it completes: a
  // cancelled run leaves it as it was. A wheel without results lends its buffer, so that a
  // wheel applied again writes into pages it already has.
  tCardinalArray fresh;
  const bool lent = results_.empty();
  if (lent) fresh.swap(results_);
  fresh.clear();
  // Room for the smaller of the limit and the total, since no more results can be kept.
  const auto room = static_cast<std::size_t>(std::min<std::int64_t>(limit, total));
  if (fresh.capacity() < room) {
    // Swapping with an empty array frees the old block first, so the old and new blocks are never
    // held together and nothing is copied.
    tCardinalArray().swap(fresh);
    fresh.reserve(room);  // address space only: pages come as the run writes them
  }
  if (EngineParameters().hugePages)
    engine::AdviseHugePages(fresh.data(), fresh.capacity() * sizeof(std::uint32_t), EngineParameters().hugePagesFrom);
  const engine::tEngineOutcome run = engine::RunFilterEngine(def_, filters_, context, total, limit, fresh, progress);
  if (!run.completed) {
    // Hands the borrowed buffer back empty, so results_ is empty as it was before.
    if (lent) {
      fresh.clear();
      fresh.swap(results_);
    }
    return;
  }
  total_ = static_cast<std::int32_t>(total);
  filtered_ = true;
  passed_ = run.passed;
  // When more passed than the limit, nothing is kept. passed_ still holds the count, while
  // CombinationCount and reading fall back to the full wheel.
  if (run.passed <= static_cast<std::int64_t>(limit))
    fresh.resize(static_cast<std::size_t>(run.passed));
  else
    fresh.clear();
  results_.swap(fresh);
  tCardinalArray().swap(fresh);  // the previous results go before the last report
  if (progress) {
    bool cancel = false;
    // In the final report current equals total; its cancel flag is ignored because the run is
    // already done.
    progress(total_, total_, static_cast<std::uint32_t>(run.passed), cancel);
  }
}

}  // namespace tavo
