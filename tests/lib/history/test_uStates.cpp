/*
 * Exercises tStateAbbrev, which turns "code=name;others" lines into a lookup of state names and of
 * the other states a multi-state code covers, and LocateAbbrevFile. LocateAbbrevFile chooses the
 * abbreviation file among three copies: one installed beside the program, a shared one under the
 * documents folder and, when the program sits in a suite, one in the suite folder. tLayout builds
 * those folders in a temporary directory, so each locate test runs against real files and real
 * sizes. kNowhere names paths that do not exist, so a tStateAbbrev built on it is filled by
 * LoadText alone.
 */
#include "history/uStates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/QorUtilsFiles.h"
#include "TestSupport.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

const tAbbrevLocations kNowhere{"/nonexistent/prog/tavo", "/nonexistent/docs/"};

// Lookups ignore case, and the first line for a code wins: the later "ny=Second New York" leaves
// NameOf("ny") as "New York". A line ending in a lone "\n" is still read, and so is the last line,
// "fr=France;", which has no line end at all.
TEST(StateAbbrev, NameOfAndOtherStates) {
  const std::string longName(5000, 'x');
  tStateAbbrev a(kNowhere);
  a.LoadText(
      "ny=New York\r\n"
      "\r\n"
      "pb=Multi-State Powerball;ny,nj\r\n"
      "can=Canada\r\n"
      "no equals sign here\r\n"
      "=orphan\r\n"
      "xx=;aa,bb\r\n"
      "ln=" + longName + "\r\n"
      "ny=Second New York\n"
      "fr=France;");
  EXPECT_EQ(a.NameOf("ny"), "New York");
  EXPECT_EQ(a.NameOf("NY"), "New York");
  EXPECT_EQ(a.NameOf("Ny"), "New York");
  EXPECT_EQ(a.OtherStates("ny"), "");  // no ";"
  EXPECT_EQ(a.NameOf("pb"), "Multi-State Powerball");
  EXPECT_EQ(a.OtherStates("PB"), "ny,nj");
  EXPECT_EQ(a.NameOf("can"), "Canada");
  EXPECT_EQ(a.NameOf("ln"), longName);
  EXPECT_EQ(a.NameOf("fr"), "France");
  EXPECT_EQ(a.OtherStates("fr"), "");
  EXPECT_EQ(a.OtherStates("xx"), "aa,bb");
  // A missing code of three characters is reported as a country. Any other length, the empty code
  // and four characters included, is reported as a state.
  EXPECT_EQ(a.NameOf("zz"), ".No state for zz");
  EXPECT_EQ(a.NameOf("zzz"), ".No country for zzz");
  EXPECT_EQ(a.NameOf("abcd"), ".No state for abcd");
  EXPECT_EQ(a.NameOf(""), ".No state for ");
  EXPECT_EQ(a.OtherStates("zz"), "");
}

// A state code ends the dialog's "path;state" answer: one holding ";" is refused.
TEST(StateAbbrev, CodesHoldingASemicolonAreRefused) {
  tStateAbbrev a(kNowhere);
  a.LoadText(
      "mm=Multi-State Mega;ny,nj;pa\r\n"
      "m2=Two;;ny\r\n"
      "m3=Three;ca,nj;,fl\r\n"
      "n;j=New;Jersey\r\n");
  EXPECT_EQ(a.NameOf("mm"), "Multi-State Mega");
  // The other states are the text after the first ";", split at commas, and any code holding a ";"
  // is dropped. So "ny,nj;pa" keeps only "ny", ";ny" keeps nothing and "ca,nj;,fl" keeps "ca" and
  // "fl". The line keyed "n;j" is refused, which leaves three entries.
  EXPECT_EQ(a.OtherStates("mm"), "ny");
  EXPECT_EQ(a.OtherStates("m2"), "");
  EXPECT_EQ(a.OtherStates("m3"), "ca,fl");
  EXPECT_EQ(a.NameOf("n;j"), ".No country for n;j");
  EXPECT_EQ(a.Count(), 3);
}

// A program folder, a documents folder and the copies of the file.
struct tLayout {
  TempDir root;
  std::string docs, shared, programPath, installed;
  // With suite set, the program folder sits two levels under a suite folder that holds a marker
  // executable. Suite() names the abbreviation file one level above the program folder.
  explicit tLayout(bool suite) {
    docs = root.File("docs") + "/";
    fs::create_directories(docs + "corvanta");
    shared = docs + "corvanta/abbrev.dat";
    std::string programFolder;
    if (suite) {
      programFolder = root.File("suite/NZ/prog") + "/";
      fs::create_directories(programFolder);
      WriteFileBytes(root.File("suite/nzmenu.exe"), "x");
    } else {
      programFolder = root.File("opt/tavo") + "/";
    }
    fs::create_directories(programFolder);
    programPath = programFolder + "nessatavo";
    installed = programFolder + "abbrev.dat";
  }
  tAbbrevLocations Where() const { return {programPath, docs}; }
  std::string Suite() const { return root.File("suite/NZ/abbrev.dat"); }
};

