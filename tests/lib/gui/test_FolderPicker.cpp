#include "gui/FolderPicker.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QListView>
#include <QTest>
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

// A picker that accepts only the folder "good" of good, bad and bad2, shown at their parent.
class FolderPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    picker.show();
    ok = AcceptButton(picker);
    ASSERT_NE(ok, nullptr);
  }
  static bool MakeFolders(const test::TempDir& dir) {
    for (const char* sub : {"good", "bad", "bad2"}) std::filesystem::create_directories(dir.Path() / sub);
    return true;
  }
  test::TempDir dir;
  const bool made = MakeFolders(dir);  // before the picker reads the folder
  const std::string good = dir.File("good");
  TFolderPickerDialog picker{nullptr, "Pick", ToQString(dir.Path().string()),
                             [this](const std::string& folder) { return folder == good; }};
  QPushButton* ok = nullptr;
};

TEST_F(FolderPicker, OkFollowsTheAcceptTestAndRefusesAFailingFolder) {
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

// The button is enabled exactly when the folder would be accepted, also after the
// dialog's own updates (a folder clicked in the list fills the name box).
TEST_F(FolderPicker, TheButtonIsEnabledExactlyWhenTheFolderWouldBeAccepted) {
  auto* model = picker.findChild<QFileSystemModel*>();
  auto* list = picker.findChild<QListView*>(QStringLiteral("listView"));
  ASSERT_TRUE(model && list);
  ASSERT_TRUE(test::WaitFor([&] { return model->rowCount(model->index(ToQString(dir.Path().string()))) == 3; }));
  for (const std::string& folder : {dir.File("bad"), good, dir.File("bad2"), good, dir.File("bad")}) {
    const QModelIndex item = model->index(ToQString(folder));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(FromQString(picker.ChosenFolder()), folder);
    EXPECT_EQ(picker.CanAccept(), folder == good) << folder;
    EXPECT_EQ(ok->isEnabled(), picker.CanAccept()) << folder;
  }
}

}  // namespace
}  // namespace tavo
