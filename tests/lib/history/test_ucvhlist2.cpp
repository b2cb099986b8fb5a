/*
 * Checks the catalogue TCvhList2 builds for one folder and one extension: the name rules it relies
 * on, the 106-byte record and the cache file cvhlist.hfl, and the sorted list itself. The fixture
 * writes small games into a temporary folder with set file times. A test can then open the folder
 * twice and use HeaderReads to count how many headers the second opening read instead of taking
 * them from the cache. A multi-state game appears once as its own record and again under each
 * state it covers. Later tests cover damaged caches, names differing only in case, skipped names,
 * ended lotteries, oversized files and failed cache writes.
 */
#include "history/ucvhlist2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HistoryFolderFixture.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "core/Errors.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "history/uStates.h"
#include "platform/FileLocks.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::SmallGame;
using test::tCvhGame;
using test::WriteFileBytes;
using test::WriteGame;

// A name is international when a three-letter code is followed by more characters. "gbr" alone is
// not, and neither are two-letter names such as "ab1", "ca1" and "abkeno"; any directory and
// extension are ignored.
TEST(CvhListNames, IsInternationalName) {
  const struct {
    const char* name;
    bool international;
  } cases[] = {
      {"ny0649", false},        {"NY0649.CVH", false},   {"can0649", true},  {"fra0549.cvh", true},
      {"cankenoa", true},       {"nykeno", false},       {"frakeno20", true}, {"abkeno", false},
      {"ab1", false},           {"gbr", false},          {"gbr1", true},     {"ca1", false},
      {"/x/y/can0649.cvh", true}, {"ny1020", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInternationalName(c.name), c.international) << c.name;
}

// The code is the leading letters before the digits or before a "keno" part. "keno20" has no code
// at all, and a name of letters only is all code.
TEST(CvhListNames, StateCodeFromName) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"ny0649", "ny"}, {"can0649", "can"}, {"nykeno", "ny"}, {"cankenoa", "can"}, {"ab", "ab"},
      {"a", "a"},       {"fra1", "fra"},    {"keno20", ""},   {"pb0569", "pb"},    {"gbr", "gbr"},
  };
  for (const auto& c : cases) EXPECT_EQ(StateCodeFromName(c.name), c.code) << c.name;
}

TEST(CvhListNames, OneNumberAndPlainNames) {
  EXPECT_TRUE(IsOneNumberName("ny0101"));
  EXPECT_TRUE(IsOneNumberName("fra0120"));
  EXPECT_FALSE(IsOneNumberName("ny0649"));
  EXPECT_FALSE(IsOneNumberName("01"));
  // Catalogue names refuse a slash, a blank, the empty name and a name of 21 characters, while "_"
  // and "-" pass.
  EXPECT_TRUE(IsCatalogueName("ny_06-49"));
  EXPECT_FALSE(IsCatalogueName("ny/0649"));
  EXPECT_FALSE(IsCatalogueName("ny 0649"));
  EXPECT_FALSE(IsCatalogueName(""));
  EXPECT_FALSE(IsCatalogueName(std::string(21, 'a')));
}

