// One rule for each wheel format from outside: every path that reads the format (found
// from the readers registered beside their code) takes exactly the files its format's
// rule takes. A registered reader of a format without cases here fails the test.
#include "store/WheelFormats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "FixedClock.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "StoreTestHelpers.h"
#include "TestSupport.h"
#include "core/ByteOrder.h"
#include "platform/Clock.h"
#include "store/uSavedWheels.h"
#include "store/uWheelStream.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::MakeWheel;

// One case of a format's table: a named byte string and the verdict the format's rule must give.
// The same table judges the rule itself and then every registered reader of that format.
struct tCase {
  std::string name;
  std::string bytes;
  bool accepted;
};

// The bytes SaveToStream writes for the wheel; each case below starts from such a stream.
std::string Stream(const tFilteredWheel& wheel) {
  std::ostringstream out;
  SaveToStream(wheel, out);
  return out.str();
}

// Numbers 1 to 10 (the first a power number) of a game of 49, two filters, five results.
std::vector<tCase> SingleWheelCases() {
  // The byte offsets in the cases below (24, 26, 28, 29, 33) point into this stream's layout, so
  // changing these MakeWheel arguments can make them hit other fields.
  const std::string good = Stream(*MakeWheel(6, 10, 1, 2, 5));
  // Copies the good stream and applies one change, so each case differs from a valid stream by
  // exactly that change.
  auto with = [&](const std::function<void(std::string&)>& change) {
    std::string s = good;
    change(s);
    return s;
  };
  // Bytes after a whole stream do not make it refused (a newline, 1,000 more bytes), while a
  // stream one byte short, or bytes that are no stream at all, are refused.
  return {
      {"a stream", good, true},
      {"a stream and a newline", good + "\n", true},
      {"a stream and 1,000 bytes more", good + std::string(1000, 'x'), true},
      {"a stream cut short", good.substr(0, good.size() - 1), false},
      {"no stream", std::string(200, 'x'), false},
      {"a number twice", with([](std::string& s) { s[26] = 2; }), false},
      {"a number above the highest", with([](std::string& s) { s[33] = 60; }), false},
      {"number 0, of a number range that starts at 0", with([](std::string& s) { s[24] = 0; }), true},
      {"numbers out of order", with([](std::string& s) { std::swap(s[28], s[29]); }), false},
  };
}

// The version-259 form of a store: 80-byte records without the count of filters.
std::string As259(std::string store) {
  // Reads the record count at 6 and the index offset at 8 of the version-260 store, then rebuilds
  // the index after the blobs as version 259 writes it.
  const std::uint16_t count = GetU16(store.data() + 6);
  const std::uint32_t at = GetU32(store.data() + 8);
  std::string index;
  // Each 84-byte record keeps bytes 0 to 67 and 72 to 83, dropping the four bytes of the filter
  // count at 68. For example, two records become 160 bytes instead of 168.
  for (std::uint16_t i = 0; i < count; ++i) index += store.substr(at + 84u * i, 68) + store.substr(at + 84u * i + 72, 12);
  // Cuts the store at the old index offset, so the blobs keep their offsets and the shortened
  // index is appended in its place.
  store.resize(at);
  // The version is stored low byte first at 4 and 5.
  store[4] = static_cast<char>(259 & 0xFF);
  store[5] = static_cast<char>(259 >> 8);
  return store + index;
}

