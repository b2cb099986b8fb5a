#include "engine/WorkerPool.h"

#include <exception>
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
    // Every idle thread has a job waiting already: one more thread. One that cannot be had
    // (no thread, or no memory for it) leaves the pool as it was.
    try {
      threads_.reserve(threads_.size() + 1);
      std::function<void()> serve = [this] { Serve(); };
      std::thread thread = start_ ? start_(std::move(serve)) : std::thread(std::move(serve));
      if (!thread.joinable()) return false;
      threads_.push_back(std::move(thread));
    } catch (const std::exception&) {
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

void tWorkerPool::SetThreadStart(tThreadStart start) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_ = std::move(start);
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
