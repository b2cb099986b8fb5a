#pragma once
// The single-wheel stream: one wheel with its definition, filter list and results as
// packed little-endian bytes. Each blob of the saved-wheels file and each ".bsw" file
// holds one.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/PosixFiles.h"

namespace tavo {

class tFilteredWheel;
class tFilterWay;

constexpr std::uint32_t kWheelStreamMagic = 0x31415926;
constexpr std::uint16_t kWheelStreamVersion = 258;
constexpr std::size_t kWheelStreamHeaderSize = 23;
constexpr std::size_t kStreamFilterRecSize = 37;

// A filter record as the stream stores it (no owner, WheelSize or LastValue).
struct tStreamFilterRec {
  std::uint8_t FilterType = 0;
  std::uint8_t PickSize = 0;
  std::uint8_t MaxNumber = 0;
  std::uint16_t Low = 0;
  std::uint16_t High = 0;
  std::uint8_t xback = 0;
  std::array<std::uint8_t, 13> Choices{};  // bit m of byte m div 8
  std::int32_t Omitted = 0;
  std::int32_t Tested = 0;
  std::int32_t HistOmitted = 0;
  std::int32_t HistTested = 0;
  bool operator==(const tStreamFilterRec&) const = default;
};

// The contents of one stream, decoded and checked.
struct tWheelStreamData {
  tDateTime Date = 0;
  int PickSize = 0;
  int NumberCount = 0;
  int PowerCount = 0;
  int MaxNumber = 0;
  bool Retrievable = false;
  std::string Numbers;  // n characters, power numbers first
  std::vector<tStreamFilterRec> Filters;
  std::vector<std::uint32_t> Results;
  std::int64_t Total = 0;  // C(n - p, k - p), filled by the decoder
};

// A saved date the calendar routines accept (0001-01-01 up to the end of 9999-12-31), so
// its text can be shown; NaN, infinities and huge values are not.
bool IsCalendarDate(tDateTime date);

// The stream's bytes. k, n, p, the highest number and the filter count must each fit in
// a byte (k in 7 bits); otherwise a range error and nothing is made.
std::string EncodeWheelStream(const tWheelStreamData& data);
// Exact length of the stream of data.
std::uint64_t WheelStreamLength(const tWheelStreamData& data);

// The part of a stream before its results (header, numbers, filters), decoded and checked:
// fills data but its results, Fixed with that part's length and Results with the count of
// results it announces. The numbers are the power numbers, then the others, each part
// ascending, every one once and within 1 to the game's highest number.
bool DecodeWheelStreamHead(std::string_view bytes, tWheelStreamData& data, std::size_t& fixed,
                           std::uint32_t& results, std::string& reason);
// The result ordinals in bytes (4 each) rise after Previous and stay within Total;
// Previous becomes the last of them.
bool ResultOrdinalsAscending(std::string_view bytes, std::int64_t total, std::uint32_t& previous);

// Decodes one stream at the start of bytes and checks every field a reader relies on;
// what lies behind the stream is no part of it.
// On success fills data and used (the stream's length); otherwise gives the reason and
// leaves data alone.
bool DecodeWheelStream(std::string_view bytes, tWheelStreamData& data, std::size_t& used, std::string& reason);

// The count of results that a stream's first kWheelStreamHeaderSize bytes announce; false
// when they are too few or no stream's.
bool WheelStreamResultCount(std::string_view header, std::uint32_t& count);

// The length of the stream whose first kWheelStreamHeaderSize + 1 bytes (the header and
// the length byte of the numbers) are Head; 0 when no valid stream begins so (another
// magic, version 0, a pick size outside 3 to 10, more than 99 numbers, a length byte
// other than their count, too many power numbers, more results than the wheel holds).
std::uint64_t WheelStreamLengthOfHead(std::string_view head);
// A single-wheel file's size refuses nothing: what lies behind its stream is passed over
// unread, and the stream's own length (at most that of 99 numbers, 255 filters and a
// result for every combination of the largest wheel) bounds what is read.
inline constexpr tReadLimit kWheelStreamFileLimit{"single-wheel file", ~std::uint64_t{0}};
// Reads a single-wheel file (one stream from its first byte; what lies behind it is no
// part of it, as for LoadFromStream) into the wheel; false (logged) when it is no plain
// file or holds no stream that can be read. The wheel is unchanged then.
bool LoadWheelFile(tFilteredWheel& wheel, const std::string& path);

// Reads one stream from the current position of in (as many bytes as the stream needs).
bool ReadWheelStream(std::istream& in, tWheelStreamData& data, std::string& reason);

// The wheel's side of the stream.
tWheelStreamData WheelStreamData(const tFilteredWheel& wheel);
// Puts decoded data into the wheel: definition, filters (owned by the wheel), results,
// retrievable flag, saved date; the name becomes empty. The wheel is marked with the way
// its filters came by.
void ApplyWheelStreamData(tFilteredWheel& wheel, const tWheelStreamData& data, const tFilterWay& way);

// Writes header, numbers, filters and results at the stream's position; the date is now.
void SaveToStream(const tFilteredWheel& wheel, std::ostream& out);
// Reads one stream into the wheel; true on success. A bad or short stream is refused,
// logged, and leaves the wheel unchanged.
bool LoadFromStream(tFilteredWheel& wheel, std::istream& in);
// 49 x F + n + 24 + 4 x R: an upper bound of what SaveToStream writes.
std::uint64_t StreamSizeEstimate(const tFilteredWheel& wheel);
// "%d%.2d%d-%d%s.bsw": k, n, p, the combination count and "F" when filtered.
std::string BinaryFileName(const tFilteredWheel& wheel);

}  // namespace tavo
