#include "platform/CrashHandler.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavo
