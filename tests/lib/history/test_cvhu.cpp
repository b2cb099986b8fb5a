/*
 * Tests the history-file reader tCvh and its free helpers by building games in memory, encoding
 * them with the test encoder, writing them into a temporary directory and loading them back. The
 * fixture sends user messages to a recorder, so each test can check whether a load said anything
 * and what it said. DailyGame makes synthetic draws with predictable numbers and dates. Encode
 * picks the layout and version, and Patch overwrites chosen bytes in place. The later tests put
 * real draw histories from the test data directory through each encoding and compare every record.
 */
#include "history/cvhu.h"

#include <gtest/gtest.h>
#include <optional>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "CvhTestEncoder.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "core/Errors.h"
#include "files/uLogging.h"
#include "platform/UserDialogs.h"

namespace tavo {
namespace {

using test::PackDate;
using test::tCvhEncoding;
using test::tCvhEncodeOptions;
using test::tCvhGame;

// Installs a recording message interface for one test.
class CvhTest : public ::testing::Test {
 protected:
  // Points message output at dialogs_ for the whole test. The optional lets TearDown end that
  // scope explicitly, before the fixture's members are destroyed.
  void SetUp() override { dialogsGuard_.emplace(&dialogs_); }
  void TearDown() override { dialogsGuard_.reset(); }

  // Writes the bytes as a file of that name in this test's temporary directory and returns the
  // full path, which is the form LoadHistory and the message texts use.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.File(name);
    test::WriteFileBytes(path, bytes);
    return path;
  }

  test::TempDir dir_;
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
};

// n draws of 6 of 49, perDay a day from 1 March 2020, numbers (d % 40) + 1 .. + 6.
tCvhGame DailyGame(int n, int bonus = 0, std::uint8_t flags = 0, int perDay = 1) {
  tCvhGame game;
  game.Name = "Daily";
  game.MainCount = 6;
  game.BonusCount = bonus;
  game.GameFlags = flags;
  tPackedDate date = PackDate(2020, 3, 1);
  // Sets a single pool entry dated on the first draw, with 49 main numbers and a bonus maximum of
  // 10, which PoolSize and PoolBonusMax(0) later report.
  game.Pools = {{date, 49, 10}};
  for (int d = 0; d < n; ++d) {
    test::tCvhDraw draw;
    draw.Date = date;
    // The modulo keeps every main number at or below 45 and the first bonus at or below 46, inside
    // the pool of 49. For example, d = 2 gives 3..8 and, with one bonus, 9.
    for (int i = 1; i <= 6; ++i) draw.Main.push_back(static_cast<std::uint8_t>(d % 40 + i));
    for (int i = 0; i < bonus; ++i) draw.Bonus.push_back(static_cast<std::uint8_t>(d % 40 + 7 + i));
    game.Draws.push_back(draw);
    // The date advances after every perDay-th draw. With perDay 4, draws 0..3 share 1 March, and
    // 33000 draws span 8250 days.
    if (d % perDay == perDay - 1) date = AddDaysToPackedDate(date, 1);
  }
  return game;
}

// Defaults to the unpacked layout at version 2, which most tests use as the plain reference.
std::string Encode(const tCvhGame& game, tCvhEncoding encoding = tCvhEncoding::Unpacked, int version = 2) {
  tCvhEncodeOptions options;
  options.Encoding = encoding;
  options.Version = version;
  return test::EncodeCvh(game, options);
}

// Writes over existing bytes starting at at and never grows the string, so at plus the number of
// bytes must stay within the file.
void Patch(std::string& file, std::size_t at, std::initializer_list<int> bytes) {
  for (int b : bytes) file[at++] = static_cast<char>(b);
}

TEST_F(CvhTest, LoadsHeaderValuesAndDraws) {
  tCvhGame game = DailyGame(5, 1);
  game.Name = "Lotto 6/49";
  game.DrawSize = 6;
  game.CatalogueByte = 9;
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("ca649.cvh", Encode(game))));
  EXPECT_TRUE(h.IsLoaded());
  EXPECT_EQ(h.Version(), 2);
  EXPECT_EQ(h.GameName(), "Lotto 6/49");
  EXPECT_EQ(h.DrawSize(), 6);
  EXPECT_EQ(h.MainCount(), 6);
  EXPECT_EQ(h.BonusCount(), 1);
  // Records are 10 bytes long. The numbers run from kDrawNumbersOffset to the record's end, so six
  // main numbers and one bonus leave three bytes in front of them.
  EXPECT_EQ(h.RecordLength(), 10);
  EXPECT_EQ(h.DrawCount(), 5);
  EXPECT_EQ(h.PoolSize(), 49);
  EXPECT_EQ(h.PoolBonusMax(0), 10);
  EXPECT_EQ(h.GetBaseName(), "ca649");
  // Byte 3 of the header holds the version.
  EXPECT_EQ(h.Header()[3], 2);
  EXPECT_EQ(h.Header()[cvh::kCatalogueByte], 9);
  // Draws are numbered from 1. Draw 3 is d = 2 in DailyGame, so it holds 3..8 and bonus 9 and is
  // dated 3 March.
  const std::uint8_t* r = h.DrawRecord(3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r[kDrawNumbersOffset], 3);
  EXPECT_EQ(r[kDrawNumbersOffset + 6], 9);
  // Records lie back to back, so the next draw starts RecordLength bytes further on.
  EXPECT_EQ(h.DrawRecord(4), r + h.RecordLength());
  EXPECT_EQ(h.PackedDrawDate(3), PackDate(2020, 3, 3));
  EXPECT_EQ(h.DrawDate(3), EncodeDate(2020, 3, 3));
  {
    // The text form follows the date format in force, so that format is pinned for this one check.
    ScopedFormatSettings english(test::EnglishFormat());
    EXPECT_EQ(h.DrawDateText(3), "3/3/2020");
  }
  // DateToPacked turns an encoded date back into packed form, leap day included.
  EXPECT_EQ(tCvh::DateToPacked(EncodeDate(2024, 2, 29)), PackDate(2024, 2, 29));
  EXPECT_TRUE(dialogs_.Messages.empty());

  // Clear drops the file name, game name, records and pool data together. After it, DrawRecord
  // gives null instead of a fallback record.
  h.Clear();
  EXPECT_FALSE(h.IsLoaded());
  EXPECT_EQ(h.DrawRecord(1), nullptr);
  EXPECT_EQ(h.FileName(), "");
  EXPECT_EQ(h.GameName(), "");
  EXPECT_EQ(h.PoolBonusMax(0), 0);
}

