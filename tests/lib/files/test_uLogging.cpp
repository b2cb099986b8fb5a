#include "version.h"
#include "FixedClock.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "files/uLogging.h"

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

#include "TestSupport.h"
#include "core/DateUtils.h"
#include "platform/CommandLine.h"
#include "platform/Locale.h"
#include "platform/UserDialogs.h"

namespace tavo {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// Armed in a child that ends through exit(): a line logged after every object of static
// storage of this program has ended, whatever the order the linker gave them (destructor
// functions run after them all), as the program's last lines are when the display went
// away.
bool gLogAtTheEnd = false;
[[gnu::destructor]] void LogAtTheEnd() {
  if (gLogAtTheEnd) LogFmt("late line %.0n", {1234567});
}

// Sets a file's modification time to a local date and time.
void SetFileTime(const std::string& path, int y, int m, int d, int hh) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = hh;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(&clock_);
    clock_.SetNow(EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 4, 32));
    SetCommandLineArgs({"/opt/tavo/log/nessatavo"});
    dialogsGuard_.emplace(&dialogs_);
    LogFileName.clear();
    LogStartTime = 0;
    LogEnabled = false;
    LogNoMemory = true;
    LogNoStamp = false;
    LogEcho = false;
    LogDaily = true;
  }
  void TearDown() override {
    LogEnabled = false;
    LogEcho = false;
    LogNoMemory = false;
    LogFileName.clear();
    SetClock(nullptr);
    dialogsGuard_.reset();
    SetCommandLineArgs({});
  }
  std::string LogText() { return ReadFileBytes(dir_.File("tavo.log")); }

  TempDir dir_;
  tFixedClock clock_;
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
  ScopedFormatSettings english_{test::EnglishFormat()};
};

TEST_F(LogTest, StampsAndLines) {
  InitLog(dir_.File("tavo.ini"), true);
  EXPECT_EQ(LogFileName, dir_.File("tavo.log"));
  EXPECT_EQ(BuildVersion, TAVO_VERSION_TEXT);
  clock_.Advance(1500);
  EXPECT_EQ(LogFmt("config.create(%s), n=%d ", {"{Docs}/x", 3}), "config.create({Docs}/x), n=3 ");
  EXPECT_EQ(Log(""), "");
  clock_.Advance(3600000);
  Log("forced", true);
  Log("elapsed");
  LogStartTime = 0;  // the main window closed
  Log("after close");
  clock_.Advance(24 * 3600000u + 250);  // elapsed time restarts after a day
  Log("next day");
  EXPECT_EQ(LogText(),
            "260307 09:05:04.032 == Logging Initialized. Build " TAVO_VERSION_TEXT "\r\n"
            "00:00:01.500 config.create({Docs}/x), n=3 \r\n"
            "\r\n"
            "260307 10:05:05.532 forced\r\n"
            "01:00:01.500 elapsed\r\n"
            "260307 10:05:05.532 after close\r\n"
            "00:00:00.250 next day\r\n");
}

// A run that goes on past midnight keeps its start: the lines carry the time since then.
TEST_F(LogTest, PastMidnightTheLinesGoOnFromTheStart) {
  clock_.SetNow(EncodeDate(2026, 3, 7) + EncodeTime(23, 59, 59, 500));
  InitLog(dir_.File("tavo.ini"), true);
  clock_.Advance(1000);
  Log("after midnight");
  clock_.Advance(2000);
  Log("later");
  EXPECT_EQ(LogText(),
            "260307 23:59:59.500 == Logging Initialized. Build " TAVO_VERSION_TEXT "\r\n"
            "00:00:01.000 after midnight\r\n"
            "00:00:03.000 later\r\n");
}

TEST_F(LogTest, MemoryFigure) {
  LogNoMemory = false;
  InitLog(dir_.File("tavo.ini"), true);
  Log("x ");
  const std::string text = LogText();
  EXPECT_TRUE(std::regex_search(text, std::regex("\r\n00:00:00\\.000 x \\[Mem: [0-9]{1,3}(,[0-9]{3})*\\]\r\n$"))) << text;
  LogNoStamp = true;
  Log("y");
  EXPECT_TRUE(std::regex_search(LogText(), std::regex("\r\ny\\[Mem: [0-9,]+\\]\r\n$")));
}

