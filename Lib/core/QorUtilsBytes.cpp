/*
 * Reversibly scrambles bytes with a repeating key and builds letter keys from a seeded generator.
 * Scrambling adds each key byte to the buffer byte modulo 256 and unscrambling subtracts it, so
 * the same key undoes a scramble.
 */
#include "core/QorUtilsBytes.h"

#include "platform/Random.h"

namespace tavo {

namespace {

// The fixed seed of the program's own scramble key.
constexpr std::uint32_t kDefaultKeySeed = 0x2F6A9C17u;

template <int Sign>
void ApplyKey(std::string_view key, std::uint8_t* buffer, std::size_t length) {
  // An empty key or buffer leaves the buffer unchanged.
  if (key.empty() || length == 0) return;
  std::size_t k = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned code = static_cast<unsigned char>(key[k]);
    buffer[i] = static_cast<std::uint8_t>((buffer[i] + Sign * static_cast<int>(code)) & 0xFF);
    // The key wraps, so a 3-byte key applies its byte 0 again at buffer position 3.
    if (++k == key.size()) k = 0;
  }
}

}  // namespace

void KeyScramble(std::string_view key, std::uint8_t* buffer, std::size_t length) { ApplyKey<1>(key, buffer, length); }

void KeyScramble(std::string_view key, std::string& buffer) {
  ApplyKey<1>(key, reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
}

void KeyUnscramble(std::string_view key, std::uint8_t* buffer, std::size_t length) {
  ApplyKey<-1>(key, buffer, length);
}

void KeyUnscramble(std::string_view key, std::string& buffer) {
  ApplyKey<-1>(key, reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
}

std::string BuildSeededKey(std::uint32_t seed, int length) {
  tLcgRandom random(seed);
  std::string key;
  if (length <= 0) return key;
  key.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    const std::uint32_t r = random.NextBelow(52);
    // Values 0..25 become 'A'..'Z' and 26..51 become 'a'..'z'; a length of 0 or less gives an
    // empty key.
    key += r < 26 ? static_cast<char>('A' + r) : static_cast<char>('a' + (r - 26));
  }
  return key;
}

std::string DefaultScrambleKey() { return BuildSeededKey(kDefaultKeySeed, 25); }

}  // namespace tavo