// Every packed layout, at either version, must decode to records byte-identical to the unpacked
// version-2 reference, compared over the whole record of each draw.
TEST_F(CvhTest, EveryEncodingGivesTheSameDraws) {
  const tCvhGame game = DailyGame(30);
  tCvh reference;
  ASSERT_TRUE(reference.LoadHistory(Write("ref.cvh", Encode(game))));
  for (int version : {2, 3}) {
    for (auto encoding : {tCvhEncoding::Scheme1, tCvhEncoding::Scheme1Extra, tCvhEncoding::Scheme2}) {
      tCvh h;
      ASSERT_TRUE(h.LoadHistory(Write(test::CvhFileName("x", version), Encode(game, encoding, version))));
      ASSERT_EQ(h.DrawCount(), 30);
      EXPECT_EQ(h.Version(), version);
      for (int d = 1; d <= 30; ++d)
        EXPECT_TRUE(std::equal(h.DrawRecord(d), h.DrawRecord(d) + h.RecordLength(), reference.DrawRecord(d)));
    }
  }
}

TEST_F(CvhTest, VersionTwoCountReadings) {
  // A ".cvh" whose byte 3 reads 2 and whose count word is 0x8005 loads 5 draws; the
  // header-only reader counts all 16 bits.
  std::string file = Encode(DailyGame(5));
  // As a 32-bit word, bytes 4..7 now read 0x22118005. The version-2 load keeps 0x8005 & 0x7FFF = 5
  // and writes that count back into its own header copy.
  Patch(file, 4, {0x05, 0x80, 0x11, 0x22});
  const std::string path = Write("count.cvh", file);
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(path));
  EXPECT_EQ(h.DrawCount(), 5);
  EXPECT_EQ(HeaderDrawCount(h.Header()), 5u);
  tCvhHeader header;
  ASSERT_TRUE(ReadHistoryHeader(header, path));
  // The header reader keeps all 16 bits, 0x8005 = 32773, and even a 32-bit read of the count field
  // gives that value. The bytes patched to 0x11 and 0x22 never reach it.
  EXPECT_EQ(HeaderDrawCount(header), 32773u);
  EXPECT_EQ(cvh::Get32(header, cvh::kDrawCount), 32773u);

  // A ".anz" whose byte 3 reads 2: bytes 4..7, cut to 15 bits at load.
  tCvhEncodeOptions options;
  options.Version = 3;
  options.OwnVersionByte = 2;
  std::string anz = test::EncodeCvh(DailyGame(3), options);
  // Read as 32 bits, this count is 0x00018003. The load cuts it to 15 bits, 0x8003 & 0x7FFF = 3.
  Patch(anz, 4, {0x03, 0x80, 0x01, 0x00});
  const std::string anzPath = Write("count.anz", anz);
  ASSERT_TRUE(h.LoadHistory(anzPath));
  EXPECT_EQ(h.Version(), 3);
  EXPECT_EQ(h.DrawCount(), 3);
  ASSERT_TRUE(ReadHistoryHeader(header, anzPath));
  // The header reader reports version 3 for this .anz file even though its own byte says 2, and it
  // then keeps all 32 bits of the count.
  EXPECT_EQ(header[3], 3);
  EXPECT_EQ(HeaderDrawCount(header), 0x18003u);

  // Byte 3 reading 3 keeps all bits of a version-3 count.
  options.OwnVersionByte = 0;
  tCvh big;
  // 33000 draws are more than a 15-bit count could hold. Four draws a day keep their dates within
  // 8250 days.
  ASSERT_TRUE(big.LoadHistory(Write("big.anz", test::EncodeCvh(DailyGame(33000, 0, 0, 4), options))));
  EXPECT_EQ(big.DrawCount(), 33000);
}

TEST_F(CvhTest, TrailingIncompleteDrawsAreDropped) {
  tCvhGame game = DailyGame(10);
  // Indexes 9 and 8 are draws 10 and 9. Each gets a zero among its main numbers, so the last two
  // draws are incomplete.
  game.Draws[9].Main[5] = 0;
  game.Draws[8].Main[0] = 0;
  game.Draws[4].Main[2] = 0;  // not trailing: kept
  for (auto encoding : {tCvhEncoding::Unpacked, tCvhEncoding::Scheme1}) {
    tCvh h;
    ASSERT_TRUE(h.LoadHistory(Write("t.cvh", Encode(game, encoding))));
    EXPECT_EQ(h.DrawCount(), 8);
    EXPECT_EQ(h.LastDraw(), 8);
    // The load also writes the shortened count into its header copy.
    EXPECT_EQ(HeaderDrawCount(h.Header()), 8u);
    EXPECT_EQ(h.DrawRecord(5)[kDrawNumbersOffset + 2], 0);
  }
  // Every draw incomplete: no draws, and every index reads one empty record.
  for (auto& draw : game.Draws) draw.Main[0] = 0;
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("t.cvh", Encode(game))));
  EXPECT_EQ(h.DrawCount(), 0);
  // With no draws left, DrawRecord still points at a record, and that record reads zero.
  ASSERT_NE(h.DrawRecord(1), nullptr);
  EXPECT_EQ(h.DrawRecord(1)[0], 0);
  EXPECT_EQ(h.PackedDrawDate(1), 0);
  EXPECT_EQ(h.DrawDate(1), EncodeDate(2020, 3, 1));  // the base date
}

TEST_F(CvhTest, RangeFromTheFirstDrawField) {
  struct Case {
    std::int16_t field;
    int first, last, lastDraws;
  } cases[] = {{-30, 71, 100, 30}, {-300, 1, 100, 100}, {0, 1, 100, 0}, {40, 40, 100, 0}, {-1, 100, 100, 1}};
  // A negative field asks for the last n draws. For 100 draws: -30 starts at 71; -300 is held at
  // draw 1 while counting only the 100 there are; -1 keeps just draw 100. Zero means starting at
  // draw 1, and a positive field is the first draw itself.
  for (const Case& c : cases) {
    tCvhGame game = DailyGame(100);
    game.FirstDraw = c.field;
    tCvh h;
    ASSERT_TRUE(h.LoadHistory(Write("r.cvh", Encode(game))));
    EXPECT_EQ(h.FirstDraw(), c.first) << c.field;
    EXPECT_EQ(h.LastDraw(), c.last) << c.field;
    EXPECT_EQ(h.LastDrawsCount(), c.lastDraws) << c.field;
    EXPECT_EQ(IsLastDrawsRange(h), c.lastDraws != 0);
    // DrawsInRange is last - first + 1; for example, 100 - 71 + 1 = 30.
    EXPECT_EQ(h.DrawsInRange(), c.last - c.first + 1);
    int first = 0, last = 0;
    // GetDrawRange reports the start from the file's field and the end at the last loaded draw.
    h.GetDrawRange(first, last);
    EXPECT_EQ(first, c.first) << c.field;
    EXPECT_EQ(last, 100);
  }
}

TEST_F(CvhTest, LastDrawsRangeCountsTheDrawsAsLoaded) {
  // Two trailing incomplete draws: the last 30 draws are those that remain.
  tCvhGame game = DailyGame(100);
  game.FirstDraw = -30;
  game.Draws[99].Main[0] = 0;
  game.Draws[98].Main[0] = 0;
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("r.cvh", Encode(game))));
  // 98 draws remain, so the last 30 run from 98 - 30 + 1 = 69 to 98, not from 71 to 100.
  EXPECT_EQ(h.LastDraw(), 98);
  EXPECT_EQ(h.FirstDraw(), 69);
  EXPECT_EQ(h.DrawsInRange(), 30);
}

TEST_F(CvhTest, SetFirstAndLastDraw) {
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("r.cvh", Encode(DailyGame(20)))));
  // Asking for the last 50 of 20 draws starts at draw 1 but remembers the 50. Moving the end to
  // 100 then gives 100 - 50 + 1 = 51.
  h.SetFirstDraw(-50);
  EXPECT_EQ(h.FirstDraw(), 1);
  EXPECT_EQ(h.LastDrawsCount(), 50);
  // SetLastDraw is not held to the 20 loaded draws here, and it recomputes the start from the
  // remembered count.
  h.SetLastDraw(100);
  EXPECT_EQ(h.FirstDraw(), 51);
  h.SetFirstDraw(-5);
  EXPECT_EQ(h.FirstDraw(), 96);
  // Zero ends the last-draws mode, and the range starts at draw 1 again.
  h.SetFirstDraw(0);
  EXPECT_EQ(h.FirstDraw(), 1);
  EXPECT_EQ(h.LastDrawsCount(), 0);
  h.SetFirstDraw(7);
  h.SetLastDraw(12);
  EXPECT_EQ(h.FirstDraw(), 7);
  EXPECT_EQ(h.DrawsInRange(), 6);
  // The most negative int is refused with ERangeError instead of being taken as a count.
  EXPECT_THROW(h.SetFirstDraw(std::numeric_limits<int>::min()), ERangeError);
}

TEST_F(CvhTest, SetFirstDrawKeepsTheFilesOwnStart) {
  tCvhGame game = DailyGame(100);
  game.FirstDraw = -30;
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("r.cvh", Encode(game))));
  // SetFirstDraw changes only the working start. The file's field, and the range GetDrawRange
  // builds from it, stay as loaded.
  h.SetFirstDraw(10);
  EXPECT_EQ(h.FirstDraw(), 10);
  int first = 0, last = 0;
  h.GetDrawRange(first, last);
  EXPECT_EQ(first, 71);  // still the file's "last 30 draws"
  EXPECT_EQ(static_cast<std::int16_t>(cvh::Get16(h.Header(), cvh::kFirstDraw)), -30);

  // After reloading with a positive field, asking for the last 10 gives 100 - 10 + 1 = 91, while
  // GetDrawRange still starts at the file's 5.
  game.FirstDraw = 5;
  ASSERT_TRUE(h.LoadHistory(Write("r.cvh", Encode(game))));
  h.SetFirstDraw(-10);
  EXPECT_EQ(h.FirstDraw(), 91);
  h.GetDrawRange(first, last);
  EXPECT_EQ(first, 5);
}

TEST_F(CvhTest, FirstDrawHoldsStartsBeyond32767) {
  tCvhEncodeOptions options;
  options.Version = 3;
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("long.anz", test::EncodeCvh(DailyGame(40000, 0, 0, 4), options))));
  ASSERT_EQ(h.DrawCount(), 40000);
  // Starts and counts past 32767 survive even though the file's first-draw field is 16 bits wide.
  // From 39000 there are 40000 - 39000 + 1 = 1001 draws, and the last 35000 start at 5001.
  h.SetFirstDraw(39000);
  EXPECT_EQ(h.FirstDraw(), 39000);
  EXPECT_EQ(h.DrawsInRange(), 1001);
  h.SetFirstDraw(-35000);
  EXPECT_EQ(h.FirstDraw(), 5001);
  EXPECT_EQ(h.LastDrawsCount(), 35000);
}

