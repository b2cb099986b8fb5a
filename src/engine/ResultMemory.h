#pragma once
// Memory for the ordinals a run keeps: transparent huge pages asked for large buffers, so
// that their first touch costs a fault per 2 MB instead of one per 4 KB; and the blocks in
// which the tasks of a split walk keep their survivors until they join the results, taken
// from a pool that the run reuses, never zero-filled.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tavo::engine {

// Asks for huge pages for the whole 2 MB pages inside [data + from, data + bytes) when
// the buffer is large; nothing else changes.
void AdviseHugePages(void* data, std::size_t bytes, std::size_t from = 0);

struct tOrdinalBlock {
  // 16 KB: a task holds whole blocks but its last, so that what waits for the join holds
  // little more memory than its survivors.
  static constexpr std::size_t kLength = 4096;
  std::uint32_t* data = nullptr;
  std::size_t count = 0;
};

// Blocks for the threads of one run. Take and Give may be called from any thread; the
// blocks are returned to the system when the pool goes.
class tOrdinalPool {
 public:
  tOrdinalPool() = default;
  tOrdinalPool(const tOrdinalPool&) = delete;
  tOrdinalPool& operator=(const tOrdinalPool&) = delete;
  ~tOrdinalPool();

  // An empty block (count 0); raises std::bad_alloc when none can be had.
  tOrdinalBlock* Take();
  void Give(tOrdinalBlock* block);
  // Blocks made so far.
  std::size_t Made() const;

 private:
  mutable std::mutex mutex_;
  std::vector<tOrdinalBlock*> free_;
  std::vector<tOrdinalBlock*> all_;
};

}  // namespace tavo::engine
