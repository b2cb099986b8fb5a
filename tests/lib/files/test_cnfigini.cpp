/*
 * Exercises tConfig, an INI settings store that loads a file into memory, answers reads by section
 * and key ignoring case, and writes the whole text back on Save or, once modified, when destroyed.
 * The written text uses CRLF line ends and puts a blank line after each section. While
 * DeleteDefaults is set, the Def writes drop a key whose value equals its default. Several named
 * Def writes also make their section the current one that the Cur methods use. Further tests cover
 * typed reads, form placement, locked and unwritable files, and tMemIniFile, IniLineText and
 * SetIniValueInText, which turn line breaks and control bytes into spaces so that a value never
 * starts a line.
 */
#include "files/cnfigini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "FilesTestSupport.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "files/uLogging.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Stands in for a window. It records what ReadFormPlacement applies and reports what
// WriteFormPlacement stores.
class tFakeForm final : public tFormPlacementTarget {
 public:
  int Left() const override { return l; }
  int Top() const override { return t; }
  int Width() const override { return w; }
  int Height() const override { return h; }
  bool IsMaximized() const override { return maximized; }
  void SetBounds(int left, int top, int width, int height) override {
    l = left, t = top, w = width, h = height;
    // Counting calls lets a test tell a skipped placement apart from one that happened to set
    // equal bounds.
    ++setCount;
  }
  void Maximize() override { maximized = true; }
  // The starting bounds 1, 2, 3 and 4 are not produced by any case, so a form that was never
  // touched stays recognisable.
  int l = 1, t = 2, w = 3, h = 4, setCount = 0;
  bool maximized = false;
};

TEST(Config, RoundTripKeepsOrderAndForm) {
  TempDir dir;
  const std::string f = dir.File("tavo.ini");
  const std::string text = "[Tavo]\r\nZeta=1\r\nalpha=two words\r\n\r\n[Printer]\r\nFont=Arial\r\n\r\n";
  WriteFileBytes(f, text);
  {
    tConfig c(f);
    EXPECT_EQ(c.GetString("TAVO", "ZETA", "x"), "1");  // names ignoring case
    EXPECT_EQ(c.ReadSections(), (std::vector<std::string>{"Tavo", "Printer"}));
    EXPECT_EQ(c.ReadSection("tavo"), (std::vector<std::string>{"Zeta", "alpha"}));
    // Saving an unchanged load gives back the same bytes because the input already has the CRLF
    // and blank-line layout the writer produces.
    EXPECT_TRUE(c.Save());
  }
  EXPECT_EQ(ReadFileBytes(f), text);
  {
    tConfig c(f);
    c.WriteStringDef("Printer", "Margin", "5", "0");
    // Only the first "=" splits a line, so a value may itself hold "=" and still read back as
    // "a=b".
    c.WriteStringDef("WinCheck", "Last", "a=b", "");
    // The line keeps its place but takes the name's new spelling, as the expected "ZETA=9" shows.
    c.WriteStringDef("tavo", "ZETA", "9", "0");  // an existing key keeps its place
    EXPECT_FALSE(c.CurrentSection.empty());
  }
  // No Save was called, so these bytes come from the destructor, which writes because the object
  // was modified.
  EXPECT_EQ(ReadFileBytes(f),
            "[Tavo]\r\nZETA=9\r\nalpha=two words\r\n\r\n[Printer]\r\nFont=Arial\r\nMargin=5\r\n\r\n"
            "[WinCheck]\r\nLast=a=b\r\n\r\n");
  tConfig c(f);
  EXPECT_EQ(c.GetString("wincheck", "last", ""), "a=b");
}

