#pragma once
// What the filtering engine's block walk shares: bit helpers over index masks, the small
// binomials of the subset ranks, the pattern transitions of the kinds 5 to 8, the subset
// map of the in-past kind and an iterator over consecutive ordinals.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/ufilters.h"

namespace tavo::engine {

// Index masks are 64 bits wide when the wheel has at most 63 numbers, 128 bits otherwise;
// number masks (bit x for the number x) are always 128 bits wide.
using tWide = unsigned __int128;

inline int Pop(std::uint64_t m) { return __builtin_popcountll(m); }
inline int Pop(tWide m) {
  return __builtin_popcountll(static_cast<std::uint64_t>(m)) + __builtin_popcountll(static_cast<std::uint64_t>(m >> 64));
}
inline int Lowest(std::uint64_t m) { return __builtin_ctzll(m); }
inline int Lowest(tWide m) {
  const auto lo = static_cast<std::uint64_t>(m);
  return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(m >> 64));
}
inline int Highest(std::uint64_t m) { return 63 - __builtin_clzll(m); }
inline int Highest(tWide m) {
  const auto hi = static_cast<std::uint64_t>(m >> 64);
  return hi ? 127 - __builtin_clzll(hi) : 63 - __builtin_clzll(static_cast<std::uint64_t>(m));
}
inline tWide WideBit(int x) { return tWide(1) << x; }

// Binomials for the subset ranks of the in-past kind (r up to 10).
struct tSmallBinomials {
  std::uint64_t c[128][11] = {};
  tSmallBinomials();
};
const tSmallBinomials& SmallBinomials();

// Pattern transitions: the code index after one group changes. Column c = 0: no change
// (a number joins no group); 1: a new group of 2; c >= 2: a group of c grows to c + 1.
struct tPatternSteps {
  std::uint8_t next[kPatternCount][11] = {};
  tPatternSteps();
};
const tPatternSteps& PatternSteps();

// Open-addressing map from a subset rank to the mask of indexes that complete it to a
// subset of some draw. When the ranks are few, one bit per rank says whether the map holds
// it: most lookups miss, and the bits stay in cache where the map does not. Read-only once
// built, so the walks of several threads share it.
template <class tMask>
class tSubsetMap {
 public:
  void Reserve(std::size_t entries, std::uint64_t rankCount) {
    std::size_t cap = 16;
    while (cap < entries * 2) cap <<= 1;
    keys_.assign(cap, 0);
    values_.assign(cap, 0);
    mask_ = cap - 1;
    present_.clear();
    if (rankCount <= (std::uint64_t(1) << 24)) present_.assign(static_cast<std::size_t>(rankCount / 64 + 1), 0);
  }
  void Add(std::uint64_t rank, tMask bits) {
    if (!present_.empty()) present_[rank >> 6] |= std::uint64_t(1) << (rank & 63);
    const std::uint64_t key = rank + 1;
    std::size_t h = Hash(key);
    while (keys_[h] != 0 && keys_[h] != key) h = (h + 1) & mask_;
    keys_[h] = key;
    values_[h] |= bits;
  }
  tMask Find(std::uint64_t rank) const {
    if (!present_.empty() && !((present_[rank >> 6] >> (rank & 63)) & 1)) return 0;
    const std::uint64_t key = rank + 1;
    std::size_t h = Hash(key);
    while (keys_[h] != 0) {
      if (keys_[h] == key) return values_[h];
      h = (h + 1) & mask_;
    }
    return 0;
  }

 private:
  std::size_t Hash(std::uint64_t key) const {
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(key >> 29) & mask_;
  }
  std::vector<std::uint64_t> keys_;
  std::vector<tMask> values_;
  std::vector<std::uint64_t> present_;
  std::size_t mask_ = 0;
};

// The ordinals from a start on, for filling results in one pass without zeroing them first.
struct tOrdinals {
  using iterator_category = std::random_access_iterator_tag;
  using value_type = std::uint32_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const std::uint32_t*;
  using reference = std::uint32_t;
  std::uint32_t value = 0;
  std::uint32_t operator*() const { return value; }
  tOrdinals& operator++() {
    ++value;
    return *this;
  }
  tOrdinals operator++(int) {
    tOrdinals old = *this;
    ++value;
    return old;
  }
  tOrdinals& operator--() {
    --value;
    return *this;
  }
  bool operator<(const tOrdinals& o) const { return value < o.value; }
  difference_type operator-(const tOrdinals& o) const {
    return static_cast<difference_type>(value) - static_cast<difference_type>(o.value);
  }
  tOrdinals& operator+=(difference_type d) {
    value = static_cast<std::uint32_t>(value + d);
    return *this;
  }
  tOrdinals operator+(difference_type d) const { return tOrdinals{static_cast<std::uint32_t>(value + d)}; }
  bool operator==(const tOrdinals& o) const { return value == o.value; }
  bool operator!=(const tOrdinals& o) const { return value != o.value; }
};

}  // namespace tavo::engine
