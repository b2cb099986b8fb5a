/*
 * Tests the product table, the parsing of product sets, the product inventory and the rules that
 * decide whether an alert entry names a file. Rows builds a product set from row indexes, and
 * Touch creates a one-byte file with its folders. The Inventory fixture builds a temporary tree of
 * special folders and installs it with SetInventoryPlaces. It removes it again with nullptr in
 * TearDown, so no later test scans a deleted tree. Eligibility adds an Ambrine install, so the
 * inventory is rows 0 and 1. It then runs AlertEligible under a clock pinned to a chosen day.
 */
#include "web/uEligible.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "FixedClock.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "files/uLogging.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Sets bit r for each row r, so Rows({0, 13}) is 1 | 8192 = 8193.
tProductSet Rows(std::initializer_list<int> rows) {
  tProductSet set = 0;
  for (int r : rows) set |= 1u << r;
  return set;
}

// The parent folders are created first because the file may sit several new folders deep.
void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  test::WriteFileBytes(path, "x");
}

// Each code must be one lower-case letter or digit, optionally followed by one of '*', '+' or '#',
// and no code may appear twice.
TEST(Products, TableHasUniqueLowerCaseCodes) {
  std::set<std::string> codes;
  for (const auto& row : ProductTable()) {
    const std::string code = row.Code;
    ASSERT_TRUE(code.size() == 1 || code.size() == 2) << code;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(code[0])) || std::isdigit(static_cast<unsigned char>(code[0])));
    if (code.size() == 2) {
      EXPECT_NE(std::string("*+#").find(code[1]), std::string::npos) << code;
    }
    EXPECT_TRUE(codes.insert(code).second) << code;
  }
  int shortcuts = 0, markers = 0;
  // The comma operator adds both counts in one pass; each bool adds 0 or 1, so exactly five rows
  // are shortcuts and one row carries a marker.
  for (const auto& row : ProductTable()) shortcuts += row.Shortcut, markers += row.Marker != nullptr;
  EXPECT_EQ(shortcuts, 5);
  EXPECT_EQ(markers, 1);
}

TEST(Products, IndexOfCode) {
  const struct {
    const char* code;
    int row;
  } cases[] = {{"t", 0}, {"a", 1}, {"b", 10}, {"b*", 11}, {"b+", 12}, {"b#", 13}, {"g", 20},
               {"T", -1}, {"", -1}, {"zz", -1}, {"b ", -1}, {"any", -1}};
  for (const auto& c : cases) EXPECT_EQ(ProductIndexOfCode(c.code), c.row) << c.code;
}

// Codes are separated by spaces, and runs of spaces are skipped. Unknown words are ignored. The
// first "any" or "none" fixes the result and every later word is ignored: "none t" gives 0 and
// "any none" gives all. ProductSetText lists 1-based row numbers, so rows 0, 2 and 20 print as
// "1,3,21".
TEST(Products, SetFromCodes) {
  EXPECT_EQ(ProductSetFromCodes("t  a"), Rows({0, 1}));
  EXPECT_EQ(ProductSetFromCodes("t nosuch b#"), Rows({0, 13}));
  EXPECT_EQ(ProductSetFromCodes(""), 0u);
  EXPECT_EQ(ProductSetFromCodes("t any"), kAllProducts);
  EXPECT_EQ(ProductSetFromCodes("none t"), 0u);
  EXPECT_EQ(ProductSetFromCodes("any none"), kAllProducts);
  EXPECT_EQ(ProductSetText(Rows({0, 2, 20})), "1,3,21");
}

// A marker word in a folder of the path gives row 8, and a program file name gives its row. A
// product row that is not a shortcut, such as 11, gives -1, as does any unrelated program.
TEST(Products, OfShortcut) {
  EXPECT_EQ(ProductOfShortcut("/opt/corvanta/product8/run"), 8);  // the marker word
  EXPECT_EQ(ProductOfShortcut("/opt/x/product7.exe"), 7);
  EXPECT_EQ(ProductOfShortcut("/opt/x/nessatavo.exe"), 0);
  EXPECT_EQ(ProductOfShortcut("/opt/x/product11.exe"), -1);  // not a shortcut row
  EXPECT_EQ(ProductOfShortcut("/usr/bin/gedit"), -1);
}