TEST(Config, DefaultDeletingWrites) {
  TempDir dir;
  tConfig c(dir.File("d.ini"));
  EXPECT_TRUE(c.DeleteDefaults);
  // Without a current section nothing happens, Modified included.
  c.WriteCurStringDef("k", "v", "d");
  EXPECT_FALSE(c.Modified);
  EXPECT_TRUE(c.ReadSections().empty());

  // The named write also opens "S", which is what the Cur calls below rely on.
  c.WriteIntegerDef("S", "n", 5, 0);
  EXPECT_EQ(c.CurrentSection, "S");
  EXPECT_TRUE(c.Modified);
  EXPECT_EQ(c.GetCurInteger("n", -1), 5);
  c.WriteCurIntegerDef("n", 0, 0);  // equal to the default: removed
  EXPECT_FALSE(c.CurKeyExists("n"));
  c.WriteCurIntegerDef("n", 7, 0);  // stored again
  EXPECT_EQ(c.GetInteger("s", "N", 0), 7);

  // The value differs from the default only by case, so it is kept.
  c.WriteStringDef("S", "t", "Abc", "abc");  // strings compared with case
  EXPECT_EQ(c.GetCurString("t", ""), "Abc");
  c.WriteCurInt64Def("big", 5000000000LL, 0);
  EXPECT_EQ(c.GetCurString("big", ""), "5000000000");
  c.WriteCurBoolDef("on", true, false);
  EXPECT_EQ(c.GetCurString("on", ""), "1");
  // A false value differs from a true default and is written as "0".
  c.WriteBoolDef("S", "off", false, true);
  EXPECT_EQ(c.GetCurString("off", ""), "0");
  EXPECT_FALSE(c.GetBool("S", "off", true));

  c.SetDeleteDefaults(false);
  c.WriteCurIntegerDef("n", 0, 0);  // left as it is
  EXPECT_EQ(c.GetCurInteger("n", 0), 7);
  c.DeleteDefault("S", "n");
  EXPECT_TRUE(c.CurKeyExists("n"));
  c.SetDeleteDefaults(true);
  c.DeleteDefault("S", "n");
  EXPECT_FALSE(c.KeyExists("S", "n"));
}

TEST(Config, CurrentSectionIsShared) {
  TempDir dir;
  tConfig c(dir.File("c.ini"));
  // The section does not exist yet, so OpenSection returns false, but it still becomes current.
  EXPECT_FALSE(c.OpenSection("Tavo"));
  EXPECT_TRUE(c.HasCurrentSection());
  c.WriteStringDef("FilterSets", "a", "1", "");
  c.GetString("Other", "x", "");             // named reads leave it alone
  c.WriteFloatDef("Other", "f", 1.5, 0);     // and so does WriteFloatDef
  c.WriteCurStringDef("b", "2", "");
  EXPECT_EQ(c.GetString("FilterSets", "b", ""), "2");
  // "other" matches "Other" ignoring case, and the section now exists, so this returns true.
  EXPECT_TRUE(c.OpenSection("other"));
  EXPECT_EQ(c.GetCurString("f", ""), "1.5");
}

TEST(Config, FloatsUseAPointWhateverTheLocale) {
  TempDir dir;
  tFormatSettings german = test::EnglishFormat();
  german.DecimalSeparator = ',';
  german.ThousandSeparator = ".";
  ScopedFormatSettings scoped(german);
  tConfig c(dir.File("f.ini"));
  c.WriteFloatDef("S", "x", 0.1234567, 0);
  // The value is kept to six significant digits, and the point is used even though the locale's
  // separator is a comma.
  EXPECT_EQ(c.GetString("S", "x", ""), "0.123457");
  EXPECT_DOUBLE_EQ(c.ReadFloat("S", "x", 0), 0.123457);
  c.WriteString("S", "y", "2,5");  // a value in the locale's form still reads
  EXPECT_DOUBLE_EQ(c.ReadFloat("S", "y", 0), 2.5);
  c.WriteString("S", "z", "abc");
  // Text that parses in neither form gives the caller's default.
  EXPECT_DOUBLE_EQ(c.ReadFloat("S", "z", 9), 9);
  c.WriteFloatDef("S", "x", 0, 0);
  EXPECT_FALSE(c.KeyExists("S", "x"));
  c.WriteFloatDef("S", "e", 1e20, 0);
  // Large values use exponent form with a capital E and no sign or leading zeros.
  EXPECT_EQ(c.GetString("S", "e", ""), "1E20");
}

