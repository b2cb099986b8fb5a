/*
 * Tests the saved-wheels store as a file: a 24-byte header (tag, version 260, count, index offset,
 * index size and, at 20, the bytes freed by deletions), the wheel streams (blobs) from byte 24,
 * and an index of 84-byte records behind them. Small little-endian helpers read and patch fields
 * straight in the bytes, so a test can both check the layout and damage a file. The fixture pins
 * the clock and records dialogs. A test runs a tSavedWheels, then reopens the file or reads its
 * bytes. SetStoreStepHook numbers each write step of a change and lets a test crash, tear, or fail
 * it there. After that, reopening must give the old or the new store whole, never a mix.
 */
#include "store/uSavedWheels.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "FixedClock.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "StoreTestHelpers.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"
#include "store/uWheelStream.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::MakeWheel;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Little-endian read: starting from byte 3 and shifting left, s[at] ends up as the lowest byte.
// For example, bytes 24 0 0 0 give 24. The caller keeps at + 3 inside s.
std::uint32_t U32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
// Little-endian 16-bit read of s[at] and s[at + 1].
std::uint16_t U16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}
// Overwrites four bytes in place, low byte first. The string must already reach at + 3, since
// nothing grows it.
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

// Writes a double's bit pattern low byte first, as a record holds its saved date at offset 8.
void PutDate(std::string& s, std::size_t at, double date) {
  const auto bits = std::bit_cast<std::uint64_t>(date);
  for (int i = 0; i < 8; ++i) s[at + i] = static_cast<char>(bits >> (8 * i));
}

// A wheel whose stream is exactly 100 bytes (no filters) and one of 200 bytes (4 filters).
std::unique_ptr<tFilteredWheel> Wheel100() { return MakeWheel(6, 20, 0, 0, 14); }
// The tests' offsets rest on these sizes. Blob A fills 24 to 123, blob B starts at 124, and their
// index starts at 324.
std::unique_ptr<tFilteredWheel> Wheel200() { return MakeWheel(6, 24, 0, 4, 1); }

class SavedWheels : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(&clock_);
    dialogsGuard_.emplace(&dialogs_);
    // The temporaries test builds names from this file name, so the two must change together.
    file_ = dir_.File("nessatavo.sw");
  }
  void TearDown() override {
    // Clears any step hook even when an ASSERT left the test early, so a hook never runs in the
    // next test.
    SetStoreStepHook({});
    dialogsGuard_.reset();
    SetClock(nullptr);
  }
  std::string Bytes() const { return ReadFileBytes(file_); }
  // A store holding the 100- and 200-byte wheels, closed again.
  void MakeTwo(const std::string& nameA = "A", const std::string& nameB = "B") {
    tSavedWheels s(file_);
    auto a = Wheel100();
    a->SetName(nameA);
    auto b = Wheel200();
    b->SetName(nameB);
    ASSERT_TRUE(s.SaveWheel(*a));
    ASSERT_TRUE(s.SaveWheel(*b));
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    // Lists every entry, dot files included, sorted so the comparisons do not rest on directory
    // order.
    for (const auto& e : fs::directory_iterator(dir_.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every wheel saved under this fixture gets this date, which TwoBlobsLayout reads back from the
  // record.
  tFixedClock clock_{46006.5};
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
  test::TempDir dir_;
  std::string file_;
};

TEST_F(SavedWheels, NewStoreIsItsHeader) {
  {
    tSavedWheels s(file_);
    EXPECT_TRUE(s.Ok());
    EXPECT_EQ(s.Count(), 0);
  }
  const std::string b = Bytes();
  // An empty store is only its header: index offset 24 (right behind it), index size 0, no freed
  // bytes, and no other file beside it.
  ASSERT_EQ(b.size(), 24u);
  EXPECT_EQ(b.substr(0, 4), "tav ");
  EXPECT_EQ(U16(b, 4), 260);
  EXPECT_EQ(U16(b, 6), 0);
  EXPECT_EQ(U32(b, 8), 24u);
  EXPECT_EQ(U32(b, 12), 0u);
  EXPECT_EQ(U32(b, 16), 0u);
  EXPECT_EQ(U32(b, 20), 0u);
  EXPECT_TRUE(dialogs_.Messages.empty());
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"nessatavo.sw"});
}

TEST_F(SavedWheels, TwoBlobsLayout) {
  MakeTwo("first", "second");
  const std::string b = Bytes();
  // 24 header bytes, 100 + 200 blob bytes, and 2 × 84 index bytes: the index sits at 324 and the
  // file ends at 324 + 168 = 492.
  ASSERT_EQ(b.size(), 492u);
  EXPECT_EQ(U16(b, 6), 2);
  EXPECT_EQ(U32(b, 8), 324u);
  EXPECT_EQ(U32(b, 12), 168u);
  // Record 1 at 324: k 6, p 0, n 20, highest 49, count 14, date, name, flags, filters, size, 0, offset.
  EXPECT_EQ(static_cast<unsigned char>(b[324]), 6);
  EXPECT_EQ(static_cast<unsigned char>(b[326]), 20);
  EXPECT_EQ(static_cast<unsigned char>(b[327]), 49);
  EXPECT_EQ(U32(b, 328), 14u);
  // The 8-byte date is rebuilt from two 32-bit halves, the low half first.
  std::uint64_t date = U32(b, 332) | (std::uint64_t{U32(b, 336)} << 32);
  EXPECT_EQ(std::bit_cast<double>(date), 46006.5);
  EXPECT_EQ(static_cast<unsigned char>(b[340]), 5);
  EXPECT_EQ(b.substr(341, 5), "first");
  EXPECT_EQ(b[324 + 67], 0);
  EXPECT_EQ(U32(b, 324 + 68), 0u);
  EXPECT_EQ(U32(b, 324 + 72), 100u);
  EXPECT_EQ(U32(b, 324 + 80), 24u);
  // Record 2: has filters, 4 of them, 200 bytes at 124.
  EXPECT_EQ(b[408 + 67], 2);
  EXPECT_EQ(U32(b, 408 + 68), 4u);
  EXPECT_EQ(U32(b, 408 + 72), 200u);
  EXPECT_EQ(U32(b, 408 + 80), 124u);
  // The second blob's offset points at the stream's first four bytes, as SaveToStream writes them.
  EXPECT_EQ(U32(b, 124), 0x31415926u);

  tSavedWheels s(file_);
  ASSERT_EQ(s.Count(), 2);
  EXPECT_EQ(s.WheelName(1), "second");
  EXPECT_TRUE(s.HasFilters(1));
  EXPECT_FALSE(s.HasFilters(0));
  EXPECT_EQ(s.FilterCount(1), 4);
  EXPECT_EQ(s.CombinationCount(1), 1);
  EXPECT_EQ(s.PickSize(0), 6);
  EXPECT_EQ(s.NumberCount(1), 24);
  EXPECT_EQ(s.SavedDate(0), 46006.5);
  EXPECT_EQ(s.IndexSize(), 168u);
  // Out-of-range indexes give 0 or an empty name from these accessors, while GetIndexRecord throws
  // ERangeError.
  EXPECT_EQ(s.PickSize(2), 0);
  EXPECT_EQ(s.WheelName(-1), "");
  EXPECT_THROW(s.GetIndexRecord(2), ERangeError);
  EXPECT_EQ(s.GetIndexRecord(1).BlobOffset, 124u);
}

