/*
 * Tests the history-file format helpers. They cover unpacking draw data in three layouts: plain
 * records, scheme 1 with fixed-width fields read from the most significant bit, and scheme 2 with
 * a date step plus a pool bitmap read from the least significant bit. They also cover packed-date
 * arithmetic, header accessors that depend on the version, and the refusal of malformed data.
 * Headers built by MakeHeader and bytes built by Hex go into UnpackDraws, and its output is
 * compared with records built by Record. Several tests also check that the tests' EncodeCvh writes
 * the very same bytes, so the reader and the encoder are checked against each other. Each unpacked
 * record is a 2-byte little-endian packed date, an extra byte, then the numbers.
 */
#include "history/cvhFormat.h"

#include <gtest/gtest.h>

#include "CvhTestEncoder.h"
#include "core/QorUtilsDates.h"
#include "core/DateUtils.h"

namespace tavo {
namespace {

using test::PackDate;

std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  // Takes two hex digits per byte. A trailing odd digit is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string ToHex(const std::string& bytes) {
  // Writes lowercase, two digits per byte, so the result can be compared with the Hex literals in
  // the tests.
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// A header for main + bonus numbers with the given packing flags and one pool entry.
tCvhHeader MakeHeader(int main, int bonus, std::uint8_t flags, int poolMax = 49, tPackedDate base = 0) {
  tCvhHeader h{};
  h[0] = 'C';
  h[1] = 'V';
  h[2] = 'H';
  // Version byte 2. The magic letters and the counts below are enough for UnpackDraws.
  h[3] = 2;
  h[cvh::kMainCount] = static_cast<std::uint8_t>(main);
  h[cvh::kBonusCount] = static_cast<std::uint8_t>(bonus);
  h[cvh::kPoolCount] = 1;
  // Each pool entry is 3 bytes: a 16-bit date, then the maximum number. This entry's date stays 0.
  h[cvh::kPoolEntries + 2] = static_cast<std::uint8_t>(poolMax);
  // The low bits give the field width, 0x40 selects scheme 2 and 0x80 adds the extra byte, as the
  // flag values used in these tests show.
  h[cvh::kPackingFlags] = flags;
  cvh::Put16(h, cvh::kBaseDate, base);
  return h;
}

std::vector<std::uint8_t> Record(tPackedDate d, std::uint8_t extra, std::vector<std::uint8_t> numbers) {
  // Gives 3 + 6 = 9 bytes for a six-number draw.
  numbers.insert(numbers.begin(), {static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(d >> 8), extra});
  return numbers;
}

// Two draws of 6 numbers: 1..6 on the base date, then 10 20 30 40 45 49 three days later.
test::tCvhGame TwoDraws(tPackedDate base) {
  test::tCvhGame game;
  game.MainCount = 6;
  // One pool starting on the base date, with maximum 49 and no bonus.
  game.Pools = {{base, 49, 0}};
  game.Draws = {{base, 0, {1, 2, 3, 4, 5, 6}, {}}, {AddDaysToPackedDate(base, 3), 0, {10, 20, 30, 40, 45, 49}, {}}};
  return game;
}

TEST(CvhFormat, Scheme1FieldsAreMostSignificantBitFirstAndDrawsAreNotAligned) {
  // w = 6, no extra byte: draw 1 takes 42 bits, draw 2 starts at bit 42 (inside byte 5).
  const std::vector<std::uint8_t> packed = Hex("0010831051832947a8b710");
  const tPackedDate base = PackDate(2024, 3, 1);
  // Flags of 6 mean a width of 6 with neither 0x40 nor 0x80 set, so scheme 1 without the extra
  // byte.
  const tCvhHeader h = MakeHeader(6, 0, 6, 49, base);
  std::vector<std::uint8_t> records;
  std::string error;
  ASSERT_TRUE(UnpackDraws(h, 2, packed.data(), packed.size(), records, error)) << error;
  std::vector<std::uint8_t> expected = Record(base, 0, {1, 2, 3, 4, 5, 6});
  const std::vector<std::uint8_t> second = Record(PackDate(2024, 3, 4), 0, {10, 20, 30, 40, 45, 49});
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(records, expected);

  // The tests' encoder writes the same bytes.
  test::tCvhEncodeOptions options;
  options.Encoding = test::tCvhEncoding::Scheme1;
  options.Width = 6;
  // The first 256 bytes are the header.
  EXPECT_EQ(ToHex(test::EncodeCvh(TwoDraws(base), options).substr(256)), "0010831051832947a8b710");
}

TEST(CvhFormat, Scheme1CarriesTheExtraByteWhenBit7IsSet) {
  test::tCvhGame game = TwoDraws(PackDate(2001, 5, 5));
  game.Draws[0].Extra = 7;
  game.Draws[1].Extra = 63;
  test::tCvhEncodeOptions options;
  options.Encoding = test::tCvhEncoding::Scheme1Extra;
  const std::string file = test::EncodeCvh(game, options);
  tCvhHeader h;
  std::copy(file.begin(), file.begin() + 256, h.begin());
  // 0x80 for the extra byte plus a width of 6, the fewest bits that hold the extra value 63.
  EXPECT_EQ(h[cvh::kPackingFlags], 0x86);
  // 2 draws x 8 fields x 6 bits = 96 bits.
  ASSERT_EQ(file.size(), 256u + 12u);
  std::vector<std::uint8_t> records;
  std::string error;
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.data() + 256);
  ASSERT_TRUE(UnpackDraws(h, 2, data, 12, records, error)) << error;
  // Records are 9 bytes long: offset 2 is the first draw's extra byte, 9 + 2 is the second's, and
  // 9 + 8 is the second draw's last number.
  EXPECT_EQ(records[2], 7);
  EXPECT_EQ(records[9 + 2], 63);
  EXPECT_EQ(records[9 + 8], 49);
}

TEST(CvhFormat, Scheme2ReadsLeastSignificantBitFirstThenThePoolBitmap) {
  // w = 3, pool of 49: each draw takes 3 + 49 bits; draw 2 starts at bit 52.
  const std::vector<std::uint8_t> packed = Hex("3a00000000001e082184100000");
  const tPackedDate base = PackDate(2023, 12, 30);
  // 0x40 selects scheme 2, with a 3-bit step.
  const tCvhHeader h = MakeHeader(6, 0, 0x43, 49, base);
  std::vector<std::uint8_t> records;
  std::string error;
  ASSERT_TRUE(UnpackDraws(h, 2, packed.data(), packed.size(), records, error)) << error;
  // The first draw lands 2 days after the base date, so even the first draw is stored as a step
  // from the base.
  std::vector<std::uint8_t> expected = Record(PackDate(2024, 1, 1), 0, {1, 2, 3, 47, 48, 49});
  const std::vector<std::uint8_t> second = Record(PackDate(2024, 1, 2), 0, {5, 10, 15, 20, 25, 30});
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(records, expected);

  test::tCvhGame game;
  game.MainCount = 6;
  // BaseDate is set explicitly so that the first step is 2 rather than 0.
  game.BaseDate = base;
  game.Pools = {{base, 49, 0}};
  game.Draws = {{PackDate(2024, 1, 1), 0, {1, 2, 3, 47, 48, 49}, {}}, {PackDate(2024, 1, 2), 0, {5, 10, 15, 20, 25, 30}, {}}};
  test::tCvhEncodeOptions options;
  options.Encoding = test::tCvhEncoding::Scheme2;
  options.Width = 3;
  EXPECT_EQ(ToHex(test::EncodeCvh(game, options).substr(256)), "3a00000000001e082184100000");
}

TEST(CvhFormat, UnpackedDataAreTheRecordsThemselves) {
  // The three pieces join into two 9-byte records, 18 bytes in all.
  const std::vector<std::uint8_t> packed = Hex("2a3001010203040506" "2b3000070809" "0a0b0c");
  const tCvhHeader h = MakeHeader(6, 0, 0);
  std::vector<std::uint8_t> records;
  std::string error;
  ASSERT_TRUE(UnpackDraws(h, 2, packed.data(), packed.size(), records, error));
  EXPECT_EQ(records, packed);
  // Fewer draws than the data hold: the rest is not taken.
  ASSERT_TRUE(UnpackDraws(h, 1, packed.data(), packed.size(), records, error));
  EXPECT_EQ(records.size(), 9u);
}

// The cases cover leap Februaries (2000 included), month ends, year ends, a step of 0, and a
// 255-day step across a leap February.
TEST(CvhFormat, DateStepsFollowTheMonthRule) {
  struct Case {
    tPackedDate from;
    int days;
    tPackedDate to;
  } cases[] = {
      {PackDate(2024, 2, 28), 1, PackDate(2024, 2, 29)},
      {PackDate(2023, 2, 28), 1, PackDate(2023, 3, 1)},
      {PackDate(2023, 12, 30), 3, PackDate(2024, 1, 2)},
      {PackDate(2024, 1, 31), 60, PackDate(2024, 3, 31)},
      {PackDate(2000, 2, 28), 1, PackDate(2000, 2, 29)},
      {PackDate(2024, 4, 30), 1, PackDate(2024, 5, 1)},
      {PackDate(2024, 5, 5), 0, PackDate(2024, 5, 5)},
      {PackDate(1999, 12, 31), 255, PackDate(2000, 9, 11)},
  };
  for (const Case& c : cases) EXPECT_EQ(AddDaysToPackedDate(c.from, c.days), c.to) << c.from << "+" << c.days;
}

TEST(CvhFormat, TwoDrawsOnOneDayCarryAStepOfZero) {
  test::tCvhGame game;
  game.MainCount = 3;
  const tPackedDate day = PackDate(2020, 6, 1);
  game.Pools = {{day, 9, 0}};
  game.Draws = {{day, 0, {1, 2, 3}, {}}, {day, 0, {4, 5, 6}, {}}, {PackDate(2020, 6, 2), 0, {7, 8, 9}, {}}};
  // Width is left at 0, so the encoder picks the fewest bits.
  for (auto encoding : {test::tCvhEncoding::Scheme1, test::tCvhEncoding::Scheme2}) {
    test::tCvhEncodeOptions options;
    options.Encoding = encoding;
    const std::string file = test::EncodeCvh(game, options);
    tCvhHeader h;
    std::copy(file.begin(), file.begin() + 256, h.begin());
    std::vector<std::uint8_t> records;
    std::string error;
    ASSERT_TRUE(UnpackDraws(h, 3, reinterpret_cast<const std::uint8_t*>(file.data()) + 256, file.size() - 256, records, error));
    // Records here are 6 bytes long, so the draws' dates sit at offsets 0, 6 and 12.
    EXPECT_EQ(records[0] | records[1] << 8, day);
    EXPECT_EQ(records[6] | records[7] << 8, day);
    EXPECT_EQ(records[12] | records[13] << 8, PackDate(2020, 6, 2));
  }
}

TEST(CvhFormat, VersionComesFromTheNameAlone) {
  EXPECT_EQ(HistoryFileVersion("/data/pa.cvh"), 2);
  EXPECT_EQ(HistoryFileVersion("/data/PA.ANZ"), 3);
  // ".anz" anywhere in the path, even in a folder name, gives version 3. A bare name with no
  // extension gives 2.
  EXPECT_EQ(HistoryFileVersion("/data/x.anz/pa.cvh"), 3);
  EXPECT_EQ(HistoryFileVersion("pa"), 2);
}

TEST(CvhFormat, HeaderCountsAndSizesByVersion) {
  tCvhHeader h{};
  cvh::Put32(h, cvh::kDrawCount, 0x00038005);
  h[cvh::kPackedSizeHigh] = 0x02;
  cvh::Put16(h, cvh::kPackedSizeLow, 0x1234);
  cvh::Put16(h, cvh::kSecondCountHigh, 0x0005);
  cvh::Put16(h, cvh::kSecondCountLow, 0x0006);
  h[cvh::kVersion] = 2;
  // Version 2 reads only the low 16 bits of the draw count, the packed size and the second count.
  EXPECT_EQ(HeaderDrawCount(h), 0x8005u);
  EXPECT_EQ(PackedDataSize(h), 0x1234u);
  EXPECT_EQ(HeaderSecondCount(h), 6u);
  h[cvh::kVersion] = 3;
  // Version 3 adds the high parts: all 32 bits of the count, a third byte of packed size, and the
  // second count's high word.
  EXPECT_EQ(HeaderDrawCount(h), 0x00038005u);
  EXPECT_EQ(PackedDataSize(h), 0x021234u);
  EXPECT_EQ(HeaderSecondCount(h), 0x50006u);
  EXPECT_FALSE(IsDeadLottery(h));
  h[cvh::kDeadFlags] = 0xFD;
  // 0xFD sets every bit except bit 1, and the lottery is still not dead, so only bit 1 counts.
  EXPECT_FALSE(IsDeadLottery(h));
  h[cvh::kDeadFlags] = 0x02;
  EXPECT_TRUE(IsDeadLottery(h));
}

TEST(CvhFormat, PoolEntriesStayWithinTheTenOfTheHeader) {
  tCvhHeader h{};
  h[cvh::kPoolCount] = 2;
  cvh::Put16(h, cvh::kPoolEntries, PackDate(2010, 1, 1));
  h[cvh::kPoolEntries + 2] = 59;
  cvh::Put16(h, cvh::kPoolEntries + 3, PackDate(2015, 10, 7));
  h[cvh::kPoolEntries + 5] = 69;
  EXPECT_EQ(PoolEntryCount(h), 2);
  EXPECT_EQ(PoolEntryDate(h, 1), PackDate(2015, 10, 7));
  // PoolEntryDay gives the same date as a day number from EncodeDate.
  EXPECT_EQ(PoolEntryDay(h, 1), EncodeDate(2015, 10, 7));
  EXPECT_EQ(PoolEntryMax(h, 0), 59);
  // The current maximum is that of the last entry.
  EXPECT_EQ(CurrentPoolMax(h), 69);
  // An index outside the entries gives 0.
  EXPECT_EQ(PoolEntryMax(h, 2), 0);
  EXPECT_EQ(PoolEntryDate(h, -1), 0);
  EXPECT_EQ(PoolEntryDay(h, 5), 0);
  h[cvh::kPoolCount] = 200;
  // The count is capped at the ten entries the header holds.
  EXPECT_EQ(PoolEntryCount(h), 10);
  EXPECT_EQ(PoolEntryMax(h, 10), 0);
  h[cvh::kPoolCount] = 0;
  // With no entries the current maximum is 0.
  EXPECT_EQ(CurrentPoolMax(h), 0);
}

TEST(CvhFormat, ShortStringsStayWithinTheirField) {
  tCvhHeader h{};
  h[cvh::kGameName] = 3;
  h[cvh::kGameName + 1] = 'A';
  h[cvh::kGameName + 2] = 'B';
  h[cvh::kGameName + 3] = 'C';
  // A length byte followed by that many characters.
  EXPECT_EQ(cvh::ShortString(h, cvh::kGameName, cvh::kGameNameField), "ABC");
  h[cvh::kGameName] = 255;
  // An oversized length is cut to the field: 29 characters for the game name and 30 for the bonus
  // name.
  EXPECT_EQ(cvh::ShortString(h, cvh::kGameName, cvh::kGameNameField).size(), 29u);
  h[cvh::kBonusName] = 200;
  EXPECT_EQ(cvh::ShortString(h, cvh::kBonusName, cvh::kBonusNameField).size(), 30u);
}

TEST(CvhFormat, MalformedPackedDataAreRefused) {
  const std::vector<std::uint8_t> data(64, 0xFF);
  struct Case {
    const char* what;
    tCvhHeader h;
    std::uint32_t count;
    std::size_t size;
  };
  // Every byte of data is 0xFF. Scheme 1: 7 draws x 7 fields x 6 bits = 294 bits, which needs 37
  // bytes, but only 36 are given. Scheme 2: 10 x (6 + 49) = 550 bits exceeds 512, and an all-ones
  // bitmap holds 49 numbers for 6 places. Unpacked: 8 x 9 = 72 bytes exceeds 64.
  std::vector<Case> cases = {
      {"packed count 0", MakeHeader(6, 0, 6), 0, 64},
      {"packed count above 65535", MakeHeader(6, 0, 6), 65536, 64},
      {"width 0", MakeHeader(6, 0, 0x80), 1, 64},
      {"width 9", MakeHeader(6, 0, 9), 1, 64},
      {"width 15", MakeHeader(6, 0, 0x4F), 1, 64},
      {"scheme 1 data end early", MakeHeader(6, 0, 6), 7, 36},
      {"scheme 2 data end early", MakeHeader(6, 0, 0x46), 10, 64},
      {"scheme 2 bitmap with too many numbers", MakeHeader(6, 0, 0x46), 1, 64},
      {"unpacked count x length above the data", MakeHeader(6, 0, 0), 8, 64},
      {"main numbers above 25", MakeHeader(26, 0, 0), 1, 64},
  };
  Case pools{"pool count above 10", MakeHeader(6, 0, 0), 1, 64};
  pools.h[cvh::kPoolCount] = 11;
  cases.push_back(pools);
  for (const Case& c : cases) {
    // Filled beforehand so the test can see that a refusal empties it.
    std::vector<std::uint8_t> records(5, 1);
    std::string error;
    EXPECT_FALSE(UnpackDraws(c.h, c.count, data.data(), c.size, records, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(records.empty()) << c.what;
  }
}

TEST(CvhFormat, Scheme2BitmapWithFewerNumbersLeavesEmptyPlaces) {
  // Step 0 (3 bits), then numbers 2 and 9 of a pool of 9: fewer than the 6 places.
  const std::vector<std::uint8_t> packed = {0x10, 0x08};
  const tPackedDate base = PackDate(2020, 1, 1);
  std::vector<std::uint8_t> records;
  std::string error;
  ASSERT_TRUE(UnpackDraws(MakeHeader(6, 0, 0x43, 9, base), 1, packed.data(), packed.size(), records, error)) << error;
  // Places the bitmap leaves unfilled are written as 0.
  EXPECT_EQ(records, Record(base, 0, {2, 9, 0, 0, 0, 0}));
}

TEST(CvhFormat, PackedDatesRoundTripThroughTheirFields) {
  // A packed date keeps separate year, month and day fields, and converts to the same day number
  // as EncodeDate.
  const tPackedDate d = MakePackedDate(2077, 12, 31);
  EXPECT_EQ(PackedYear(d), 2077);
  EXPECT_EQ(PackedMonth(d), 12);
  EXPECT_EQ(PackedDay(d), 31);
  EXPECT_EQ(PackedDateToDate(d), EncodeDate(2077, 12, 31));
}

}  // namespace
}  // namespace tavo