TEST_F(CvhTest, DrawRecordIndexIsLimitedToTheDraws) {
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("r.cvh", Encode(DailyGame(12)))));
  // An index below 1 reads draw 1 and an index above the count reads the last draw, so any index
  // gives a record once draws are loaded.
  EXPECT_EQ(h.DrawRecord(0), h.DrawRecord(1));
  EXPECT_EQ(h.DrawRecord(-5), h.DrawRecord(1));
  EXPECT_EQ(h.DrawRecord(12 + 7), h.DrawRecord(12));
  EXPECT_EQ(h.DrawDate(0), EncodeDate(2020, 3, 1));
  EXPECT_EQ(h.DrawDate(99), EncodeDate(2020, 3, 12));
  // PackedDrawDate is not clamped the same way. Past the count it gives 0, but below 1 it gives
  // the first draw's date.
  EXPECT_EQ(h.PackedDrawDate(13), 0);
  EXPECT_EQ(h.PackedDrawDate(-1), PackDate(2020, 3, 1));
}

TEST_F(CvhTest, FindDrawByDate) {
  tCvhGame game = DailyGame(30);
  // Every other day from 1 March 2020, and two draws on 21 March (draws 11 and 12).
  for (int d = 0; d < 30; ++d) game.Draws[d].Date = AddDaysToPackedDate(PackDate(2020, 3, 1), 2 * d - (d >= 11 ? 2 : 0));
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("f.cvh", Encode(game))));
  ASSERT_EQ(h.PackedDrawDate(11), PackDate(2020, 3, 21));
  ASSERT_EQ(h.PackedDrawDate(12), PackDate(2020, 3, 21));
  // When two draws share a date, the later draw number is returned, and FoundDraw keeps that
  // result.
  EXPECT_EQ(h.FindDrawByDate(PackDate(2020, 3, 21)), 12);
  EXPECT_EQ(h.FoundDraw(), 12);
  EXPECT_EQ(h.FindDrawByDate(PackDate(2020, 3, 2)), 2);   // between draws 1 and 2
  EXPECT_EQ(h.FindDrawByDate(PackDate(2020, 3, 1)), 1);
  // A date before every draw gives 1, and a date after every draw gives DrawCount() + 1, here 31.
  EXPECT_EQ(h.FindDrawByDate(PackDate(2019, 1, 1)), 1);
  EXPECT_EQ(h.FindDrawByDate(h.PackedDrawDate(30)), 30);
  EXPECT_EQ(h.FindDrawByDate(h.PackedDrawDate(25)), 25);  // within the last ten
  EXPECT_EQ(h.FindDrawByDate(PackDate(2030, 1, 1)), 31);
  // An unloaded object has found nothing and answers 1 for any date.
  tCvh empty;
  EXPECT_EQ(empty.FoundDraw(), 0);
  EXPECT_EQ(empty.FindDrawByDate(PackDate(2020, 1, 1)), 1);
}

TEST_F(CvhTest, BonusModesAndNames) {
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("a.cvh", Encode(DailyGame(3)))));
  // Without bonus numbers, the counted places end at the sixth main number.
  EXPECT_EQ(h.BonusMode(), 0);
  EXPECT_EQ(h.BonusUsed(), 0);
  EXPECT_EQ(h.LastCountedPlace(), 6);
  EXPECT_FALSE(h.HasSeparateBonus());

  ASSERT_TRUE(h.LoadHistory(Write("b.cvh", Encode(DailyGame(3, 1)))));
  // A bonus drawn from the main pool is mode 1. It is counted as a seventh place and is used by
  // default.
  EXPECT_EQ(h.BonusMode(), 1);
  EXPECT_EQ(h.BonusUsed(), 1);
  EXPECT_EQ(h.LastCountedPlace(), 7);
  EXPECT_EQ(h.BonusName(), "Bonus");
  h.SetBonusUsed(0);
  EXPECT_EQ(h.BonusUsed(), 0);
  // SetBonusUsed is held to the bonus count, so 5 reads back as 1.
  h.SetBonusUsed(5);
  EXPECT_EQ(h.BonusUsed(), 1);

  ASSERT_TRUE(h.LoadHistory(Write("c.cvh", Encode(DailyGame(3, 1, cvh::kFlagOwnBonusPool)))));
  // A bonus with its own pool is mode 2. It is not counted among the places and not used by
  // default, and with no stored name it takes the default name checked here.
  EXPECT_EQ(h.BonusMode(), 2);
  EXPECT_EQ(h.BonusUsed(), 0);
  EXPECT_EQ(h.LastCountedPlace(), 6);
  EXPECT_TRUE(h.HasSeparateBonus());
  EXPECT_EQ(h.BonusName(), "Powerball");

  tCvhGame named = DailyGame(3, 1, cvh::kFlagOwnBonusPool);
  named.BonusName = "Mega Ball";
  ASSERT_TRUE(h.LoadHistory(Write("d.cvh", Encode(named))));
  EXPECT_EQ(h.BonusName(), "Mega Ball");

  // The own-pool flag without bonus numbers is no separate bonus.
  ASSERT_TRUE(h.LoadHistory(Write("e.cvh", Encode(DailyGame(3, 0, cvh::kFlagOwnBonusPool | cvh::kFlagLowestZero)))));
  EXPECT_FALSE(h.HasSeparateBonus());
  EXPECT_EQ(h.BonusMode(), 0);
  EXPECT_EQ(h.LowestIsZero(), 1);
}

TEST_F(CvhTest, GroupWeights) {
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("w.cvh", Encode(DailyGame(3)))));
  // The default encoding stores a weight of 1 in each of the eight group slots.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.Header()[cvh::kGroupWeights + i], 1);
  tCvhGame game = DailyGame(3);
  game.Weights = {0, 0, 5, 0, 0, 0, 0, 0};
  // Stored weights are taken exactly as written, zeros included; the load fills no defaults into
  // them.
  ASSERT_TRUE(h.LoadHistory(Write("w.cvh", Encode(game))));
  EXPECT_EQ(h.Header()[cvh::kGroupWeights + 2], 5);
  EXPECT_EQ(h.Header()[cvh::kGroupWeights], 0);
}

