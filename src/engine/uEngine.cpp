#include "engine/uEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/BlockWalk.h"
#include "engine/EngineParameters.h"
#include "engine/ResultMemory.h"
#include "engine/WorkerPool.h"
#include "platform/Clock.h"

namespace tavo::engine {

namespace {

constexpr std::uint32_t kProgressMs = 200;

// ---- one core ----

// Survivors staged in a small buffer that stays in cache, joined to the results in runs:
// the results' pages are written once, never zero-filled first.
class tResultsSink final : public tSurvivorSink {
 public:
  tResultsSink(tCardinalArray& results, std::int64_t maxWheel) : results_(results) {
    limit = maxWheel;
    pos = stage_;
    end = stage_ + kStage;
  }
  void Refill() override { Flush(); }
  void Flush() {
    results_.insert(results_.end(), stage_, pos);
    pos = stage_;
  }

 private:
  static constexpr int kStage = 4096 + kRoom;
  std::uint32_t stage_[kStage];
  tCardinalArray& results_;
};

// Progress at most every 200 ms, from the walk on the calling thread.
class tCallerControl final : public tWalkControl {
 public:
  tCallerControl(const tApplyProgressProc& progress, std::int64_t total, const tSurvivorSink& sink)
      : progress_(progress), total_(total), sink_(sink), lastTick_(GetTickCount()) {}
  bool Walked(std::int64_t, std::int64_t done) override {
    if (!progress_) return true;
    const std::uint32_t now = GetTickCount();
    if (now - lastTick_ < kProgressMs) return true;  // modulo 2^32: a wrap of the counter does no harm
    lastTick_ = now;
    bool cancel = false;
    progress_(static_cast<std::int32_t>(done), static_cast<std::int32_t>(total_),
              static_cast<std::uint32_t>(sink_.count), cancel);
    return !cancel;
  }

 private:
  const tApplyProgressProc& progress_;
  std::int64_t total_;
  const tSurvivorSink& sink_;
  std::uint32_t lastTick_;
};

template <class M>
tEngineOutcome WalkOnOneCore(tBlockWalk<M>& walk, std::int64_t total, std::uint32_t maxWheel,
                             tCardinalArray& results, const tApplyProgressProc& progress) {
  auto sink = std::make_unique<tResultsSink>(results, maxWheel);
  tCallerControl control(progress, total, *sink);
  if (!walk.Walk(1, total, walk.FilterCount(), *sink, control)) return {};
  if (sink->storing) sink->Flush();
  return {true, sink->count};
}

// ---- every core ----

// A task: the combinations first..last, which begin with a whole block.
struct tTask {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// More tasks than threads, of about equal size, none smaller than smallest; cut where a
// block begins.
std::vector<tTask> CutTasks(int n, int k, std::int64_t total, int threads, std::int64_t smallest) {
  const std::int64_t wanted = std::min<std::int64_t>(
      std::int64_t(threads) * 32, std::max<std::int64_t>(threads, total / std::max<std::int64_t>(1, smallest)));
  std::vector<std::int64_t> starts{1};
  for (std::int64_t i = 1; i < wanted; ++i) {
    const std::int64_t at = 1 + total * i / wanted;
    tCombination c{};
    CombinationAt(n, k, c, at);
    const std::int64_t start = at - (c[k - 1] - c[k - 2] - 1);
    if (start > starts.back()) starts.push_back(start);
  }
  std::vector<tTask> tasks;
  for (std::size_t i = 0; i < starts.size(); ++i)
    tasks.push_back({starts[i], i + 1 < starts.size() ? starts[i + 1] - 1 : total});
  return tasks;
}

// What the calling thread and the workers share. The flag is read by the workers once per
// block: 0 walk, 1 hold (the calling thread is inside the progress procedure, which may
// pause), 2 stop (cancel, or an error).
struct tShared {
  enum : int { kWalk = 0, kHold = 1, kStop = 2 };
  // A worker waiting for the join to come near its task, woken alone.
  struct tWaiter {
    std::condition_variable cv;
    std::size_t task = SIZE_MAX;  // guarded by mutex
  };

  tShared(std::size_t tasks, int threads)
      : done(std::make_unique<std::atomic<bool>[]>(tasks)),
        // Three tasks a thread: tasks of one size in combinations differ in work. Of 32 tasks
        // a thread, the survivors waiting for the join are then under a tenth of the results.
        window(3 * static_cast<std::size_t>(threads)),
        waiters(std::make_unique<tWaiter[]>(static_cast<std::size_t>(threads))),
        waiterCount(threads) {}