TEST(CvhListCache, RecordLayout) {
  tCvhListRec r;
  r.Region = 1;
  r.PickSize = 6;
  r.FieldSize = 49;
  r.EntryKind = ekMultiState;
  r.DrawCount = 0x01020304;
  r.SecondCount = 7;
  r.LastDrawDay = 0xABCD;
  r.HeaderByte116 = 9;
  r.StateCode = "m%";
  r.StateName = "Multi-State Powerball";
  r.BaseName = "pb0569";
  r.GameName = "Powerball";
  r.FileTime = 0x58641234;
  // Fields sit at fixed offsets in the 106 bytes. Region, pick size, field size and entry kind
  // take one byte each at 0 to 3. The draw count is little-endian from 4 and the last draw day
  // from 12. Strings are a length byte plus text at 15, 19, 50 and 71, the file time runs from
  // 101, and byte 105 is zero. Decoding gives back an equal record.
  const std::string b = EncodeCvhListRec(r);
  ASSERT_EQ(b.size(), 106u);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 6);
  EXPECT_EQ(b[2], 49);
  EXPECT_EQ(b[3], 1);
  EXPECT_EQ(b.substr(4, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(b.substr(12, 2), "\xCD\xAB");
  EXPECT_EQ(b[14], 9);
  EXPECT_EQ(b.substr(15, 3), "\x02m%");
  EXPECT_EQ(b.substr(19, 22), "\x15Multi-State Powerball");
  EXPECT_EQ(b.substr(50, 7), "\x06pb0569");
  EXPECT_EQ(b.substr(71, 10), "\x09Powerball");
  EXPECT_EQ(b.substr(101, 4), "\x34\x12\x64\x58");
  EXPECT_EQ(b[105], 0);
  tCvhListRec back;
  ASSERT_TRUE(DecodeCvhListRec(reinterpret_cast<const std::uint8_t*>(b.data()), back));
  EXPECT_EQ(back, r);

  // The cache is a 257-byte head, with the count at 4 and the value 5 at 256, followed by the
  // records. Then comes "TVFS" with the count, then one 32-byte stamp per record. 257 + 2 * 106 =
  // 469 puts the tag at 469 and the stamps at 477. Each of the four stamp values takes 8
  // little-endian bytes, so 0x0102 starts at 509 and 0x0304 at 517.
  tCvhListRec stamped = r;
  stamped.Stamp = {0x0102, 0x0304, 0x0506, 0x0708};
  const std::string cache = EncodeCvhListCache({r, stamped});
  // Behind the records: the tag, the count and one stamp each (unknown: all bits set).
  ASSERT_EQ(cache.size(), 257u + 2 * 106u + 8 + 2 * 32);
  EXPECT_EQ(cache.substr(469, 8), std::string("TVFS\x02\x00\x00\x00", 8));
  EXPECT_EQ(cache.substr(477, 32), std::string(32, '\xFF'));
  EXPECT_EQ(cache.substr(509, 9), std::string("\x02\x01\x00\x00\x00\x00\x00\x00\x04", 9));
  std::vector<tCvhListRec> decoded;
  ASSERT_TRUE(DecodeCvhListCache(cache, decoded));
  EXPECT_EQ(decoded, (std::vector<tCvhListRec>{r, stamped}));
  // A reader of the format alone, and stamps of another count: the records as they are.
  ASSERT_TRUE(DecodeCvhListCache(cache.substr(0, 469), decoded));
  EXPECT_EQ(decoded, (std::vector<tCvhListRec>{r, r}));
  std::string otherCount = cache;
  // Byte 473 is the low byte of the stamp count. Three stamps for two records do not match, so all
  // stamps are ignored.
  otherCount[473] = 3;
  ASSERT_TRUE(DecodeCvhListCache(otherCount, decoded));
  EXPECT_EQ(decoded, (std::vector<tCvhListRec>{r, r}));
  EXPECT_EQ(cache.substr(0, 8), std::string("\x6C\xCE\x1B\x00\x02\x00\x00\x00", 8));
  EXPECT_EQ(cache.substr(8, 248), std::string(248, '\0'));
  EXPECT_EQ(cache[256], 5);
}

// A folder of history files and its catalogue.
class CvhListTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, and the abbreviations come from test text, since the locations
  // given to abbrev do not exist.
  void SetUp() override {
    folder = dir.File("hist") + "/";
    fs::create_directories(folder);
    abbrev.LoadText(test::kFolderAbbrev);
  }
  std::string Path(const std::string& name) const { return folder + name; }
  void Game(const std::string& file, const tCvhGame& game, int seconds = 0) {
    WriteGame(Path(file), game);
    test::SetFileTime(Path(file), seconds);
  }
  // Two single-state games and a multi-state one.
  void Standard() {
    Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
    Game("nj0542.cvh", SmallGame("Pick 6", 5, 42));
    WriteFileBytes(Path("pb0569.cvh"), test::PowerballBytes());
    test::SetFileTime(Path("pb0569.cvh"), 0);
  }
  // Rows read region name, state code, base name and entry kind; indexes run from 1 to Count().
  std::vector<std::string> Listing(const TCvhList2& list) const {
    std::vector<std::string> rows;
    for (int i = 1; i <= list.Count(); ++i)
      rows.push_back(list.RegionName(i) + "|" + list.StateCode(i) + "|" + list.BaseName(i) + "|" +
                     std::to_string(list.Item(i).EntryKind));
    return rows;
  }

  test::TempDir dir;
  std::string folder;
  tStateAbbrev abbrev{tAbbrevLocations{dir.File("none/prog"), dir.File("none")}};
  tCvhListSwitches deadShown{false, true};  // no header reads in the scan
};