TEST_F(CvhTest, PoolHistory) {
  tCvhGame game = DailyGame(40);  // 1 March .. 9 April 2020
  // Three entries: from 10 March, 40 main and 20 bonus; from 20 March, 45 and 15; from 1 April, 49
  // with the bonus byte 0x8A.
  game.Pools = {{PackDate(2020, 3, 10), 40, 20}, {PackDate(2020, 3, 20), 45, 15}, {PackDate(2020, 4, 1), 49, 0x8A}};
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("p.cvh", Encode(game))));
  // PoolSize is the main field of the last entry.
  EXPECT_EQ(h.PoolSize(), 49);
  EXPECT_EQ(h.PoolMaxOnDate(PackDate(2020, 3, 1)), 40);  // before the first entry
  // An entry applies from its own date onward, so 20 March already reads 45 and 31 March still
  // does. A date before the first entry reads that first entry.
  EXPECT_EQ(h.PoolMaxOnDate(PackDate(2020, 3, 20)), 45);
  EXPECT_EQ(h.PoolMaxOnDate(PackDate(2020, 3, 31)), 45);
  EXPECT_EQ(h.PoolMaxOnDate(0), 49);  // the last-draw date
  // Draw n of DailyGame falls on day n of March, so draw 15 is under the first entry and draw 20
  // under the second.
  EXPECT_EQ(h.PoolMaxOfDraw(15), 40);
  EXPECT_EQ(h.PoolMaxOfDraw(20), 45);
  // HighestNumber gives the latest field both for 0 and for 99, which is past the 40 draws. For 21
  // it gives the field of draw 21, dated 21 March.
  EXPECT_EQ(h.HighestNumber(0), 49);
  EXPECT_EQ(h.HighestNumber(99), 49);
  EXPECT_EQ(h.HighestNumber(21), 45);
  // Bonus maxima follow the same dates. Draw 0 stands for the latest entry, as date 0 does for
  // PoolMaxOnDate.
  EXPECT_EQ(h.BonusMaxOfDraw(1), 20);
  EXPECT_EQ(h.BonusMaxOfDraw(25), 15);
  EXPECT_EQ(h.BonusMaxOfDraw(0), 10);  // low 7 bits of 0x8A
  // PoolBonusMax is indexed by pool entry, not by draw; index 2 is the 1 April entry.
  EXPECT_EQ(h.PoolBonusMax(2), 10);
  // Entry index 10 and negative indexes throw ERangeError instead of reading past the entries.
  EXPECT_THROW(h.PoolBonusMax(10), ERangeError);
  EXPECT_THROW(h.PoolBonusMax(-1), ERangeError);

  // With no pool entries, every field lookup reads 0, loaded or not.
  game.Pools.clear();
  ASSERT_TRUE(h.LoadHistory(Write("p.cvh", Encode(game))));
  EXPECT_EQ(h.PoolSize(), 0);
  EXPECT_EQ(h.BonusMaxOfDraw(3), 0);
  tCvh empty;
  EXPECT_EQ(empty.PoolMaxOfDraw(1), 0);
}

TEST_F(CvhTest, MissingFileOrEmptyNameChangesNothing) {
  tCvh h;
  const std::string path = Write("good.cvh", Encode(DailyGame(5)));
  ASSERT_TRUE(h.LoadHistory(path));
  // A blank name or an absent file fails before anything is replaced. The old file name and draws
  // stay, and no message is shown.
  EXPECT_FALSE(h.LoadHistory(""));
  EXPECT_FALSE(h.LoadHistory(dir_.File("missing.cvh")));
  EXPECT_TRUE(h.IsLoaded());
  EXPECT_EQ(h.FileName(), path);
  EXPECT_EQ(h.DrawCount(), 5);
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(CvhTest, NoHistoryFileClearsWithoutMessage) {
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("good.cvh", Encode(DailyGame(5)))));
  std::string notCvh = Encode(DailyGame(5));
  // A changed first byte makes the file no history file at all. That failure clears the object
  // but, unlike a damaged history, shows nothing.
  notCvh[0] = 'c';
  EXPECT_FALSE(h.LoadHistory(Write("bad.cvh", notCvh)));
  EXPECT_FALSE(h.IsLoaded());
  EXPECT_EQ(h.DrawCount(), 0);
  // Four bytes are only the signature and a version byte, far short of a header.
  EXPECT_FALSE(h.LoadHistory(Write("short.cvh", std::string("CVH\2", 4))));
  EXPECT_FALSE(h.IsLoaded());
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(CvhTest, ShortPackedDataAreAFailedLoad) {
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("good.cvh", Encode(DailyGame(5)))));
  std::string file = Encode(DailyGame(5));
  // Dropping one byte leaves the draw data short of what the header asks for. This counts as a
  // damaged history: the object is cleared, and one warning names the file.
  file.resize(file.size() - 1);
  EXPECT_FALSE(h.LoadHistory(Write("cut.cvh", file)));
  EXPECT_FALSE(h.IsLoaded());
  EXPECT_EQ(h.DrawCount(), 0);
  EXPECT_EQ(h.DrawSize(), 0);
  EXPECT_EQ(h.FileName(), "");
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Caption, "Error");
  EXPECT_EQ(dialogs_.Messages[0].Icon, tDialogIcon::Warning);
  EXPECT_NE(dialogs_.Messages[0].Text.find("cut.cvh"), std::string::npos);
}

// The reason of a cut file names the draw data read and the size the header asks for,
// from a file as from bytes in memory.
TEST_F(CvhTest, ShortPackedDataNameTheBytesRead) {
  const std::string whole = Encode(DailyGame(40));
  // wanted is the size of the draw data the header calls for, meaning everything after the fixed
  // header.
  const std::size_t wanted = whole.size() - kCvhHeaderSize;
  struct tCase {
    std::size_t cut;  // bytes taken off the end
    bool fromFile;
  } cases[] = {{1, true}, {1, false}, {wanted - 7, true}, {wanted - 7, false}, {wanted, true}, {wanted, false}};
  // The cuts are one byte, all but seven bytes, and all of the draw data, each taken from a file
  // and from memory. The message gives wanted - cut of wanted; for example, the last cut reads 0
  // of wanted.
  for (const tCase& c : cases) {
    dialogs_.Messages.clear();
    const std::string cut = whole.substr(0, whole.size() - c.cut);
    tCvh h;
    // The in-memory load is given the same path, so both routes must produce identical text.
    const bool loaded =
        c.fromFile ? h.LoadHistory(Write("cut.cvh", cut)) : h.LoadHistoryFromBytes(cut, dir_.File("cut.cvh"));
    EXPECT_FALSE(loaded) << c.cut;
    ASSERT_EQ(dialogs_.Messages.size(), 1u) << c.cut;
    EXPECT_EQ(dialogs_.Messages[0].Text, "Unable to Read file " + dir_.File("cut.cvh") + " (the draw data end after " +
                                             std::to_string(wanted - c.cut) + " of " + std::to_string(wanted) +
                                             " bytes).")
        << c.cut << (c.fromFile ? " from the file" : " from bytes");
  }
}

