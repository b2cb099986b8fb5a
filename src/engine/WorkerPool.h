#pragma once
// Threads kept from one run of the engine to the next, so that a run on all cores pays
// neither for starting its threads nor for joining them. A thread that cannot be had is left
// out; the run goes on with those it has.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavo::engine {

// Jobs handed to the pool together, waited for together.
class tJobGroup {
 public:
  // Waits until every job of the group has returned and its thread is free again.
  void Wait();

 private:
  friend class tWorkerPool;
  std::mutex mutex_;
  std::condition_variable ended_;
  int running_ = 0;  // guarded by mutex_
};

class tWorkerPool {
 public:
  // The program's pool; its threads are stopped and joined at exit.
  static tWorkerPool& Instance();
  ~tWorkerPool();

  // Hands job to an idle thread, starting one when none is idle. False (and the job not
  // run) when no thread can be started. The job must not throw.
  bool Run(std::function<void()> job, tJobGroup& group);
  // Threads the pool holds.
  std::size_t Size() const;
  // Starts one thread of the pool. Tests give one that throws, as std::thread does when the
  // system has no thread to give; an empty one restores std::thread.
  using tThreadStart = std::function<std::thread(std::function<void()>)>;
  void SetThreadStart(tThreadStart start);

 private:
  struct tJob {
    std::function<void()> run;
    tJobGroup* group;
  };
  tWorkerPool() = default;
  void Serve();

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::deque<tJob> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;  // threads without a job, counting those a queued job will take
  bool quit_ = false;
  tThreadStart start_;
};

}  // namespace tavo::engine
