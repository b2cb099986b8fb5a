/*
 * Tests the preferences dialog TOptionsForm against a TBaseData stored in a temporary ini file.
 * SetUp creates three folders of empty history files: Hist and Two hold two each (Two with one
 * name in upper case), and "one" holds a single file. Make must run after any ini or argument
 * setup. It builds the data, points the history folder at Hist and registers the data as current.
 * TearDown unregisters it before destroying it. The tests open the form through the Preferences
 * seam or build it directly, and then check what Save or Cancel writes.
 */
#include "gui/app/fmOptions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <optional>

#include "BaseDataTestSupport.h"
#include "GuiTest.h"
#include "ScopedSeams.h"
#include "core/QorUtilsText.h"
#include "gui/FolderPicker.h"
#include "gui/QtUserDialogs.h"
#include "gui/common/WindowSeams.h"
#include "platform/QtText.h"
#include "settings/uBaseData.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"Hist", "one", "Two"}) fs::create_directories(env_.dir.Path() / d);
    // Two holds A.CVH and b.cvh, and the picker accepts it, so the upper-case extension counts
    // toward the two files. "one" has only a single file.
    for (const char* f : {"Hist/a.cvh", "Hist/b.cvh", "one/a.cvh", "Two/A.CVH", "Two/b.cvh"})
      test::WriteFileBytes(env_.dir.Path() / f, "");
  }
  void Make() {
    // The data is built in place on the fixture's ini, so each test's writes land in its own file.
    data_.emplace(env_.Ini(), nullptr, "tavo");
    data_->SetCvhDir(env_.dir.File("Hist"));
    SetCurrentBaseData(&*data_);
  }
  void TearDown() override {
    // Unregistered first, so no current pointer outlives the data.
    SetCurrentBaseData(nullptr);
    data_.reset();
  }
  std::string Folder(const char* name) const { return env_.dir.File(name); }

  test::tSettingsEnv env_;
  std::optional<TBaseData> data_;
};

TEST_F(Options, OpensFilledWithSaveDisabledAndClosesWithoutStoring) {
  Make();
  // Saving first gives a complete ini to compare against. An unchanged file after the second Save
  // shows that Cancel stored nothing.
  data_->Save();
  const std::string before = test::ReadFileBytes(env_.Ini());
  test::OnNextModalOf<TOptionsForm>([&](TOptionsForm* f) {
    EXPECT_EQ(f->windowTitle(), "Tavo");
    EXPECT_EQ(f->lbTitle->text(), "Preferences");
    EXPECT_FALSE(f->cbSplash->isChecked());
    EXPECT_TRUE(f->cbUpgrades->isChecked());
    EXPECT_TRUE(f->cbMessages->isChecked());
    EXPECT_TRUE(f->cbSHowHints->isChecked());
    EXPECT_TRUE(f->rbUseCvh->isChecked());
    EXPECT_EQ(FromQString(f->edCvhDir->text()), Folder("Hist"));
    EXPECT_TRUE(f->edCvhDir->isReadOnly());
    EXPECT_TRUE(f->lbSplash->text().contains("<b><font color=\"navy\">Splash Screen</font></b>"));
    EXPECT_EQ(f->btnSave->toolTip(), "Save Setting changes.");
    EXPECT_EQ(f->imgCvhDir->toolTip(), "Click to change to a different history file.");
    EXPECT_EQ(f->HelpContext(), 10990);
    EXPECT_FALSE(f->btnSave->isEnabled());
    test::Screenshot(f, "Preferences");
    // A box toggled twice, by its caption and by itself, leaves "Save" disabled.
    QTest::mouseClick(f->lbShowHints, Qt::LeftButton);
    EXPECT_FALSE(f->cbSHowHints->isChecked());
    EXPECT_TRUE(f->btnSave->isEnabled());
    QTest::mouseClick(f->cbSHowHints, Qt::LeftButton);
    EXPECT_FALSE(f->btnSave->isEnabled());
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
  });
  // The Preferences seam returns false when the form is cancelled.
  EXPECT_FALSE(windows::Preferences()());
  data_->Save();
  EXPECT_EQ(test::ReadFileBytes(env_.Ini()), before);
}

