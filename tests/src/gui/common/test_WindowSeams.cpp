/*
 * Checks the history-selection seam: once defaults are restored it is set and opens the
 * history-open dialog, and on cancel it returns false with the file and second argument joined by
 * a semicolon.
 */
#include "gui/common/WindowSeams.h"

#include <gtest/gtest.h>

#include <QTest>

#include "BaseDataTestSupport.h"
#include "GuiTest.h"
#include "gui/fmOpencvh.h"

namespace tavo {
namespace {

TEST(WindowSeams, SelectHistoryOpensTheHistoryDialog) {
  test::tSettingsEnv env;
  const std::string file = test::MakeHistory(env.Hist("ny0649.cvh"), 3);
  test::MakeHistory(env.Hist("ny0536.cvh"), 3);
  windows::RestoreDefaults();
  ASSERT_TRUE(static_cast<bool>(windows::SelectHistory()));
  test::OnNextModalOf<TCvhOpenForm>([](TCvhOpenForm* form) { form->reject(); });
  std::string result;
  EXPECT_FALSE(windows::SelectHistory()(file, "ny", "", "", result));
  EXPECT_EQ(result, file + ";ny");
}

}  // namespace
}  // namespace tavo
