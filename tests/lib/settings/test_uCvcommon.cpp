/*
 * Tests tCvcommon, the settings store kept in cvcommon.ini under the documents folder. It covers
 * creation stamps, deletion of default-valued keys, history folders, the 30-day clean-up, locking
 * between writers and the suite layout. The fixture builds a temporary documents folder and
 * program path and pins the clock. Value and HasSection reload the file through a separate
 * tMemIniFile, so each check sees what is on disk rather than the object's own copy. Many tests
 * build tCvcommon inside a block because some effects, such as the clean-up, only show once the
 * object is destroyed.
 */
#include "settings/uCvcommon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FixedClock.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "files/cnfigini.h"
#include "platform/Clock.h"
#include "platform/FileLocks.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

const int kToday = 46000;  // 2025-12-09

// A documents folder and a normal (not suite) program in a temporary folder, and a pinned
// clock.
class CvcommonTest : public ::testing::Test {
 protected:
  // No nzmenu.exe sits above this program path, unlike in SuiteInstallation, so the program counts
  // as a normal installation.
  void SetUp() override {
    docs = dir.File("docs") + "/";
    fs::create_directories(docs);
    program = dir.File("opt/tavo/nessatavo");
    fs::create_directories(dir.File("opt/tavo"));
    ini = docs + "corvanta/cvcommon.ini";
    // The fixed clock serves as "today" for lastrun and created; TearDown must unset it because
    // the clock is a fixture member.
    SetClock(&clock);
  }
  void TearDown() override { SetClock(nullptr); }

  // Each call reloads the file from disk; "<missing>" tells an absent key apart from an empty
  // value.
  std::string Value(const std::string& section, const std::string& key) {
    tMemIniFile f(ini);
    f.LoadFromFile();
    return f.ReadString(section, key, "<missing>");
  }
  bool HasSection(const std::string& section) {
    tMemIniFile f(ini);
    f.LoadFromFile();
    return f.SectionExists(section);
  }
  void Write(const std::string& text) {
    fs::create_directories(docs + "corvanta");
    WriteFileBytes(ini, text);
  }

  TempDir dir;
  std::string docs, program, ini;
  // A quarter day past kToday, so the pinned time is 6:00, which the LastDate test relies on.
  tFixedClock clock{kToday + 0.25};
  // English format settings make the month/day/year dates in LastDate parse.
  ScopedFormatSettings english{test::EnglishFormat()};
};