TEST_F(SavedWheels, SaveSetsSavedIndexAndIgnoresSavedWheels) {
  tSavedWheels s(file_);
  auto a = Wheel100();
  ASSERT_TRUE(s.SaveWheel(*a));
  // SavedIndex counts from 1. A wheel that already has one is refused, and the file stays as it
  // was.
  EXPECT_EQ(a->SavedIndex(), 1);
  const std::string before = Bytes();
  EXPECT_FALSE(s.SaveWheel(*a));
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(s.Count(), 1);
}

TEST_F(SavedWheels, DeleteLastGivesItsSpaceBack) {
  MakeTwo();
  tSavedWheels s(file_);
  ASSERT_TRUE(s.Delete(1));
  const std::string b = Bytes();
  // The last blob's bytes are cut off the file: 492 becomes 24 + 100 + 84 = 208, the index moves
  // to 124, and nothing is counted as freed.
  EXPECT_EQ(b.size(), 208u);
  EXPECT_EQ(U32(b, 8), 124u);
  EXPECT_EQ(U32(b, 20), 0u);
  ASSERT_TRUE(s.Delete(0));
  EXPECT_EQ(Bytes().size(), 24u);
  EXPECT_EQ(U32(Bytes(), 8), 24u);
}

TEST_F(SavedWheels, DeleteFirstLeavesDeadBytes) {
  MakeTwo();
  tSavedWheels s(file_);
  ASSERT_TRUE(s.Delete(0));
  const std::string b = Bytes();
  // A blob that is not last stays as dead bytes. The single record is rewritten at 324 (324 + 84 =
  // 408), and its 100 bytes are added to the freed count at 20.
  EXPECT_EQ(b.size(), 408u);
  EXPECT_EQ(U32(b, 8), 324u);
  EXPECT_EQ(U32(b, 12), 84u);
  EXPECT_EQ(U32(b, 20), 100u);
  // The remaining wheel moves to index 0 and still loads with its 4 filters; index 1 no longer
  // exists.
  EXPECT_EQ(s.WheelName(0), "B");
  auto w = MakeWheel(3, 4, 0, 0, 0);
  ASSERT_TRUE(s.LoadWheel(*w, 0));
  EXPECT_EQ(w->FilterCount(), 4);
  EXPECT_FALSE(s.Delete(1));
}

// The freed-bytes count is never reset, so years of deletions can reach 4 GiB; a delete
// still works and the count stays at its top.
TEST_F(SavedWheels, FreedBytesStopAtTheirTop) {
  MakeTwo();
  std::string b = Bytes();
  // 0xFFFFFFD0 + 100 is 0x100000034, past 32 bits, so the count must stop at 0xFFFFFFFF rather
  // than wrap.
  Put32(b, 20, 0xFFFFFFD0u);  // 100 more would pass 32 bits
  WriteFileBytes(file_, b);
  tSavedWheels s(file_);
  ASSERT_TRUE(s.Delete(0));
  EXPECT_EQ(U32(Bytes(), 20), 0xFFFFFFFFu);
  EXPECT_EQ(s.Count(), 1);
}

TEST_F(SavedWheels, NamesAreCutToFifty) {
  {
    tSavedWheels s(file_);
    auto a = Wheel100();
    const std::string sixty(60, 'x');
    a->SetName(sixty);
    ASSERT_TRUE(s.SaveWheel(*a));
    EXPECT_EQ(s.WheelName(0), sixty.substr(0, 50));
    // With one 100-byte blob the index is at 124. Its name-length byte at +16 holds 50, not 60.
    EXPECT_EQ(static_cast<unsigned char>(Bytes()[24 + 100 + 16]), 50);
    ASSERT_TRUE(s.Rename(0, std::string(55, 'y')));
  }
  // Reopening shows that Rename also cut its 55 characters to 50 in the file.
  tSavedWheels again(file_);
  EXPECT_EQ(again.WheelName(0), std::string(50, 'y'));
}

TEST_F(SavedWheels, LoadWheelTakesNameIndexAndFlagFromTheRecord) {
  MakeTwo();
  {
    tSavedWheels s(file_);
    // SetRetrievable changes only the store in memory. WriteIndex puts it in the file, which the
    // reopened store then reads.
    s.SetRetrievable(1, true);
    ASSERT_TRUE(s.WriteIndex());
  }
  tSavedWheels t(file_);
  EXPECT_TRUE(t.GetRetrievable(1));
  EXPECT_FALSE(t.GetRetrievable(0));
  EXPECT_THROW(t.GetRetrievable(2), ERangeError);
  EXPECT_THROW(t.SetRetrievable(-1, true), ERangeError);

  auto w = MakeWheel(3, 4, 0, 0, 0);
  // LoadWheel replaces the wheel's own name, SavedIndex (record index + 1) and retrievable flag
  // with those of the record.
  ASSERT_TRUE(t.LoadWheel(*w, 1));
  EXPECT_EQ(w->Name(), "B");
  EXPECT_EQ(w->SavedIndex(), 2);
  EXPECT_TRUE(w->Retrievable());
  EXPECT_EQ(w->Definition(), Wheel200()->Definition());
  EXPECT_EQ(w->Results(), Wheel200()->Results());
  EXPECT_FALSE(t.LoadWheel(*w, 2));
  EXPECT_FALSE(t.LoadWheel(*w, -1));
}

// An earlier build put the full total in the index for a wheel in which nothing passed.
// The grid's count (the index) and the opened wheel agree; the file is not changed.
TEST_F(SavedWheels, IndexCountOfAWheelInWhichNothingPassedAgreesWithTheWheel) {
  // 38760 is the number of 6-number combinations of 20. Each case splits its omitted count over
  // two filters, keeps a number of results, and expects a count. With no results, the count is 0
  // only when the filters omitted the whole total, and the total otherwise.
  const std::int32_t total = 38760;  // 6 of 20
  const struct {
    std::int32_t omitted;  // by the wheel's filters together
    int results;
    std::int32_t count;  // in the grid and in the opened wheel
  } cases[] = {
      {total, 0, 0},          // nothing passed
      {total - 10, 0, total},  // more passed than were kept
      {0, 0, total},          // never applied
      {total - 14, 14, 14},   // results kept
  };
  {
    tSavedWheels s(file_);
    for (const auto& c : cases) {
      auto w = MakeWheel(6, 20, 0, 2, c.results);
      tFilterList list = w->Filters();
      list[0].Omitted = c.omitted / 2;
      list[1].Omitted = c.omitted - c.omitted / 2;
      // Puts the changed filter counts back into the wheel before it is saved.
      w->AssignLoaded(w->Definition(), list, w->Results());
      ASSERT_TRUE(s.SaveWheel(*w));
    }
  }
  // The index as the earlier build wrote it: the total for every wheel without results.
  std::string bytes = Bytes();
  const std::uint32_t indexAt = U32(bytes, 8);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    if (cases[i].results == 0) Put32(bytes, indexAt + i * 84 + 4, total);
  WriteFileBytes(file_, bytes);

  tSavedWheels t(file_);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int at = static_cast<int>(i);
    EXPECT_EQ(t.CombinationCount(at), cases[i].count) << i;
    auto w = MakeWheel(3, 4, 0, 0, 0);
    ASSERT_TRUE(t.LoadWheel(*w, at));
    EXPECT_EQ(w->CombinationCount(), cases[i].count) << i;
  }
  // Opening and loading give the corrected count without writing it back.
  EXPECT_EQ(Bytes(), bytes);
}

