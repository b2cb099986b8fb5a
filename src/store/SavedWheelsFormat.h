#pragma once
// The byte form of the saved-wheels file: the 24-byte header, the 84-byte index records
// (80 bytes in version 259) and the checks a file read from disk must pass before the
// store uses it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/PosixFiles.h"

namespace tavo {

constexpr std::uint16_t kSavedWheelsVersion = 260;
constexpr std::uint32_t kSavedWheelsHeaderSize = 24;
constexpr std::uint32_t kSavedWheelRecSize = 84;
constexpr std::uint32_t kSavedWheelRecSize259 = 80;
constexpr int kSavedWheelNameMax = 50;
constexpr char kSavedWheelsTag[4] = {'t', 'a', 'v', ' '};

struct tSavedWheelsHeader {
  std::array<char, 4> Tag{};  // "tav "
  std::uint16_t Version = 0;
  std::uint16_t Count = 0;
  std::uint32_t IndexOffset = 0;
  std::uint32_t IndexSize = 0;
  std::uint32_t Reserved = 0;
  std::uint32_t FreedBytes = 0;
  bool operator==(const tSavedWheelsHeader&) const = default;
};

// Index record flags.
constexpr std::uint8_t kSavedHasFilters = 2;
constexpr std::uint8_t kSavedRetrievable = 4;

struct tSavedWheelRec {
  std::uint8_t PickSize = 0;
  std::uint8_t PowerCount = 0;
  std::uint8_t NumberCount = 0;
  std::uint8_t HighestNumber = 0;
  std::int32_t CombinationCount = 0;
  tDateTime SavedDate = 0;
  std::string Name;  // at most 50 characters
  std::uint8_t Flags = 0;
  std::int32_t FilterCount = 0;
  std::uint32_t BlobSize = 0;
  std::uint32_t Reserved = 0;
  std::uint32_t BlobOffset = 0;
  bool operator==(const tSavedWheelRec&) const = default;
};

// The reasons the store gives when it cannot use a file.
extern const char* const kSavedWheelsDamagedReason;
extern const char* const kSavedWheelsFormatReason;
extern const char* const kSavedWheelsVersionReason;

// Byte forms, field by field, little-endian.
std::string EncodeSavedWheelsHeader(const tSavedWheelsHeader& header);
tSavedWheelsHeader DecodeSavedWheelsHeader(const char* bytes);  // 24 bytes
std::string EncodeSavedWheelRec(const tSavedWheelRec& rec);
tSavedWheelRec DecodeSavedWheelRec(const char* bytes);  // 84 bytes
// A version-259 record (80 bytes, no count of filters).
tSavedWheelRec DecodeSavedWheelRec259(const char* bytes);
// The records one after another.
std::string EncodeSavedWheelIndex(const std::vector<tSavedWheelRec>& index);
// The header of an empty store of the current version.
tSavedWheelsHeader BlankSavedWheelsHeader();
// A name as the index stores it: its first 50 characters.
std::string CutSavedWheelName(const std::string& name);

// Reads Count bytes at Offset into Out; false when they are not all there.
using tSavedWheelsReader = std::function<bool(std::uint64_t offset, std::size_t count, std::string& out)>;
// Header and index of a file of FileSize bytes (version 259 records converted in
// memory). False with one of the reasons above when the layout does not hold.
bool ParseHeaderAndIndex(std::uint64_t fileSize, const tSavedWheelsReader& read, tSavedWheelsHeader& header,
                         std::vector<tSavedWheelRec>& index, std::string& reason);

// A saved-wheels file's size (or a backup's) refuses nothing: what lies behind its index
// is passed over unread, and the length its header gives (its offsets are 32-bit) bounds
// what is read.
inline constexpr tReadLimit kSavedWheelsFileLimit{"saved-wheels file", ~std::uint64_t{0}};
// The length of a saved-wheels file (version 259 or 260) as its 24-byte header gives it,
// the index being the last thing in it; 0 for another tag or version, or a shorter head.
// What lies behind it is no part of the file.
std::uint64_t SavedWheelsFileLength(std::string_view header);

// The one rule of a saved-wheels file and of its backups (version 259 or 260), which
// every path that reads one keeps: header and index as ParseHeaderAndIndex takes them,
// and every record's blob a stream that DecodeWheelStream reads, of the wheel the record
// describes (pick size, counts of numbers and power numbers, highest number, count of
// filters, combination count). What lies behind the index, or behind a stream in its
// blob, is passed over. False with one of the reasons above (the detail logged).
bool CheckSavedWheelsFile(std::uint64_t fileSize, const tSavedWheelsReader& read, tSavedWheelsHeader& header,
                          std::vector<tSavedWheelRec>& index, std::string& reason);
// The same rule for the bytes of a whole file.
bool ValidateSavedWheelsBytes(std::string_view bytes, std::string& reason);

}  // namespace tavo