TEST_F(Options, PickerOkNeedsTwoHistoryFilesAndTheEditTakesTheFolder) {
  Make();
  tQtUserDialogs qtDialogs;
  test::tScopedDialogs qt(&qtDialogs);
  TOptionsForm form(*data_);
  form.Fill();
  form.show();
  bool checked = false;
  test::OnNextModalOf<TFolderPickerDialog>([&](TFolderPickerDialog* picker) {
    EXPECT_EQ(picker->windowTitle(), "Change history folder for CVH files");
    auto* make = picker->findChild<QToolButton*>("newFolderButton");
    EXPECT_TRUE(!make || !make->isVisible());  // no button for making a folder
    picker->setDirectory(ToQString(Folder("one")));
    // CanAccept is polled for up to 2000 ms because the picker does not settle on the new folder
    // at once.
    EXPECT_TRUE(test::WaitFor([&] { return !picker->CanAccept(); }, 2000));
    picker->setDirectory(ToQString(Folder("Two")));
    EXPECT_TRUE(test::WaitFor([&] { return picker->CanAccept(); }, 2000));
    test::Screenshot(picker, "PreferencesFolderPicker");
    checked = true;
    picker->accept();
  });
  QTest::mouseClick(form.imgCvhDir, Qt::LeftButton);
  EXPECT_TRUE(checked);
  // The picked folder comes back with a trailing slash, and the change enables Save.
  EXPECT_EQ(FromQString(form.edCvhDir->text()), Folder("Two") + "/");
  EXPECT_TRUE(form.btnSave->isEnabled());
  QTest::mouseClick(form.btnSave, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(data_->GetCvhDir(), Folder("Two") + "/");  // as found on disk
}

TEST_F(Options, CancelledPickerOrTheStartFolderLeavesTheEdit) {
  Make();
  TOptionsForm form(*data_);
  form.Fill();
  form.show();
  // The recording picker cancels, and its one request records the start folder.
  QTest::mouseClick(form.edCvhDir, Qt::LeftButton);  // the recording picker cancels
  ASSERT_EQ(env_.dialogs.FolderRequests.size(), 1u);
  EXPECT_EQ(env_.dialogs.FolderRequests[0].Start, Folder("Hist") + "/");  // no "/nz/" here
  // Answering the folder already in use leaves the edit as it was and Save disabled, since nothing
  // changed.
  env_.dialogs.FolderAnswers = {Folder("Hist")};
  QTest::mouseClick(form.imgCvhDir, Qt::LeftButton);
  EXPECT_EQ(FromQString(form.edCvhDir->text()), Folder("Hist"));
  EXPECT_FALSE(form.btnSave->isEnabled());
}

TEST_F(Options, NoSplashOpensUncheckedAndSavingStoresItOff) {
  {
    // This instance lives in its own scope, so ShowSplash is stored before the fixture's data
    // reads the ini.
    TBaseData first(env_.Ini(), nullptr, "tavo");
    first.SetShowSplash(true);
  }
  // The /ns argument wins over the stored setting: the box opens unchecked and Save writes it as
  // 0.
  env_.Args({"/ns"});
  Make();
  TOptionsForm form(*data_);
  form.Fill();
  form.show();
  EXPECT_FALSE(form.cbSplash->isChecked());
  // Clears the hint calls recorded so far, so only the ones from Save remain.
  env_.hints.Calls.clear();
  QTest::mouseClick(form.cbSHowHints, Qt::LeftButton);
  QTest::mouseClick(form.rbUseAnz, Qt::LeftButton);
  QTest::mouseClick(form.btnSave, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(data_->GetString("nessatavo", "ShowSplash", ""), "0");
  // Boxes left untouched are stored as "1".
  EXPECT_EQ(data_->GetString("nessatavo", "CheckVersion", ""), "1");
  EXPECT_EQ(data_->GetString("nessatavo", "CheckNews", ""), "1");
  EXPECT_EQ(data_->GetString("nessatavo", "showhints", ""), "0");
  EXPECT_TRUE(data_->UseAnzFiles());
  EXPECT_EQ(env_.hints.Calls, (std::vector<std::string>{"off"}));  // hints off at once
}

TEST_F(Options, MissingFolderWritesNothingAndStaysOpen) {
  Make();
  TOptionsForm form(*data_);
  form.Fill();
  form.show();
  env_.dialogs.FolderAnswers = {Folder("Two")};
  QTest::mouseClick(form.imgCvhDir, Qt::LeftButton);
  QTest::mouseClick(form.cbUpgrades, Qt::LeftButton);
  // The folder is deleted after it was picked but before Save checks it.
  fs::remove_all(env_.dir.Path() / "Two");
  QTest::mouseClick(form.btnSave, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env_.dialogs.Messages[0].Text,
            "The folder " + Folder("Two") + "/ does not exist. Please choose another folder.");
  // Nothing was written: the upgrade box's change is not stored, and the history folder is still
  // Hist.
  EXPECT_TRUE(data_->CheckVersion());
  EXPECT_EQ(data_->GetCvhDir(), Folder("Hist") + "/");
}

}  // namespace
}  // namespace tavo