  // The flag, read once per block by every worker, on a line that the counters written
  // during the walk do not share.
  alignas(64) std::atomic<int> flag{kWalk};
  alignas(64) std::atomic<std::size_t> next{0};  // the next task to take
  std::atomic<std::int64_t> walked{0};           // combinations walked, for the progress
  std::atomic<std::int64_t> survivors{0};        // survivors of the parallel filters so far
  alignas(64) std::unique_ptr<std::atomic<bool>[]> done;  // per task
  std::atomic<std::size_t> joined{0};                     // tasks joined to the results, in order
  const std::size_t window;                    // a worker starts no task this far ahead of the join
  std::mutex mutex;
  std::condition_variable taskDone;  // the calling thread waits for the next task to join
  std::condition_variable released;  // workers held by the flag wait for it to drop
  std::unique_ptr<tWaiter[]> waiters;
  const int waiterCount;
  std::exception_ptr error;  // guarded by mutex

  int Flag() const { return flag.load(std::memory_order_relaxed); }
  // Waits a little without sleeping: a wait that ends within microseconds costs less so
  // than a sleep and a wake. True when ready() came true.
  template <class F>
  static bool Spin(F&& ready) {
    for (int i = 0; i < 512; ++i) {
      if (ready()) return true;
      Pause();
    }
    return ready();
  }
  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
  bool MayStart(std::size_t task) const { return task < joined + window; }
  void SetFlag(int value) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      flag.store(value, std::memory_order_relaxed);
    }
    released.notify_all();
    if (value == kStop)
      for (int t = 0; t < waiterCount; ++t) waiters[t].cv.notify_all();
  }
  // One more task joined: wakes the workers whose task may start now.
  void Joined() {
    std::lock_guard<std::mutex> lock(mutex);
    joined.fetch_add(1);
    for (int t = 0; t < waiterCount; ++t)
      if (waiters[t].task != SIZE_MAX && MayStart(waiters[t].task)) waiters[t].cv.notify_one();
  }
};

// One task's survivors: blocks taken from the pool as the walk fills them.
struct tChunk {
  std::vector<tOrdinalBlock*> blocks;
};

class tChunkSink final : public tSurvivorSink {
 public:
  explicit tChunkSink(tOrdinalPool& pool) : pool_(pool) {}
  void Start(tChunk& chunk) {
    chunk_ = &chunk;
    block_ = nullptr;
    count = 0;
    pos = end = nullptr;
  }
  void Refill() override {
    Close();
    block_ = pool_.Take();  // stays the pool's: nothing is lost if the next line throws
    chunk_->blocks.push_back(block_);
    pos = block_->data;
    end = block_->data + tOrdinalBlock::kLength;
  }
  void Close() {
    if (block_) block_->count = static_cast<std::size_t>(pos - block_->data);
  }

 private:
  tOrdinalPool& pool_;
  tChunk* chunk_ = nullptr;
  tOrdinalBlock* block_ = nullptr;
};

class tWorkerControl final : public tWalkControl {
 public:
  tWorkerControl(tShared& shared, const tSurvivorSink& sink) : shared_(shared), sink_(sink) { flag_ = &shared.flag; }
  bool Walked(std::int64_t walked, std::int64_t) override {
    Flush(walked);
    return true;
  }
  void Flush(std::int64_t walked) override {
    shared_.walked.fetch_add(walked, std::memory_order_relaxed);
    shared_.survivors.fetch_add(sink_.count - published_, std::memory_order_relaxed);
    published_ = sink_.count;
  }
  void StartTask() { published_ = 0; }

 protected:
  bool Raised() override {
    std::unique_lock<std::mutex> lock(shared_.mutex);
    shared_.released.wait(lock, [this] { return shared_.Flag() != tShared::kHold; });
    return shared_.Flag() != tShared::kStop;
  }