TEST_F(CvhListTest, ListsTheFolderInOrderWithMultiStateCopies) {
  Standard();
  WriteFileBytes(Path("can0649.cvh"), test::Canada649Bytes());
  Game("fra0549.cvh", SmallGame("Loto", 5, 49));
  Game("ny0536.cvh", SmallGame("Take 5", 5, 39));
  TCvhList2 list(folder, abbrev, ".cvh", {});
  // USA comes before INTERNATIONAL and states sort by code. The multi-state game is listed under
  // its own code "m%" with kind 1, and again as a kind-2 copy under nj and under ny, placed among
  // that state's games.
  EXPECT_EQ(Listing(list), (std::vector<std::string>{
                               "USA|m%|pb0569|1",
                               "USA|nj|nj0542|0",
                               "USA|nj|pb0569|2",
                               "USA|ny|ny0536|0",
                               "USA|ny|pb0569|2",
                               "USA|ny|ny0649|0",
                               "INTERNATIONAL|can|can0649|0",
                               "INTERNATIONAL|fra|fra0549|0",
                           }));
  const int pb = list.IndexOf("pb0569");
  ASSERT_EQ(pb, 1);
  EXPECT_EQ(list.StateName(pb), "Multi-State Powerball");
  EXPECT_EQ(list.DisplayName(pb), "Powerball");
  // A copy's display name puts the upper-case state code before the game name, and its state name
  // is that of the state it is listed under. CodeOf still gives the game's own code.
  EXPECT_EQ(list.DisplayName(3), "NJ Powerball");
  EXPECT_EQ(list.StateName(3), "New Jersey");
  EXPECT_EQ(list.DisplayName(5), "NY Powerball");
  EXPECT_FALSE(list.IsPrimary(5));
  EXPECT_EQ(list.CodeOf(5), "pb");
  // The header's values.
  const tCvhListRec& can = list.Item(list.IndexOf("can0649"));
  EXPECT_EQ(can.PickSize, 6);
  EXPECT_EQ(can.FieldSize, 49);
  EXPECT_EQ(can.DrawCount, 4210u);
  EXPECT_EQ(can.GameName, "Lotto 6/49");
  EXPECT_EQ(list.Item(pb).FieldSize, 69);
  EXPECT_EQ(list.LastDrawDate(list.IndexOf("ny0649")), EncodeDate(2024, 3, 3));
  EXPECT_EQ(list.FilePath(list.IndexOf("nj0542")), folder + "nj0542.cvh");
  // A first opening finds no cache, so the list counts as changed.
  EXPECT_TRUE(list.Changed());
}

TEST_F(CvhListTest, TiesAreOrderedByBaseName) {
  // Same region, state, pick size, field and game name: the base name decides.
  Game("ny0649b.cvh", SmallGame("Lotto", 6, 59));
  Game("ny0649a.cvh", SmallGame("Lotto", 6, 59));
  Game("ny0549.cvh", SmallGame("Lotto", 6, 49));
  Game("ny0648.cvh", SmallGame("Lotto", 6, 48, 3, 7));
  // All four are pick 6 in one state, so the field decides first (48, then 49, then the two 59s),
  // and only the 59s fall back on their base names.
  TCvhList2 list(folder, abbrev, ".cvh", {});
  EXPECT_EQ(Listing(list), (std::vector<std::string>{"USA|ny|ny0648|0", "USA|ny|ny0549|0", "USA|ny|ny0649a|0",
                                                     "USA|ny|ny0649b|0"}));
}

TEST_F(CvhListTest, IndexOfFindsPrimaryRecordsOnly) {
  Standard();
  TCvhList2 list(folder, abbrev, ".cvh", {});
  // IndexOf ignores case, a directory and a ".cvh" extension. Another extension, or a name shorter
  // or longer than a base name, matches nothing.
  EXPECT_EQ(list.IndexOf("PB0569.CVH"), 1);
  EXPECT_EQ(list.IndexOf("/x/ny0649.cvh"), list.Count());
  EXPECT_EQ(list.IndexOf("ny0649.whatever"), -1);  // not the history ny0649
  EXPECT_EQ(list.IndexOf("ny06"), -1);
  EXPECT_EQ(list.IndexOf("pb0569x"), -1);
  // A multi-state game whose own state sorts after its copy: the own record is found.
  Game("ts0541.cvh", SmallGame("Megabucks", 5, 41));
  TCvhList2 more(folder, abbrev, ".cvh", {});
  int copy = -1, own = -1;
  // The copy sorts before the own record, so IndexOf has to pass over it.
  for (int i = 1; i <= more.Count(); ++i)
    if (more.BaseName(i) == "ts0541") (more.IsPrimary(i) ? own : copy) = i;
  ASSERT_GT(own, 0);
  EXPECT_LT(copy, own);
  EXPECT_EQ(more.IndexOf("ts0541"), own);
  EXPECT_EQ(more.StateName(own), "Tri-State");
  EXPECT_EQ(more.StateCode(own), "ts");
  // Indexes start at 1; 0, Count() + 1 and negative values throw ERangeError.
  EXPECT_THROW(list.Item(0), ERangeError);
  EXPECT_THROW(list.BaseName(list.Count() + 1), ERangeError);
  EXPECT_THROW(list.FilePath(-1), ERangeError);
}