TEST_F(LogTest, SameDayContinuesNextDayReplaces) {
  InitLog(dir_.File("tavo.ini"), true);
  Log("first run");
  SetFileTime(LogFileName, 2026, 3, 7, 9);
  clock_.SetNow(EncodeDate(2026, 3, 7) + EncodeTime(18, 0, 0, 0));
  InitLog("", true);  // the previous name is kept
  Log("second run");
  EXPECT_EQ(LogText(),
            "260307 09:05:04.032 == Logging Initialized. Build " TAVO_VERSION_TEXT "\r\n"
            "00:00:00.000 first run\r\n"
            "\r\n"
            "260307 18:00:00.000 == Logging Initialized. Build " TAVO_VERSION_TEXT "\r\n"
            "00:00:00.000 second run\r\n");
  SetFileTime(LogFileName, 2026, 3, 7, 18);
  clock_.SetNow(EncodeDate(2026, 3, 8) + EncodeTime(8, 0, 0, 0));
  InitLog(dir_.File("tavo.ini"), true);
  EXPECT_EQ(LogText(), "260308 08:00:00.000 == Logging Initialized. Build " TAVO_VERSION_TEXT "\r\n");
}

TEST_F(LogTest, OffUnlessForcedOrSwitched) {
  SetCommandLineArgs({"/home/u/log/nessatavo", "/logx", "x/log"});  // "/log" only inside others
  InitLog(dir_.File("tavo.ini"), false);
  EXPECT_FALSE(LogEnabled);
  EXPECT_EQ(LogFmt("text %d", {1}), "");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("tavo.log")));

  SetCommandLineArgs({"/home/u/nessatavo", "/LOG"});
  InitLog(dir_.File("tavo.ini"), false);
  EXPECT_TRUE(LogEnabled);
  EXPECT_EQ(Log("on"), "on");
}

TEST_F(LogTest, FallsBackToTheProgramsName) {
  // With no name and none before, the log is named after the running program.
  LogFileName.clear();
  LogEnabled = false;
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  LogDaily = false;
  InitLog("", false);
  EXPECT_EQ(LogFileName, exe + ".log");
}

TEST_F(LogTest, EchoShowsEachLine) {
  LogEcho = true;
  InitLog(dir_.File("tavo.ini"), false);  // written although logging is off
  clock_.Advance(10);
  Log("echo me");
  ASSERT_EQ(dialogs_.Messages.size(), 2u);
  EXPECT_EQ(dialogs_.Messages[1].Text, "00:00:00.010 echo me\n");
  EXPECT_EQ(dialogs_.Messages[1].Icon, tDialogIcon::Warning);
  EXPECT_NE(LogText().find("echo me"), std::string::npos);
}

TEST_F(LogTest, UnwritableFolderIsReportedOnceAndTheProgramGoesOn) {
  test::WriteFileBytes(dir_.Path() / "file", "x");
  testing::internal::CaptureStderr();
  InitLog(dir_.File("file/sub/tavo.ini"), true);
  EXPECT_EQ(Log("lost"), "");
  EXPECT_EQ(LogFmt("lost %d", {2}), "");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(dialogs_.Messages.empty());
}

// A link planted in the log's place is not followed: its target keeps its bytes, the
// error stream says so once, and the program goes on logging without the file.
TEST_F(LogTest, PlantedLogLinkIsNotFollowed) {
  InitLog(dir_.File("tavo.ini"), true);
  const std::string target = dir_.File("precious.txt");
  test::WriteFileBytes(target, "precious bytes");
  std::filesystem::remove(dir_.File("tavo.log"));
  std::filesystem::create_symlink(target, dir_.File("tavo.log"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(Log("secret one"), "");
  EXPECT_EQ(LogFmt("secret %d", {2}), "");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("is a link"), std::string::npos) << err;
  EXPECT_EQ(ReadFileBytes(target), "precious bytes");
  EXPECT_TRUE(dialogs_.Messages.empty());
}

// A line logged while the program ends through exit() goes to the log, not to a file named
// by whatever the log's freed name left behind, with the clock and the separators in force.
TEST_F(LogTest, ALineLoggedAsTheProgramEndsGoesToTheLog) {
  GTEST_FLAG_SET(death_test_style, "fast");
  // Longer than a string holds in place: read after its end it would be gone.
  const std::string separator = "<thousands-separator>";
  EXPECT_EXIT(
      {
        InitLog(dir_.File("tavo.ini"), true);
        SetClock(nullptr);
        tFormatSettings format = test::EnglishFormat();
        format.ThousandSeparator = separator;
        SetFormatSettings(format);
        gLogAtTheEnd = true;
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  const std::string text = LogText();
  EXPECT_NE(text.find("late line 1" + separator + "234" + separator + "567\r\n"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\\r\\n\\d\\d:\\d\\d:\\d\\d\\.\\d{3} late line "))) << text;
}

}  // namespace
}  // namespace tavo
