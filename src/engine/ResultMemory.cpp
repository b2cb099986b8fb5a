#include "engine/ResultMemory.h"

#include <sys/mman.h>

#include <memory>
#include <new>

namespace tavo::engine {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kBlockBytes = tOrdinalBlock::kLength * sizeof(std::uint32_t);
}  // namespace

void AdviseHugePages(void* data, std::size_t bytes, std::size_t from) {
#ifdef MADV_HUGEPAGE
  if (data == nullptr || bytes < from || bytes - from < 2 * kHugePage) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data) + from;
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + (bytes - from)) & ~(kHugePage - 1);
  // Advice only: a kernel without transparent huge pages refuses it and nothing changes.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
  (void)from;
#endif
}

tOrdinalPool::~tOrdinalPool() {
  for (tOrdinalBlock* b : all_) {
    munmap(b->data, kBlockBytes);
    delete b;
  }
}

tOrdinalBlock* tOrdinalPool::Take() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!free_.empty()) {
      tOrdinalBlock* b = free_.back();
      free_.pop_back();
      b->count = 0;
      return b;
    }
  }
  // Mapped apart, so that the pages go back to the system with the pool, whatever the
  // allocator would keep; touched only where written.
  auto block = std::make_unique<tOrdinalBlock>();
  void* p = mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  block->data = static_cast<std::uint32_t*>(p);
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    // Room for every block in both lists, so that Give never allocates.
    all_.reserve(all_.size() + 1);
    free_.reserve(all_.size() + 1);
  } catch (...) {
    munmap(p, kBlockBytes);
    throw;
  }
  all_.push_back(block.get());
  return block.release();
}

void tOrdinalPool::Give(tOrdinalBlock* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  block->count = 0;
  free_.push_back(block);  // never allocates: Take reserved the room
}

std::size_t tOrdinalPool::Made() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return all_.size();
}

}  // namespace tavo::engine