TEST(Config, DatesAndTimes) {
  TempDir dir;
  ScopedFormatSettings english(test::EnglishFormat());
  tConfig c(dir.File("t.ini"));
  const tDateTime day = EncodeDate(2026, 3, 7);
  c.WriteDate("S", "d", day);
  // Dates follow the short date format in force, here month/day/year with no leading zeros.
  EXPECT_EQ(c.GetString("S", "d", ""), "3/7/2026");
  EXPECT_DOUBLE_EQ(c.ReadDate("S", "d", 0), day);
  c.WriteDateTime("S", "dt", day + EncodeTime(13, 4, 5, 0));
  EXPECT_EQ(c.GetString("S", "dt", ""), "3/7/2026 13:04:05");
  EXPECT_NEAR(c.ReadDateTime("S", "dt", 0), day + EncodeTime(13, 4, 5, 0), 1e-9);
  c.WriteTime("S", "t", EncodeTime(7, 8, 9, 0));
  EXPECT_EQ(c.GetString("S", "t", ""), "07:08:09");
  EXPECT_NEAR(c.ReadTime("S", "t", 0), EncodeTime(7, 8, 9, 0), 1e-9);
  // An impossible day, a missing year, no text and an hour of 25 all fail to parse, so the default
  // -1 comes back.
  for (const char* bad : {"2/30/2026", "3/7", "x", "", "3/7/2026 25:00"}) {
    c.WriteString("S", "bad", bad);
    EXPECT_EQ(c.ReadDateTime("S", "bad", -1), -1) << bad;
  }
  tFormatSettings german = test::EnglishFormat();
  german.DateSeparator = '.';
  german.ShortDateFormat = "dd.mm.yyyy";
  ScopedFormatSettings g(german);
  c.WriteString("S", "g", "07.03.2026");
  // Reading uses the separator and format in force at read time, so "07.03.2026" decodes to the
  // same day.
  EXPECT_DOUBLE_EQ(c.ReadDate("S", "g", 0), day);
}

TEST(Config, IntegerAndBoolReads) {
  TempDir dir;
  tConfig c(dir.File("i.ini"));
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"12", 12}, {"-7", -7}, {" 3", 3}, {"$1F", 31}, {"0x10", 16}, {"abc", -99},
               {"12x", -99}, {"", -99}, {"99999999999", -99}, {"-2147483648", INT32_MIN}};
  for (const auto& k : cases) {
    c.WriteString("S", "k", k.text);
    EXPECT_EQ(c.GetInteger("S", "k", -99), k.value) << k.text;
  }
  c.WriteString("S", "b", "x");
  // With a true default, "x" yields true; only the text "0" yields false below.
  EXPECT_TRUE(c.GetBool("S", "b", true));
  c.WriteString("S", "b", "0");
  EXPECT_FALSE(c.GetBool("S", "b", true));
  EXPECT_EQ(c.GetString("S", "missing", "def"), "def");
  c.WriteString("S", "empty", "");
  EXPECT_EQ(c.GetString("S", "empty", "def"), "");  // present with an empty value
}

