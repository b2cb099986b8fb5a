#pragma once
// Byte sums, counting shared numbers and the keyed scrambling of the program's own files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

// Sum of the first n bytes.
inline std::uint32_t ByteSum(const std::uint8_t* buffer, std::size_t n) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += buffer[i];
  return sum;
}

// How many of the first dataLength bytes of data occur among the first setLength bytes of
// set; 0 when either length is 0.
inline int CountMatches(const std::uint8_t* data, const std::uint8_t* set, std::size_t dataLength,
                        std::size_t setLength) {
  int count = 0;
  for (std::size_t i = 0; i < dataLength; ++i) {
    const std::uint8_t v = data[i];
    for (std::size_t j = 0; j < setLength; ++j) {
      if (set[j] == v) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// (b + delta) mod 256.
inline std::uint8_t AddByteMod(std::uint8_t b, int delta) {
  return static_cast<std::uint8_t>((static_cast<unsigned>(b) + static_cast<unsigned>(delta)) & 0xFFu);
}

// Adds the key's character codes to the buffer, the key repeating; nothing for an empty
// key or length 0.
void KeyScramble(std::string_view key, std::uint8_t* buffer, std::size_t length);
void KeyScramble(std::string_view key, std::string& buffer);
// The inverse of KeyScramble with the same key.
void KeyUnscramble(std::string_view key, std::uint8_t* buffer, std::size_t length);
void KeyUnscramble(std::string_view key, std::string& buffer);

// A key of letters A-Z and a-z drawn from a generator of its own seeded with seed; the
// program-wide generator is left untouched.
std::string BuildSeededKey(std::uint32_t seed, int length);
// The key of the program's own scrambled files: 25 letters from a fixed seed.
std::string DefaultScrambleKey();

}  // namespace tavo
