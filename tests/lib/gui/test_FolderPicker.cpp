#include "gui/FolderPicker.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include "GuiTest.h"
#include "TestSupport.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

QPushButton* AcceptButton(QFileDialog& dialog) {
  auto* box = dialog.findChild<QDialogButtonBox*>();
  if (!box) return nullptr;
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return qobject_cast<QPushButton*>(b);
  return nullptr;
}

TEST(FolderPicker, OkFollowsTheAcceptTestAndRefusesAFailingFolder) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "good");
  std::filesystem::create_directories(dir.Path() / "bad");
  const std::string good = dir.File("good");
  TFolderPickerDialog picker(nullptr, "Pick", ToQString(dir.Path().string()),
                             [&](const std::string& folder) { return folder == good; });
  picker.show();
  QPushButton* ok = AcceptButton(picker);
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isEnabled());  // the start folder fails the test
  picker.setDirectory(ToQString(good));
  test::WaitFor([&] { return picker.CanAccept(); }, 2000);
  EXPECT_TRUE(picker.CanAccept());
  EXPECT_EQ(FromQString(picker.ChosenFolder()), good);
  test::Screenshot(&picker, "FolderPicker");
  picker.setDirectory(ToQString(dir.File("bad")));
  test::WaitFor([&] { return !picker.CanAccept(); }, 2000);
  picker.accept();  // refused: the dialog stays open
  EXPECT_TRUE(picker.isVisible());
  EXPECT_EQ(picker.result(), 0);
}

}  // namespace
}  // namespace tavo