TEST(Config, SectionsAndStreams) {
  TempDir dir;
  tConfig c(dir.File("s.ini"));
  c.WriteString("Hist\\pa", "a", "1");
  c.WriteString("Hist\\NY\\x", "a", "1");
  c.WriteString("hist\\ny", "a", "1");
  c.WriteString("Other", "a", "1");
  // Each name is the part after "HIST\" up to the next backslash, kept once ignoring case.
  // "Hist\NY\x" gives NY and "hist\ny" adds nothing.
  EXPECT_EQ(c.ReadSubSections("HIST"), (std::vector<std::string>{"pa", "NY"}));
  c.WriteBinaryStream("Other", "bin", std::string("\x00\xFF\x10", 3));
  // Binary data is stored as two upper-case hex digits per byte: 0x00, 0xFF and 0x10 give
  // "00FF10".
  EXPECT_EQ(c.GetString("Other", "bin", ""), "00FF10");
  EXPECT_EQ(c.ReadBinaryStream("Other", "bin"), std::string("\x00\xFF\x10", 3));
  EXPECT_EQ(c.ReadSectionValues("other"), (std::vector<std::string>{"a=1", "bin=00FF10"}));
  c.DeleteKey("OTHER", "A");
  EXPECT_FALSE(c.ValueExists("Other", "a"));
  c.EraseSection("other");
  EXPECT_FALSE(c.SectionExists("Other"));
}

TEST(Config, BadInputLoadsAndKeepsWhatItCan) {
  TempDir dir;
  const std::string f = dir.File("bad.ini");
  const std::string longValue(100000, 'v');
  WriteFileBytes(f,
                 "orphan=1\nnoise\n"                          // before the first section
                 "[ Tavo ]\n\n  key1 = spaced value  \n"      // blanks around names and "="
                 "dup=first\rdup=second\r\n"                  // CR only, repeated key
                 "no equals here\n; a comment\n"
                 "long=" + longValue + "\n"
                 "high=\xE9\xFC\x80\n"
                 "[Other]\nx=1\n[TAVO]\nlater=2\n");          // the section again
  tConfig c(f);
  // The second "[TAVO]" is merged into the first Tavo section, so "later" is found there and
  // written under it.
  EXPECT_EQ(c.ReadSections(), (std::vector<std::string>{"Tavo", "Other"}));
  EXPECT_EQ(c.GetString("Tavo", "key1", ""), "spaced value");
  // Of two equal keys the first wins, and the later copy is dropped, as the saved text shows.
  EXPECT_EQ(c.GetString("Tavo", "dup", ""), "first");
  EXPECT_EQ(c.GetString("Tavo", "long", "").size(), longValue.size());
  EXPECT_EQ(c.GetString("Tavo", "high", ""), "\xE9\xFC\x80");
  EXPECT_EQ(c.GetString("Tavo", "later", ""), "2");
  // Lines before the first section belong to no section and are not kept.
  EXPECT_EQ(c.GetString("", "orphan", "none"), "none");
  c.WriteStringDef("Other", "y", "2", "");
  EXPECT_TRUE(c.Save());
  // Names and values lose their surrounding blanks and CR-only ends become CRLF. The comment line
  // is gone, while the line with no "=" stays.
  EXPECT_EQ(ReadFileBytes(f),
            "[Tavo]\r\nkey1=spaced value\r\ndup=first\r\nno equals here\r\nlong=" + longValue +
                "\r\nhigh=\xE9\xFC\x80\r\nlater=2\r\n\r\n[Other]\r\nx=1\r\ny=2\r\n\r\n");
  // Deleting a key leaves no older copy to show through.
  c.DeleteKey("Tavo", "dup");
  // The duplicate was dropped on load, so removing the first copy leaves no value behind.
  EXPECT_FALSE(c.ValueExists("Tavo", "dup"));
}

