#pragma once
// A plain filtering engine, one combination at a time exactly as the walk is described,
// against which the real engine is checked (and measured in the benchmark).
#include <cstdint>
#include <vector>

#include "engine/uWheel.h"
#include "platform/Clock.h"

namespace tavo::test {

struct tReferenceRun {
  tCardinalArray results;
  std::int64_t passed = 0;
  bool completed = false;
};

// Runs the list (counters and LastValue written into filters) over the wheel of def.
tReferenceRun ReferenceApply(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
                             std::int64_t maxWheel, const tApplyProgressProc& progress = {});

// A clock that moves on 300 ms at every read: every progress check finds 200 ms gone.
class tRunningClock final : public tClock {
 public:
  tDateTime Now() const override { return 0; }
  std::uint32_t TickCount() const override { return ticks_ += 300; }

 private:
  mutable std::uint32_t ticks_ = 0;
};

// A record of kind for pick size k and highest number m with its bounds, choices and X.
tFilterRec FilterRecOf(tFiltType kind, int k, int m, int low, int high, const tNumberSet& choices = {}, int x = 0);

// An in-memory set of draws for the history kinds: records of 3 + mainCount bytes.
struct tTestDraws {
  std::vector<std::uint8_t> records;
  int mainCount = 6;
  void Add(const std::vector<int>& main);
  // A context over draws first..last (0: all).
  tFilterContext Context(int first = 0, int last = 0, int poolSize = 49) const;
};

}  // namespace tavo::test
