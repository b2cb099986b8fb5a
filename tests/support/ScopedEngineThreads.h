#pragma once
// Sets the filtering engine's thread parameters for a test and puts back the previous ones.
#include "engine/EngineThreads.h"

namespace tavo::test {

class tScopedEngineThreads {
 public:
  // count threads (1: the single-core walk); wheels of any size split into tasks of at
  // least smallestTask combinations.
  explicit tScopedEngineThreads(int count, std::int64_t smallestTask = 1) : saved_(EngineThreads()) {
    tEngineThreads t;
    t.count = count;
    t.smallestSplit = 0;
    t.smallestTask = smallestTask;
    SetEngineThreads(t);
  }
  explicit tScopedEngineThreads(const tEngineThreads& threads) : saved_(EngineThreads()) { SetEngineThreads(threads); }
  ~tScopedEngineThreads() { SetEngineThreads(saved_); }
  tScopedEngineThreads(const tScopedEngineThreads&) = delete;
  tScopedEngineThreads& operator=(const tScopedEngineThreads&) = delete;

 private:
  tEngineThreads saved_;
};

}  // namespace tavo::test