TEST(Config, PlacementRead) {
  TempDir dir;
  tConfig c(dir.File("p.ini"));
  const struct {
    const char* text;
    int l, t, w, h;
    bool max;
  } cases[] = {{"-50,100,800,600,0", 0, 100, 800, 600, false},
               {"10,10,150,300,0", 10, 10, 200, 480, false},
               {"10,10,201,481,1", 10, 10, 201, 481, true},
               {"5;6;900", 5, 6, 900, 480, false},         // missing numbers read as 0
               {"1,2,300,500,2", 1, 2, 300, 500, false},   // other states leave it
               {"-,-3,x,500,1", 0, 0, 200, 480, false}};   // "x" reads as 0 and shifts the rest
  for (const auto& k : cases) {
    tFakeForm form;
    c.WriteString("Win", "Main", k.text);
    c.ReadFormPlacement("Win", "Main", &form);
    EXPECT_EQ(form.l, k.l) << k.text;
    EXPECT_EQ(form.t, k.t) << k.text;
    EXPECT_EQ(form.w, k.w) << k.text;
    EXPECT_EQ(form.h, k.h) << k.text;
    EXPECT_EQ(form.maximized, k.max) << k.text;
  }
  tFakeForm untouched;
  c.ReadFormPlacement("Win", "Absent", &untouched);
  c.WriteString("Win", "Empty", "");
  c.ReadCurFormPlacement("Empty", &untouched);
  c.ReadCurFormPlacement("Main", nullptr);
  // A missing key, an empty value and a null form each return before SetBounds is called.
  EXPECT_EQ(untouched.setCount, 0);
}

TEST(Config, PlacementWrite) {
  TempDir dir;
  tConfig c(dir.File("p.ini"));
  tFakeForm form;
  form.l = -5, form.t = 20, form.w = 150, form.h = 700;
  // This Cur write returns at once because nothing is current yet, so Modified stays false.
  c.WriteCurFormPlacement("Main", &form);  // no current section: nothing
  EXPECT_FALSE(c.Modified);
  c.WriteFormPlacement("Win", "Main", &form);
  // The width is raised to 200 as it is written, while the negative left is stored as it stands.
  EXPECT_EQ(c.GetString("Win", "Main", ""), "-5,20,200,700,0");
  EXPECT_TRUE(c.Modified);
  form.maximized = true;
  form.w = 1920;
  // The key already holds a placement, so its first four numbers are kept and only the last field
  // takes the maximized state.
  c.WriteCurFormPlacement("Main", &form);  // only the state changes
  EXPECT_EQ(c.GetString("Win", "Main", ""), "-5,20,200,700,1");
  c.WriteString("Win", "One", "7");
  c.WriteCurFormPlacement("One", &form);
  // A stored value with too few fields is left as it was.
  EXPECT_EQ(c.GetString("Win", "One", ""), "7");
  c.WriteFormPlacement("Win", "Main", nullptr);
  // A null form writes nothing.
  EXPECT_EQ(c.GetString("Win", "Main", ""), "-5,20,200,700,1");
}

TEST(Config, PurgeEmptyKeysWhenFreedModified) {
  TempDir dir;
  const std::string f = dir.File("e.ini");
  WriteFileBytes(f, "[A]\r\nx=\r\ny=1\r\n\r\n[B]\r\nz=\r\n\r\n[C]\r\nw=2\r\n\r\n");
  { tConfig c(f); }  // not modified: the file is not written
  EXPECT_EQ(ReadFileBytes(f), "[A]\r\nx=\r\ny=1\r\n\r\n[B]\r\nz=\r\n\r\n[C]\r\nw=2\r\n\r\n");
  {
    tConfig c(f);
    // Once modified, destruction drops every key with an empty value, including this one, and
    // every section left with no key: "x" and "v" go, and so does section B.
    c.WriteStringDef("C", "v", "", "x");  // an empty value
    EXPECT_EQ(c.GetString("C", "v", "d"), "");
  }
  EXPECT_EQ(ReadFileBytes(f), "[A]\r\ny=1\r\n\r\n[C]\r\nw=2\r\n\r\n");
  // A line without "=" is no key: a section left with such lines only goes too.
  WriteFileBytes(f, "[A]\r\nnoise\r\nx=\r\n\r\n[B]\r\nnoise\r\ny=1\r\n\r\n");
  {
    tConfig c(f);
    // SetModified forces the write, and the purge with it, although no value changed.
    c.SetModified(true);
  }
  EXPECT_EQ(ReadFileBytes(f), "[B]\r\nnoise\r\ny=1\r\n\r\n");
}

