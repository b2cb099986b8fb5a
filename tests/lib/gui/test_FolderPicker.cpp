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

// The button is enabled exactly when the folder would be accepted, also after the
// dialog's own updates (a folder clicked in the list fills the name box).
TEST(FolderPicker, TheButtonIsEnabledExactlyWhenTheFolderWouldBeAccepted) {
  test::TempDir dir;
  for (const char* sub : {"good", "bad", "bad2"}) std::filesystem::create_directories(dir.Path() / sub);
  const std::string good = dir.File("good");
  TFolderPickerDialog picker(nullptr, "Pick", ToQString(dir.Path().string()),
                             [&](const std::string& folder) { return folder == good; });
  picker.show();
  QPushButton* ok = AcceptButton(picker);
  ASSERT_NE(ok, nullptr);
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
