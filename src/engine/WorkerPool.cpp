#include "engine/WorkerPool.h"

#include <system_error>
#include <utility>

namespace tavo::engine {

void tJobGroup::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return running_ == 0; });
}

tWorkerPool& tWorkerPool::Instance() {
  static tWorkerPool pool;
  return pool;
}

tWorkerPool::~tWorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool tWorkerPool::Run(std::function<void()> job, tJobGroup& group) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (idle_ == jobs_.size()) {
    // Every idle thread has a job waiting already: one more thread.
    threads_.reserve(threads_.size() + 1);
    try {
      threads_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
      return false;
    }
    ++idle_;
  }
  {
    std::lock_guard<std::mutex> groupLock(group.mutex_);
    ++group.running_;
  }
  jobs_.push_back({std::move(job), &group});
  work_.notify_one();
  return true;
}

std::size_t tWorkerPool::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return threads_.size();
}

void tWorkerPool::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // quit, with nothing left to do
    tJob job = std::move(jobs_.front());
    jobs_.pop_front();
    --idle_;
    lock.unlock();
    job.run();
    job.run = nullptr;
    lock.lock();
    ++idle_;
    // Free again before the group hears of it, so that a run that follows at once finds
    // this thread idle. The group is not touched after its lock is let go.
    std::lock_guard<std::mutex> groupLock(job.group->mutex_);
    if (--job.group->running_ == 0) job.group->ended_.notify_all();
  }
}

}  // namespace tavo::engine