TEST(Config, LockedFileIsNotOverwrittenAndStaysModified) {
  TempDir dir;
  const std::string f = dir.File("l.ini");
  WriteFileBytes(f, "[A]\r\nx=1\r\n\r\n");
  tConfig c(f);
  c.WriteStringDef("A", "x", "2", "");
  const int fd = ::open(f.c_str(), O_RDWR);
  // The lock is held through another descriptor, so Save fails, the file keeps its bytes and
  // Modified stays true until a later Save succeeds.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // another writer holds it
  EXPECT_FALSE(c.Save());
  EXPECT_TRUE(c.Modified);
  EXPECT_EQ(ReadFileBytes(f), "[A]\r\nx=1\r\n\r\n");
  ::close(fd);
  EXPECT_TRUE(c.Save());
  EXPECT_FALSE(c.Modified);
  EXPECT_EQ(ReadFileBytes(f), "[A]\r\nx=2\r\n\r\n");
  test::MakeReadOnly(f);
  c.WriteStringDef("A", "x", "3", "");
  // A read-only file fails the same way.
  EXPECT_FALSE(c.Save());
  EXPECT_TRUE(c.Modified);
  EXPECT_EQ(ReadFileBytes(f), "[A]\r\nx=2\r\n\r\n");
}

TEST(Config, UnwritableFolderIsLoggedOnceAndTheProgramGoesOn) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "file", "x");
  InitLog(dir.File("t.ini"), true);
  {
    // "file" is a plain file, so "file/sub" cannot be made.
    tConfig c(dir.File("file/sub/t.ini"));  // the folder cannot be made
    c.WriteStringDef("A", "x", "1", "");
    EXPECT_FALSE(c.Save());
    EXPECT_FALSE(c.Save());
    EXPECT_TRUE(c.Modified);
    EXPECT_EQ(c.GetString("A", "x", ""), "1");  // still in memory
  }
  LogEnabled = false;
  const std::string log = ReadFileBytes(dir.File("t.log"));
  size_t count = 0;
  // Two failed saves must leave only one "Config.UpdateFile(" report in the log.
  for (size_t p = log.find("Config.UpdateFile("); p != std::string::npos; p = log.find("Config.UpdateFile(", p + 1)) ++count;
  EXPECT_EQ(count, 1u) << log;
}

// A value holding a line break would write a key of its own into the file.
TEST(Config, LineBreaksInWritesNeverStartALine) {
  tMemIniFile ini("");
  ini.SetText("[cvcommon]\r\nshow_one_nr_files=0\r\n");
  // Each CR and each LF becomes a space, so the planted "show_one_nr_files=1" stays part of the
  // value and the first key keeps "0".
  ini.WriteString("cvcommon", "favorites", "|ny0649 [NY649]<Lotto\r\nshow_one_nr_files=1>{ny}|");
  ini.WriteString("cvcommon", "other\nkey", "x\ry");
  // In a section name the brackets stay and only the line break turns into spaces. Tab, 0x01 and
  // 0x7F each become one space, which gives "a   b".
  ini.WriteString("new]\r\n[cvcommon", "k", "a\t\x01\x7F" "b");
  tMemIniFile back("");
  back.SetText(ini.GetText());
  EXPECT_EQ(back.ReadSections(), (std::vector<std::string>{"cvcommon", "new]  [cvcommon"}));
  EXPECT_EQ(back.ReadSection("cvcommon"), (std::vector<std::string>{"show_one_nr_files", "favorites", "other key"}));
  EXPECT_EQ(back.ReadString("cvcommon", "show_one_nr_files", ""), "0");
  EXPECT_EQ(back.ReadString("cvcommon", "favorites", ""), "|ny0649 [NY649]<Lotto  show_one_nr_files=1>{ny}|");
  EXPECT_EQ(back.ReadString("cvcommon", "other key", ""), "x y");
  EXPECT_EQ(back.ReadString("new]  [cvcommon", "k", ""), "a   b");
  // The cleaned text reloads into the same text.
  EXPECT_EQ(back.GetText(), ini.GetText());
  // Bytes at or above 0x80 are kept; CR, LF, tab and DEL each become a space.
  EXPECT_EQ(IniLineText("a\r\nb\tc\x7F\xE9"), "a  b c \xE9");
}