TEST_F(CvhListTest, CaptionOf) {
  Game("can0640.cvh", SmallGame("Can Lottario", 6, 45));
  Game("can0641.cvh", SmallGame("Lotto Ontario", 6, 49));
  Game("can0642.cvh", SmallGame("Lotto Max", 7, 50));
  Game("can0643.cvh", SmallGame("Western Max", 7, 50));
  Game("can0644.cvh", SmallGame("Lotto Western 649", 6, 49));
  TCvhList2 list(folder, abbrev, ".cvh", {});
  const struct {
    const char* name;
    const char* caption;
  } cases[] = {
      {"ny0659", "NY659"},     {"fra0549", "FRA549"},  {"can0649q", "QB649"}, {"can0649a", "AT649"},
      {"can0649w", "WE649"},   {"can0649b", "BC649"},  {"can0649o", "ON649"}, {"can0640", "ON640"},
      {"can0641", "ON641"},    {"can0642", "CN642"},   {"can0644", "WE644"},  {"can0699", "CN699"},
      {"ny0101", "NY101"},
  };
  // Captions join the upper-case code with the digits less their leading zero, e.g. ny0659 gives
  // NY659. For can files the two letters come from a final letter, or otherwise from the game
  // name: Ontario or Lottario give ON, Western gives WE, and any other name gives CN, as does
  // can0699, which has no file.
  for (const auto& c : cases) EXPECT_EQ(list.CaptionOf(c.name), c.caption) << c.name;
}

TEST_F(CvhListTest, CacheRoundTripsByteForByte) {
  Standard();
  WriteFileBytes(Path("can0649.cvh"), test::Canada649Bytes());
  test::SetFileTime(Path("can0649.cvh"), 10);
  std::string first;
  {
    TCvhList2 list(folder, abbrev, ".cvh", {});
    // The cache file is read only after the first list's scope has ended, by which time it has
    // been written.
    EXPECT_EQ(list.CachePath(), folder + "cvhlist.hfl");
  }
  first = ReadFileBytes(folder + "cvhlist.hfl");
  // Six records: ny0649, nj0542, can0649, the multi-state own record and its copies under nj and
  // ny, giving 257 + 636 + 8 + 192 = 1093 bytes.
  ASSERT_EQ(first.size(), 257u + 6 * 106u + 8 + 6 * 32);
  std::vector<tCvhListRec> recs;
  ASSERT_TRUE(DecodeCvhListCache(first, recs));
  EXPECT_EQ(EncodeCvhListCache(recs), first);
  {
    TCvhList2 again(folder, abbrev, ".cvh", deadShown);
    // Only the multi-state game is read again.
    EXPECT_EQ(again.HeaderReads(), 1);
    EXPECT_EQ(again.Count(), 6);
  }
  EXPECT_EQ(ReadFileBytes(folder + "cvhlist.hfl"), first);
}

