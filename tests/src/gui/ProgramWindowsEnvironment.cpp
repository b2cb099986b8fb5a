// The program's window tests start as the program does: its windows behind the window
// seams (tavo_add_gui_test adds this to every test that links tavo_gui).
#include <gtest/gtest.h>

#include "gui/app/ProgramWindows.h"

namespace {

class tProgramWindows final : public testing::Environment {
 public:
  void SetUp() override { tavo::windows::InstallProgramWindows(); }
};

testing::Environment* const gProgramWindows = testing::AddGlobalTestEnvironment(new tProgramWindows);

}  // namespace