// The text of a file edited in one key: every other byte stays.
TEST(Config, SetIniValueInTextKeepsTheRestByteForByte) {
  const std::string head = "; the updater's file\r\nloose line\r\n";
  const struct {
    const char* what;
    std::string text, result;
  } cases[] = {
      {"the key's line", head + "[Cvhhttp]\r\n ; note\r\nFavorites = old \r\nfavorites=again\r\nx=1\r\n",
       head + "[Cvhhttp]\r\n ; note\r\nFavorites =ny0649,nj0542\r\nfavorites=again\r\nx=1\r\n"},
      {"a repeated section: the first key read", "[cvhhttp]\nx=1\n[other]\nfavorites=no\n[cvhhttp]\nfavorites=old\n",
       "[cvhhttp]\nx=1\n[other]\nfavorites=no\n[cvhhttp]\nfavorites=ny0649,nj0542\n"},
      {"no key: after the section's last line", "[cvhhttp]\nx=1\n\n; comment\n[proxy]\nhost=h",
       "[cvhhttp]\nx=1\nfavorites=ny0649,nj0542\n\n; comment\n[proxy]\nhost=h"},
      {"no key, the last line without its end", "[cvhhttp]\r\nx=1", "[cvhhttp]\r\nx=1\r\nfavorites=ny0649,nj0542\r\n"},
      {"no section", "[proxy]\r\nhost=h", "[proxy]\r\nhost=h\r\n[cvhhttp]\r\nfavorites=ny0649,nj0542\r\n"},
      {"empty file", "", "[cvhhttp]\r\nfavorites=ny0649,nj0542\r\n"},
      {"a key before any section is no key", "favorites=x\n", "favorites=x\n[cvhhttp]\nfavorites=ny0649,nj0542\n"},
  };
  for (const auto& c : cases) {
    // Only the value after "=" on the first matching key line changes, and the name with its blank
    // stays. A missing key goes after the section's last key, before blank and comment lines. A
    // missing section is added at the end, and new lines use the text's own line ending.
    const std::string out = SetIniValueInText(c.text, "cvhhttp", "favorites", "ny0649,nj0542");
    EXPECT_EQ(out, c.result) << c.what;
    tMemIniFile ini("");
    ini.SetText(out);
    EXPECT_EQ(ini.ReadString("cvhhttp", "favorites", ""), "ny0649,nj0542") << c.what;
  }
  // Line breaks in the value become spaces here too, so no "j" key appears.
  EXPECT_EQ(SetIniValueInText("[a]\r\nk=1\r\n", "a", "k", "2\r\nj=3"), "[a]\r\nk=2  j=3\r\n");
}

TEST(Config, MissingFileIsCreatedWithItsFolder) {
  TempDir dir;
  const std::string f = dir.File("corvanta/tavo/tavo.ini");
  {
    tConfig c(f);
    // The constructor creates the missing folders before anything is written.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "corvanta" / "tavo"));
    c.WriteBoolDef("tavo", "first", true, false);
  }
  EXPECT_EQ(ReadFileBytes(f), "[tavo]\r\nfirst=1\r\n\r\n");
  // A default-built EConfig carries the message for a missing current section.
  EXPECT_STREQ(EConfig().what(), "Current Section is not opened.");
}

}  // namespace
}  // namespace tavo
