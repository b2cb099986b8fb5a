#pragma once
// Holds every thread of the engine's pool with a job of its own until released (at the
// latest when it goes), so that the next job needs a thread that the pool must start; the
// pool's thread start is put back to std::thread then too.
#include <condition_variable>
#include <mutex>

#include "engine/WorkerPool.h"

namespace tavo::test {

class tHeldPool {
 public:
  explicit tHeldPool(engine::tWorkerPool& pool) : pool_(pool) {
    for (std::size_t i = pool.Size(); i > 0; --i)
      held_ += pool.Run(
                   [this] {
                     std::unique_lock<std::mutex> lock(mutex_);
                     cv_.wait(lock, [this] { return released_; });
                   },
                   group_)
                   ? 1
                   : 0;
  }
  ~tHeldPool() { Release(); }
  tHeldPool(const tHeldPool&) = delete;
  tHeldPool& operator=(const tHeldPool&) = delete;

  // The threads held: all of the pool's when it was made.
  std::size_t Held() const { return held_; }
  void Release() {
    pool_.SetThreadStart({});
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    group_.Wait();
  }

 private:
  engine::tWorkerPool& pool_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  engine::tJobGroup group_;
  std::size_t held_ = 0;
};

}  // namespace tavo::test