TEST_F(CvhListTest, AnUnchangedFolderReadsNoHeader) {
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  Game("nj0542.cvh", SmallGame("Pick 6", 5, 42), 4);
  { TCvhList2 list(folder, abbrev, ".cvh", deadShown); }
  TCvhList2 list(folder, abbrev, ".cvh", deadShown);
  // Both time stamps match the cache, so every record comes from it and nothing needs writing.
  EXPECT_EQ(list.HeaderReads(), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_FALSE(list.Changed());
}

TEST_F(CvhListTest, BadCachesGiveAFullRefresh) {
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  Game("nj0542.cvh", SmallGame("Pick 6", 5, 42), 4);
  { TCvhList2 list(folder, abbrev, ".cvh", deadShown); }
  const std::string good = ReadFileBytes(folder + "cvhlist.hfl");
  ASSERT_EQ(good.size(), 257u + 2 * 106u + 8 + 2 * 32);
  // with() overwrites bytes of the good cache at an offset. Records start at 257 and the second
  // one at 363, so 257 + 15 is the first state code and 257 + 106 + 71 the second game name.
  const auto with = [&](int at, const std::string& bytes) {
    std::string b = good;
    b.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"negative count", with(4, std::string("\xFF\xFF\xFF\xFF", 4))},
      {"count past the file", with(4, std::string("\x03\x00\x00\x00", 4))},
      {"huge count", with(4, std::string("\xFF\xFF\xFF\x7F", 4))},
      {"short file", good.substr(0, 200)},
      {"records cut", good.substr(0, 257 + 106 + 50)},
      {"version 4", with(256, "\x04")},
      {"state code past its field", with(257 + 15, "\x04")},
      {"game name past its field", with(257 + 106 + 71, "\x1E")},
      {"base name with a slash", with(257 + 50, "\x06ny/649")},
      {"state code with a \";\"", with(257 + 15, "\x03n;j")},
      {"region 2", with(257, "\x02")},
      {"entry kind 3", with(257 + 3, "\x03")},
      {"pick size 0", with(257 + 1, std::string("\x00", 1))},
      {"pick size 11", with(257 + 1, "\x0B")},
  };
  // A damaged cache is thrown away whole: both headers are read and both files are still listed.
  // The state code field holds a length byte and three characters, so a length of 4 overruns it.
  // The game name field from 71 to 100 cannot take a length of 30. Region 2, entry kind 3 and pick
  // sizes 0 and 11 are all refused.
  for (const auto& c : cases) {
    WriteFileBytes(folder + "cvhlist.hfl", c.bytes);
    TCvhList2 list(folder, abbrev, ".cvh", deadShown);
    EXPECT_EQ(list.HeaderReads(), 2) << c.what;
    EXPECT_EQ(list.Count(), 2) << c.what;
    EXPECT_EQ(list.IndexOf("ny0649") > 0 && list.IndexOf("nj0542") > 0, true) << c.what;
  }
  // A foreign magic number and bytes behind the records are no reason to read again.
  WriteFileBytes(folder + "cvhlist.hfl", with(0, "ABCD") + "trailing");
  TCvhList2 list(folder, abbrev, ".cvh", deadShown);
  EXPECT_EQ(list.HeaderReads(), 0);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(CvhListTest, DeletedFileDisappearsAndNewTimeStampRereadsThatHeaderAlone) {
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  Game("nj0542.cvh", SmallGame("Pick 6", 5, 42));
  Game("ca0647.cvh", SmallGame("SuperLotto", 5, 47));
  { TCvhList2 list(folder, abbrev, ".cvh", deadShown); }
  // Removing a file needs no header read: its record is dropped, and Changed reports that the
  // cache must be written again.
  fs::remove(Path("nj0542.cvh"));
  {
    TCvhList2 list(folder, abbrev, ".cvh", deadShown);
    EXPECT_EQ(list.HeaderReads(), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf("nj0542"), -1);
    EXPECT_TRUE(list.Changed());
  }
  // The updater replaced a file: only its header is read again.
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59, 5), 60);
  TCvhList2 list(folder, abbrev, ".cvh", deadShown);
  EXPECT_EQ(list.HeaderReads(), 1);
  EXPECT_EQ(list.DrawCount(list.IndexOf("ny0649")), 5u);
}

TEST_F(CvhListTest, AFileChangedWithinItsTimeStampsTwoSecondsIsReadAgain) {
  const struct {
    const char* what;
    std::function<void()> change;
    std::uint32_t draws;  // listed afterwards
  } cases[] = {
      {"rewritten with more drawings", [&] { Game("ny0649.cvh", SmallGame("Lotto", 6, 59, 30), 0); }, 30},
      {"its twin renamed away: the other twin is opened now",
       [&] { fs::rename(Path("ny0649.cvh"), Path("old.bak")); }, 30},
      {"replaced by a copy: same size and time, another file",
       [&] {
         fs::copy_file(Path("ny0649.cvh"), Path("copy.tmp"));
         fs::rename(Path("copy.tmp"), Path("ny0649.cvh"));
         test::SetFileTime(Path("ny0649.cvh"), 0);
       },
       3},
  };
  // Two files whose names differ only in case share the time 0, and the listed one, ny0649.cvh,
  // has 3 draws. Each change keeps the time at 0 as well, so the time alone cannot show it. Still,
  // one header read must notice the change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    Game("ny0649.cvh", SmallGame("Lotto", 6, 59, 3), 0);
    Game("NY0649.cvh", SmallGame("Lotto", 6, 59, 30), 0);
    const std::uint32_t was = [&] {
      TCvhList2 list(folder, abbrev, ".cvh", deadShown);
      return list.DrawCount(list.IndexOf("ny0649"));
    }();
    EXPECT_EQ(was, 3u);
    c.change();
    TCvhList2 list(folder, abbrev, ".cvh", deadShown);
    EXPECT_EQ(list.HeaderReads(), 1);
    EXPECT_EQ(list.DrawCount(list.IndexOf("ny0649")), c.draws);
  }
}