TEST_F(CvhTest, MalformedFilesAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    int at;
    std::initializer_list<int> bytes;
    tCvhEncoding encoding;
  } cases[] = {
      {"packed draw count 0", 4, {0, 0}, tCvhEncoding::Scheme1},
      {"bit width 0", 255, {0x80}, tCvhEncoding::Scheme1},
      {"bit width 9", 255, {0x09}, tCvhEncoding::Scheme1},
      {"pool count 11", 46, {11}, tCvhEncoding::Unpacked},
      {"main numbers 26", 44, {26}, tCvhEncoding::Unpacked},
      {"unpacked count beyond the data", 4, {6, 0}, tCvhEncoding::Unpacked},
      {"packed count beyond the data", 4, {200, 0}, tCvhEncoding::Scheme1},
      {"scheme 2 bitmap too full", 45, {0}, tCvhEncoding::Scheme2},
  };
  // One object serves all cases, and each case first loads a good file, so every refusal must be
  // seen to clear what was loaded before.
  tCvh h;
  for (const Case& c : cases) {
    // A bonus number makes the bitmap hold one number more than a draw without it.
    std::string file = Encode(DailyGame(5, 1), c.encoding);
    // Each case writes its bytes at offset at, and what names the field this spoils in the chosen
    // layout.
    Patch(file, static_cast<std::size_t>(c.at), c.bytes);
    ASSERT_TRUE(h.LoadHistory(Write("good.cvh", Encode(DailyGame(5)))));
    dialogs_.Messages.clear();
    EXPECT_FALSE(h.LoadHistory(Write("bad.cvh", file))) << c.what;
    EXPECT_FALSE(h.IsLoaded()) << c.what;
    EXPECT_EQ(h.DrawCount(), 0) << c.what;
    EXPECT_EQ(h.DrawRecord(1), nullptr) << c.what;
    // Unlike a file that is not a history at all, each refusal shows exactly one message.
    EXPECT_EQ(dialogs_.Messages.size(), 1u) << c.what;
  }
  // The object loads again after a refused file.
  EXPECT_TRUE(h.LoadHistory(Write("good.cvh", Encode(DailyGame(5)))));
  EXPECT_EQ(h.DrawCount(), 5);
}

TEST_F(CvhTest, RefusedFileGetsALogLine) {
  std::string file = Encode(DailyGame(5), tCvhEncoding::Scheme1);
  Patch(file, 255, {0x0C});  // bit width 12
  // Turns logging on with an ini path in the temporary directory. The log checked below is the
  // tavo.log beside that path.
  InitLog(dir_.File("tavo.ini"), true);
  tCvh h;
  EXPECT_FALSE(h.LoadHistory(Write("bad.cvh", file)));
  // Logging is switched off and its file name cleared before the checks, so the global log state
  // does not carry into later tests.
  LogEnabled = false;
  const std::string log = test::ReadFileBytes(dir_.File("tavo.log"));
  LogFileName.clear();
  // The log line and the message carry the same reason text, here the bad bit width.
  EXPECT_NE(log.find("cvh.LoadHistory refused " + dir_.File("bad.cvh") + ": bit width 12"), std::string::npos) << log;
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "Unable to Read file " + dir_.File("bad.cvh") + " (bit width 12).");
}

