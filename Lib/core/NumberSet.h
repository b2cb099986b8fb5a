#pragma once
// The number sets of filters, number groups and Win Check.
#include <array>
#include <cstdint>

namespace tavo {

// A set of the numbers 0 to 103: bit n of byte n div 8 (bit 0 the lowest) is number n,
// as stored on disk. Members outside 0..103 are never held.
struct tNumberSet {
  std::array<std::uint8_t, 13> bits{};

  bool Has(int n) const { return n >= 0 && n < 104 && (bits[n >> 3] >> (n & 7)) & 1; }
  void Include(int n) {
    if (n >= 0 && n < 104) bits[n >> 3] = static_cast<std::uint8_t>(bits[n >> 3] | (1u << (n & 7)));
  }
  void Exclude(int n) {
    if (n >= 0 && n < 104) bits[n >> 3] = static_cast<std::uint8_t>(bits[n >> 3] & ~(1u << (n & 7)));
  }
  void Clear() { bits.fill(0); }
  bool Empty() const {
    for (std::uint8_t b : bits)
      if (b != 0) return false;
    return true;
  }
  int Count() const {
    int n = 0;
    for (std::uint8_t b : bits) n += __builtin_popcount(b);
    return n;
  }
  bool operator==(const tNumberSet&) const = default;
};
static_assert(sizeof(tNumberSet) == 13);

}  // namespace tavo