TEST_F(CvhListTest, OneNumberGamesAndEndedLotteries) {
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  Game("ny0101.cvh", SmallGame("Numbers", 6, 59));       // "01" at the 3rd character
  Game("fra0120.cvh", SmallGame("Keno", 6, 70));         // "01" at the 4th
  Game("nj0740.cvh", SmallGame("Single", 1, 40, 3, 1));  // one main number
  Game("pa0640.cvh", SmallGame("Ended", 6, 40, 3, 0, true));
  Game("ca0000.cvh", SmallGame("No size", 0, 40, 0, 6));
  // The file is long enough for a header but is no history, so it stays out even with every switch
  // on.
  WriteFileBytes(Path("ny0505.cvh"), "not a history file at all, but long enough to read a header from" + std::string(300, 'x'));
  {
    TCvhList2 list(folder, abbrev, ".cvh", {});
    // Default switches list no one-number name, no single-main-number game and no ended lottery.
    EXPECT_EQ(Listing(list), (std::vector<std::string>{"USA|ny|ny0649|0"}));
  }
  // Removing the cache makes the next list read every header under its own switches.
  fs::remove(folder + "cvhlist.hfl");
  // With both switches on, only ca0000, which has no pick size, and the non-history file stay out.
  TCvhList2 all(folder, abbrev, ".cvh", {true, true});
  EXPECT_EQ(all.Count(), 5);
  EXPECT_GT(all.IndexOf("ny0101"), 0);
  EXPECT_GT(all.IndexOf("fra0120"), 0);
  EXPECT_GT(all.IndexOf("nj0740"), 0);
  EXPECT_GT(all.IndexOf("pa0640"), 0);
  EXPECT_EQ(all.IndexOf("ca0000"), -1);
  EXPECT_EQ(all.IndexOf("ny0505"), -1);
}

