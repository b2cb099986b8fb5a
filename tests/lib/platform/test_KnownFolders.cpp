/*
 * Checks that folder lookups take environment overrides first, with trailing slashes dropped, and
 * otherwise fall back to paths under HOME, and that the executable path matches /proc/self/exe.
 */
#include "platform/KnownFolders.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "../files/FilesTestSupport.h"
#include "TestSupport.h"

namespace tavo {
namespace {

using test::ScopedEnv;

TEST(KnownFolders, OverridesAndDefaults) {
  test::TempDir dir;
  {
    // Both desktop identifiers read the same override, and identifier 5 has none, so it gives an
    // empty string.
    ScopedEnv a("TAVO_DOCS_DIR", "/d/Docs//"), b("TAVO_PROGRAMS_DIR", "/p"), c("TAVO_DESKTOP_DIR", "/k/Desk");
    EXPECT_EQ(SpecialFolderPath(CSIDL_COMMON_DOCUMENTS), "/d/Docs");
    EXPECT_EQ(SpecialFolderPath(CSIDL_PROGRAM_FILES), "/p");
    EXPECT_EQ(SpecialFolderPath(CSIDL_DESKTOP), "/k/Desk");
    EXPECT_EQ(SpecialFolderPath(CSIDL_DESKTOPDIRECTORY), "/k/Desk");
    EXPECT_EQ(SpecialFolderPath(5), "");
  }
  // Emptied overrides count as unset, so documents fall to HOME/.local/share.
  ScopedEnv a("TAVO_DOCS_DIR", ""), x("XDG_DATA_HOME", ""), h("HOME", dir.Path().string()),
      k("TAVO_DESKTOP_DIR", ""), cfg("XDG_CONFIG_HOME", dir.File("cfg"));
  EXPECT_EQ(CommonDocumentsFolder(), dir.Path().string() + "/.local/share");
  EXPECT_EQ(DesktopFolder(), dir.Path().string() + "/Desktop");
  EXPECT_EQ(ExecutablePath(), std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace
}  // namespace tavo