// An old index over a blob that cannot be loaded: the file cannot be used, and is kept
// aside whole as any unreadable one is.
TEST_F(SavedWheels, AnUnloadableBlobUnderAFullTotalIsKeptAside) {
  const std::int32_t total = 38760;  // 6 of 20
  {
    tSavedWheels s(file_);
    auto w = MakeWheel(6, 20, 0, 2, 0);
    tFilterList list = w->Filters();
    list[0].Omitted = total / 2;
    list[1].Omitted = total - total / 2;
    w->AssignLoaded(w->Definition(), list, w->Results());
    ASSERT_TRUE(s.SaveWheel(*w));
  }
  std::string bytes = Bytes();
  // Field 4 of the first record, the combination count, gets the full total. Then byte 14 of the
  // blob gets a pick size the blob cannot load.
  Put32(bytes, U32(bytes, 8) + 4, total);
  bytes[24 + 14] = 42;  // the blob's pick size
  WriteFileBytes(file_, bytes);
  tSavedWheels t(file_);
  ASSERT_TRUE(t.Ok());
  // Ok stays true: the store opens, empty, after the whole damaged file is kept byte for byte as
  // the store's name plus ".bad".
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(ReadFileBytes(file_ + ".bad"), bytes);
  auto w = MakeWheel(3, 4, 0, 0, 0);
  EXPECT_FALSE(t.LoadWheel(*w, 0));
}

// A bad blob is found when the file is opened, not when its wheel is loaded: the store
// does not list a wheel it cannot give, and a load outside the list leaves the wheel.
TEST_F(SavedWheels, BadBlobIsRefusedAndLeavesTheWheel) {
  MakeTwo();
  std::string b = Bytes();
  // Only the second blob is damaged, yet the whole store is put aside, the sound first wheel with
  // it.
  b[124 + 14] = 42;  // pick size of the second blob
  WriteFileBytes(file_, b);
  tSavedWheels s(file_);
  ASSERT_TRUE(s.Ok());
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(ReadFileBytes(file_ + ".bad"), b);
  auto w = MakeWheel(5, 8, 0, 1, 3);
  w->SetName("mine");
  const tWheelDef def = w->Definition();
  // Index 1 is outside the now-empty list. The load fails before anything of the wheel is
  // replaced: definition, name and SavedIndex stay.
  EXPECT_FALSE(s.LoadWheel(*w, 1));
  EXPECT_EQ(w->Definition(), def);
  EXPECT_EQ(w->Name(), "mine");
  EXPECT_EQ(w->SavedIndex(), 0);
}

// A version-259 file: 80-byte records without the count of filters.
std::string Make259(int wheels, std::vector<std::string>& blobs) {
  // Builds the file by hand. Each record is the first 68 bytes of an 84-byte record, then 12 bytes
  // holding the blob size at 0, a zero, and the blob offset at 8. Wheel i has i filters and i + 1
  // results.
  tSavedWheelsHeader h;
  h.Tag = {'t', 'a', 'v', ' '};
  h.Version = 259;
  h.Count = static_cast<std::uint16_t>(wheels);
  std::string body;
  std::string index;
  for (int i = 0; i < wheels; ++i) {
    auto w = MakeWheel(6, 10 + i, 0, i, i + 1);
    tWheelStreamData d = WheelStreamData(*w);
    d.Date = 40000 + i;
    blobs.push_back(EncodeWheelStream(d));
    tSavedWheelRec r;
    r.PickSize = 6;
    r.NumberCount = static_cast<std::uint8_t>(10 + i);
    r.HighestNumber = 49;
    r.CombinationCount = i + 1;
    r.SavedDate = 40000 + i;
    r.Name = "old " + std::to_string(i);
    // Flag value 2 goes with the wheels that have filters, as TwoBlobsLayout shows for a
    // version-260 record.
    r.Flags = i ? 2 : 0;
    r.BlobSize = static_cast<std::uint32_t>(blobs.back().size());
    r.BlobOffset = static_cast<std::uint32_t>(24 + body.size());
    std::string rec = EncodeSavedWheelRec(r).substr(0, 68);
    std::string tail(12, '\0');
    Put32(tail, 0, r.BlobSize);
    Put32(tail, 8, r.BlobOffset);
    index += rec + tail;
    body += blobs.back();
  }
  // The blobs follow the 24-byte header one after another, and the index comes right behind them.
  h.IndexOffset = static_cast<std::uint32_t>(24 + body.size());
  h.IndexSize = static_cast<std::uint32_t>(index.size());
  return EncodeSavedWheelsHeader(h) + body + index;
}

TEST_F(SavedWheels, UpgradeFrom259) {
  std::vector<std::string> blobs;
  const std::string old = Make259(3, blobs);
  WriteFileBytes(file_, old);
  {
    tSavedWheels s(file_);
    ASSERT_TRUE(s.Ok());
    ASSERT_EQ(s.Count(), 3);
    // Opening converts the file to version 260. The filter count reads 0 from records that never
    // held one, though the loaded wheels still have their i filters.
    EXPECT_EQ(s.Header().Version, 260);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.FilterCount(i), 0);
      EXPECT_EQ(s.WheelName(i), "old " + std::to_string(i));
      EXPECT_EQ(s.GetIndexRecord(i).BlobSize, blobs[i].size());
      auto w = MakeWheel(3, 4, 0, 0, 0);
      ASSERT_TRUE(s.LoadWheel(*w, i));
      EXPECT_EQ(w->FilterCount(), i);
    }
    EXPECT_TRUE(s.HasFilters(1));
  }
  const std::string b = Bytes();
  // Three 4-byte filter counts are inserted, so the file grows by 12. The blobs and the index
  // offset stay where they were.
  EXPECT_EQ(b.size(), old.size() + 12);
  EXPECT_EQ(U16(b, 4), 260);
  EXPECT_EQ(U32(b, 12), 3 * 84u);
  EXPECT_EQ(b.substr(24, U32(b, 8) - 24), old.substr(24, U32(old, 8) - 24));  // same blobs
  const std::size_t at = U32(b, 8);
  ASSERT_EQ(U32(old, 8), at);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string was = old.substr(at + 80 * i, 80), now = b.substr(at + 84 * i, 84);
    EXPECT_EQ(now.substr(0, 68), was.substr(0, 68)) << i;
    EXPECT_EQ(U32(now, 68), 0u) << i;                   // count of filters
    EXPECT_EQ(now.substr(72, 12), was.substr(68, 12)) << i;  // size, reserved, offset
  }
  EXPECT_TRUE(dialogs_.Messages.empty());
}