TEST_F(CvhListTest, EndedLotteryGoesEvenWhenItsCacheRecordIsCurrent) {
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  Game("pa0640.cvh", SmallGame("Ended", 6, 40, 3, 0, true));
  { TCvhList2 list(folder, abbrev, ".cvh", deadShown); }  // listed while shown
  // The cached record is current, yet the ended lottery is dropped once the switches no longer
  // show it.
  TCvhList2 list(folder, abbrev, ".cvh", {});
  EXPECT_EQ(list.IndexOf("pa0640"), -1);
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(CvhListTest, OnDiskNamesAreKeptAndLongOrTwinNamesSkipped) {
  Game("NY0649.CVH", SmallGame("Lotto", 6, 59));
  Game("NJ0542.cvh", SmallGame("Pick 6", 5, 42));
  Game("nj0542.CVH", SmallGame("Pick 6 twin", 5, 42));
  // The 22-character name fails the catalogue-name rule, the name with a blank fails too, and
  // ".txt" is not the extension asked for.
  Game("ny0123456789abcdefghij.cvh", SmallGame("Long", 6, 59));
  Game("ny 0649.cvh", SmallGame("Blank", 6, 59));
  Game("ny0649.txt", SmallGame("Other kind", 6, 59));
  {
    TCvhList2 list(folder, abbrev, ".cvh", {});
    EXPECT_EQ(Listing(list), (std::vector<std::string>{"USA|nj|nj0542|0", "USA|ny|ny0649|0"}));
    const int ny = list.IndexOf("ny0649");
    EXPECT_EQ(list.BaseName(ny), "ny0649");
    EXPECT_EQ(list.FileName(ny), "NY0649.CVH");
    EXPECT_EQ(list.FilePath(ny), folder + "NY0649.CVH");
    // The first of the twins in byte order.
    EXPECT_EQ(list.FileName(list.IndexOf("nj0542")), "NJ0542.cvh");
    tCvh history;
    // FilePath keeps the spelling on disk, so the history loads even where the file system tells
    // case apart.
    EXPECT_TRUE(history.LoadHistory(list.FilePath(ny)));
    EXPECT_EQ(history.DrawCount(), 3);
  }
  // From the cache the on-disk name comes back through the scan.
  TCvhList2 list(folder, abbrev, ".cvh", deadShown);
  EXPECT_EQ(list.HeaderReads(), 0);
  EXPECT_EQ(list.FilePath(list.IndexOf("ny0649")), folder + "NY0649.CVH");
}

// Of twins one is written as the key: that one is listed (it is the file a favourite or the
// last history of that name opens), whatever its place in byte order; the other is logged.
TEST_F(CvhListTest, TheTwinWrittenAsTheKeyIsListed) {
  Game("NY0649.CVH", SmallGame("Lotto", 6, 59, 3));
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59, 30));
  Game("Ny0649.cvh", SmallGame("Lotto", 6, 59, 4));
  // Logging goes to tavo.log beside the given ini file. It is switched off and its file name
  // cleared after the list closes, so later tests do not log.
  InitLog(dir.File("tavo.ini"), true);
  {
    TCvhList2 list(folder, abbrev, ".cvh", {});
    EXPECT_EQ(Listing(list), (std::vector<std::string>{"USA|ny|ny0649|0"}));
    const int ny = list.IndexOf("ny0649");
    EXPECT_EQ(list.FileName(ny), "ny0649.cvh");
    EXPECT_EQ(list.DrawCount(ny), 30u);
    // NameOnDisk reports the same spelling, so the listed file name is exactly the one on disk.
    EXPECT_EQ(list.FileName(ny), NameOnDisk(folder, "ny0649.cvh"));
  }
  LogEnabled = false;
  const std::string log = ReadFileBytes(dir.File("tavo.log"));
  LogFileName.clear();
  for (const char* twin : {"NY0649.CVH", "Ny0649.cvh"})
    EXPECT_NE(log.find(std::string("cvhlist: ") + twin + " skipped, ny0649.cvh has the same name"), std::string::npos)
        << twin << "\n" << log;
}

TEST(CvhListNames, HistoryKey) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"ny0649.cvh", "ny0649"},      {"/x/y/NY0649.CVH", "ny0649"}, {"fra0549.Anz", "fra0549"},
      {"ny0649", "ny0649"},          {"ny0649.2023.cvh", "ny0649.2023"}, {"ny0649.cvh.bak", "ny0649.cvh.bak"},
      {".cvh", ".cvh"},              {"a.b/ny0649.cvh", "ny0649"},
  };
  // HistoryKey drops the directory and a final ".cvh" or ".anz" in any case, and lowers the rest.
  // A name that is nothing but an extension stays as it is, and so does one ending in another
  // extension.
  for (const auto& c : cases) EXPECT_EQ(HistoryKey(c.name), c.key) << c.name;
}

// An old copy beside the file shares its name up to the first ".": it is no history name
// of the catalogue and never stands for the file.
TEST_F(CvhListTest, NamesWithAnotherDotAreSkippedAndLogged) {
  Game("ny0649.2023.cvh", SmallGame("Lotto of 2023", 6, 59, 2));
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  Game("nj0538.x.cvh", SmallGame("Cash 5", 5, 38));
  InitLog(dir.File("tavo.ini"), true);
  {
    TCvhList2 list(folder, abbrev, ".cvh", {});
    // The older copy sorts first and holds a different game, yet only ny0649.cvh and its "Lotto"
    // are listed.
    EXPECT_EQ(Listing(list), (std::vector<std::string>{"USA|ny|ny0649|0"}));
    const int ny = list.IndexOf("ny0649");
    EXPECT_EQ(list.FileName(ny), "ny0649.cvh");
    EXPECT_EQ(list.Item(ny).GameName, "Lotto");
    EXPECT_EQ(list.IndexOf("ny0649.2023.cvh"), -1);
    EXPECT_EQ(list.IndexOf("nj0538"), -1);
  }
  LogEnabled = false;
  const std::string log = ReadFileBytes(dir.File("tavo.log"));
  LogFileName.clear();
  for (const char* name : {"ny0649.2023.cvh", "nj0538.x.cvh"})
    EXPECT_NE(log.find(std::string("cvhlist: ") + name + " skipped, its name is not a history name"), std::string::npos)
        << name << "\n" << log;
  // The cache holds the file itself.
  TCvhList2 again(folder, abbrev, ".cvh", deadShown);
  EXPECT_EQ(again.HeaderReads(), 0);
  EXPECT_EQ(again.FileName(again.IndexOf("ny0649")), "ny0649.cvh");
}

