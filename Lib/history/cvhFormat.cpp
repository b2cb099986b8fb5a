/*
 * Decodes the 256-byte header of a lottery history and unpacks its draw data into flat records: a
 * 2-byte little-endian date, an extra byte, then one byte per number. Header fields sit at fixed
 * offsets, and the version byte decides how wide the count and size fields are. UnpackDraws takes
 * either raw records or one of two bit-packed layouts. In the packed layouts each draw's date is
 * rebuilt by adding its day gap to a running packed date. Every length check comes before a read,
 * because the bit reader does not check bounds itself.
 */
#include "history/cvhFormat.h"

#include <algorithm>

#include "core/QorUtilsDates.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"

namespace tavo {

namespace cvh {
std::string ShortString(const tCvhHeader& h, int at, int fieldSize) {
  // The first byte is the length and the text follows it. The length is held to the field, so a
  // length byte of 40 in the 30-byte game-name field gives 29 characters.
  const int length = std::min<int>(h[at], fieldSize - 1);
  return std::string(reinterpret_cast<const char*>(h.data() + at + 1), static_cast<std::size_t>(length));
}
}  // namespace cvh

namespace {

// The month lengths of the history files: February has 29 days in years divisible by 4.
int PackedMonthLength(int year, int month) {
  switch (month) {
    case 2:
      return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

// Reads fields of w bits from a byte stream, either most significant bit first with each
// byte taken from bit 7 down (scheme 1), or least significant bit first with each byte
// taken from bit 0 up (scheme 2). Knows how many bits are left.
class tBitReader {
 public:
  // Every read goes through Advance, which moves pos_ and bitsLeft_ together. Reads do not check
  // bounds, so callers compare BitsLeft with the bits they are about to take.
  tBitReader(const std::uint8_t* data, std::size_t size) : data_(data), bitsLeft_(static_cast<std::uint64_t>(size) * 8) {}
  std::uint64_t BitsLeft() const { return bitsLeft_; }

  unsigned ReadMsbFirst(int w) {
    unsigned v = 0;
    // Each new bit enters at the bottom. A byte 0xB0 read with w = 3 takes 1, 0, 1 and gives 5.
    for (int i = 0; i < w; ++i) v = (v << 1) | NextBitHighFirst();
    return v;
  }
  unsigned ReadLsbFirst(int w) {
    unsigned v = 0;
    // The i-th bit taken becomes bit i of the field. A byte 0x0D read with w = 3 takes 1, 0, 1 and
    // gives 5.
    for (int i = 0; i < w; ++i) v |= NextBitLowFirst() << i;
    return v;
  }
  unsigned NextBitLowFirst() {
    const unsigned bit = (data_[pos_ >> 3] >> (pos_ & 7)) & 1u;
    Advance();
    return bit;
  }

 private:
  unsigned NextBitHighFirst() {
    const unsigned bit = (data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1u;
    Advance();
    return bit;
  }
  void Advance() {
    ++pos_;
    --bitsLeft_;
  }

  const std::uint8_t* data_;
  std::uint64_t pos_ = 0;
  std::uint64_t bitsLeft_;
};

void PutDate(std::uint8_t* record, tPackedDate d) {
  record[0] = static_cast<std::uint8_t>(d);
  record[1] = static_cast<std::uint8_t>(d >> 8);
}

}  // namespace

tPackedDate MakePackedDate(int year, int month, int day) {
  // The year offset from 1950 sits in bits 9..15, the month in 5..8 and the day in 0..4, so packed
  // dates compare in calendar order. For 15 March 2024: 74 << 9 = 37888, plus 3 << 5 = 96, plus
  // 15, gives 37999.
  return static_cast<tPackedDate>((((year - 1950) & 0x7F) << 9) | ((month & 0x0F) << 5) | (day & 0x1F));
}

tPackedDate AddDaysToPackedDate(tPackedDate date, int days) {
  int year = PackedYear(date);
  int month = PackedMonth(date);
  // The date only moves forward, as the loop carries whole months while the day overflows. For 27
  // February 2023 plus 5, day 32 exceeds 28 and leaves day 4 of March.
  int day = PackedDay(date) + days;
  while (day > PackedMonthLength(year, month)) {
    day -= PackedMonthLength(year, month);
    if (month >= 12) {
      month = 1;
      ++year;
    } else {
      ++month;
    }
  }
  return MakePackedDate(year, month, day);
}

int HistoryFileVersion(const std::string& fileName) {
  return LowerCase(fileName).find(".anz") != std::string::npos ? 3 : 2;
}

std::uint32_t HeaderDrawCount(const tCvhHeader& h) {
  const std::uint32_t v = cvh::Get32(h, cvh::kDrawCount);
  return h[cvh::kVersion] == 2 ? (v & 0xFFFFu) : v;
}

std::uint32_t PackedDataSize(const tCvhHeader& h) {
  const std::uint32_t low = cvh::Get16(h, cvh::kPackedSizeLow);
  // For version 3, byte 236 = 2 and a low word of 4096 give 2 × 65,536 + 4096 = 135,168 bytes.
  return h[cvh::kVersion] == 3 ? (static_cast<std::uint32_t>(h[cvh::kPackedSizeHigh]) << 16) + low : low;
}

std::uint32_t HeaderSecondCount(const tCvhHeader& h) {
  const std::uint32_t low = cvh::Get16(h, cvh::kSecondCountLow);
  return h[cvh::kVersion] == 3 ? (static_cast<std::uint32_t>(cvh::Get16(h, cvh::kSecondCountHigh)) << 16) + low : low;
}

bool IsDeadLottery(const tCvhHeader& h) { return (h[cvh::kDeadFlags] & 0x02) != 0; }

int PoolEntryCount(const tCvhHeader& h) { return std::min<int>(h[cvh::kPoolCount], kMaxPoolEntries); }

tPackedDate PoolEntryDate(const tCvhHeader& h, int k) {
  if (k < 0 || k >= PoolEntryCount(h)) return 0;
  // Each entry takes 3 bytes from offset 47: the date in the first two and the highest main number
  // in the third.
  return cvh::Get16(h, cvh::kPoolEntries + 3 * k);
}

int PoolEntryDay(const tCvhHeader& h, int k) {
  if (k < 0 || k >= PoolEntryCount(h)) return 0;
  return PackedDateToDate(PoolEntryDate(h, k));
}

int PoolEntryMax(const tCvhHeader& h, int k) {
  if (k < 0 || k >= PoolEntryCount(h)) return 0;
  return h[cvh::kPoolEntries + 3 * k + 2];
}

int CurrentPoolMax(const tCvhHeader& h) { return PoolEntryMax(h, PoolEntryCount(h) - 1); }

bool UnpackDraws(const tCvhHeader& h, std::uint32_t count, const std::uint8_t* data, std::size_t size,
                 std::vector<std::uint8_t>& records, std::string& error) {
  const int mainCount = h[cvh::kMainCount];
  const int numbers = mainCount + h[cvh::kBonusCount];
  // A record holds the date, the extra byte and one byte per main and bonus number. A game of 6
  // main numbers and 1 bonus gives 10 bytes.
  const std::size_t length = static_cast<std::size_t>(numbers) + kDrawNumbersOffset;
  const std::uint8_t flags = h[cvh::kPackingFlags];
  records.clear();
  // Both counts are checked before choosing a layout, so raw records of such a header are refused
  // as well.
  if (mainCount > kMaxMainPerDraw) {
    error = Format("%d main numbers per draw", {mainCount});
    return false;
  }
  if (h[cvh::kPoolCount] > kMaxPoolEntries) {
    error = Format("%d pool entries", {static_cast<int>(h[cvh::kPoolCount])});
    return false;
  }

  // With no packing flags the data already are records. They are copied as they stand once count ×
  // length bytes are shown to be present.
  if (flags == 0) {
    const std::uint64_t needed = static_cast<std::uint64_t>(count) * length;
    if (needed > size) {
      error = Format("%d draws need %d bytes, the file holds %d", {count, needed, size});
      return false;
    }
    records.assign(data, data + needed);
    return true;
  }

  const int w = flags & cvh::kPackWidthMask;
  if (count < 1 || count > 65535) {
    error = Format("packed draw count %d", {count});
    return false;
  }
  if (w < 1 || w > 8) {
    error = Format("bit width %d", {w});
    return false;
  }
  // Count and width are checked first, so a refused header never sizes the records.
  records.assign(static_cast<std::size_t>(count) * length, 0);
  tBitReader bits(data, size);
  tPackedDate running = cvh::Get16(h, cvh::kBaseDate);
  const bool scheme2 = (flags & cvh::kPackScheme2) != 0;

  if (!scheme2) {
    const bool withExtra = (flags & cvh::kPackExtraByte) != 0;
    // Scheme 1 gives every draw the same size: a day gap, an optional extra field and one field
    // per number, each w bits. With w = 6, the extra field and 7 numbers, a draw takes 6 × 9 = 54
    // bits.
    const std::uint64_t drawBits = static_cast<std::uint64_t>(w) * (1 + (withExtra ? 1 : 0) + numbers);
    for (std::uint32_t d = 0; d < count; ++d) {
      // This is checked before each draw, so the reader never passes the data. A short stream
      // discards the draws read so far.
      if (bits.BitsLeft() < drawBits) {
        error = Format("packed data end in draw %d of %d", {d + 1, count});
        records.clear();
        return false;
      }
      std::uint8_t* record = records.data() + d * length;
      // Each gap is added to the running date, starting from the header's base date, so every
      // draw's date depends on all earlier gaps.
      running = AddDaysToPackedDate(running, static_cast<int>(bits.ReadMsbFirst(w)));
      PutDate(record, running);
      record[2] = withExtra ? static_cast<std::uint8_t>(bits.ReadMsbFirst(w)) : 0;
      for (int p = 0; p < numbers; ++p) record[kDrawNumbersOffset + p] = static_cast<std::uint8_t>(bits.ReadMsbFirst(w));
    }
    return true;
  }

  // Scheme 2 stores a bitmap over the newest pool instead of number fields: bit k set means number
  // k was drawn. A draw therefore takes w + poolMax bits, and its numbers fill the places in
  // ascending order, main and bonus places alike.
  const int poolMax = CurrentPoolMax(h);
  const std::uint64_t drawBits = static_cast<std::uint64_t>(w) + poolMax;
  for (std::uint32_t d = 0; d < count; ++d) {
    if (bits.BitsLeft() < drawBits) {
      error = Format("packed data end in draw %d of %d", {d + 1, count});
      records.clear();
      return false;
    }
    std::uint8_t* record = records.data() + d * length;
    running = AddDaysToPackedDate(running, static_cast<int>(bits.ReadLsbFirst(w)));
    PutDate(record, running);
    int place = 0;
    for (int k = 1; k <= poolMax; ++k) {
      if (!bits.NextBitLowFirst()) continue;
      // A bitmap with more set bits than the record has places is refused here.
      if (place >= numbers) {
        error = Format("draw %d holds more than %d numbers", {d + 1, numbers});
        records.clear();
        return false;
      }
      record[kDrawNumbersOffset + place++] = static_cast<std::uint8_t>(k);
    }
    // Fewer numbers than places leave empty places (0), as in an incomplete draw.
  }
  return true;
}

}  // namespace tavo
