#include "platform/CrashHandler.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "TestSupport.h"

namespace tavo {
namespace {

class CrashHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    test::WriteFileBytes(dir_.File("nessatavo.log"), "log line\n");
    test::WriteFileBytes(dir_.File("nessatavo.ini"), "[nessatavo]\r\nLastBetsize=7\r\n");
    files_ = {dir_.Path().string(), "nessatavo", dir_.File("nessatavo.log"), dir_.File("nessatavo.ini")};
  }
  void ExpectReport(const std::string& reason) {
    const std::string report = test::ReadFileBytes(CrashReportPath(files_));
    EXPECT_NE(report.find(reason), std::string::npos) << report;
    EXPECT_EQ(test::ReadFileBytes(CrashLogCopyPath(files_)), "log line\n");
    EXPECT_EQ(test::ReadFileBytes(CrashIniCopyPath(files_)), "[nessatavo]\r\nLastBetsize=7\r\n");
  }
  test::TempDir dir_;
  tCrashFiles files_;
};

TEST_F(CrashHandlerTest, AFatalSignalLeavesAReportAndCopies) {
  EXPECT_EXIT(
      {
        InstallCrashHandler(files_);
        std::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  ExpectReport("Fatal signal: SIGSEGV");
}

TEST_F(CrashHandlerTest, AnUncaughtExceptionLeavesAReport) {
  EXPECT_EXIT(
      {
        InstallCrashHandler(files_);
        // An exception that no handler takes ends in std::terminate.
        try {
          throw std::runtime_error("lost the wheel");
        } catch (...) {
          std::terminate();
        }
      },
      testing::KilledBySignal(SIGABRT), "");
  ExpectReport("Unhandled exception: lost the wheel");
}

TEST_F(CrashHandlerTest, OneReportPerProcessAndNothingWhenRemoved) {
  EXPECT_FALSE(WriteCrashReport("not installed"));
  EXPECT_EXIT(
      {
        InstallCrashHandler(files_);
        const bool first = WriteCrashReport("first");
        const bool second = WriteCrashReport("second");
        RemoveCrashHandler();
        std::_Exit(first && !second ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  ExpectReport("Reason: first");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("other-crash.txt")));
}

// Links planted where the report and its copies go: the one to a file of the user's, and
// dangling ones where no file is yet. A crash writes its three files in their place; the
// file a link names stays as it was and no file appears where a dangling one points.
TEST_F(CrashHandlerTest, PlantedLinksAreReplacedNotFollowed) {
  namespace fs = std::filesystem;
  test::WriteFileBytes(dir_.File("precious.txt"), "keep me");
  fs::create_symlink(dir_.File("precious.txt"), CrashReportPath(files_));
  fs::create_symlink(dir_.File("made-log"), CrashLogCopyPath(files_));
  fs::create_symlink(dir_.File("made-ini"), CrashIniCopyPath(files_));
  EXPECT_EXIT(
      {
        InstallCrashHandler(files_);
        std::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(test::ReadFileBytes(dir_.File("precious.txt")), "keep me");
  EXPECT_FALSE(fs::exists(dir_.File("made-log")));
  EXPECT_FALSE(fs::exists(dir_.File("made-ini")));
  ExpectReport("Fatal signal: SIGSEGV");
  for (const std::string& file : {CrashReportPath(files_), CrashLogCopyPath(files_), CrashIniCopyPath(files_)}) {
    struct stat st{};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0) << file;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
  // The log, the settings, the user's file and the three of the report: no temporary stays.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 6);
}

// A FIFO and a device where the log and the settings are: neither is opened, nothing is
// copied of them, and the report is written. (The child's files are kept small, so a copy
// that ran on would end.)
TEST_F(CrashHandlerTest, WhatIsNoPlainFileIsNotOpenedToBeCopied) {
  namespace fs = std::filesystem;
  fs::remove(files_.IniFile);
  fs::remove(files_.LogFile);
  ASSERT_EQ(::mkfifo(files_.IniFile.c_str(), 0600), 0);
  const bool node = ::mknod(files_.LogFile.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
  if (!node) fs::create_symlink("/dev/zero", files_.LogFile);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, files_.IniFile.c_str(), IN_OPEN), 0);
  if (node) {
    ASSERT_GE(::inotify_add_watch(watch, files_.LogFile.c_str(), IN_OPEN), 0);
  }
  EXPECT_EXIT(
      {
        rlimit small{};
        small.rlim_cur = small.rlim_max = 1 << 20;
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_IGN);
        ::alarm(10);
        InstallCrashHandler(files_);
        std::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
  ::close(watch);
  EXPECT_EQ(opens, 0);
  EXPECT_NE(test::ReadFileBytes(CrashReportPath(files_)).find("Fatal signal: SIGSEGV"), std::string::npos);
  EXPECT_FALSE(fs::exists(CrashLogCopyPath(files_)));
  EXPECT_FALSE(fs::exists(CrashIniCopyPath(files_)));
}

}  // namespace
}  // namespace tavo