std::string Lines(int count, const std::string& name) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "c" + std::to_string(i) + "=" + name + "\r\n";
  return s;
}

TEST(LocateAbbrevFile, InstalledCopyRefreshesTheSharedOne) {
  tLayout l(false);
  WriteFileBytes(l.installed, Lines(20, "Installed"));
  EXPECT_EQ(LocateAbbrevFile(l.Where()), l.shared);  // shared missing: copied
  EXPECT_EQ(ReadFileBytes(l.shared), Lines(20, "Installed"));

  // "SharedXXX" and "Installed" have the same length, so both files are equally large and the
  // shared copy survives.
  WriteFileBytes(l.shared, Lines(20, "SharedXXX"));  // as large or larger: kept
  EXPECT_EQ(LocateAbbrevFile(l.Where()), l.shared);
  EXPECT_EQ(ReadFileBytes(l.shared), Lines(20, "SharedXXX"));

  WriteFileBytes(l.shared, Lines(2, "Old"));  // smaller: replaced
  LocateAbbrevFile(l.Where());
  EXPECT_EQ(ReadFileBytes(l.shared), Lines(20, "Installed"));
}

TEST(LocateAbbrevFile, SharedFolderIsMadeWhenMissing) {
  tLayout l(false);
  fs::remove_all(l.docs + "corvanta");
  WriteFileBytes(l.installed, "ny=New York\r\n");
  tStateAbbrev a(l.Where());
  EXPECT_EQ(a.FileName(), l.shared);
  EXPECT_EQ(a.NameOf("ny"), "New York");
}

TEST(LocateAbbrevFile, NoFileGivesAnEmptyList) {
  tLayout l(false);
  tStateAbbrev a(l.Where());
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.NameOf("ny"), ".No state for ny");
  EXPECT_EQ(a.OtherStates("pb"), "");
}

TEST(LocateAbbrevFile, SuiteCopy) {
  {
    // A small suite copy without a shared one is not used.
    tLayout l(true);
    // With no installed copy either, the shared path is returned even though no file is there.
    WriteFileBytes(l.Suite(), "ny=Suite\r\n");
    EXPECT_EQ(LocateAbbrevFile(l.Where()), l.shared);
  }
  {
    // A larger shared copy replaces it and the suite copy is used, however small.
    tLayout l(true);
    WriteFileBytes(l.Suite(), "ny=S\r\n");
    WriteFileBytes(l.shared, "ny=Shared\r\n");
    EXPECT_EQ(LocateAbbrevFile(l.Where()), l.Suite());
    EXPECT_EQ(ReadFileBytes(l.Suite()), "ny=Shared\r\n");
  }
  {
    // A missing suite copy is made from the shared one.
    tLayout l(true);
    WriteFileBytes(l.shared, "ny=Shared\r\n");
    tStateAbbrev a(l.Where());
    EXPECT_EQ(a.FileName(), l.Suite());
    EXPECT_EQ(a.NameOf("NY"), "Shared");
  }
  {
    // A suite copy above 100 bytes wins over a smaller shared one.
    tLayout l(true);
    // Lines(20, ...) gives ten 10-byte lines c0..c9 and ten 11-byte lines c10..c19, 210 bytes in
    // all. That is far above the 11-byte shared copy, and the suite copy is left untouched.
    WriteFileBytes(l.Suite(), Lines(20, "Suite"));
    WriteFileBytes(l.shared, "ny=Shared\r\n");
    EXPECT_EQ(LocateAbbrevFile(l.Where()), l.Suite());
    EXPECT_EQ(ReadFileBytes(l.Suite()), Lines(20, "Suite"));
  }
}

TEST(StateAbbrev, ShippedFile) {
  const char* source = std::getenv("TAVO_SOURCE_DIR");
  // TAVO_SOURCE_DIR must name the source tree; without it the test stops here.
  ASSERT_NE(source, nullptr);
  tLayout l(false);
  WriteFileBytes(l.installed, ReadFileBytes(std::string(source) + "/data/abbrev.dat"));
  tStateAbbrev a(l.Where());
  EXPECT_EQ(a.NameOf("ny"), "New York");
  EXPECT_EQ(a.NameOf("on"), "Ontario");
  EXPECT_EQ(a.NameOf("can"), "Canada");
  EXPECT_EQ(a.NameOf("fra"), "France");
  EXPECT_EQ(a.NameOf("pb"), "Multi-State Powerball");
  EXPECT_NE(a.OtherStates("pb").find("ny"), std::string::npos);
  EXPECT_EQ(a.OtherStates("ts"), "me,nh,vt");
  EXPECT_EQ(a.OtherStates("ny"), "");
}

}  // namespace
}  // namespace tavo