// A damaged version-259 file is kept as ".bad" as it was, not converted first.
TEST_F(SavedWheels, Damaged259IsKeptUnconverted) {
  std::vector<std::string> blobs;
  std::string old = Make259(3, blobs);
  const std::size_t at = U32(old, 8);
  // The third record's blob size, at 68 in the 80-byte layout, is made to run past the index.
  Put32(old, at + 80 * 2 + 68, 100000);  // blob size of the third wheel, past the index
  WriteFileBytes(file_, old);
  {
    tSavedWheels s(file_);
    EXPECT_TRUE(s.Ok());
    EXPECT_EQ(s.Count(), 0);
  }
  // The ".bad" copy equals the version-259 bytes, which shows nothing was converted before the
  // damage was found. The live store becomes a blank header.
  EXPECT_EQ(ReadFileBytes(file_ + ".bad"), old);
  EXPECT_EQ(Bytes().size(), 24u);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text.rfind("Saved wheel file is apparently damaged. ", 0), 0u);
}

// One damage to apply to a good file, and the text the message must start with (empty where a test
// does not check it).
struct tDamage {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* reason;
};

// Each unreadable store is kept whole as ".bad", the user is told, and a new one starts.
TEST_F(SavedWheels, UnreadableStoresAreKeptAndReplaced) {
  MakeTwo();
  const std::string good = Bytes();
  const char* damaged = "Saved wheel file is apparently damaged. ";
  // The first three reasons differ; every other damage gives the damaged text. The offsets come
  // from the two-blob layout: records at 324 and 408, blobs at 24 and 124.
  const tDamage cases[] = {
      {"wrong tag", [](std::string& s) { s[0] = 'T'; }, "Saved Wheel File is not proper Format. "},
      {"newer version", [](std::string& s) { Put16(s, 4, 261); }, "Sorry but the Saved Wheels file is not the correct verison. "},
      {"version 0", [](std::string& s) { Put16(s, 4, 0); }, "Sorry but the Saved Wheels file is not the correct verison. "},
      {"short header", [](std::string& s) { s.resize(10); }, damaged},
      {"short index", [](std::string& s) { s.resize(450); }, damaged},
      {"index size not count x 84", [](std::string& s) { Put32(s, 12, 160); }, damaged},
      {"count without index", [](std::string& s) { Put16(s, 6, 3); }, damaged},
      {"index offset past the end", [](std::string& s) { Put32(s, 8, 400); }, damaged},
      {"index offset inside the header", [](std::string& s) { Put32(s, 8, 0); Put16(s, 6, 0); Put32(s, 12, 0); }, damaged},
      {"blob past the index", [](std::string& s) { Put32(s, 408 + 80, 200); }, damaged},
      {"blob inside the header", [](std::string& s) { Put32(s, 324 + 80, 10); }, damaged},
      {"name longer than 50", [](std::string& s) { s[324 + 16] = 60; }, damaged},
      {"259 index past the end", [](std::string& s) { Put16(s, 4, 259); Put32(s, 8, 480); }, damaged},
      // Saved dates the calendar routines refuse: the list's SavedDate text would throw.
      {"date NaN", [](std::string& s) { PutDate(s, 324 + 8, std::nan("")); }, damaged},
      {"date 1e300", [](std::string& s) { PutDate(s, 324 + 84 + 8, 1e300); }, damaged},
      {"date -1e300", [](std::string& s) { PutDate(s, 324 + 8, -1e300); }, damaged},
      // The wheels behind the index: each as its record describes it, its numbers sound.
      {"index gives 4 numbers for 20", [](std::string& s) { s[324 + 2] = 4; }, damaged},
      {"index gives another highest number", [](std::string& s) { s[324 + 84 + 3] = 60; }, damaged},
      {"index gives another count of filters", [](std::string& s) { Put32(s, 324 + 84 + 68, 3); }, damaged},
      {"index gives another combination count", [](std::string& s) { Put32(s, 324 + 4, 13); }, damaged},
      {"a number twice", [](std::string& s) { s[24 + 24 + 2] = 2; }, damaged},
      {"a number above the highest", [](std::string& s) { s[124 + 24 + 23] = 50; }, damaged},
      {"numbers out of order", [](std::string& s) { std::swap(s[24 + 24 + 5], s[24 + 24 + 6]); }, damaged},
      {"results out of order", [](std::string& s) { Put32(s, 24 + 44 + 8, 1); }, damaged},
  };
  for (const tDamage& c : cases) {
    std::string bad = good;
    c.damage(bad);
    WriteFileBytes(file_, bad);
    // Removes the last case's copy, so this case's copy is again named with ".bad" and not
    // ".2.bad".
    fs::remove(file_ + ".bad");
    dialogs_.Messages.clear();
    {
      tSavedWheels s(file_);
      EXPECT_TRUE(s.Ok()) << c.name;
      EXPECT_EQ(s.Count(), 0) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(file_ + ".bad"), bad) << c.name;
    EXPECT_EQ(Bytes().size(), 24u) << c.name;
    ASSERT_EQ(dialogs_.Messages.size(), 1u) << c.name;
    // Each message is its reason followed by one fixed sentence, and its detail names the path of
    // the kept copy.
    EXPECT_EQ(dialogs_.Messages[0].Text, std::string(c.reason) +
                                             "It cannot be used due to changes in the program. "
                                             "a new empty Saved Wheel file has been created.")
        << c.name;
    EXPECT_NE(dialogs_.Messages[0].Detail.find(file_ + ".bad"), std::string::npos) << c.name;
  }
}

TEST_F(SavedWheels, SecondBadCopyKeepsTheFirst) {
  WriteFileBytes(file_, "garbage garbage garbage garbage");
  { tSavedWheels s(file_); }
  WriteFileBytes(file_, "other garbage other garbage !!");
  { tSavedWheels s(file_); }
  // A second unreadable file never overwrites the first copy: it goes to ".2.bad".
  EXPECT_EQ(ReadFileBytes(file_ + ".bad"), "garbage garbage garbage garbage");
  EXPECT_EQ(ReadFileBytes(file_ + ".2.bad"), "other garbage other garbage !!");
}

