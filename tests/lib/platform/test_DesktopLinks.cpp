/*
 * Checks how an Exec line splits into program and arguments.
 */
#include "platform/DesktopLinks.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace tavo {
namespace {

TEST(DesktopLinks, ExecWordsEscapesAndFieldCodes) {
  test::TempDir dir;
  const struct {
    const char* exec;
    const char* program;
    const char* args;
  } cases[] = {{"kestrin", "kestrin", ""},
               {"/usr/bin/kestrin %U --mode=100%% -x", "/usr/bin/kestrin", "--mode=100% -x"},
               {"\"/opt/My App/run\" \"a \\\"b\\\"\"", "/opt/My App/run", "a \"b\""},
               {"\"/a\\sb/c\" x", "/a b/c", "x"},
               {"", "", ""}};
  for (const auto& c : cases) {
    test::WriteFileBytes(dir.Path() / "x.desktop", std::string("[Desktop Entry]\nExec=") + c.exec + "\n");
    tDesktopEntry e;
    ASSERT_TRUE(ReadDesktopEntry(dir.File("x.desktop"), e)) << c.exec;
    EXPECT_EQ(e.Program, c.program) << c.exec;
    EXPECT_EQ(e.Arguments, c.args) << c.exec;
  }
  tDesktopEntry e;
  // A missing file makes ReadDesktopEntry return false.
  EXPECT_FALSE(ReadDesktopEntry(dir.File("missing.desktop"), e));
}

}  // namespace
}  // namespace tavo