 private:
  tShared& shared_;
  const tSurvivorSink& sink_;
  std::int64_t published_ = 0;
};

// A worker. Its copy of the walk is made on its own thread, so that the state the walk
// writes lies in that thread's memory and shares no cache line with another worker's.
template <class M>
void Work(int self, const tBlockWalk<M>& model, std::unique_ptr<tBlockWalk<M>>& own, int stop,
          const std::vector<tTask>& tasks, std::vector<tChunk>& chunks, tShared& shared, tOrdinalPool& pool) {
  try {
    own = std::make_unique<tBlockWalk<M>>(model);
    tBlockWalk<M>& walk = *own;
    tChunkSink sink(pool);
    tWorkerControl control(shared, sink);
    for (;;) {
      const std::size_t i = shared.next.fetch_add(1, std::memory_order_relaxed);
      if (i >= tasks.size()) break;
      {
        // Not too far ahead of the join, so that the chunks waiting for it stay few.
        if (!tShared::Spin([&] { return shared.MayStart(i) || shared.Flag() == tShared::kStop; })) {
          std::unique_lock<std::mutex> lock(shared.mutex);
          tShared::tWaiter& waiter = shared.waiters[self];
          waiter.task = i;
          waiter.cv.wait(lock, [&] { return shared.MayStart(i) || shared.Flag() == tShared::kStop; });
          waiter.task = SIZE_MAX;
        }
        if (shared.Flag() == tShared::kStop) break;
      }
      sink.Start(chunks[i]);
      control.StartTask();
      if (!walk.Walk(tasks[i].first, tasks[i].last, stop, sink, control)) break;
      sink.Close();
      shared.done[i].store(true);
      if (i == shared.joined.load()) {
        // The task the join waits for: it is woken, after the lock that it checks under.
        { std::lock_guard<std::mutex> lock(shared.mutex); }
        shared.taskDone.notify_one();
      }
    }
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(shared.mutex);
      if (!shared.error) shared.error = std::current_exception();
    }
    shared.SetFlag(tShared::kStop);
    shared.taskDone.notify_one();
  }
}

// The workers of one run, on the pool's threads: stopped and waited for on every way out.
class tWorkers {
 public:
  explicit tWorkers(tShared& shared) : shared_(shared) {}
  ~tWorkers() { StopAndJoin(); }
  tWorkers(const tWorkers&) = delete;
  tWorkers& operator=(const tWorkers&) = delete;
  template <class F>
  bool Add(F&& f) {
    if (!tWorkerPool::Instance().Run(std::forward<F>(f), group_)) return false;  // the others do the work
    ++count_;
    return true;
  }
  std::size_t Count() const { return count_; }
  void StopAndJoin() {
    if (count_ == 0) return;
    shared_.SetFlag(tShared::kStop);
    group_.Wait();
    count_ = 0;
  }

 private:
  tShared& shared_;
  tJobGroup group_;
  std::size_t count_ = 0;
};