TEST_F(SavedWheels, EmptyFileBecomesBlankWithoutMessage) {
  // An empty file counts as a new store: it gets a blank header and no message.
  WriteFileBytes(file_, "");
  tSavedWheels s(file_);
  EXPECT_TRUE(s.Ok());
  EXPECT_EQ(Bytes().size(), 24u);
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(SavedWheels, UnopenableFileIsReportedAndLeftAlone) {
  MakeTwo();
  const std::string before = Bytes();
  // While first is open, the second store on the same file fails. Its message gives the system's
  // error text and what to do, its saves fail, and the file keeps its bytes.
  tSavedWheels first(file_);  // holds the lock
  tSavedWheels second(file_);
  EXPECT_FALSE(second.Ok());
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  // The system's own error, and what to do about it on this one.
  EXPECT_EQ(dialogs_.Messages[0].Text,
            "Saved Wheels file cannot be opened. The error reported by the system is: Device or resource busy. "
            "Another copy of the program is using it: close that copy, then start the program again.");
  auto w = Wheel100();
  EXPECT_FALSE(second.SaveWheel(*w));
  EXPECT_EQ(Bytes(), before);
}

TEST_F(SavedWheels, AFolderInThePlaceOfTheFileNamesItself) {
  fs::create_directories(file_);
  tSavedWheels s(file_);
  EXPECT_FALSE(s.Ok());
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  // The message names the path to check and has no advice meant for another platform.
  EXPECT_EQ(dialogs_.Messages[0].Text.find("windows"), std::string::npos);
  EXPECT_NE(dialogs_.Messages[0].Text.find("Check that " + file_ + " is a file you may read and write"),
            std::string::npos);
}

TEST_F(SavedWheels, DestroyBlanksAnEmptyIndexWithTrailingBytes) {
  // Fields in header order: tag, version 260, count 0, index at 24, index size 0, then two zero
  // fields. The 50 bytes behind the empty index are cut when the store is closed.
  std::string b = EncodeSavedWheelsHeader({{'t', 'a', 'v', ' '}, 260, 0, 24, 0, 0, 0}) + std::string(50, 'z');
  WriteFileBytes(file_, b);
  { tSavedWheels s(file_); }
  EXPECT_EQ(Bytes().size(), 24u);
}

TEST_F(SavedWheels, BackupAndRestore) {
  MakeTwo();
  const std::string two = Bytes();
  const std::string backup = dir_.File("copy.swbak");
  tSavedWheels s(file_);
  // The backup is a byte copy of the store, and a restore reopens the store on those bytes so it
  // can go on saving.
  ASSERT_TRUE(s.Backup(backup));
  EXPECT_EQ(ReadFileBytes(backup), two);
  ASSERT_TRUE(s.Delete(0));
  ASSERT_TRUE(s.Restore(backup));
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(Bytes(), two);
  EXPECT_TRUE(s.Ok());
  auto w = Wheel100();
  EXPECT_TRUE(s.SaveWheel(*w));  // the reopened store works
  EXPECT_EQ(s.Count(), 3);
  // After a backup and a restore, no temporary file is left beside either file.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"copy.swbak", "nessatavo.sw"}));
}

// What a killed backup or restore left beside the store or the backup goes when the store
// opens and at the next backup; a live process's temporary stays.
TEST_F(SavedWheels, TemporariesOfAKilledProcessAreRemoved) {
  MakeTwo();
  const std::string backup = dir_.File("copy.swbak");
  const std::string dead = std::to_string(test::UnusedPid());
  const std::string live = ".nessatavo.sw.tmp-" + std::to_string(::getpid()) + "-99";
  // Three temporaries name an unused process id, and one names this process. Opening removes the
  // dead ones beside the store; the dead one beside the backup goes only when a backup to that
  // path runs.
  for (const std::string& name : {".nessatavo.sw.tmp-" + dead + "-0", ".nessatavo.sw." + dead + ".3.tmp",
                                  ".copy.swbak.tmp-" + dead + "-1", live})
    WriteFileBytes(dir_.File(name), std::string(1000, 'x'));
  tSavedWheels s(file_);
  ASSERT_TRUE(s.Ok());
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{".copy.swbak.tmp-" + dead + "-1", live, "nessatavo.sw"}));
  ASSERT_TRUE(s.Backup(backup));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{live, "copy.swbak", "nessatavo.sw"}));
}

// A store only its owner may read keeps that in its backup, and a restore keeps the
// live file's mode.
TEST_F(SavedWheels, BackupAndRestoreKeepTheFilesMode) {
  MakeTwo();
  const std::string backup = dir_.File("copy.swbak");
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
    // Each of the two modes is put on the store in turn.
    fs::permissions(file_, mode);
    tSavedWheels s(file_);
    ASSERT_TRUE(s.Backup(backup));
    EXPECT_EQ(fs::status(backup).permissions(), mode);
    // The backup is opened up to all permissions before the restore, so the check after it shows
    // the live file's mode was kept, not the backup's.
    fs::permissions(backup, fs::perms::all);
    ASSERT_TRUE(s.Restore(backup));
    EXPECT_EQ(fs::status(file_).permissions(), mode);
  }
}

// A backup named like the store itself would put a new file in its place while the store
// goes on writing to the old one, so every later change would be lost.
TEST_F(SavedWheels, BackupOntoTheStoreItselfIsRefused) {
  MakeTwo();
  {
    tSavedWheels s(file_);
    // The same file under another spelling of its path is refused, and the store goes on saving to
    // its file (3 wheels after reopening).
    EXPECT_FALSE(s.Backup(dir_.File("./nessatavo.sw")));
    auto w = Wheel100();
    ASSERT_TRUE(s.SaveWheel(*w));
  }
  tSavedWheels again(file_);
  EXPECT_EQ(again.Count(), 3);
}

TEST_F(SavedWheels, BackupOfEmptyStoreAndRestoreOfMissingFileAreAssertions) {
  tSavedWheels s(file_);
  // Both calls throw ERangeError rather than return false: a backup of a store without wheels, and
  // a restore from a path that does not exist.
  EXPECT_THROW(s.Backup(dir_.File("x.swbak")), ERangeError);
  EXPECT_THROW(s.Restore(dir_.File("missing.swbak")), ERangeError);
}

TEST_F(SavedWheels, BadBackupLeavesTheStore) {
  MakeTwo();
  const std::string two = Bytes();
  const std::string backup = dir_.File("copy.swbak");
  // Each damaged backup is refused: a bad blob byte, a file cut at 300, text that is no store, and
  // a changed blob field at 24 + 44.
  const tDamage cases[] = {
      {"bad blob", [](std::string& s) { s[124 + 16] = 9; }, ""},
      {"cut", [](std::string& s) { s.resize(300); }, ""},
      {"not a store", [](std::string& s) { s = "hello"; }, ""},
      {"blob ordinal", [](std::string& s) { Put32(s, 24 + 44, 0); }, ""},
  };
  tSavedWheels s(file_);
  for (const tDamage& c : cases) {
    std::string b = two;
    c.damage(b);
    WriteFileBytes(backup, b);
    dialogs_.Messages.clear();
    // A refused restore leaves the live file, its count and Ok as they were, and shows one message
    // each time. The same open store is used across all cases.
    EXPECT_FALSE(s.Restore(backup)) << c.name;
    EXPECT_EQ(Bytes(), two) << c.name;
    EXPECT_EQ(s.Count(), 2) << c.name;
    EXPECT_TRUE(s.Ok()) << c.name;
    EXPECT_EQ(dialogs_.Messages.size(), 1u) << c.name;
  }
  auto w = MakeWheel(3, 4, 0, 0, 0);
  EXPECT_TRUE(s.LoadWheel(*w, 1));
}

