#pragma once
// Lottery history files (".cvh" version 2, ".anz" version 3): the 256-byte header, the
// draw records, packed dates and the unpacking of the packed draw data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/QorUtilsTypes.h"

namespace tavo {

constexpr int kCvhHeaderSize = 256;
constexpr int kNumberGroupsSize = 232;
constexpr int kMaxPoolEntries = 10;
constexpr int kMaxMainPerDraw = 25;
// The numbers of a draw record start behind its date (2 bytes) and extra byte.
constexpr int kDrawNumbersOffset = 3;

// The header as it lies in the file. All integers little-endian.
using tCvhHeader = std::array<std::uint8_t, kCvhHeaderSize>;

namespace cvh {
// Header offsets.
constexpr int kTag = 0;             // "CVH"
constexpr int kVersion = 3;         // replaced by the version from the file name
constexpr int kDrawCount = 4;       // v3: 32 bits; v2: 16 bits
constexpr int kBaseDate = 8;        // running date before the first draw
constexpr int kLastDrawDate = 10;
constexpr int kGameName = 12;       // short string, 30 bytes
constexpr int kGameNameField = 30;
constexpr int kGameFlags = 42;      // 0x10 lowest number 0, 0x40 bonus from own pool
constexpr int kDrawSize = 43;
constexpr int kMainCount = 44;
constexpr int kBonusCount = 45;
constexpr int kPoolCount = 46;
constexpr int kPoolEntries = 47;    // ten entries of 3 bytes: date, highest main number
constexpr int kFirstDraw = 77;      // signed 16 bits
constexpr int kPoolBonusMax = 106;  // ten bytes, low 7 bits
constexpr int kCatalogueByte = 116;
constexpr int kBonusName = 204;     // short string, 31 bytes
constexpr int kBonusNameField = 31;
constexpr int kDeadFlags = 235;     // 0x02 the lottery has ended
constexpr int kPackedSizeHigh = 236;   // v3: bits 16..23 of the packed size
constexpr int kSecondCountHigh = 237;  // v3: bits 16..31 of the second count
constexpr int kGroupWeights = 243;  // eight bytes
constexpr int kPackedSizeLow = 251;
constexpr int kSecondCountLow = 253;
constexpr int kPackingFlags = 255;

constexpr std::uint8_t kFlagLowestZero = 0x10;
constexpr std::uint8_t kFlagOwnBonusPool = 0x40;
constexpr std::uint8_t kPackWidthMask = 0x0F;
constexpr std::uint8_t kPackScheme2 = 0x40;
constexpr std::uint8_t kPackExtraByte = 0x80;

inline std::uint16_t Get16(const tCvhHeader& h, int at) {
  return static_cast<std::uint16_t>(h[at] | (h[at + 1] << 8));
}
inline std::uint32_t Get32(const tCvhHeader& h, int at) {
  return static_cast<std::uint32_t>(h[at]) | (static_cast<std::uint32_t>(h[at + 1]) << 8) |
         (static_cast<std::uint32_t>(h[at + 2]) << 16) | (static_cast<std::uint32_t>(h[at + 3]) << 24);
}
inline void Put16(tCvhHeader& h, int at, std::uint16_t v) {
  h[at] = static_cast<std::uint8_t>(v);
  h[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(tCvhHeader& h, int at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// A short string of a header field: the length byte is kept within the field.
std::string ShortString(const tCvhHeader& h, int at, int fieldSize);
}  // namespace cvh

// Packed dates. Day, month and year as stored (no clamping).
inline int PackedDay(tPackedDate d) { return d & 0x1F; }
inline int PackedMonth(tPackedDate d) { return (d >> 5) & 0x0F; }
inline int PackedYear(tPackedDate d) { return (d >> 9) + 1950; }
// Year kept to 7 bits, month to 4, day to 5. The day number of a packed date is
// PackedDateToDate (core/QorUtilsDates.h).
tPackedDate MakePackedDate(int year, int month, int day);
// Adds d days by the month rule of the history files (February 29 days in years divisible
// by 4). A year past what 7 bits hold wraps.
tPackedDate AddDaysToPackedDate(tPackedDate date, int days);

// 3 when the lower-cased name, folder included, contains ".anz", else 2.
int HistoryFileVersion(const std::string& fileName);
// Bytes 4..7, or their low 16 bits when byte 3 is 2.
std::uint32_t HeaderDrawCount(const tCvhHeader& h);
// Version 3: byte 236 x 65,536 + bytes 251..252; else bytes 251..252.
std::uint32_t PackedDataSize(const tCvhHeader& h);
// Version 3: bytes 237..238 x 65,536 + bytes 253..254; else bytes 253..254.
std::uint32_t HeaderSecondCount(const tCvhHeader& h);
// Bit 1 of byte 235.
bool IsDeadLottery(const tCvhHeader& h);

// The pool history of a header (bytes 46..76). The count is kept within the ten entries.
int PoolEntryCount(const tCvhHeader& h);
// Entry k, 0 outside 0..count-1.
tPackedDate PoolEntryDate(const tCvhHeader& h, int k);
int PoolEntryDay(const tCvhHeader& h, int k);
int PoolEntryMax(const tCvhHeader& h, int k);
int CurrentPoolMax(const tCvhHeader& h);

// Unpacks the packed data of a history into `count` draw records of the header's record
// length. False, with the reason, for data that do not fit the header (bad counts or
// widths, a bitmap with more numbers than a draw holds, data that end too early).
// Never reads past the data nor writes past the records.
bool UnpackDraws(const tCvhHeader& h, std::uint32_t count, const std::uint8_t* data, std::size_t size,
                 std::vector<std::uint8_t>& records, std::string& error);

}  // namespace tavo
