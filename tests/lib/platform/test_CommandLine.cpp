/*
 * Checks that the stored command line drops the program path, joins arguments with spaces, and
 * matches switches only against whole arguments.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(CommandLine, ArgumentsAndSwitches) {
  const char* argv[] = {"/opt/x/ns/log/nessatavo", "/NS", "/a3=/data/My Files/pa.cvh", "s=10"};
  SetCommandLine(4, argv);
  // argv[0] is left out.
  EXPECT_EQ(CommandLineArgs(), (std::vector<std::string>{"/NS", "/a3=/data/My Files/pa.cvh", "s=10"}));
  EXPECT_EQ(CommandLineText(), "/NS /a3=/data/My Files/pa.cvh s=10");
  // "/ns" matches "/NS", so case is ignored.
  EXPECT_TRUE(HasCommandLineSwitch("/ns"));
  // The program's own path and longer arguments do not count.
  EXPECT_FALSE(HasCommandLineSwitch("/log"));
  EXPECT_FALSE(HasCommandLineSwitch("s="));
  // A list holding only the program path leaves no arguments.
  SetCommandLineArgs({"prog"});
  EXPECT_TRUE(CommandLineArgs().empty());
  SetCommandLineArgs({});
  EXPECT_TRUE(CommandLineArgs().empty());
  EXPECT_EQ(CommandLineText(), "");
}

}  // namespace
}  // namespace tavo