TEST_F(SavedWheels, RestoreOf259BackupUpgrades) {
  std::vector<std::string> blobs;
  const std::string backup = dir_.File("old.swbak");
  WriteFileBytes(backup, Make259(2, blobs));
  tSavedWheels s(file_);
  // A restore takes a version-259 backup and converts it as opening does.
  ASSERT_TRUE(s.Restore(backup));
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.Header().Version, 260);
}

TEST_F(SavedWheels, RoomAndSpace) {
  tSavedWheels s(file_);
  auto w = MakeWheel(6, 21, 0, 2, 10);
  // The space a save needs is more than the stream estimate plus the 84-byte index record.
  EXPECT_GT(s.SpaceNeeded(*w), StreamSizeEstimate(*w) + 84);
  EXPECT_TRUE(s.HasRoomFor(*w));
  tSavedWheels nowhere(dir_.File("no/such/folder/x.sw"));
  // A store whose folder does not exist never has room.
  EXPECT_FALSE(nowhere.HasRoomFor(*w));
}

// The room asked for counts, beside the blob, the index record it adds, the journal
// (the old index bytes the blob overwrites, and the header) and a block of each file.
TEST_F(SavedWheels, HasRoomForCountsTheJournalAndTheIndex) {
  std::uint64_t freeBytes = 0;
  // Replaces the free-space query with the test's own value, so the limit can be set to the byte.
  SetFreeSpaceProbe([&](const std::string&) { return std::optional<std::uint64_t>(freeBytes); });
  tSavedWheels s(file_);
  auto w = Wheel100();
  for (int i = 0; i < 300; ++i) {
    // Resetting SavedIndex lets the same wheel be saved again. 300 records make an index of 25,200
    // bytes, which a new blob partly overwrites.
    w->SetSavedIndex(0);
    ASSERT_TRUE(s.SaveWheel(*w));
  }
  auto big = MakeWheel(6, 21, 0, 2, 10);
  const std::uint64_t estimate = StreamSizeEstimate(*big);
  freeBytes = estimate + 1024 + 1;  // room for the blob alone
  EXPECT_FALSE(s.HasRoomFor(*big));
  // The lower bound adds the blob (estimate + 1024), one index record (84), the journal (old index
  // bytes as long as the estimate, plus the 24-byte header) and one 4096-byte block for each of
  // the two files.
  EXPECT_GE(s.RoomNeeded(*big), estimate + 1024 + 84 + estimate + 24 + 2 * 4096);
  freeBytes = s.RoomNeeded(*big);
  // Free space equal to RoomNeeded is not enough; one more byte is.
  EXPECT_FALSE(s.HasRoomFor(*big));
  freeBytes = s.RoomNeeded(*big) + 1;
  EXPECT_TRUE(s.HasRoomFor(*big));
  SetFreeSpaceProbe({});
  // Clearing the probe returns to the real query.
  EXPECT_TRUE(s.HasRoomFor(*big));  // the real file system of the test folder
}

// The space the user is asked for is what the save needs: with that much free it goes
// ahead, with a byte less it does not.
TEST_F(SavedWheels, SpaceNeededIsTheRoomTheSaveTakes) {
  std::uint64_t freeBytes = 0;
  SetFreeSpaceProbe([&](const std::string&) { return std::optional<std::uint64_t>(freeBytes); });
  tSavedWheels s(file_);
  auto w = Wheel100();
  for (int saved : {0, 400}) {
    for (int i = s.Count(); i < saved; ++i) {
      w->SetSavedIndex(0);
      ASSERT_TRUE(s.SaveWheel(*w));
    }
    auto big = MakeWheel(6, 21, 0, 2, 10);
    // SpaceNeeded is exactly the least free space HasRoomFor accepts, with an empty store and with
    // 400 wheels.
    freeBytes = s.SpaceNeeded(*big);
    EXPECT_TRUE(s.HasRoomFor(*big)) << saved;
    freeBytes = s.SpaceNeeded(*big) - 1;
    EXPECT_FALSE(s.HasRoomFor(*big)) << saved;
  }
  SetFreeSpaceProbe({});
}

TEST_F(SavedWheels, SavePastFourGigabytesIsRefused) {
  // A sparse file whose index lies just below 4 GiB.
  const std::uint32_t at = 0xFFFFFFA0u;
  // Only the header is written, with the index at 0xFFFFFFA0, 96 bytes below 4 GiB; resize_file
  // then extends the file sparsely to that offset.
  WriteFileBytes(file_, EncodeSavedWheelsHeader({{'t', 'a', 'v', ' '}, 260, 0, at, 0, 0, 0}));
  fs::resize_file(file_, at);
  tSavedWheels s(file_);
  ASSERT_TRUE(s.Ok());
  auto w = Wheel100();
  // A 100-byte blob there would pass 32-bit offsets. The save is refused with a message naming 4
  // GB, and the wheel, the count and the file size all stay.
  EXPECT_FALSE(s.SaveWheel(*w));
  EXPECT_EQ(w->SavedIndex(), 0);
  EXPECT_EQ(s.Count(), 0);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_NE(dialogs_.Messages[0].Text.find("4 GB"), std::string::npos);
  EXPECT_EQ(fs::file_size(file_), at);
}

// ---- Crash and I/O failure at every write step

struct tOperation {
  // Name of the change, shown in failure messages.
  const char* name;
  std::function<void(const std::string& file)> prepare;     // writes the old store
  std::function<bool(tSavedWheels& store)> change;          // the change under test
};

// Most operations start from a store of three wheels, so first, middle and last each exist.
std::vector<tOperation> Operations() {
  auto two = [](const std::string& file) {
    tSavedWheels s(file);
    auto a = Wheel100();
    auto b = Wheel200();
    auto c = MakeWheel(5, 9, 1, 1, 4);
    s.SaveWheel(*a);
    s.SaveWheel(*b);
    s.SaveWheel(*c);
  };
  return {
      {"save", two, [](tSavedWheels& s) { auto w = MakeWheel(6, 30, 0, 3, 500); w->SetName("new"); return s.SaveWheel(*w); }},
      {"save into empty", [](const std::string& f) { tSavedWheels s(f); },
       [](tSavedWheels& s) { auto w = Wheel100(); return s.SaveWheel(*w); }},
      {"delete middle", two, [](tSavedWheels& s) { return s.Delete(1); }},
      {"delete last", two, [](tSavedWheels& s) { return s.Delete(2); }},
      {"delete first", two, [](tSavedWheels& s) { return s.Delete(0); }},
      {"rename", two, [](tSavedWheels& s) { return s.Rename(1, "renamed"); }},
      {"flag", two, [](tSavedWheels& s) { s.SetRetrievable(0, true); return s.WriteIndex(); }},
  };
}

