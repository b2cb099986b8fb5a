/*
 * Plain reference filtering engine. It walks every combination of a wheel in order and tests each
 * one against the filters in list order, stopping at the first filter that rejects it. It records
 * the 1-based index of each kept combination up to a limit and updates each filter's Tested and
 * Omitted counters. The file also holds helpers that build in-memory draw records and filter
 * records for tests.
 */
#include "ReferenceEngine.h"

#include <algorithm>

#include "core/Errors.h"
#include "engine/uEngineSettings.h"
#include "platform/Clock.h"

namespace tavo::test {

tReferenceRun ReferenceApply(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
                             std::int64_t maxWheel, const tApplyProgressProc& progress) {
  tReferenceRun run;
  // The counters are reset so that they count this run only.
  for (tFilterRec& f : filters) {
    f.Tested = 0;
    f.Omitted = 0;
  }
  const int k = def.PickSize;
  const int n = def.NumberCount;
  tCombination cursor{};
  // The cursor holds positions in def.Numbers, starting with positions 1..k as the first
  // combination.
  for (int j = 0; j < k; ++j) cursor[j] = static_cast<std::uint8_t>(j + 1);
  bool cancel = false;
  const std::int64_t total = WheelTotal(def);
  // Results hold 32-bit indexes, so larger wheels are refused.
  if (total > 2147483647) RaiseRangeError("ReferenceApply: the wheel has too many combinations");
  const std::uint32_t limit = ClampedMaxWheel(maxWheel);
  std::int64_t passed = 0;
  // The results are sized to the smaller of the limit and the wheel's total.
  run.results.assign(static_cast<size_t>(std::min<std::int64_t>(limit, total)), 0);
  std::uint32_t lastTick = GetTickCount();
  tCombination c{};
  for (std::int64_t current = 1; current <= total; ++current) {
    for (int j = 0; j < k; ++j) c[j] = def.Numbers[cursor[j]];
    bool omitted = false;
    for (tFilterRec& f : filters) {
      // History kinds are skipped entirely, not counted as tested, when no history is loaded.
      if (KindNeedsHistory(f.FilterType) && !context.historyLoaded) continue;
      ++f.Tested;
      if (FilterRejects(f, c, context)) {
        ++f.Omitted;
        omitted = true;
        // The first rejection ends the test, so later filters never see this combination.
        break;
      }
    }
    if (!omitted) {
      ++passed;
      // Only the first limit winners are stored, but passed keeps counting.
      if (passed <= limit) run.results[static_cast<size_t>(passed - 1)] = static_cast<std::uint32_t>(current);
    }
    NextCombination(cursor, n, k);
    if (progress) {
      const std::uint32_t now = GetTickCount();
      // Unsigned subtraction stays correct when the tick count wraps; progress is reported at most
      // once per 200 ticks.
      if (now - lastTick >= 200) {
        lastTick = now;
        progress(static_cast<std::int32_t>(current), static_cast<std::int32_t>(total),
                 static_cast<std::uint32_t>(passed), cancel);
        if (cancel) break;
      }
    }
  }
  // On a cancel the counters and results are cleared, and completed stays false.
  if (cancel) {
    for (tFilterRec& f : filters) {
      f.Tested = 0;
      f.Omitted = 0;
    }
    run.results.clear();
    return run;
  }
  run.completed = true;
  if (progress) progress(static_cast<std::int32_t>(total), static_cast<std::int32_t>(total),
                         static_cast<std::uint32_t>(passed), cancel);
  // All or none: with limit 3 and 4 passed, the results are emptied while passed stays 4.
  if (passed <= limit)
    run.results.resize(static_cast<size_t>(passed));
  else
    run.results.clear();
  run.passed = passed;
  return run;
}

void tTestDraws::Add(const std::vector<int>& main) {
  records.push_back(0);
  records.push_back(0);
  records.push_back(0);
  // Each record is 3 zero bytes followed by mainCount numbers; a short list is padded with 0 and a
  // longer one is cut.
  for (int i = 0; i < mainCount; ++i) records.push_back(static_cast<std::uint8_t>(i < static_cast<int>(main.size()) ? main[i] : 0));
}

tFilterContext tTestDraws::Context(int first, int last, int poolSize) const {
  tFilterContext x;
  // Only whole records are counted.
  const int count = static_cast<int>(records.size() / static_cast<size_t>(3 + mainCount));
  x.historyLoaded = count > 0;
  if (count == 0) return x;
  x.draws.firstRecord = records.data();
  x.draws.recordLength = 3 + mainCount;
  x.draws.drawCount = count;
  // A bound of 0 means the whole range, 1..count.
  x.draws.first = first ? first : 1;
  x.draws.last = last ? last : count;
  x.draws.mainCount = mainCount;
  x.draws.poolSize = poolSize;
  return x;
}

tFilterRec FilterRecOf(tFiltType kind, int k, int m, int low, int high, const tNumberSet& choices, int x) {
  tFilterRec f = NewFilterRec(kind, k, m, 0);
  f.Low = static_cast<std::uint16_t>(low);
  f.High = static_cast<std::uint16_t>(high);
  f.Choices = choices;
  f.xback = static_cast<std::uint8_t>(x);
  return f;
}

}  // namespace tavo::test
