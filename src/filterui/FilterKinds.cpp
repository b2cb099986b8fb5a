/*
 * Builds and holds the table of per-kind callbacks that the filter manager goes through, one entry
 * per kind index. The table is a function-local static, filled on first use from kBuiltInDefaults.
 * Only the proposals are filled here; Execute stays empty until code assigns it through
 * FilterKindEntry. Every lookup checks the kind's range before indexing. RestoreFilterKindEntries
 * rebuilds the whole table from the built-in list.
 */
#include "filterui/FilterKinds.h"

#include <array>

#include "core/Errors.h"
#include "filterui/GapFilterModel.h"
#include "filterui/GroupPatternFilterModel.h"
#include "filterui/HistoryFilterModels.h"
#include "filterui/OddLowFilterModel.h"
#include "filterui/SumFilterModel.h"
#include "filterui/ValueRangeFilterModel.h"

namespace tavo {

namespace {

// One row of the built-in list: the kind whose entry gets the proposal, and the static proposal
// function itself.
struct tBuiltIn {
  tFiltType Kind;
  tFilterCalcDefaults CalcDefaults;
};

// The widget-free proposals, one line per kind that has one.
const tBuiltIn kBuiltInDefaults[] = {
    {ftSums, &tSumFilterModel::CalcDefaults},
    {ftOdd, &tOddLowFilterModel::CalcDefaults},
    {ftLow, &tOddLowFilterModel::CalcDefaults},
    {ftGap, &tGapFilterModel::CalcDefaults},
    {ftNeighbors, &tGroupPatternFilterModel::CalcDefaults},
    {ftLastDig, &tGroupPatternFilterModel::CalcDefaults},
    {ftFirstDig, &tGroupPatternFilterModel::CalcDefaults},
    {ftMultiples, &tGroupPatternFilterModel::CalcDefaults},
    {ftUniqueGaps, &tValueRangeFilterModel::CalcDefaults},
    {ftSpread, &tValueRangeFilterModel::CalcDefaults},
    {ftStdDev, &tValueRangeFilterModel::CalcDefaults},
    // Kinds 12 and 15 propose nothing for the filter manager.
    {ftInPast, &tInPastFilterModel::CalcDefaults},
    {ftInLastX, &tLastXFilterModel::CalcDefaults},
    {ftMultiHit, &tMultiHitFilterModel::CalcDefaults},
};

using tEntries = std::array<tFilterKindEntry, kFilterKindCount>;

// Kind is used directly as the array index. Index 0, and any kind absent from the list, keep empty
// callbacks, so HasFilterDefaults is false for them.
tEntries BuiltInEntries() {
  tEntries entries;
  for (const tBuiltIn& b : kBuiltInDefaults) entries[b.Kind].CalcDefaults = b.CalcDefaults;
  return entries;
}

tEntries& Entries() {
  // Built on the first call, so every later lookup and registration works on this one table.
  static tEntries entries = BuiltInEntries();
  return entries;
}

// Accepts 1 up to kFilterKindCount - 1; index 0 is never a valid kind.
bool InRange(int kind) { return kind >= 1 && kind < kFilterKindCount; }

}  // namespace

tFilterKindEntry& FilterKindEntry(int kind) {
  if (!InRange(kind)) RaiseRangeError("FilterKindEntry: kind outside 1..19");
  return Entries()[static_cast<std::size_t>(kind)];
}

// The range test comes first, so a bad kind gives false here instead of raising in
// FilterKindEntry.
bool HasFilterDialog(int kind) { return InRange(kind) && static_cast<bool>(FilterKindEntry(kind).Execute); }

bool HasFilterDefaults(int kind) { return InRange(kind) && static_cast<bool>(FilterKindEntry(kind).CalcDefaults); }

bool ExecuteFilterDialog(tFilterRec& filter, const tFilterDialogEnv& env) {
  if (!HasFilterDialog(filter.FilterType)) return false;
  // A copy, so that an entry replaced while its dialog is open stays alive.
  const tFilterDialogExecute execute = FilterKindEntry(filter.FilterType).Execute;
  return execute(filter, env);
}

bool CalcFilterDefaults(tFilterRec& filter, const tFilterDialogEnv& env) {
  if (!HasFilterDefaults(filter.FilterType)) return false;
  // The proposal writes into the caller's record in place; the callback's own outcome is not
  // reported, only that one existed.
  FilterKindEntry(filter.FilterType).CalcDefaults(filter, env);
  return true;
}

bool ExecuteFilterDialog(tFilterRec& filter) { return ExecuteFilterDialog(filter, ProgramFilterDialogEnv()); }

bool CalcFilterDefaults(tFilterRec& filter) { return CalcFilterDefaults(filter, ProgramFilterDialogEnv()); }

// The assignment replaces every entry, so any Execute registered since start-up is dropped as
// well.
void RestoreFilterKindEntries() { Entries() = BuiltInEntries(); }

}  // namespace tavo