// Temporary special folders and drive root for the inventory.
class Inventory : public ::testing::Test {
 protected:
  // Folder places end in "/", while ProgramPath names a file whose name ("nessatavo") is what
  // gives row 0. The folders must exist before the scan.
  void SetUp() override {
    places_.ProgramPath = dir_.File("apps/suite/app/nessatavo");
    places_.ProgramFiles = dir_.File("progs") + "/";
    places_.CommonDocs = dir_.File("docs") + "/";
    places_.Desktop = dir_.File("desk") + "/";
    places_.DriveRoot = dir_.File("root") + "/";
    for (const char* d : {"apps/suite/app", "progs", "docs", "desk", "root"}) fs::create_directories(dir_.Path() / d);
    SetInventoryPlaces(&places_);
  }
  void TearDown() override { SetInventoryPlaces(nullptr); }
  test::TempDir dir_;
  tInventoryPlaces places_;
};

// Row 4 comes from nzmenu.exe, rows 7 and 8 come from the desktop entries, and the drive rows come
// from .dat files in three folders. Rows 14 and 19 are absent because those folders are not
// searched. Row 17, named only by a desktop entry, is not expected either.
TEST_F(Inventory, EachWayOfFindingAProduct) {
  Touch(dir_.Path() / "docs/corvanta/ambrine/Ambrine.exe");       // candidate folder A, case ignored
  Touch(dir_.Path() / "apps/suite/app/product5.exe");              // the program's folder
  Touch(dir_.Path() / "apps/suite/product11.exe");                 // its parent
  Touch(dir_.Path() / "root/corvanta/nz/product12.exe");           // M
  Touch(dir_.Path() / "progs/corvanta/Product6.EXE");              // P
  Touch(dir_.Path() / "root/corvanta/product9.dat");               // first fixed folder
  Touch(dir_.Path() / "root/nz/nzmenu.exe");                       // second fixed folder
  Touch(dir_.Path() / "apps/suite/Data10/product10.dat");          // a drive row in the parent folder
  Touch(dir_.Path() / "root/nz/product13.dat");                    // a drive row in N
  Touch(dir_.Path() / "root/corvanta/nz/product18.dat");           // a drive row in M
  Touch(dir_.Path() / "apps/product14.exe");                       // above the parent: not looked at
  Touch(dir_.Path() / "root/product19.exe");                       // the bare root: not looked at
  test::WriteFileBytes(dir_.Path() / "desk/seven.desktop", "[Desktop Entry]\nType=Application\nExec=/opt/x/Product7.exe %f\n");
  test::WriteFileBytes(dir_.Path() / "desk/eight.desktop", "[Desktop Entry]\nExec=/srv/product8/launch\n");
  test::WriteFileBytes(dir_.Path() / "desk/other.desktop", "[Desktop Entry]\nExec=/usr/bin/product17.exe\n");
  // Comparing the text rather than the raw sets makes a failure print readable row numbers.
  EXPECT_EQ(ProductSetText(ComputeProductInventory(places_)), ProductSetText(Rows({0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18})));
}

// With the program renamed, not even row 0 is found. The empty result is not kept, so the next
// call scans again and finds product5. Once the set is non-empty, it is reused even though
// product6 now exists.
TEST_F(Inventory, KeptForTheRunUnlessEmpty) {
  places_.ProgramPath = dir_.File("apps/suite/app/other");
  SetInventoryPlaces(&places_);
  EXPECT_EQ(ProductInventory(), 0u);
  Touch(dir_.Path() / "apps/suite/app/product5.exe");
  EXPECT_EQ(ProductInventory(), Rows({5}));  // an empty set is computed again
  Touch(dir_.Path() / "apps/suite/app/product6.exe");
  EXPECT_EQ(ProductInventory(), Rows({5}));  // kept
}

// The eligibility rules on the inventory {Tavo, Ambrine} and a pinned day.
class Eligibility : public Inventory {
 protected:
  // Adds row 1, so the inventory logged later reads "1,2".
  void SetUp() override {
    Inventory::SetUp();
    Touch(dir_.Path() / "docs/corvanta/ambrine/ambrine.exe");
  }
  std::string On(int y, int m, int d, const std::string& entry) {
    // EncodeDate gives a day number, so adding 0.75 pins the time three quarters into that day.
    // The guard restores the clock when On returns.
    tFixedClock clock(EncodeDate(y, m, d) + 0.75);
    test::tScopedClock guard(&clock);
    // Cases that expect "" prove that AlertEligible clears the name rather than leaving
    // "unchanged".
    std::string file = "unchanged";
    AlertEligible(entry, file);
    return file;
  }
};

