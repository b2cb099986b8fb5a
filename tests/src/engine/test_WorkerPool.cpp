#include "engine/WorkerPool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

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

}  // namespace
}  // namespace tavo::engine