// The bytes before and after an operation, run without failures.
std::pair<std::string, std::string> OldAndNew(const tOperation& op, const std::string& file, int& steps) {
  // Starts from a fresh file, counts the write steps of the change through the hook, and returns
  // the bytes before and after it.
  fs::remove(file);
  op.prepare(file);
  const std::string before = ReadFileBytes(file);
  int count = 0;
  {
    tSavedWheels s(file);
    SetStoreStepHook([&](int, const std::string&) {
      ++count;
      return tStoreStepAction::Continue;
    });
    EXPECT_TRUE(op.change(s)) << op.name;
    SetStoreStepHook({});
  }
  steps = count;
  return {before, ReadFileBytes(file)};
}

TEST_F(SavedWheels, CrashAtEveryStepLeavesOldOrNewStore) {
  for (const tOperation& op : Operations()) {
    int steps = 0;
    const auto [before, after] = OldAndNew(op, file_, steps);
    ASSERT_NE(before, after) << op.name;
    // At least 6 steps, so a crash is tried at several points of each change.
    ASSERT_GE(steps, 6) << op.name;
    for (tStoreStepAction action : {tStoreStepAction::Crash, tStoreStepAction::TornCrash}) {
      int sawOld = 0, sawNew = 0;
      // Each run restores the old bytes and makes only the step numbered at crash, so every step
      // is tried once.
      for (int at = 0; at < steps; ++at) {
        WriteFileBytes(file_, before);
        bool crashed = false;
        {
          tSavedWheels s(file_);
          SetStoreStepHook([&](int step, const std::string&) { return step == at ? action : tStoreStepAction::Continue; });
          try {
            op.change(s);
          } catch (const tSimulatedCrash&) {
            crashed = true;
          }
          SetStoreStepHook({});
        }
        EXPECT_TRUE(crashed) << op.name << " step " << at;
        dialogs_.Messages.clear();
        // Reopening must give the old or the new bytes exactly, with no journal left and no
        // message.
        tSavedWheels reopened(file_);
        EXPECT_TRUE(reopened.Ok()) << op.name << " step " << at;
        const std::string now = ReadFileBytes(file_);
        const bool isOld = now == before, isNew = now == after;
        EXPECT_TRUE(isOld || isNew) << op.name << " step " << at << " action " << static_cast<int>(action);
        sawOld += isOld;
        sawNew += isNew;
        EXPECT_FALSE(fs::exists(reopened.JournalName())) << op.name << " step " << at;
        EXPECT_TRUE(dialogs_.Messages.empty()) << op.name << " step " << at;
        // Every wheel of the recovered store can be read.
        for (int i = 0; i < reopened.Count(); ++i) {
          auto w = MakeWheel(3, 4, 0, 0, 0);
          EXPECT_TRUE(reopened.LoadWheel(*w, i)) << op.name << " step " << at << " wheel " << i;
        }
      }
      // Across the steps both outcomes must appear: a crash before the change takes effect keeps
      // the old store, a crash after it the new one.
      EXPECT_GT(sawOld, 0) << op.name;
      EXPECT_GT(sawNew, 0) << op.name;
    }
  }
}

TEST_F(SavedWheels, IoErrorAtEveryStepKeepsTheOldStore) {
  for (const tOperation& op : Operations()) {
    int steps = 0;
    const auto [before, after] = OldAndNew(op, file_, steps);
    for (int at = 0; at < steps; ++at) {
      WriteFileBytes(file_, before);
      dialogs_.Messages.clear();
      tSavedWheels s(file_);
      const int count = s.Count();
      const std::string name1 = s.WheelName(1);
      SetStoreStepHook([&](int step, const std::string&) {
        return step == at ? tStoreStepAction::Fail : tStoreStepAction::Continue;
      });
      // A failure at any step but the last one makes the change return false.
      const bool done = op.change(s);
      SetStoreStepHook({});
      const std::string now = ReadFileBytes(file_);
      if (done) {
        // Only the last folder sync may fail without undoing a finished change.
        EXPECT_EQ(now, after) << op.name << " step " << at;
        EXPECT_EQ(at, steps - 1) << op.name;
      } else {
        // A change that returned false leaves the old bytes, the count and the name in memory,
        // shows one message and leaves no journal.
        EXPECT_EQ(now, before) << op.name << " step " << at;
        EXPECT_EQ(s.Count(), count) << op.name << " step " << at;
        if (std::string(op.name) != "flag") {
          EXPECT_EQ(s.WheelName(1), name1) << op.name << " step " << at;
        }
        EXPECT_EQ(dialogs_.Messages.size(), 1u) << op.name << " step " << at;
        EXPECT_FALSE(fs::exists(s.JournalName())) << op.name << " step " << at;
        EXPECT_TRUE(s.Ok());
      }
    }
  }
}

TEST_F(SavedWheels, CrashDuringUpgradeFrom259) {
  std::vector<std::string> blobs;
  const std::string old = Make259(3, blobs);
  WriteFileBytes(file_, old);
  { tSavedWheels s(file_); }
  const std::string upgraded = Bytes();
  int steps = 0;
  WriteFileBytes(file_, old);
  SetStoreStepHook([&](int, const std::string&) {
    ++steps;
    return tStoreStepAction::Continue;
  });
  { tSavedWheels s(file_); }
  SetStoreStepHook({});
  ASSERT_GE(steps, 6);
  for (tStoreStepAction action : {tStoreStepAction::Crash, tStoreStepAction::TornCrash}) {
    for (int at = 0; at < steps; ++at) {
      WriteFileBytes(file_, old);
      // The crash comes from the constructor, since opening the file is what converts it.
      SetStoreStepHook([&](int step, const std::string&) { return step == at ? action : tStoreStepAction::Continue; });
      try {
        tSavedWheels s(file_);
        ADD_FAILURE() << "no crash at step " << at;
      } catch (const tSimulatedCrash&) {
      }
      SetStoreStepHook({});
      const std::string now = Bytes();
      // Right after a crash the file may be old, upgraded, or half-written with its journal beside
      // it. Opening again always finishes the upgrade.
      EXPECT_TRUE(now == old || now == upgraded || fs::exists(file_ + ".journal")) << at;
      tSavedWheels s(file_);
      EXPECT_EQ(Bytes(), upgraded) << at;
      EXPECT_EQ(s.Count(), 3) << at;
    }
  }
}

