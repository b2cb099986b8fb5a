/*
 * Checks the binary wheel stream that SaveToStream writes and LoadFromStream reads, by checking
 * exact byte offsets and by loading intact, damaged and hand-built streams. The layout pinned down
 * here is a 23-byte header, then a length byte with the numbers, 37-byte filter records and 4-byte
 * result ordinals. The header holds the magic, a 16-bit little-endian version, an 8-byte date, the
 * pick size, the count of numbers, the power numbers, the highest number, the filter count and a
 * 32-bit result count. Every test runs under the fixture, whose fixed clock supplies the date the
 * writer stamps. The damaged-stream test shows that a refused load leaves the target wheel as it
 * was.
 */
#include "store/uWheelStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>
#include <streambuf>

#include "FixedClock.h"
#include "StoreTestHelpers.h"
#include "core/Errors.h"
#include "platform/Clock.h"

namespace tavo {
namespace {

using test::MakeDef;
using test::MakeFilter;
using test::MakeWheel;

class WheelStream : public ::testing::Test {
 protected:
  // The writer takes its date from the installed clock, so every stream written here carries
  // 46006.75; TearDown passes nullptr so the fixture's clock is not kept past the test.
  void SetUp() override { SetClock(&clock_); }
  void TearDown() override { SetClock(nullptr); }
  tFixedClock clock_{46006.75};
};

std::string Bytes(const tFilteredWheel& w) {
  std::ostringstream out;
  SaveToStream(w, out);
  return out.str();
}

// Writes two lowercase hex digits per byte and stops early at the end of s, so a short stream
// gives a shorter string instead of reading past it; the cast to unsigned char keeps bytes above
// 0x7f at two digits.
std::string Hex(const std::string& s, std::size_t from, std::size_t count) {
  std::string out;
  char buf[4];
  for (std::size_t i = from; i < from + count && i < s.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(s[i]));
    out += buf;
  }
  return out;
}

TEST_F(WheelStream, FullWheelWithoutFiltersIsHeaderAndNumbers) {
  auto w = MakeWheel(6, 21, 0, 0, 0);
  const std::string s = Bytes(*w);
  ASSERT_EQ(s.size(), 45u);  // 24 + n
  EXPECT_EQ(Hex(s, 0, 6), "265941310201");  // magic, version 258
  std::uint64_t date = 0;
  // Bytes 6 to 13 hold the date little-endian: starting at byte 13 and shifting left puts byte 6
  // in the lowest eight bits, and bit_cast reads the bits back as the double.
  for (int i = 7; i >= 0; --i) date = (date << 8) | static_cast<unsigned char>(s[6 + i]);
  EXPECT_EQ(std::bit_cast<double>(date), 46006.75);
  // Read byte by byte: 06 is the pick size, hex 15 = 21 numbers, 00 power numbers, hex 31 = 49
  // highest and 00 filters, then four zero bytes of result count. With no results the size is
  // exactly 24 + 21.
  EXPECT_EQ(Hex(s, 14, 9), "0615003100" "00000000");  // k, n, p, highest, F, R
  EXPECT_EQ(static_cast<unsigned char>(s[23]), 21);
  // The length byte at offset 23 repeats n, and numbers 1 to 21 follow one per byte.
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(static_cast<unsigned char>(s[23 + i]), i);
}

TEST_F(WheelStream, RetrievablePickTenSetsBitSeven) {
  auto w = MakeWheel(10, 12, 0, 0, 0);
  w->SetRetrievable(true);
  // The retrievable flag shares byte 14 with the pick size: 0x80 | 10 = 0x8A.
  EXPECT_EQ(static_cast<unsigned char>(Bytes(*w)[14]), 0x8A);
}

TEST_F(WheelStream, FilterRecordLayout) {
  auto w = MakeWheel(6, 10, 0, 1, 2);
  // In the filter bytes checked below, Choices is a 13-byte bitset: 01 in its first byte is choice
  // 0, and 80 in its last byte is 12 * 8 + 7 = 103.
  const std::string s = Bytes(*w);
  // The sizes are a 23-byte header, a length byte plus 10 numbers, one 37-byte filter record and
  // two 4-byte result ordinals.
  ASSERT_EQ(s.size(), 23 + 11 + 37 + 8u);
  // kind 1, pick 6, highest 49, Low 100, High 0x1234, xback 7, Choices {0, 103}, counters
  EXPECT_EQ(Hex(s, 34, 37),
            "010631" "6400" "3412" "07" "01000000000000000000000080" "e8030000" "d0070000" "fdffffff" "28000000");
  // The results start at 34 + 37 = 71 and hold ordinals 1 and 2 as 32-bit little-endian values.
  EXPECT_EQ(Hex(s, 71, 8), "0100000002000000");
}

TEST_F(WheelStream, RoundTrip) {
  // Pick 7 of 15 with two power numbers, three filters and 50 results gives 23 + 16 + 111 + 200 =
  // 350 bytes.
  auto w = MakeWheel(7, 15, 2, 3, 50, 7);
  w->SetRetrievable(true);
  w->SetName("mine");
  const std::string s = Bytes(*w);
  EXPECT_EQ(s.size(), 23 + 16 + 3 * 37 + 4 * 50u);
  // StreamSizeEstimate must be an upper bound on the bytes actually written.
  EXPECT_LE(s.size(), StreamSizeEstimate(*w));

  // Moving the clock before loading shows that the loaded date comes from the stream, not from the
  // clock.
  clock_.SetNow(50000);
  tFilteredWheel r(tWheelDef{});
  // The name and saved index are set on the target to see which one the load resets: the name is
  // cleared and the index is kept.
  r.SetName("old");
  r.SetSavedIndex(4);
  std::istringstream in(s);
  ASSERT_TRUE(LoadFromStream(r, in));
  EXPECT_EQ(r.Definition(), w->Definition());
  EXPECT_TRUE(r.Retrievable());
  EXPECT_EQ(r.Results(), w->Results());
  ASSERT_EQ(r.FilterCount(), 3);
  for (int i = 0; i < 3; ++i) {
    tFilterRec want = w->GetFilter(i);
    // Owner, WheelSize and LastValue are not read from the stream: the loaded filter points at r,
    // and the other two read back as zero.
    want.Owner = &r;
    want.WheelSize = 0;
    want.LastValue = 0;
    EXPECT_EQ(r.GetFilter(i), want) << i;
  }
  EXPECT_EQ(r.SavedDate(), 46006.75);  // the time of writing
  EXPECT_EQ(r.Name(), "");
  EXPECT_EQ(r.SavedIndex(), 4);  // the reader leaves it to the callers
  EXPECT_EQ(r.Definition().Numbers[16], 127);  // filler behind the numbers
}

TEST_F(WheelStream, ReadsOneStreamAtThePosition) {
  // Two streams follow two junk bytes, so the reader must start at the current get position and
  // consume exactly one stream, leaving the next one ready to read.
  auto a = MakeWheel(6, 9, 0, 0, 3);
  auto b = MakeWheel(5, 8, 1, 1, 0);
  std::stringstream io;
  io << "xx";
  SaveToStream(*a, io);
  SaveToStream(*b, io);
  io.seekg(2);
  tFilteredWheel r(tWheelDef{});
  ASSERT_TRUE(LoadFromStream(r, io));
  EXPECT_EQ(r.Definition(), a->Definition());
  ASSERT_TRUE(LoadFromStream(r, io));
  EXPECT_EQ(r.Definition(), b->Definition());
  EXPECT_EQ(r.FilterCount(), 1);
}

TEST_F(WheelStream, OtherVersionsReadAs258) {
  auto w = MakeWheel(6, 9, 0, 0, 3);
  std::string s = Bytes(*w);
  // The version is 16-bit little-endian at bytes 4 and 5, so bytes 03 01 give 0x0103. The loader
  // still accepts it and decodes it with the same layout, as the matching results show.
  s[4] = 3;  // 259
  tFilteredWheel r(tWheelDef{});
  std::istringstream in(s);
  EXPECT_TRUE(LoadFromStream(r, in));
  EXPECT_EQ(r.Results(), w->Results());
}

TEST_F(WheelStream, WriterRefusesValuesThatDoNotFit) {
  // Both cases throw ERangeError before any byte reaches out, so a refused save leaves the stream
  // empty.
  tWheelDef def = MakeDef(6, 20, 0, 300);
  tFilteredWheel w(def);
  std::ostringstream out;
  EXPECT_THROW(SaveToStream(w, out), ERangeError);
  EXPECT_TRUE(out.str().empty());

  // 256 filters do not fit in the one-byte filter count at offset 18.
  auto many = MakeWheel(6, 20, 0, 256, 0);
  EXPECT_THROW(SaveToStream(*many, out), ERangeError);
  EXPECT_TRUE(out.str().empty());
}

// Each damaged stream is refused and the wheel it was read into stays as it was.
TEST_F(WheelStream, DamagedStreamsAreRefused) {
  auto source = MakeWheel(6, 10, 1, 2, 5);
  const std::string good = Bytes(*source);
  // filter0 = 23 + 11 = 34, after the header and the length byte with ten numbers; results = 34 +
  // 2 * 37 = 108, after the two filter records.
  const std::size_t filter0 = 23 + 11, results = filter0 + 2 * 37;
  struct tCase {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  // put32 writes v little-endian, the order the stream uses for its 32-bit fields such as the
  // result count at offset 19.
  auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  auto putDate = [](std::string& s, double date) {
    const auto bits = std::bit_cast<std::uint64_t>(date);
    for (int i = 0; i < 8; ++i) s[6 + i] = static_cast<char>(bits >> (8 * i));
  };
  const tCase cases[] = {
      {"magic", [](std::string& s) { s[0] = 0; }},
      {"version 0", [](std::string& s) { s[4] = s[5] = 0; }},
      {"pick size 2", [](std::string& s) { s[14] = 2; }},
      {"pick size 11", [](std::string& s) { s[14] = 11; }},
      {"power numbers = pick size", [](std::string& s) { s[16] = 6; }},
      {"count of numbers 100", [](std::string& s) { s[15] = 100; }},
      {"count of numbers below pick size", [](std::string& s) { s[15] = 5; s[23] = 5; }},
      {"length byte differs", [](std::string& s) { s[23] = 9; }},
      {"number 100", [](std::string& s) { s[26] = 100; }},
      // Numbers 1 to 10, the first a power number, of a game of 49.
      {"a number twice", [](std::string& s) { s[26] = 2; }},
      {"a power number among the others", [](std::string& s) { s[24] = 5; }},
      {"a number above the highest", [](std::string& s) { s[33] = 60; }},
      {"the highest below a number", [](std::string& s) { s[17] = 9; }},
      {"numbers out of order", [](std::string& s) { std::swap(s[28], s[29]); }},
      {"filter kind 20", [&](std::string& s) { s[filter0] = 20; }},
      {"filter pick size 2", [&](std::string& s) { s[filter0 + 1] = 2; }},
      {"filter pick size 26", [&](std::string& s) { s[filter0 + 37 + 1] = 26; }},
      {"results beyond the total", [&](std::string& s) { put32(s, 19, 127); }},
      {"results beyond the stream", [&](std::string& s) { put32(s, 19, 6); }},
      {"huge result count", [&](std::string& s) { put32(s, 19, 0xFFFFFFFF); }},
      {"ordinal 0", [&](std::string& s) { put32(s, results, 0); }},
      {"ordinal above the total", [&](std::string& s) { put32(s, results + 16, 127); }},
      {"ordinals not ascending", [&](std::string& s) { put32(s, results + 4, 1); }},
      {"cut in the header", [](std::string& s) { s.resize(20); }},
      {"cut in the numbers", [](std::string& s) { s.resize(28); }},
      {"cut in the filters", [&](std::string& s) { s.resize(filter0 + 40); }},
      {"cut in the results", [&](std::string& s) { s.resize(s.size() - 1); }},
      {"empty", [](std::string& s) { s.clear(); }},
      // Saved dates the calendar routines refuse: SavedText would throw on them.
      {"date NaN", [&](std::string& s) { putDate(s, std::nan("")); }},
      {"date infinite", [&](std::string& s) { putDate(s, HUGE_VAL); }},
      {"date 1e300", [&](std::string& s) { putDate(s, 1e300); }},
      {"date -1e300", [&](std::string& s) { putDate(s, -1e300); }},
      {"date after 9999", [&](std::string& s) { putDate(s, 2958466.0); }},
      {"date before year 1", [&](std::string& s) { putDate(s, -693594.0); }},
  };
  for (const tCase& c : cases) {
    std::string s = good;
    c.damage(s);
    // Each case gets a fresh target with its own name, date, filters and results. A load that
    // changed any of them before failing would differ from the copies taken below.
    auto target = MakeWheel(5, 8, 0, 1, 2);
    target->SetName("kept");
    target->SetSavedDate(123);
    const tWheelDef def = target->Definition();
    const tFilterList filters = target->Filters();
    const tCardinalArray res = target->Results();
    std::istringstream in(s);
    EXPECT_FALSE(LoadFromStream(*target, in)) << c.name;
    EXPECT_EQ(target->Definition(), def) << c.name;
    EXPECT_EQ(target->Filters(), filters) << c.name;
    EXPECT_EQ(target->Results(), res) << c.name;
    // The name and date survive a failed load, while the round trip shows that a successful load
    // clears the name.
    EXPECT_EQ(target->Name(), "kept") << c.name;
    EXPECT_EQ(target->SavedDate(), 123) << c.name;
  }
}

// The first and the last moment the calendar knows load, and their saved text can be shown.
TEST_F(WheelStream, DatesAtTheCalendarsEndsLoad) {
  // The two calendar ends sit one step inside the refused dates -693594 and 2958466 of the
  // damaged-stream test; 0 and the fixture's date are ordinary values.
  for (double date : {-693593.0, 2958465.999, 0.0, 46006.75}) {
    // WheelStreamData and EncodeWheelStream build the bytes from fields, so a date the clock never
    // supplied can still be put in a stream.
    tWheelStreamData data = WheelStreamData(*MakeWheel(6, 10, 0, 1, 3));
    data.Date = date;
    std::istringstream in(EncodeWheelStream(data));
    tFilteredWheel w(tWheelDef{});
    ASSERT_TRUE(LoadFromStream(w, in)) << date;
    EXPECT_EQ(w.SavedDate(), date);
    EXPECT_NO_THROW(w.SavedText()) << date;
  }
}

// A stream that cannot seek (a pipe).
class tPipeBuf : public std::streambuf {
 public:
  // Only the get area is set. With no seekoff or seekpos override, the std::streambuf defaults
  // report every seek as failed, as a pipe would.
  explicit tPipeBuf(std::string bytes) : bytes_(std::move(bytes)) { setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size()); }

 private:
  std::string bytes_;
};

TEST_F(WheelStream, StreamThatCannotSeek) {
  auto source = MakeWheel(6, 10, 1, 2, 5);
  std::string s = Bytes(*source);
  {
    tPipeBuf buf(s);
    std::istream in(&buf);
    tFilteredWheel r(tWheelDef{});
    EXPECT_TRUE(LoadFromStream(r, in));
    EXPECT_EQ(r.Results(), source->Results());
  }
  // The loader cannot seek to measure what is left, yet it must still refuse a result count at
  // offsets 19 to 22 that the bytes cannot hold.
  for (int i = 0; i < 4; ++i) s[19 + i] = '\xFF';  // 4 billion results, none there
  tPipeBuf buf(s);
  std::istream in(&buf);
  tFilteredWheel r(tWheelDef{});
  EXPECT_FALSE(LoadFromStream(r, in));
}

TEST_F(WheelStream, SizeEstimateAndFileName) {
  auto full = MakeWheel(6, 21, 0, 0, 0);
  // A full wheel with no results takes 24 + 21 = 45 bytes. Its name joins pick size 6, 21 numbers
  // and 0 power numbers, then 54264, which equals C(21,6).
  EXPECT_EQ(StreamSizeEstimate(*full), 45u);
  EXPECT_EQ(BinaryFileName(*full), "6210-54264.bsw");
  auto filtered = MakeWheel(6, 21, 0, 2, 3000, 3);
  // The estimate counts 49 bytes per filter against the 37 written, plus 24 + n and 4 per result,
  // which keeps it an upper bound.
  EXPECT_EQ(StreamSizeEstimate(*filtered), 49 * 2 + 21 + 24 + 4 * 3000u);
  // A wheel with filters is named by its result count followed by F.
  EXPECT_EQ(BinaryFileName(*filtered), "6210-3000F.bsw");
  auto power = MakeWheel(10, 30, 2, 0, 0);
  EXPECT_EQ(BinaryFileName(*power), "10302-3108105.bsw");
}

}  // namespace
}  // namespace tavo