// The calling thread coordinates: it joins the tasks' chunks to the results in order,
// runs the filters from the first whose outcome depends on the order of the walk on them
// (so that the program-wide generator is drawn on this thread, exactly as in the walk on
// one core), and calls the progress procedure, holding the workers while it runs.
template <class M>
tEngineOutcome WalkOnAllCores(tBlockWalk<M>& walk, int threads, std::int64_t smallestTask, const tWheelDef& def,
                              std::int64_t total, std::uint32_t maxWheel, tCardinalArray& results,
                              const tApplyProgressProc& progress) {
  const int stop = walk.OrderDependentFrom();
  const bool serialPass = stop < walk.FilterCount();
  const std::vector<tTask> tasks = CutTasks(def.NumberCount, def.PickSize, total, threads, smallestTask);
  threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), tasks.size()));
  std::vector<tChunk> chunks(tasks.size());
  tOrdinalPool pool;
  tShared shared(tasks.size(), threads);
  std::vector<std::unique_ptr<tBlockWalk<M>>> walks(static_cast<std::size_t>(threads));
  tBlockWalk<M> serial = walk;
  tWorkers workers(shared);
  for (int t = 0; t < threads; ++t) {
    std::unique_ptr<tBlockWalk<M>>& own = walks[static_cast<std::size_t>(t)];
    if (!workers.Add([t, &walk, &own, stop, &tasks, &chunks, &shared, &pool] {
          Work(t, walk, own, stop, tasks, chunks, shared, pool);
        }))
      break;
  }
  if (workers.Count() == 0) return WalkOnOneCore(walk, total, maxWheel, results, progress);

  std::int64_t passed = 0;
  bool storing = true;
  std::uint32_t lastTick = GetTickCount();
  auto join = [&](tChunk& chunk) {
    for (tOrdinalBlock* block : chunk.blocks) {
      std::size_t count = block->count;
      if (serialPass) count = serial.FilterOrdinals(block->data, count, stop);
      passed += static_cast<std::int64_t>(count);
      if (storing && passed > static_cast<std::int64_t>(maxWheel)) storing = false;
      if (storing) results.insert(results.end(), block->data, block->data + count);
      pool.Give(block);
    }
    chunk.blocks.clear();
  };
  auto report = [&]() -> bool {
    const std::uint32_t now = GetTickCount();
    if (now - lastTick < kProgressMs) return true;
    lastTick = now;
    // The end (current = total) is reported once, by the caller, after the run.
    const std::int64_t current = std::min(shared.walked.load(std::memory_order_relaxed), total - 1);
    const std::int64_t shown = serialPass ? passed : shared.survivors.load(std::memory_order_relaxed);
    bool cancel = false;
    shared.SetFlag(tShared::kHold);
    progress(static_cast<std::int32_t>(current), static_cast<std::int32_t>(total), static_cast<std::uint32_t>(shown),
             cancel);
    shared.SetFlag(cancel ? tShared::kStop : tShared::kWalk);
    return !cancel;
  };

  std::size_t next = 0;  // the next task to join
  while (next < tasks.size()) {
    bool ready = tShared::Spin([&] { return shared.done[next].load() || shared.Flag() == tShared::kStop; }) &&
                 shared.done[next].load();
    if (!ready) {
      std::unique_lock<std::mutex> lock(shared.mutex);
      auto doneOrFailed = [&] { return shared.done[next].load() || shared.error; };
      if (progress)
        shared.taskDone.wait_for(lock, std::chrono::milliseconds(20), doneOrFailed);
      else
        shared.taskDone.wait(lock, doneOrFailed);
      if (shared.error) break;
      ready = shared.done[next].load();
    }
    if (ready) {
      join(chunks[next]);
      shared.Joined();
      ++next;
    }
    if (progress && !report()) return {};  // the workers stop and are joined on the way out
  }
  workers.StopAndJoin();
  if (shared.error) std::rethrow_exception(shared.error);
  for (const std::unique_ptr<tBlockWalk<M>>& w : walks)
    if (w) walk.AddCounts(*w, 0, stop);  // null: no thread could be had for it
  if (serialPass) walk.AddCounts(serial, stop, walk.FilterCount());
  return {true, passed};
}

template <class M>
tEngineOutcome Run(const tWheelDef& def, tFilterList& filters, const tFilterContext& context, std::int64_t total,
                   std::uint32_t maxWheel, tCardinalArray& results, const tApplyProgressProc& progress) {
  std::vector<tSubsetMap<M>> maps;
  tBlockWalk<M> walk(def, filters, context, maps);
  tEngineOutcome outcome;
  if (walk.PassesAll()) {
    // A list that omits nothing: every ordinal passes, no walk needed.
    walk.PassAll(total);
    if (total <= static_cast<std::int64_t>(maxWheel))
      results.insert(results.end(), tOrdinals{1}, tOrdinals{static_cast<std::uint32_t>(total + 1)});
    outcome = {true, total};
  } else {
    const tEngineParameters& parameters = EngineParameters();
    const int threads = EngineThreadCount();
    const int stop = walk.OrderDependentFrom();
    // Split only what gains: a wheel large enough, and filters before the first whose
    // outcome depends on the order of the walk that do some work.
    const bool split = threads > 1 && def.PickSize >= 3 && total >= parameters.smallestSplit && stop > 0 &&
                       !walk.PassesAllBefore(stop);
    outcome = split ? WalkOnAllCores(walk, threads, parameters.smallestTask, def, total, maxWheel, results, progress)
                    : WalkOnOneCore(walk, total, maxWheel, results, progress);
  }
  if (outcome.completed) {
    for (tFilterRec& f : filters) {
      f.Tested = 0;
      f.Omitted = 0;
    }
    walk.Finish(outcome.passed);
  }
  return outcome;
}

}  // namespace

tEngineOutcome RunFilterEngine(const tWheelDef& def, tFilterList& filters, const tFilterContext& context,
                               std::int64_t total, std::uint32_t maxWheel, tCardinalArray& results,
                               const tApplyProgressProc& progress) {
  return def.NumberCount <= 63 ? Run<std::uint64_t>(def, filters, context, total, maxWheel, results, progress)
                               : Run<tWide>(def, filters, context, total, maxWheel, results, progress);
}

}  // namespace tavo::engine