TEST_F(SavedWheels, CrashDuringBackupOrRestoreLeavesWholeFiles) {
  MakeTwo();
  const std::string two = Bytes();
  const std::string backup = dir_.File("copy.swbak");
  const std::string older = "older backup";
  for (int at = 0; at < 4; ++at) {
    WriteFileBytes(file_, two);
    WriteFileBytes(backup, older);
    {
      tSavedWheels s(file_);
      int seen = 0;
      // Counts only steps whose label starts with "Backup", so at numbers the backup's own steps.
      SetStoreStepHook([&](int, const std::string& what) {
        if (what.rfind("Backup", 0) != 0) return tStoreStepAction::Continue;
        return seen++ == at ? tStoreStepAction::TornCrash : tStoreStepAction::Continue;
      });
      try {
        s.Backup(backup);
      } catch (const tSimulatedCrash&) {
      }
      SetStoreStepHook({});
    }
    const std::string b = ReadFileBytes(backup);
    // A torn crash at any backup step leaves the backup either old or whole, and never touches the
    // store.
    EXPECT_TRUE(b == older || b == two) << at;
    EXPECT_EQ(Bytes(), two) << at;
  }
  WriteFileBytes(backup, two);
  std::string one;
  {
    tSavedWheels s(file_);
    s.Delete(0);
    one = Bytes();
  }
  for (int at = 0; at < 3; ++at) {
    WriteFileBytes(file_, one);
    {
      tSavedWheels s(file_);
      int seen = 0;
      // As above for the restore's steps: the store ends as it was or as the backup.
      SetStoreStepHook([&](int, const std::string& what) {
        if (what.rfind("Restore", 0) != 0) return tStoreStepAction::Continue;
        return seen++ == at ? tStoreStepAction::TornCrash : tStoreStepAction::Continue;
      });
      try {
        s.Restore(backup);
      } catch (const tSimulatedCrash&) {
      }
      SetStoreStepHook({});
    }
    tSavedWheels s(file_);
    const std::string now = Bytes();
    EXPECT_TRUE(now == one || now == two) << at;
    EXPECT_TRUE(s.Ok()) << at;
  }
}

TEST_F(SavedWheels, JournalOfAReplacedFileIsDiscarded) {
  MakeTwo();
  const std::string two = Bytes();
  // A valid-looking journal from another file (other inode) must not touch this one.
  const std::string other = dir_.File("other.sw");
  {
    tSavedWheels s(other);
    auto w = Wheel100();
    // Crashing the other store's save at step 3 leaves a journal beside it. Moving that journal
    // beside this store gives a well-formed journal of another file.
    SetStoreStepHook([](int step, const std::string&) {
      return step == 3 ? tStoreStepAction::Crash : tStoreStepAction::Continue;
    });
    EXPECT_THROW(s.SaveWheel(*w), tSimulatedCrash);
    SetStoreStepHook({});
  }
  fs::rename(other + ".journal", file_ + ".journal");
  tSavedWheels s(file_);
  // The foreign journal is removed and this store's bytes stay as they were.
  EXPECT_EQ(Bytes(), two);
  EXPECT_FALSE(fs::exists(file_ + ".journal"));
  EXPECT_EQ(s.Count(), 2);
}

// A link planted where the journal goes is never followed: its target keeps its bytes,
// a dangling one makes no file, and the change is made all the same.
TEST_F(SavedWheels, PlantedJournalLinkIsNotFollowed) {
  const std::string target = dir_.File("precious.txt");
  const std::string dangling = dir_.File("made-through-the-link.txt");
  // Run twice: once with a link to an existing file, once with a link to a path with no file.
  for (const std::string& to : {target, dangling}) {
    fs::remove(file_);
    if (to == target) WriteFileBytes(target, "precious bytes");
    tSavedWheels s(file_);
    fs::create_symlink(to, file_ + ".journal");
    auto w = Wheel100();
    EXPECT_TRUE(s.SaveWheel(*w)) << to;
    EXPECT_EQ(s.Count(), 1) << to;
    // symlink_status sees the link itself, so this shows the link was removed, not followed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file_ + ".journal"))) << to;
  }
  EXPECT_EQ(ReadFileBytes(target), "precious bytes");
  EXPECT_FALSE(fs::exists(dangling));
}

// A link in the journal's place when the store opens is removed unread.
TEST_F(SavedWheels, PlantedJournalLinkAtOpenIsDiscarded) {
  MakeTwo();
  const std::string two = Bytes();
  const std::string target = dir_.File("precious.txt");
  WriteFileBytes(target, "precious bytes");
  for (const std::string& to : {target, dir_.File("nothing-here")}) {
    // Linked to an existing file, then to a path with no file. Opening removes the link either
    // way, and the store and the target keep their bytes.
    fs::create_symlink(to, file_ + ".journal");
    tSavedWheels s(file_);
    EXPECT_TRUE(s.Ok()) << to;
    EXPECT_EQ(s.Count(), 2) << to;
    EXPECT_FALSE(fs::exists(fs::symlink_status(file_ + ".journal"))) << to;
  }
  EXPECT_EQ(Bytes(), two);
  EXPECT_EQ(ReadFileBytes(target), "precious bytes");
}

// Journals the fuzzer made, with the store's own identity and a good checksum: one too
// short for its head (read past its end), one whose region lies past the old length
// (it would be played back half). Both are discarded and the store stays as it was.
TEST_F(SavedWheels, MalformedJournalsAreDiscardedWhole) {
  MakeTwo();
  const std::string two = Bytes();
  struct stat st{};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  // Appends an 8-byte checksum, low byte first, folding each byte in by xor then multiply (the
  // FNV-1a form).
  auto withChecksum = [](std::string body) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body) {
      h ^= c;
      h *= 1099511628211ull;
    }
    for (int i = 0; i < 8; ++i) body += static_cast<char>(h >> (8 * i));
    return body;
  };
  // The journal carries this store's own device and inode, so only its contents can make it
  // refused.
  tJournal pastTheEnd;
  pastTheEnd.Device = st.st_dev;
  pastTheEnd.Inode = st.st_ino;
  pastTheEnd.OldLength = two.size();
  // The second region starts 4 bytes before the old end and is 8 bytes long, so half of it lies
  // past the old length.
  pastTheEnd.Regions = {{0, std::string(24, 'x')}, {two.size() - 4, "12345678"}};
  tJournal tooLong = pastTheEnd;
  // An old length of 2^32 cannot be a length of this store's file, which the 32-bit offsets keep
  // under 4 GiB.
  tooLong.OldLength = 0x100000000ull;
  tooLong.Regions = {{0, std::string(24, 'x')}};
  const std::string full = EncodeJournal(pastTheEnd);
  // The first 33 bytes with a new checksum (too short for the head), the whole past-the-end
  // journal, and the 2^32 one.
  const std::string journals[] = {withChecksum(full.substr(0, 33)), full, EncodeJournal(tooLong)};
  for (const std::string& journal : journals) {
    tJournal decoded;
    // DecodeJournal refuses each one, and opening the store then removes it without applying any
    // part of it.
    EXPECT_FALSE(DecodeJournal(journal, decoded));
    WriteFileBytes(file_ + ".journal", journal);
    tSavedWheels s(file_);
    EXPECT_TRUE(s.Ok());
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(Bytes(), two);
    EXPECT_FALSE(fs::exists(file_ + ".journal"));
  }
}

}  // namespace
}  // namespace tavo
