#pragma once
// Array and value types shared by the general routines and the whole program.
#include <cstdint>
#include <vector>

namespace tavo {

// Version numbers and product codes of the versions file.
using tCardinalArray = std::vector<std::uint32_t>;

// Three byte arrays that are distinct types with the same element.
// The numbers of one draw or pick.
struct tArrayOfByte : std::vector<std::uint8_t> {
  using std::vector<std::uint8_t>::vector;
};
// A byte buffer (keys and the like).
struct tbytesArray : std::vector<std::uint8_t> {
  using std::vector<std::uint8_t>::vector;
};
// The draw records of a history file.
struct tOpenByteArray : std::vector<std::uint8_t> {
  using std::vector<std::uint8_t>::vector;
};

// 16 bits: year minus 1950 in bits 9 to 15, month in bits 5 to 8, day in bits 0 to 4.
using tPackedDate = std::uint16_t;

// A colour reference: red in the low byte, then green, then blue (0x00BBGGRR).
using tColor = std::uint32_t;

// A rectangle with its edges included.
struct tRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

}  // namespace tavo
