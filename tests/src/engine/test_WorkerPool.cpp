#include "engine/WorkerPool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "HeldPool.h"

namespace tavo::engine {
namespace {

// Jobs that all wait for each other, so that each needs a thread of its own.
void RunTogether(int count) {
  std::mutex mutex;
  std::condition_variable cv;
  int arrived = 0;
  tJobGroup group;
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(tWorkerPool::Instance().Run(
        [&] {
          std::unique_lock<std::mutex> lock(mutex);
          ++arrived;
          cv.notify_all();
          cv.wait(lock, [&] { return arrived == count; });
        },
        group));
  }
  group.Wait();
  EXPECT_EQ(arrived, count);
}

TEST(WorkerPool, RunsJobsAtOnceAndKeepsItsThreadsForTheNextRun) {
  RunTogether(6);
  const std::size_t threads = tWorkerPool::Instance().Size();
  EXPECT_GE(threads, 6u);
  for (int round = 0; round < 50; ++round) RunTogether(6);
  EXPECT_EQ(tWorkerPool::Instance().Size(), threads);
  RunTogether(9);  // more at once than before: the pool grows
  EXPECT_GE(tWorkerPool::Instance().Size(), 9u);
}

std::thread NoThread(std::function<void()>) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// A thread that cannot be started: Run says so, the job is not run and its group does not
// wait for it; the pool keeps its threads and starts new ones again afterwards.
TEST(WorkerPool, AThreadThatCannotStartLeavesTheJobOutAndThePoolWhole) {
  tWorkerPool& pool = tWorkerPool::Instance();
  RunTogether(2);
  const std::size_t size = pool.Size();
  {
    test::tHeldPool held(pool);
    ASSERT_EQ(held.Held(), size);
    int starts = 0;
    pool.SetThreadStart([&](std::function<void()> serve) {
      ++starts;
      return NoThread(std::move(serve));
    });
    tJobGroup group;
    bool ran = false;
    EXPECT_FALSE(pool.Run([&] { ran = true; }, group));
    EXPECT_EQ(starts, 1);
    group.Wait();
    EXPECT_FALSE(ran);
    // A start that gives no thread at all counts as failed too.
    pool.SetThreadStart([](std::function<void()>) { return std::thread(); });
    EXPECT_FALSE(pool.Run([&] { ran = true; }, group));
    group.Wait();
    EXPECT_FALSE(ran);
    EXPECT_EQ(pool.Size(), size);
  }
  RunTogether(static_cast<int>(size) + 1);
  EXPECT_EQ(pool.Size(), size + 1);
}

}  // namespace
}  // namespace tavo::engine