// Read by a user that the file's permissions keep out (root is not), in a child process.
TEST_F(CvhTest, UnopenableFileShowsTheOpenMessage) {
  // The fast style runs the statement in a forked child, so the child sees the file written here
  // and the fixture's recorder.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string path = Write("locked.cvh", Encode(DailyGame(5)));
  // With every permission bit removed, the open fails once BecomeUnprivileged has taken effect.
  // Exit code 99 marks a child that could not drop its privileges.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  // The child reports only through its exit code: 0 when the load failed and the recorder holds
  // exactly the single open message. It prints the recorded messages to stderr to show what was
  // said otherwise.
  EXPECT_EXIT(
      {
        if (!test::BecomeUnprivileged(dir_.Path())) std::_Exit(99);
        tCvh h;
        const bool loaded = h.LoadHistory(path);
        for (const auto& m : dialogs_.Messages) std::fprintf(stderr, "[%s|%s]\n", m.Caption.c_str(), m.Text.c_str());
        const bool told = dialogs_.Messages.size() == 1 && dialogs_.Messages[0].Caption == "Error" &&
                          dialogs_.Messages[0].Text == "Unable to Open file " + path + " (Error 13).";
        std::_Exit(!loaded && told ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A file of Size bytes that begins with Head; the rest is a hole.
void Sparse(const std::string& path, const std::string& head, std::uint64_t size) {
  test::WriteFileBytes(path, head);
  // resize_file extends the file with zero bytes that the test never writes itself, so even a 10
  // GiB size takes no real writing.
  std::filesystem::resize_file(path, size);
}

// A history file that cannot be used is said once a run, however many places open it (the
// start opens the last history up to four times) and whether the catalogue or a load
// meets it first; each such file gets its own message, naming it.
TEST_F(CvhTest, AFileThatCannotBeUsedIsSaidOnceARunNamingIt) {
  const std::string good = Encode(DailyGame(30));
  tCvhGame beyond = DailyGame(30);
  // Two draws get numbers past the pool of 49. That file still loads, but it is reported.
  beyond.Draws[3].Main[2] = 200;
  beyond.Draws[17].Main[5] = 255;
  // One byte past the largest size accepted for a history file.
  const std::uint64_t over = kHistoryFileLimit.MaxBytes + 1;
  struct tCase {
    const char* What;
    std::string Head;
    std::uint64_t Size;  // 0: the head alone
    bool Loads;
    const char* Said;
  } cases[] = {
      {"one byte over the cap", good, over, false, "larger than any history file"},
      {"of 10 GiB", good, 10ull << 30, false, "larger than any history file"},
      {"numbers beyond the game", Encode(beyond), 0, true, "holds 2 draws with numbers beyond its game"},
  };
  // Each case runs once with the catalogue header reader meeting the file first, and once with a
  // load meeting it first.
  for (const bool catalogueFirst : {false, true}) {
    for (const tCase& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (catalogueFirst ? ", listed first" : ", opened first"));
      dialogs_.Messages.clear();
      // &c - cases is the case index, so each case and order gets its own file; for example,
      // c2.cvh is the third case met by the catalogue first. A shared name would hide whether
      // every file gets its own message.
      const std::string path = dir_.File(std::string(catalogueFirst ? "c" : "o") + std::to_string(&c - cases) + ".cvh");
      if (c.Size == 0) test::WriteFileBytes(path, c.Head);
      else Sparse(path, c.Head, c.Size);
      tCvhHeader header{};
      if (catalogueFirst) {
        // ReadHistoryHeaderOrTell agrees with LoadHistory on whether the file can be used.
        EXPECT_EQ(ReadHistoryHeaderOrTell(header, path), c.Loads);
      }
      // Four loads and then another header read follow. Every meeting after the first must stay
      // silent.
      for (int start = 0; start < 4; ++start) {
        tCvh h;
        EXPECT_EQ(h.LoadHistory(path), c.Loads);
      }
      EXPECT_EQ(ReadHistoryHeaderOrTell(header, path), c.Loads);
      // Exactly one message across all five or six readings, and it must contain both the path and
      // the reason.
      ASSERT_EQ(dialogs_.Messages.size(), 1u) << testing::PrintToString(dialogs_.MessageTexts());
      EXPECT_NE(dialogs_.Messages[0].Text.find(path), std::string::npos) << dialogs_.Messages[0].Text;
      EXPECT_NE(dialogs_.Messages[0].Text.find(c.Said), std::string::npos) << dialogs_.Messages[0].Text;
    }
  }
  // A file that is no history file at all is left out without a word.
  dialogs_.Messages.clear();
  tCvhHeader header{};
  // The header reader refuses text that is no history with no message, just as LoadHistory does.
  EXPECT_FALSE(ReadHistoryHeaderOrTell(header, Write("notes.cvh", "just some notes")));
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(CvhTest, LoadFromBytesMatchesLoadFromFile) {
  const std::string bytes = Encode(DailyGame(20, 1), tCvhEncoding::Scheme1);
  tCvh a, b;
  ASSERT_TRUE(a.LoadHistory(Write("m.cvh", bytes)));
  ASSERT_TRUE(b.LoadHistoryFromBytes(bytes, "m.cvh"));
  // The headers, the counts and all 20 records must match byte for byte. The records are read as
  // one span because they lie back to back.
  EXPECT_EQ(a.Header(), b.Header());
  EXPECT_EQ(a.DrawCount(), b.DrawCount());
  EXPECT_TRUE(std::equal(a.DrawRecord(1), a.DrawRecord(20) + a.RecordLength(), b.DrawRecord(1)));
  // Cut input fails from memory just as from a file, whether it is two bytes short or only the
  // first 100 bytes.
  EXPECT_FALSE(b.LoadHistoryFromBytes(bytes.substr(0, bytes.size() - 2), "m.cvh"));
  EXPECT_FALSE(b.LoadHistoryFromBytes(bytes.substr(0, 100), "m.cvh"));
}

TEST_F(CvhTest, ReadHistoryHeader) {
  tCvhHeader h;
  std::string file = Encode(DailyGame(5));
  EXPECT_TRUE(ReadHistoryHeader(h, Write("a.cvh", file)));
  EXPECT_EQ(HeaderDrawCount(h), 5u);
  // 255 bytes are too short to hold a header.
  EXPECT_FALSE(ReadHistoryHeader(h, Write("short.cvh", file.substr(0, 255))));
  EXPECT_FALSE(ReadHistoryHeader(h, dir_.File("none.cvh")));
  // Changing the third byte breaks the signature, so the header is refused.
  file[2] = 'h';
  EXPECT_FALSE(ReadHistoryHeader(h, Write("b.cvh", file)));
}

TEST(CvhNames, GameCodeFromFileName) {
  // The results show names losing their extension and coming back lowercase. Some give a
  // two-letter code, while lotto gives its whole base name.
  EXPECT_EQ(GameCodeFromFileName("nykeno.cvh"), "ny");
  EXPECT_EQ(GameCodeFromFileName("PA5.CVH"), "pa");
  EXPECT_EQ(GameCodeFromFileName("ca649.anz"), "ca");
  EXPECT_EQ(GameCodeFromFileName("lotto.cvh"), "lotto");
  tCvh h;
  // GetBaseName gives the same code from a path with a directory and several dots.
  h.SetFileName("/data/Pa.Pick3.CVH");
  EXPECT_EQ(h.GetBaseName(), "pa");
}

// Real draws through each encoding.

void ExpectSameDraws(const tCvh& h, const tCvhGame& game, bool sortedUnion) {
  // Compares each loaded draw with its source: first the date in packed and encoded form, then the
  // main numbers followed by the bonus numbers. With sortedUnion set, as for the bitmap layout,
  // main and bonus are compared as one sorted list because the bitmap keeps no order.
  ASSERT_EQ(h.DrawCount(), static_cast<int>(game.Draws.size()));
  for (int d = 1; d <= h.DrawCount(); ++d) {
    const test::tCvhDraw& draw = game.Draws[static_cast<std::size_t>(d - 1)];
    const std::uint8_t* r = h.DrawRecord(d);
    ASSERT_EQ(h.PackedDrawDate(d), draw.Date) << d;
    ASSERT_EQ(h.DrawDate(d), EncodeDate(PackedYear(draw.Date), PackedMonth(draw.Date), PackedDay(draw.Date)));
    std::vector<std::uint8_t> expected = draw.Main;
    expected.insert(expected.end(), draw.Bonus.begin(), draw.Bonus.end());
    if (sortedUnion) std::sort(expected.begin(), expected.end());
    ASSERT_EQ(std::vector<std::uint8_t>(r + kDrawNumbersOffset, r + h.RecordLength()), expected) << "draw " << d;
  }
}

TEST_F(CvhTest, Canada649InEachEncoding) {
  // Real draw history read from the test data directory.
  const tCvhGame game = test::Canada649Game(test::TestDataDir());
  ASSERT_EQ(game.Draws.size(), 4210u);
  struct Case {
    tCvhEncoding encoding;
    int version;
  } cases[] = {{tCvhEncoding::Unpacked, 2}, {tCvhEncoding::Scheme1, 2}, {tCvhEncoding::Scheme1Extra, 3},
               {tCvhEncoding::Scheme2, 2}, {tCvhEncoding::Unpacked, 3}};
  // Five layout and version pairs over the same 4210 draws. Only the bitmap layout gives main and
  // bonus back as one sorted list.
  for (const Case& c : cases) {
    tCvh h;
    ASSERT_TRUE(h.LoadHistory(Write(test::CvhFileName("ca649", c.version), Encode(game, c.encoding, c.version))));
    EXPECT_EQ(h.GameName(), "Lotto 6/49");
    EXPECT_EQ(h.BonusMode(), 1);
    EXPECT_EQ(h.PoolSize(), 49);
    EXPECT_EQ(h.LastDraw(), 4210);
    ExpectSameDraws(h, game, c.encoding == tCvhEncoding::Scheme2);
    EXPECT_EQ(h.DrawDateText(1), DateToStr(EncodeDate(1982, 6, 12)));
    // The last draw's date finds the last draw.
    EXPECT_EQ(h.FindDrawByDate(PackDate(2024, 5, 25)), 4210);
  }
}

TEST_F(CvhTest, PowerballFieldChangesArePoolEntries) {
  const tCvhGame game = test::PowerballGame(test::TestDataDir());
  ASSERT_EQ(game.Draws.size(), 1757u);
  for (auto encoding : {tCvhEncoding::Unpacked, tCvhEncoding::Scheme1, tCvhEncoding::Scheme1Extra}) {
    tCvh h;
    ASSERT_TRUE(h.LoadHistory(Write("pb.cvh", Encode(game, encoding))));
    ExpectSameDraws(h, game, false);
    EXPECT_EQ(h.BonusMode(), 2);
    EXPECT_EQ(h.BonusName(), "Powerball");
    // Three pool entries hold the changes of field over the history, and the dates below pick one
    // draw under each.
    EXPECT_EQ(PoolEntryCount(h.Header()), 3);
    EXPECT_EQ(h.PoolSize(), 69);
    const int in2011 = h.FindDrawByDate(PackDate(2011, 6, 1));
    const int in2013 = h.FindDrawByDate(PackDate(2013, 6, 1));
    const int in2020 = h.FindDrawByDate(PackDate(2020, 6, 1));
    EXPECT_EQ(h.PoolMaxOfDraw(in2011), 59);
    EXPECT_EQ(h.BonusMaxOfDraw(in2011), 39);
    EXPECT_EQ(h.PoolMaxOfDraw(in2013), 59);
    EXPECT_EQ(h.BonusMaxOfDraw(in2013), 35);
    EXPECT_EQ(h.PoolMaxOfDraw(in2020), 69);
    EXPECT_EQ(h.BonusMaxOfDraw(in2020), 26);
    // HighestNumber reads the first field for draw 1 and the latest field for 0.
    EXPECT_EQ(h.HighestNumber(1), 59);
    EXPECT_EQ(h.HighestNumber(0), 69);
    // Every draw lies within the field in force at its date.
    for (int d = 1; d <= h.DrawCount(); ++d) {
      const std::uint8_t* r = h.DrawRecord(d);
      for (int p = 0; p < 5; ++p) ASSERT_LE(r[kDrawNumbersOffset + p], h.PoolMaxOfDraw(d));
      ASSERT_LE(r[kDrawNumbersOffset + 5], h.BonusMaxOfDraw(d));
    }
  }
  // The pool bitmap holds the main numbers (a Powerball of its own pool cannot share it).
  tCvhGame mainOnly = game;
  // Without bonus numbers, the bitmap layout can store the game, here at version 3 in an .anz
  // file.
  mainOnly.BonusCount = 0;
  for (auto& draw : mainOnly.Draws) draw.Bonus.clear();
  tCvh h;
  ASSERT_TRUE(h.LoadHistory(Write("pb.anz", Encode(mainOnly, tCvhEncoding::Scheme2, 3))));
  ExpectSameDraws(h, mainOnly, true);
}

TEST_F(CvhTest, Pick10TwentyOfEighty) {
  const tCvhGame game = test::Pick10Game(test::TestDataDir());
  ASSERT_EQ(game.Draws.size(), 13896u);
  // Twenty main numbers per draw, compared in source order with no sorting for all three layouts,
  // the bitmap one included.
  for (auto encoding : {tCvhEncoding::Unpacked, tCvhEncoding::Scheme2, tCvhEncoding::Scheme1}) {
    tCvh h;
    ASSERT_TRUE(h.LoadHistory(Write("nyp10.anz", Encode(game, encoding, 3))));
    EXPECT_EQ(h.MainCount(), 20);
    ExpectSameDraws(h, game, false);
  }
}

}  // namespace
}  // namespace tavo