TEST_F(CvhListTest, OlderRuleCacheIsRebuilt) {
  Game("cankenoa.cvh", SmallGame("Keno Atlantic", 10, 70, 3, 20));
  { TCvhList2 list(folder, abbrev, ".cvh", deadShown); }
  std::string bytes = ReadFileBytes(folder + "cvhlist.hfl");
  bytes[257] = 0;  // marked United States, as an older rule did
  WriteFileBytes(folder + "cvhlist.hfl", bytes);
  {
    TCvhList2 list(folder, abbrev, ".cvh", deadShown);
    // The cached region no longer matches what the name rule gives, so that header is read again
    // and the rewritten cache holds 1.
    EXPECT_EQ(list.HeaderReads(), 1);
    EXPECT_TRUE(list.IsInternational(list.IndexOf("cankenoa")));
  }
  EXPECT_EQ(ReadFileBytes(folder + "cvhlist.hfl")[257], 1);
}

TEST_F(CvhListTest, FailedCacheWriteLeavesTheOldCacheWhole) {
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  { TCvhList2 list(folder, abbrev, ".cvh", deadShown); }
  const std::string old = ReadFileBytes(folder + "cvhlist.hfl");
  Game("nj0542.cvh", SmallGame("Pick 6", 5, 42));
  {
    // Another writer holds the cache.
    auto lock = tLockedFile::Open(folder + "cvhlist.hfl", tLockedFile::tMode::OpenReadWrite, tLockedFile::tShare::Exclusive);
    ASSERT_NE(lock, nullptr);
    TCvhList2 list(folder, abbrev, ".cvh", deadShown);
    EXPECT_TRUE(list.Changed());
    // WriteCache reports failure and Changed stays set, so a later write can still try.
    EXPECT_FALSE(list.WriteCache());
    EXPECT_TRUE(list.Changed());
  }
  EXPECT_EQ(ReadFileBytes(folder + "cvhlist.hfl"), old);
  // A read-only cache is left as it is.
  fs::permissions(folder + "cvhlist.hfl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  { TCvhList2 list(folder, abbrev, ".cvh", deadShown); }
  EXPECT_EQ(ReadFileBytes(folder + "cvhlist.hfl"), old);
  // No stray temporary files.
  int entries = 0;
  // Counts the entries whose name contains "cvhlist"; only the cache itself may remain.
  for (const auto& e : fs::directory_iterator(folder)) entries += e.path().filename().string().find("cvhlist") != std::string::npos;
  EXPECT_EQ(entries, 1);
}

// A history file too large to be one is left out and said once, naming it: a second
// opening of the folder says nothing more.
TEST_F(CvhListTest, AHistoryTooLargeToBeOneIsLeftOutAndSaidOnce) {
  tRecordingDialogs dialogs;
  test::tScopedDialogs guard(&dialogs);
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  Game("nj0542.cvh", SmallGame("Pick 6", 5, 42));
  // One byte above kHistoryFileLimit.MaxBytes is enough to leave the file out.
  fs::resize_file(Path("nj0542.cvh"), kHistoryFileLimit.MaxBytes + 1);
  // Both deadShown and the default switches are tried, yet the dialog shows one message across the
  // two openings.
  for (const tCvhListSwitches switches : {deadShown, tCvhListSwitches{}}) {
    TCvhList2 list(folder, abbrev, ".cvh", switches);
    EXPECT_EQ(Listing(list), std::vector<std::string>{"USA|ny|ny0649|0"});
  }
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "Unable to Read file " + Path("nj0542.cvh") + " (larger than any history file).");
}

TEST_F(CvhListTest, SecondKindFiles) {
  // With ".anz" as the extension, the .cvh file is not listed, and fra0549 sorts before fra0649.
  WriteGame(Path("fra0549.anz"), SmallGame("Loto", 5, 49), 3);
  WriteGame(Path("fra0649.anz"), SmallGame("Loto 6", 6, 49), 3);
  Game("ny0649.cvh", SmallGame("Lotto", 6, 59));
  TCvhList2 list(folder, abbrev, ".anz", {});
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FilePath(1), folder + "fra0549.anz");
}

}  // namespace
}  // namespace tavo
