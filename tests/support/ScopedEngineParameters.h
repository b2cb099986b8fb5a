#pragma once
// Sets the filtering engine's parameters for a test and puts back the previous ones.
#include "engine/EngineParameters.h"

namespace tavo::test {

class tScopedEngineParameters {
 public:
  explicit tScopedEngineParameters(const tEngineParameters& parameters) : saved_(EngineParameters()) {
    SetEngineParameters(parameters);
  }
  ~tScopedEngineParameters() { SetEngineParameters(saved_); }
  tScopedEngineParameters(const tScopedEngineParameters&) = delete;
  tScopedEngineParameters& operator=(const tScopedEngineParameters&) = delete;

 private:
  tEngineParameters saved_;
};

// threads threads (1: the single-core walk); wheels of every size split, into tasks of at
// least smallestTask combinations.
class tScopedEngineThreads : public tScopedEngineParameters {
 public:
  explicit tScopedEngineThreads(int threads, std::int64_t smallestTask = 1)
      : tScopedEngineParameters(Split(threads, smallestTask)) {}

 private:
  static tEngineParameters Split(int threads, std::int64_t smallestTask) {
    tEngineParameters p = EngineParameters();
    p.threads = threads;
    p.smallestSplit = 0;
    p.smallestTask = smallestTask;
    return p;
  }
};

}  // namespace tavo::test