TEST_F(CvcommonTest, NewFile) {
  {
    tCvcommon c(false, program, docs);
    EXPECT_EQ(c.IniPath(), ini);
    EXPECT_EQ(c.IniDir(), docs + "corvanta/");
    EXPECT_FALSE(c.IsSuite());
    // Creation wrote the clean-up day and the default history folder.
    EXPECT_EQ(Value("cvcommon", "created"), std::to_string(kToday));
    EXPECT_EQ(Value("cvcommon", "lastrun"), std::to_string(kToday));
    EXPECT_EQ(Value("cvcommon", "cvhdir"), "/nz/");
    EXPECT_EQ(Value("cvcommon", "usedby"), "<missing>");
    EXPECT_EQ(c.GetAnzDir(), docs + "corvanta/anz/");
    EXPECT_TRUE(fs::is_directory(docs + "corvanta/anz"));

    // With the file gone, GetIniFileName recreates it holding only the created stamp, with CRLF
    // line ends.
    fs::remove(ini);
    EXPECT_EQ(c.GetIniFileName(), ini);
    EXPECT_EQ(ReadFileBytes(ini), "[cvcommon]\r\ncreated=" + std::to_string(kToday) + "\r\n");
  }
  // Once the object is gone, no file ending ".tmp" may remain in the folder.
  for (const auto& e : fs::directory_iterator(docs + "corvanta"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Only constructions with true as the first argument count in usedby: two of them give 2, and the
// later false construction adds nothing. Switches set in one instance are seen by the next.
TEST_F(CvcommonTest, UsedByAndSwitches) {
  { tCvcommon c(true, program, docs); }
  {
    tCvcommon c(true, program, docs);
    EXPECT_FALSE(c.ShowOneNrFiles());
    c.SetShowOneNrFiles(true);
    c.SetShowDeadFiles(false);
  }
  { tCvcommon c(false, program, docs); EXPECT_TRUE(c.ShowOneNrFiles()); EXPECT_FALSE(c.ShowDeadFiles()); }
  EXPECT_EQ(Value("cvcommon", "usedby"), "2");
  EXPECT_EQ(Value("cvcommon", "show_one_nr_files"), "1");
  EXPECT_EQ(Value("cvcommon", "show_dead_files"), "0");
}

TEST_F(CvcommonTest, DefaultsDeleteKeys) {
  // The file already has created and a lastrun of today, so creation adds no stamps and no
  // clean-up is due.
  Write("[cvcommon]\r\ncreated=1\r\nlastrun=" + std::to_string(kToday) + "\r\ncvhdir=/data/nz/\r\n"
        "[pa0640]\r\nscoreboard=1,5;3:1;\r\nother=7\r\n"
        "[ny0659]\r\nscoreboard=\r\n");
  tCvcommon c(false, program, docs);
  EXPECT_EQ(c.GetCvhDir(), "/data/nz/");

  // A value equal to its default is deleted on reading; so is the section left empty.
  EXPECT_EQ(c.ReadString("pa0640", "other", "7"), "7");
  EXPECT_EQ(Value("pa0640", "other"), "<missing>");
  EXPECT_EQ(c.ReadScoreboard("pa0640"), "1,5;3:1;");
  // Section names match regardless of case. The empty scoreboard equals the default "", so its key
  // is deleted, and the section is removed with it.
  EXPECT_EQ(c.ReadScoreboard("NY0659"), "");
  EXPECT_FALSE(HasSection("ny0659"));
  c.DeleteScoreboard("pa0640");
  EXPECT_FALSE(HasSection("pa0640"));

  // Writes equal to the default delete; in [cvcommon] they leave the key alone.
  c.WriteString("tt0310", "range", "1-50");
  EXPECT_EQ(Value("tt0310", "range"), "1-50");
  c.WriteStringDef("tt0310", "range", "1-50", "1-50");
  EXPECT_FALSE(HasSection("tt0310"));
  // Inside [cvcommon], neither an empty SetCvhDir nor a read at the default removes the stored
  // cvhdir.
  c.SetCvhDir("");
  EXPECT_EQ(Value("cvcommon", "cvhdir"), "/data/nz/");
  EXPECT_EQ(c.ReadString("cvcommon", "cvhdir", "/data/nz/"), "/data/nz/");
  EXPECT_EQ(Value("cvcommon", "cvhdir"), "/data/nz/");
  EXPECT_EQ(c.ReadInt("cvcommon", "missing", 12), 12);
  c.WriteInt("cvcommon", "number", 42);
  // Key and section names are matched regardless of case on reading.
  EXPECT_EQ(c.ReadInt("CVCOMMON", "NUMBER", 0), 42);
}

TEST_F(CvcommonTest, LastHistoryAndState) {
  tCvcommon c(false, program, docs);
  const std::string anz = dir.File("hist/anz") + "/";
  // An exactly ".anz" extension sets use_Anzfiles to 1, stores the lowercased base name as
  // lasthistory and the folder as anzdir.
  c.SetLastHistory(anz + "NY0659.anz");
  EXPECT_EQ(Value("cvcommon", "use_Anzfiles"), "1");
  EXPECT_TRUE(c.UseAnzFiles());
  EXPECT_EQ(Value("cvcommon", "lasthistory"), "ny0659");
  EXPECT_EQ(Value("cvcommon", "anzdir"), anz);
  EXPECT_EQ(c.GetAnzDir(), anz);
  EXPECT_EQ(c.GetLastHistory(), "ny0659");

  // Any other extension, here ".ANZ", clears use_Anzfiles and puts the folder in cvhdir, leaving
  // anzdir as it was.
  c.SetLastHistory(dir.File("hist/cvh") + "/pa0640.ANZ");  // the extension is compared exactly
  EXPECT_EQ(Value("cvcommon", "use_Anzfiles"), "0");
  EXPECT_EQ(Value("cvcommon", "cvhdir"), dir.File("hist/cvh") + "/");
  EXPECT_EQ(Value("cvcommon", "anzdir"), anz);

  c.SetLastHistory("tt0310");  // no folder, no extension: only the name
  EXPECT_EQ(Value("cvcommon", "lasthistory"), "tt0310");
  EXPECT_EQ(Value("cvcommon", "use_Anzfiles"), "0");

  // GetLastHistory reduces a stored path to the lowercase base name without its extension.
  c.WriteString("cvcommon", "lasthistory", "/x/Ab0101.cvh");
  EXPECT_EQ(c.GetLastHistory(), "ab0101");

  struct {
    const char* text;
    const char* stored;
  } states[] = {{"ny", "ny"}, {"m%|ny", "ny"}, {"a|b|c", "c"}, {"|ny", "|ny"}, {"ny|", "|ny"}};  // an empty text leaves the key
  for (const auto& s : states) {
    c.SetLastState(s.text);
    EXPECT_EQ(c.GetLastState(), s.stored) << s.text;
  }
}

TEST_F(CvcommonTest, InvalidAnzDirGivesTheDefault) {
  // The stored anzdir names a folder the test never creates; GetAnzDir rejects it and falls back
  // to the default under the documents folder.
  Write("[cvcommon]\r\ncreated=1\r\nlastrun=" + std::to_string(kToday) + "\r\nanzdir=/data/histories/\r\n");
  tCvcommon c(false, program, docs);
  EXPECT_EQ(c.GetAnzDir(), docs + "corvanta/anz/");
}

TEST_F(CvcommonTest, LastDate) {
  tCvcommon c(false, program, docs);
  // A missing lastdate reads as 0. A date with a time gives the fractional day (6:00 is 0.25), a
  // bare date gives the whole day, and an impossible date gives 0.
  EXPECT_EQ(c.GetLastDate(), 0);
  c.WriteString("cvcommon", "lastdate", "12/9/2025 6:00:00");
  EXPECT_DOUBLE_EQ(c.GetLastDate(), kToday + 0.25);
  c.WriteString("cvcommon", "lastdate", "12/9/2025");
  EXPECT_DOUBLE_EQ(c.GetLastDate(), kToday);
  c.WriteString("cvcommon", "lastdate", "13/45/2025");
  EXPECT_EQ(c.GetLastDate(), 0);
}

// favorites is the exception to deleting empty values: an empty list stays stored, so HasFavorites
// stays true, even after Clean.
TEST_F(CvcommonTest, EmptyFavoritesStayStored) {
  tCvcommon c(false, program, docs);
  EXPECT_FALSE(c.HasFavorites());
  c.SetFavorites("ny0659 [NY659]<Lotto>{ny}");
  EXPECT_EQ(c.GetFavorites(), "ny0659 [NY659]<Lotto>{ny}");
  c.SetFavorites("");
  EXPECT_EQ(Value("cvcommon", "favorites"), "");
  EXPECT_TRUE(c.HasFavorites());
  EXPECT_EQ(c.GetFavorites(), "");
  EXPECT_TRUE(c.HasFavorites());
  // The clean-up keeps the empty list too.
  c.Clean();
  EXPECT_TRUE(c.HasFavorites());
}

TEST_F(CvcommonTest, CleanAfterMoreThan30Days) {
  const std::string body = "created=1\r\nfavorites=\r\nempty=\r\n"
                           "[pa0640]\r\nscoreboard=\r\nrange=\r\n"
                           "[ny0659]\r\na=\r\nscoreboard=1,2;\r\nb=\r\n"
                           "[messagelog]\r\nalert7=1\r\n";
  // A lastrun exactly 30 days back is not due; the clean-up needs more than 30 days.
  Write("[cvcommon]\r\nlastrun=" + std::to_string(kToday - 30) + "\r\n" + body);
  {
    tCvcommon c(false, program, docs);
    EXPECT_FALSE(c.CleanDue());
  }
  EXPECT_TRUE(HasSection("pa0640"));
  EXPECT_EQ(Value("cvcommon", "lastrun"), std::to_string(kToday - 30));

  Write("[cvcommon]\r\nlastrun=" + std::to_string(kToday - 31) + "\r\n" + body);
  {
    tCvcommon c(false, program, docs);
    EXPECT_TRUE(c.CleanDue());
    // The constructor stamps lastrun to today at once, but the sections are only cleaned when the
    // object is destroyed.
    EXPECT_EQ(Value("cvcommon", "lastrun"), std::to_string(kToday));  // set at creation
    EXPECT_TRUE(HasSection("pa0640"));
  }
  // The clean-up drops empty values and sections left empty, keeps the non-empty scoreboard and
  // the messagelog section, and keeps the empty favorites.
  EXPECT_FALSE(HasSection("pa0640"));
  EXPECT_TRUE(HasSection("ny0659"));
  EXPECT_EQ(Value("ny0659", "scoreboard"), "1,2;");
  EXPECT_EQ(Value("ny0659", "a"), "<missing>");
  EXPECT_EQ(Value("ny0659", "b"), "<missing>");
  EXPECT_EQ(Value("cvcommon", "empty"), "<missing>");
  EXPECT_EQ(Value("cvcommon", "favorites"), "");
  EXPECT_EQ(Value("messagelog", "alert7"), "1");
}

TEST_F(CvcommonTest, GarbageLinesAreRead) {
  // The input mixes lines before any section, a key-less "=x", lines without "=", a blank line,
  // padded key and value, a key of raw bytes, a repeated cvhdir and an unclosed "[broken".
  Write("junk before any section\r\n=x\r\n[cvcommon]\r\nno equals sign\r\n\r\n  lastrun = " +
        std::to_string(kToday) + "  \r\n\x01\xff\xfe=\r\ncvhdir=/h/nz/\r\ncvhdir=/second/\r\n[broken\r\n"
        "[pa0640]\r\nscoreboard=1,9;3:1 2;x:5;U:7|zz;\r\n");
  tCvcommon c(false, program, docs);
  // With a repeated key the first value wins: "/h/nz/", not "/second/".
  EXPECT_EQ(c.GetCvhDir(), "/h/nz/");
  // The padded "  lastrun = ... " is trimmed and read as today, so no clean-up is due.
  EXPECT_FALSE(c.CleanDue());
  EXPECT_EQ(c.ReadScoreboard("pa0640"), "1,9;3:1 2;x:5;U:7|zz;");
  c.SetLastState("ny");
  EXPECT_EQ(Value("cvcommon", "laststate"), "ny");
  // After a write, the readable values are still on disk unchanged.
  EXPECT_EQ(Value("cvcommon", "cvhdir"), "/h/nz/");
  EXPECT_EQ(Value("pa0640", "scoreboard"), "1,9;3:1 2;x:5;U:7|zz;");
}

TEST_F(CvcommonTest, CountersOutOfRangeDoNotOverflow) {
  // Both read as the 32-bit limits: the count stays at the top, the day difference is due.
  Write("[cvcommon]\r\ncreated=1\r\nusedby=99999999999\r\nlastrun=-99999999999\r\n");
  {
    // usedby clamps to 2147483647 and counting this use keeps it there. lastrun clamps to the
    // lowest value, so the day difference is huge and the clean-up is due.
    tCvcommon c(true, program, docs);
    EXPECT_TRUE(c.CleanDue());
  }
  EXPECT_EQ(Value("cvcommon", "usedby"), "2147483647");
  EXPECT_EQ(Value("cvcommon", "lastrun"), std::to_string(kToday));
  // A last run far in the future is not due.
  Write("[cvcommon]\r\ncreated=1\r\nlastrun=99999999999\r\n");
  tCvcommon c(false, program, docs);
  // A lastrun after today gives a negative difference, which is never due.
  EXPECT_FALSE(c.CleanDue());
}

TEST_F(CvcommonTest, WritersDoNotInterleave) {
  { tCvcommon c(false, program, docs); }
  // Many creations that count a use, from several threads at once: no count is lost.
  const int threads = 6, each = 8;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (int i = 0; i < each; ++i) tCvcommon c(true, program, docs);
    });
  for (auto& th : pool) th.join();
  EXPECT_EQ(Value("cvcommon", "usedby"), std::to_string(threads * each));
}

TEST_F(CvcommonTest, WriteWaitsForTheLock) {
  tCvcommon c(false, program, docs);
  // Holding the lock file exclusively from outside blocks the object's next write.
  auto lock = tLockedFile::Open(docs + "corvanta/.cvcommon.ini.lock", tLockedFile::tMode::Lock,
                                tLockedFile::tShare::Exclusive);
  ASSERT_TRUE(lock);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    c.SetLastState("pa");
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // After 200 ms the writer is still waiting and nothing has reached the file; releasing the lock
  // lets the write finish.
  EXPECT_FALSE(done);
  EXPECT_EQ(Value("cvcommon", "laststate"), "<missing>");
  lock.reset();
  writer.join();
  EXPECT_EQ(Value("cvcommon", "laststate"), "pa");
}

TEST_F(CvcommonTest, WriteWithoutLockFails) {
  tCvcommon c(false, program, docs);
  c.SetLastState("oh");
  const std::string before = ReadFileBytes(ini);
  fs::remove(docs + "corvanta/.cvcommon.ini.lock");
  // A folder in place of the lock file makes locking impossible: SetLastState returns false within
  // 2 s, the file keeps its bytes and the object still reports the old "oh".
  fs::create_directories(docs + "corvanta/.cvcommon.ini.lock");  // no lock can be had
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(c.SetLastState("ny"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // no wait for a lock no one holds
  EXPECT_EQ(ReadFileBytes(ini), before);
  EXPECT_EQ(c.GetLastState(), "oh");
}

// A link planted as the lock file is not followed: its target keeps its bytes (it was
// truncated on every write), and the write is refused.
TEST_F(CvcommonTest, PlantedLockLinkIsNotFollowed) {
  tCvcommon c(false, program, docs);
  c.SetLastState("oh");
  const std::string before = ReadFileBytes(ini);
  const std::string target = dir.File("precious.txt");
  WriteFileBytes(target, "precious bytes");
  fs::remove(docs + "corvanta/.cvcommon.ini.lock");
  // The lock path is replaced by a symbolic link to a file outside the settings folder.
  fs::create_symlink(target, docs + "corvanta/.cvcommon.ini.lock");
  EXPECT_FALSE(c.SetLastState("ny"));
  EXPECT_EQ(ReadFileBytes(target), "precious bytes");
  EXPECT_EQ(ReadFileBytes(ini), before);
}

TEST_F(CvcommonTest, SuiteInstallation) {
  // nzmenu.exe two levels above the program's folder marks a suite installation.
  fs::create_directories(dir.File("suite/NZ/prog"));
  WriteFileBytes(dir.File("suite/nzmenu.exe"), "x");
  const std::string suiteProgram = dir.File("suite/NZ/prog/nessatavo");
  // This seed goes to the documents-folder file, not to the suite's own cvcommon.ini that IniPath
  // reports.
  Write("[cvcommon]\r\ncreated=5\r\nlastrun=" + std::to_string(kToday) + "\r\nlaststate=oh\r\n");
  tCvcommon c(false, suiteProgram, docs);
  EXPECT_TRUE(c.IsSuite());
  // In suite mode the history folder is the suite's NZ folder, with anz below it, instead of the
  // stored or default folders.
  EXPECT_EQ(c.SuiteCvhDir(), dir.File("suite/NZ") + "/");
  EXPECT_EQ(c.IniPath(), dir.File("suite/NZ/cvcommon.ini"));
  EXPECT_EQ(c.GetLastState(), "oh");  // first filled from the shared file
  EXPECT_EQ(c.GetCvhDir(), dir.File("suite/NZ") + "/");
  EXPECT_EQ(c.GetAnzDir(), dir.File("suite/NZ/anz") + "/");
  c.SetLastState("ny");
  EXPECT_EQ(Value("cvcommon", "laststate"), "oh");  // the shared file is left alone
}

}  // namespace
}  // namespace tavo