// The fields after "name=" are the start date, the number of days, the text, RequireAll,
// RequireNone and RequireOne. A start of 1/15 with 10 days accepts 1/15 through 1/25 and refuses
// 1/14 and 1/26. The result is the lower-cased name plus ".dat". "k" is not installed, so "t k" as
// RequireAll and "k 5" as RequireOne both refuse. "any" as RequireNone refuses because installed
// rows count too.
TEST_F(Eligibility, TableOfEntries) {
  const struct {
    int y, m, d;
    const char* entry;
    const char* file;
  } cases[] = {
      {2024, 1, 14, "hello=1/15/2024,10,News,,,", ""},
      {2024, 1, 15, "hello=1/15/2024,10,News,,,", "hello.dat"},
      {2024, 1, 25, "hello=1/15/2024,10,News,,,", "hello.dat"},
      {2024, 1, 26, "hello=1/15/2024,10,News,,,", ""},
      {2024, 1, 15, "hello=1/15/24,10,News,,,", ""},  // seven characters never read as a date
      {2024, 1, 20, "hello=1/15/24,10,News,,,", ""},
      {2024, 1, 20, "Hello=01/15/2024,10,News", "hello.dat"},
      {2024, 1, 20, "hello=nonsense,10,News,,,", ""},
      {2024, 1, 20, "hello=1/15/2024,10,News,t a,,", "hello.dat"},
      {2024, 1, 20, "hello=1/15/2024,10,News,t k,,", ""},      // one of two installed
      {2024, 1, 20, "hello=1/15/2024,10,News,,any,", ""},       // every program counts
      {2024, 1, 20, "hello=1/15/2024,10,News,,k 5,", "hello.dat"},
      {2024, 1, 20, "hello=1/15/2024,10,News,,,none", "hello.dat"},  // the empty set does not restrict
      {2024, 1, 20, "hello=1/15/2024,10,News,,,k 5", ""},
      {2024, 1, 20, "hello=1/15/2024,10,News,,,k a", "hello.dat"},
      {2024, 1, 20, "hello=1/15/2024,10,\"Hi, Tavo users\",t,,", "hello.dat"},  // the quoted comma stays
      {2024, 1, 20, "hello=1/15/2024,10,\"Hi, others\",,t,", ""},
      // A quote left open is refused: the RequireNone behind it still holds.
      {2024, 1, 20, "news=1/15/2024,10,\"Hello,,t,", ""},
      {2024, 1, 20, "news=1/15/2024,10,Hello,,t,", ""},
      {2024, 1, 20, "news=1/15/2024,10,\"Hello,,,", ""},
      {2024, 1, 20, "news=1/15/2024,10,Say \"hi\" now,,,", "news.dat"},
  };
  // The message prints month and day only, because every case is in January 2024.
  for (const auto& c : cases) EXPECT_EQ(On(c.y, c.m, c.d, c.entry), c.file) << c.entry << " on " << c.m << "/" << c.d;
}

// Each On call logs why it refused or which file it chose. The inventory line shows the 1-based
// rows 1 and 2.
TEST_F(Eligibility, RulesAreLogged) {
  test::TempDir logDir;
  InitLog(logDir.File("tavo.ini"), true);
  On(2024, 1, 20, "hello=1/15/2024,10,News,t k,,");
  On(2024, 1, 20, "hello=1/15/2024,10,News,,a,");
  On(2024, 1, 20, "hello=1/15/2024,10,News,,,k");
  On(2024, 1, 20, "hello=1/15/2024,10,News,,,");
  On(2024, 1, 20, "news=1/15/2024,10,\"Hello,,t,");
  // Logging is switched off before the log is read, and the file name is cleared afterwards, so
  // later tests do not write into this temporary folder.
  LogEnabled = false;
  const std::string log = test::ReadFileBytes(logDir.File("tavo.log"));
  LogFileName.clear();
  for (const char* line : {"AlertEligible: Inventory=1,2", "Missing one of RequireAll=1,3", "Has ReqireNone: 2",
                           "Does not have ReqireOne: 3", "Result = hello.dat",
                           "AlertEligible: <news> refused, its quotes are unbalanced"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
}  // namespace tavo