// A full pick-6 wheel of 11 numbers (a blob of 35 bytes at 24) and a filtered one.
std::vector<tCase> SavedWheelsCases(const test::TempDir& dir) {
  // The block that follows closes the store before its bytes are read, so the file read back is
  // complete.
  const std::string file = dir.File("cases.sw");
  {
    tSavedWheels s(file);
    s.SaveWheel(*MakeWheel(6, 11, 0, 0, 0));
    s.SaveWheel(*MakeWheel(6, 20, 1, 2, 5));
  }
  const std::string good = test::ReadFileBytes(file);
  const std::string blankHeader = EncodeSavedWheelsHeader(BlankSavedWheelsHeader());
  // Where the index begins, so the cases can change fields of an index record by offset from it.
  const std::size_t index = GetU32(good.data() + 8);
  auto with = [&](const std::function<void(std::string&)>& change) {
    std::string s = good;
    change(s);
    return s;
  };
  // A blank store, even with bytes behind it, and the version-259 form are accepted. The later
  // cases change one record's number count or highest number, or one number in the first blob.
  return {
      {"two wheels", good, true},
      {"two wheels and 16 bytes behind the index", good + std::string(16, 'x'), true},
      {"a blank store", blankHeader, true},
      {"a blank store and a byte behind", blankHeader + "x", true},
      {"a blank store and 333 bytes behind", blankHeader + std::string(333, '\0'), true},
      {"the version-259 form", As259(good), true},
      {"the index cut short", good.substr(0, good.size() - 1), false},
      {"no store", std::string(200, 'x'), false},
      {"the index gives 4 numbers for 11", with([&](std::string& s) { s[index + 2] = 4; }), false},
      {"the index gives another highest number", with([&](std::string& s) { s[index + 84 + 3] = 60; }), false},
      {"a wheel with a number twice", with([](std::string& s) { s[24 + 24 + 3] = 3; }), false},
      {"a wheel with 60 in a game of 49", with([](std::string& s) { s[24 + 24 + 10] = 60; }), false},
      {"a wheel with numbers out of order", with([](std::string& s) { std::swap(s[24 + 24], s[24 + 25]); }), false},
  };
}

// Pins the clock and swaps in recording dialogs, so saved dates are fixed and no message reaches
// the user. TearDown undoes both in the reverse order.
class WheelFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(&clock_);
    dialogsGuard_.emplace(&dialogs_);
  }
  void TearDown() override {
    dialogsGuard_.reset();
    SetClock(nullptr);
  }
  tFixedClock clock_{46006.75};
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
  test::TempDir dir_;
};

TEST_F(WheelFormats, EveryReaderTakesWhatItsFormatsRuleTakes) {
  std::map<tWheelFormat, std::vector<tCase>> table = {
      {tWheelFormat::SingleWheel, SingleWheelCases()},
      {tWheelFormat::SavedWheels, SavedWheelsCases(dir_)},
  };
  // The rule itself gives each case's verdict.
  for (const auto& [format, cases] : table)
    for (const tCase& c : cases) {
      std::string reason;
      EXPECT_EQ(WheelFormatAccepts(format, c.bytes, reason), c.accepted) << WheelFormatName(format) << ": " << c.name;
    }

  // Counts the registered readers of each format, so that a format with cases but no reader fails
  // at the end.
  std::map<tWheelFormat, int> readers;
  int run = 0;
  for (const tWheelFileReader& reader : WheelFileReaders()) {
    const auto cases = table.find(reader.Format);
    // A reader of a format without a table cannot be judged: the test fails and skips that reader.
    if (cases == table.end()) {
      ADD_FAILURE() << reader.Path << " reads the " << WheelFormatName(reader.Format) << ", which has no cases here";
      continue;
    }
    ++readers[reader.Format];
    for (const tCase& c : cases->second) {
      // Each run of a case gets its own numbered folder, so files a reader made for one case
      // cannot be found by the next.
      const fs::path folder = dir_.Path() / std::to_string(++run);
      fs::create_directories(folder);
      // Readers get their files through this: it writes the bytes under the given name in the
      // run's folder and returns that path.
      auto makeFile = [&](const std::string& name, const std::string& bytes) {
        test::WriteFileBytes((folder / name).string(), bytes);
        return (folder / name).string();
      };
      EXPECT_EQ(reader.Read(c.bytes, makeFile), c.accepted)
          << reader.Path << " (" << WheelFormatName(reader.Format) << "): " << c.name;
    }
  }
  // operator[] gives 0 for a format no reader named, so a table entry without a reader fails here.
  for (const auto& entry : table)
    EXPECT_GT(readers[entry.first], 0) << "no reader of the " << WheelFormatName(entry.first) << " is registered";
}

}  // namespace
}  // namespace tavo
