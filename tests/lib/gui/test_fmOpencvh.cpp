/*
 * Exercises the history-file open dialog through its static Execute. Each test writes small
 * histories into two folders, schedules an action on the next modal TCvhOpenForm, and then reads
 * the chosen "path;state" result. Keys, clicks, actions and favourite buttons go to the live tree
 * view, while the dialog's controller is read to find focused nodes and listed files. Favourites,
 * the trash, folder answers and updater hooks are seams set before or during a run. TearDown
 * clears the quit hook and restores the updater hooks.
 */
#include "gui/fmOpencvh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "BaseDataTestSupport.h"
#include "GuiTest.h"
#include "HistoryFolderFixture.h"
#include "gui/uFavMenu.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/QtText.h"
#include "settings/HistoryUpdater.h"
#include "settings/uBaseData.h"
#include "settings/ufavorites.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

class CvhOpenFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Folder abbreviations come from a docs folder inside the temporary settings directory.
    test::InstallFolderAbbrev(env.dir.Path() / "docs");
    a = env.dir.File("hist") + "/";
    b = env.dir.File("other") + "/";
    // Folder a gets five histories, one stored in capitals and two built from byte helpers. Folder
    // b holds another can0649 and fra0549, which only a folder change reaches.
    test::WriteGame(a + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
    test::WriteGame(a + "ny0536.cvh", test::SmallGame("Take 5", 5, 39));
    test::WriteGame(a + "NJ0542.CVH", test::SmallGame("Pick 6", 5, 42));
    WriteFileBytes(a + "pb0569.cvh", test::PowerballBytes());
    WriteFileBytes(a + "can0649.cvh", test::Canada649Bytes());
    test::WriteGame(b + "can0649.cvh", test::SmallGame("Lotto 6/49", 6, 49));
    test::WriteGame(b + "fra0549.cvh", test::SmallGame("Loto", 5, 49));
    // Counts program quits instead of ending the test run.
    TCvhOpenForm::SetQuitHook([this] { ++quits; });
  }
  void TearDown() override {
    TCvhOpenForm::SetQuitHook(nullptr);
    RestoreUpdaterHooks();
  }

  // Opens the dialog on ny0649 under ny and runs act on it; the dialog's answer.
  bool Run(const std::function<void(TCvhOpenForm*)>& act, const std::string& file = {}, const std::string& state = "ny") {
    // The action is registered before Execute because it has to run inside Execute's modal loop.
    test::OnNextModalOf<TCvhOpenForm>([act](TCvhOpenForm* form) {
      // Keys and shortcuts go to the active window.
      EXPECT_TRUE(QTest::qWaitForWindowActive(form));
      // The model's consistency is checked once per run, before any action changes the tree.
      test::CheckModel(Tree(form)->model());
      act(form);
      // A dialog the action left open is a failure. It is rejected so that Execute still returns.
      if (form->isVisible()) {
        ADD_FAILURE() << "the dialog is still open";
        form->reject();
      }
    });
    // Without a file, the dialog opens on ny0649 in folder a. The result is written even on
    // cancel, as the caller's own file and state.
    return TCvhOpenForm::Execute(file.empty() ? a + "ny0649.cvh" : file, state, env.dir.File("data"), updater, result);
  }
  static QTreeView* Tree(TCvhOpenForm* form) { return test::Child<QTreeView>(form, "vst1"); }
  static std::string Focused(TCvhOpenForm* form) {
    const int n = form->FocusedNode();
    // Gives "name/state" from column 1 of the focused node, for example "nj0542/nj", or "-" when
    // nothing is focused.
    return n < 0 ? "-" : form->Controller().CellText(n, 1) + "/" + form->Controller().Node(n).State;
  }
  static void FocusNode(TCvhOpenForm* form, int node) {
    QTreeView* tree = Tree(form);
    // The first column of the node's row, found by walking the model.
    std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
      for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
        const QModelIndex i = tree->model()->index(r, 0, parent);
        // A model index's internal id is the controller's node number, which is how the walk
        // matches node.
        if (static_cast<int>(i.internalId()) == node) return i;
        if (QModelIndex deeper = find(i); deeper.isValid()) return deeper;
      }
      return {};
    };
    const QModelIndex index = find({});
    ASSERT_TRUE(index.isValid());
    const QRect rect = tree->visualRect(index);
    // A real mouse click at the row's centre, so the dialog takes the same path as a user's click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
  static QAction* Action(TCvhOpenForm* form, const char* name) { return test::Child<QAction>(form, name); }
  static TFavButtonRow* Row(TCvhOpenForm* form) { return test::Child<TFavButtonRow>(form, "tbFavorites"); }

  test::tSettingsEnv env;
  std::string a, b;
  std::string updater;
  std::string result;
  int quits = 0;
};

TEST_F(CvhOpenFormTest, CancelAndEscapeKeepTheCallersFileAndState) {
  EXPECT_FALSE(Run([](TCvhOpenForm* form) {
    // The caller's file, ny0649 under ny, has the focus as the dialog opens.
    EXPECT_EQ(Focused(form), "ny0649/ny");
    EXPECT_EQ(test::Child<QPushButton>(form, "BtnOpen")->text(), "Select");
    EXPECT_EQ(form->HelpContext(), 10900);
    EXPECT_EQ(test::Child<QLabel>(form, "lbSearch")->text(), "Type filename letters");  // as the dialog opens
    // The bottom panel was laid out before the dialog showed: its controls stand side by
    // side, none over another.
    const QRect updater = test::Child<QToolButton>(form, "BtnUpdater")->geometry();
    const QRect change = test::Child<QLabel>(form, "lbChange")->geometry().united(test::Child<QLabel>(form, "lbFolder")->geometry());
    const QRect folder = test::Child<QToolButton>(form, "BtnNewDir")->geometry();
    EXPECT_LT(updater.right(), change.left());
    EXPECT_LT(change.right(), folder.left());
    EXPECT_LT(folder.right(), test::Child<QPushButton>(form, "btnCancel")->geometry().left());
    test::Screenshot(form, "fmOpencvh");
    QTest::mouseClick(test::Child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
  }));
  // Cancel returns false, and the result is the caller's own file and state.
  EXPECT_EQ(result, a + "ny0649.cvh;ny");
  // Escape in the tree rejects just like Cancel, here starting from pb0569 under nj.
  EXPECT_FALSE(Run([](TCvhOpenForm* form) { QTest::keyClick(Tree(form), Qt::Key_Escape); }, a + "pb0569.cvh", "nj"));
  EXPECT_EQ(result, a + "pb0569.cvh;nj");
  // No dialog is left registered as active once Execute returns.
  EXPECT_EQ(TCvhOpenForm::Active(), nullptr);
}

TEST_F(CvhOpenFormTest, F1OpensTheDialogsHelpTopic) {
  TBaseData data(env.Ini(), nullptr, "tavo");
  // F1 writes its help request to the log, so base data and logging are set up first and undone
  // before the log is read.
  SetCurrentBaseData(&data);
  InitLog(env.Ini(), true);
  EXPECT_FALSE(Run([](TCvhOpenForm* form) {
    QTest::keyClick(Tree(form), Qt::Key_F1);
    EXPECT_TRUE(form->isVisible());
    form->reject();
  }));
  LogEnabled = false;
  SetCurrentBaseData(nullptr);
  EXPECT_NE(test::ReadFileBytes(ChangeFileExt(env.Ini(), ".log")).find("ShowHelp context 10900"), std::string::npos);
}

TEST_F(CvhOpenFormTest, NoFileGivesAnEmptyResult) {
  EXPECT_TRUE(Run([](TCvhOpenForm* form) {
    // Focusing a root node instead of a file turns Select into No File, which returns true with an
    // empty result.
    FocusNode(form, form->Controller().Roots()[0]);
    auto* open = test::Child<QPushButton>(form, "BtnOpen");
    EXPECT_EQ(open->text(), "No File");
    QTest::mouseClick(open, Qt::LeftButton);
  }));
  EXPECT_EQ(result, "");
}

TEST_F(CvhOpenFormTest, TypingSelectsAndEnterChoosesTheFileAsItLiesOnDisk) {
  EXPECT_TRUE(Run([](TCvhOpenForm* form) {
    QTest::keyClicks(Tree(form), "ny6");
    EXPECT_EQ(Focused(form), "ny0649/ny");
    // After typing "ny6", the search label reads "ny06".
    EXPECT_EQ(test::Child<QLabel>(form, "lbSearch")->text(), "ny06");
    EXPECT_TRUE(test::Child<QLabel>(form, "lbSrhProgress")->isVisible());
    test::Screenshot(form, "fmOpencvh-search");
    // Space clears the search and hides the progress label.
    QTest::keyClick(Tree(form), Qt::Key_Space);
    EXPECT_EQ(test::Child<QLabel>(form, "lbSearch")->text(), "Type Filename Letters");
    EXPECT_FALSE(test::Child<QLabel>(form, "lbSrhProgress")->isVisible());
    QTest::keyClicks(Tree(form), "nj0");
    EXPECT_EQ(Focused(form), "nj0542/nj");
    QTest::keyClick(Tree(form), Qt::Key_Return);
  }));
  // The result spells the name as it is on disk, in capitals, though the search matched "nj0".
  EXPECT_EQ(result, a + "NJ0542.CVH;nj");
}

TEST_F(CvhOpenFormTest, AMultiStateGameIsChosenUnderItsState) {
  EXPECT_TRUE(Run([](TCvhOpenForm* form) {
    // "njpb" finds pb0569 listed under nj.
    QTest::keyClicks(Tree(form), "njpb");
    EXPECT_EQ(Focused(form), "pb0569/nj");
    const QPoint at = Tree(form)->visualRect(Tree(form)->currentIndex()).center();
    QTest::mouseClick(Tree(form)->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // A click and then a double click on the focused row accept it.
    QTest::mouseDClick(Tree(form)->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }));
  EXPECT_EQ(result, a + "pb0569.cvh;nj");
}

TEST_F(CvhOpenFormTest, FavoriteButtonGivesItsFileWhileAnotherFolderIsShown) {
  {
    tFavorites f;
    f.Add("ny0649", "Lotto", "ny", "NY649");
    f.Add("fra0549", "Loto", "fra", "FRA549");
  }
  EXPECT_TRUE(Run([this](TCvhOpenForm* form) {
    TFavButtonRow* row = Row(form);
    ASSERT_EQ(row->ButtonCount(), 1);  // fra0549 lies in the other folder
    EXPECT_EQ(row->Button(0)->text(), "NY649");
    EXPECT_EQ(row->Button(0)->toolTip(), "Click to select Lotto (Ctrl+1). Right click to remove this favorite or change the label.");
    // The next folder picker answers with folder b, and clicking the folder label opens that
    // picker.
    env.dialogs.FolderAnswers = {b};
    QTest::mouseClick(test::Child<QLabel>(form, "lbFolder"), Qt::LeftButton);
    EXPECT_EQ(form->windowTitle().toStdString(), "Select History File - " + env.dir.File("other"));
    ASSERT_EQ(row->ButtonCount(), 1);
    EXPECT_EQ(row->Button(0)->text(), "FRA549");
    // Back to the first folder: its favourite is still there.
    env.dialogs.FolderAnswers = {a};
    // The new-folder button also changes folder, and the ny favourite returns.
    QTest::mouseClick(test::Child<QToolButton>(form, "BtnNewDir"), Qt::LeftButton);
    ASSERT_EQ(row->ButtonCount(), 1);
    // Ctrl+1 picks the first favourite button, which closes the dialog. WaitFor waits for that.
    QTest::keyClick(Tree(form), Qt::Key_1, Qt::ControlModifier);
    test::WaitFor([form] { return !form->isVisible(); });
  }));
  EXPECT_EQ(result, a + "ny0649.cvh;ny");
  // Both favourites remain, in the order they were added.
  EXPECT_EQ(tFavorites().Names(), "ny0649,fra0549");

  EXPECT_TRUE(Run([this](TCvhOpenForm* form) {
    env.dialogs.FolderAnswers = {b};
    // The acNewDir action changes folder the same way, after which button 0 is fra0549.
    Action(form, "acNewDir")->trigger();
    QTest::mouseClick(Row(form)->Button(0), Qt::LeftButton);
    test::WaitFor([form] { return !form->isVisible(); });
  }));
  EXPECT_EQ(result, b + "fra0549.cvh;fra");
}

TEST_F(CvhOpenFormTest, TheButtonsPopUpMenu) {
  {
    tFavorites f;
    f.Add("ny0649", "Lotto", "ny", "NY649");
  }
  EXPECT_FALSE(Run([this](TCvhOpenForm* form) {
    TFavButtonRow* row = Row(form);
    ASSERT_EQ(row->ButtonCount(), 1);
    // Two entries: index 0 removes the favourite, and index 1 renames it with the next input
    // answer.
    QMenu* menu = row->PopupFor(0);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Remove Favorite");
    EXPECT_EQ(menu->actions()[1]->text(), "Change Name on Button");
    env.dialogs.InputAnswers = {"Mine"};
    menu->actions()[1]->trigger();
    EXPECT_EQ(row->Button(0)->text(), "Mine");
    row->PopupFor(0)->actions()[0]->trigger();
    EXPECT_EQ(row->ButtonCount(), 0);
    // The change is saved at once (a queued notice to the dialog).
    EXPECT_TRUE(test::WaitFor([] { return tFavorites().Count() == 0; }));
    form->reject();
  }));
}

TEST_F(CvhOpenFormTest, ASuiteHidesTheFolderChangeUntilCtrlU) {
  const std::string nz = env.dir.File("suite/nz") + "/";
  test::WriteGame(nz + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
  test::WriteGame(nz + "ny0536.cvh", test::SmallGame("Take 5", 5, 39));
  // An nzmenu.exe beside the nz folder is what hides the folder controls.
  WriteFileBytes(env.dir.File("suite/nzmenu.exe"), "x");
  EXPECT_FALSE(Run(
      [](TCvhOpenForm* form) {
        EXPECT_FALSE(test::Child<QLabel>(form, "lbFolder")->isVisible());
        EXPECT_FALSE(test::Child<QToolButton>(form, "BtnNewDir")->isVisible());
        EXPECT_FALSE(Action(form, "acNewDir")->isVisible());
        // Ctrl+U brings the folder change back.
        QTest::keyClick(Tree(form), Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(test::Child<QLabel>(form, "lbFolder")->isVisible());
        EXPECT_TRUE(Action(form, "acNewDir")->isVisible());
        form->reject();
      },
      nz + "ny0649.cvh"));
}

TEST_F(CvhOpenFormTest, AddingAFavoriteMakesItBoldAndTellsTheWindows) {
  std::vector<tFavoritesSender> notices;
  // Records every favourites notice and its sender for as long as the test runs.
  tFavoritesConnection listen([&](tFavoritesSender s) { notices.push_back(s); });
  EXPECT_FALSE(Run([&](TCvhOpenForm* form) {
    QTest::keyClicks(Tree(form), "njpb");
    // Button1 adds the focused pb0569 under nj as a favourite. Two notices follow, both from this
    // program.
    QTest::mouseClick(test::Child<QPushButton>(form, "Button1"), Qt::LeftButton);
    test::WaitFor([&] { return notices.size() == 2; });
    const QModelIndex at = Tree(form)->currentIndex();
    EXPECT_TRUE(at.data(Qt::FontRole).value<QFont>().bold());
    ASSERT_EQ(Row(form)->ButtonCount(), 1);
    EXPECT_EQ(Row(form)->Button(0)->text(), "PB569");
    // The same game under New York is no favourite.
    QTest::keyClick(Tree(form), Qt::Key_Space);
    QTest::keyClicks(Tree(form), "nypb");
    // Bold marks a favourite per state, so pb0569 under ny stays plain.
    EXPECT_FALSE(Tree(form)->currentIndex().data(Qt::FontRole).value<QFont>().bold());
    test::Screenshot(form, "fmOpencvh-favorite");
    form->reject();
  }));
  EXPECT_EQ(notices, (std::vector<tFavoritesSender>{ThisProgramSender(), ThisProgramSender()}));
  // The saved line holds the name, the label, the game title and the state.
  EXPECT_EQ(tFavorites().Lines(), (std::vector<std::string>{"pb0569 [PB569]<NJ Powerball>{nj}"}));
}

TEST_F(CvhOpenFormTest, AnotherProgramsFavoritesReachTheOpenDialog) {
  // What the main window does: notices of others go to the open dialog.
  tFavoritesConnection mainWindow([](tFavoritesSender sender) {
    // Notices from this program are skipped, so only another sender reaches the dialog.
    if (sender == ThisProgramSender()) return;
    if (TCvhOpenForm* dialog = TCvhOpenForm::Active()) dialog->OtherProgramChangedFavorites();
  });
  EXPECT_FALSE(Run([](TCvhOpenForm* form) {
    EXPECT_EQ(TCvhOpenForm::Active(), form);
    EXPECT_EQ(Row(form)->ButtonCount(), 0);
    // The address of this static gives a sender that differs from ThisProgramSender.
    static const char other = 0;
    tFavorites elsewhere;
    elsewhere.SetSender(&other);
    elsewhere.Add("can0649", "Lotto 6/49", "can", "CN649");
    ASSERT_TRUE(elsewhere.Save());
    // The button is there straight after Save, with no wait.
    ASSERT_EQ(Row(form)->ButtonCount(), 1);
    EXPECT_EQ(Row(form)->Button(0)->text(), "CN649");
    form->reject();
  }));
}

TEST_F(CvhOpenFormTest, DeleteFileThroughTheTrash) {
  EXPECT_FALSE(Run([this](TCvhOpenForm* form) {
    std::vector<std::string> asked;
    // The first trash hook fails without moving the file, so the dialog must keep the file, its
    // listing and the focus.
    form->Controller().Trash = [&](const std::string& path) {
      asked.push_back(path);
      return false;
    };
    // Answers in order: Yes to the first question, Ok to the failure message, Yes to the action's
    // question and Yes to the Delete key's question.
    env.dialogs.Answers = {tDialogResult::Yes, tDialogResult::Ok, tDialogResult::Yes, tDialogResult::Yes};
    QTest::keyClicks(Tree(form), "pb");
    // pb0569 is focused under the state m%, and the check below finds it listed under ny as well.
    EXPECT_EQ(Focused(form), "pb0569/m%");
    ASSERT_TRUE(test::Activate(Tree(form)));
    QTest::keyClick(Tree(form), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(asked, (std::vector<std::string>{a + "pb0569.cvh"}));
    EXPECT_TRUE(fs::exists(a + "pb0569.cvh"));
    ASSERT_EQ(env.dialogs.Messages.size(), 2u);  // the question, then the failure
    EXPECT_EQ(Focused(form), "pb0569/m%");
    EXPECT_GE(form->Controller().FindFileNode("pb0569", "ny"), 0);

    form->Controller().Trash = [&](const std::string& path) {
      asked.push_back(path);
      fs::rename(path, env.dir.File("trash.cvh"));
      return true;
    };
    Action(form, "acDeleteFile")->trigger();
    EXPECT_FALSE(fs::exists(a + "pb0569.cvh"));
    // Every listing of the file goes.
    EXPECT_EQ(form->Controller().FindFileNode("pb0569"), -1);
    // The first root now has three child rows.
    EXPECT_EQ(Tree(form)->model()->rowCount(Tree(form)->model()->index(0, 0)), 3);
    // The Delete key: the next file keeps the focus through the refresh.
    QTest::keyClicks(Tree(form), "ny5");
    EXPECT_EQ(Focused(form), "ny0536/ny");
    QTest::keyClick(Tree(form), Qt::Key_Delete);
    EXPECT_FALSE(fs::exists(a + "ny0536.cvh"));
    // Deleting ny0536 moves the focus to ny0649.
    EXPECT_EQ(Focused(form), "ny0649/ny");
    EXPECT_EQ(form->Controller().FindFileNode("ny0536"), -1);
    form->reject();
  }));
}

// Letters typed to find a file, then Delete: the dialog asks before the file goes, and
// No (or Escape) keeps the file, its listing and the focus.
TEST_F(CvhOpenFormTest, DeleteAsksBeforeTheFileGoesToTheTrash) {
  EXPECT_FALSE(Run([this](TCvhOpenForm* form) {
    int trashed = 0;
    form->Controller().Trash = [&](const std::string&) {
      ++trashed;
      return true;
    };
    // Each of the three ways to delete must ask first and honour No.
    const std::vector<std::function<void()>> presses = {
        [form] { QTest::keyClick(Tree(form), Qt::Key_Delete); },
        [form] { QTest::keyClick(Tree(form), Qt::Key_Y, Qt::ControlModifier); },
        [form] { Action(form, "acDeleteFile")->trigger(); },
    };
    for (const std::function<void()>& press : presses) {
      env.dialogs.Messages.clear();
      env.dialogs.Answers = {tDialogResult::No};
      ASSERT_TRUE(test::Activate(Tree(form)));
      QTest::keyClicks(Tree(form), "ny5");
      ASSERT_EQ(Focused(form), "ny0536/ny");
      press();
      ASSERT_EQ(env.dialogs.Messages.size(), 1u);
      EXPECT_EQ(env.dialogs.Messages[0].Text, "Move the history file ny0536.cvh (Take 5) to the trash?");
      EXPECT_EQ(env.dialogs.Messages[0].Buttons, tDialogButtons::YesNo);
      EXPECT_EQ(Focused(form), "ny0536/ny");
      EXPECT_GE(form->Controller().FindFileNode("ny0536"), 0);
      QTest::keyClick(Tree(form), Qt::Key_Space);  // clears the search text
    }
    EXPECT_EQ(trashed, 0);
    EXPECT_TRUE(fs::exists(a + "ny0536.cvh"));
    form->reject();
  }));
}

TEST_F(CvhOpenFormTest, RefreshKeepsTheFocusedFile) {
  EXPECT_FALSE(Run([this](TCvhOpenForm* form) {
    QTest::keyClicks(Tree(form), "nj");
    test::WriteGame(a + "ca0647.cvh", test::SmallGame("SuperLotto", 5, 47));
    // A file written after the dialog opened shows up on refresh. nj0542 keeps the focus and the
    // search label resets.
    Action(form, "acRefresh")->trigger();
    EXPECT_EQ(Focused(form), "nj0542/nj");
    EXPECT_GE(form->Controller().FindFileNode("ca0647"), 0);
    EXPECT_EQ(test::Child<QLabel>(form, "lbSearch")->text(), "Type Filename Letters");
    form->reject();
  }));
}

TEST_F(CvhOpenFormTest, AFolderWithoutHistoriesOffersTheUpdaterAsItOpens) {
  const std::string empty = env.dir.File("empty") + "/";
  test::WriteGame(empty + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
  // The offer opens this page URL, which is cleared after the run.
  SetUpdaterPageUrl("https://example.test/kestrin.htm");
  EXPECT_FALSE(Run(
      [this](TCvhOpenForm* form) {
        // The offer's message arrives after the dialog shows, so the action waits for it.
        test::WaitFor([this] { return !env.dialogs.Messages.empty(); });
        ASSERT_EQ(env.dialogs.Messages.size(), 1u);
        EXPECT_EQ(env.dialogs.Messages[0].Caption, "Kestrin not Installed");
        EXPECT_EQ(env.dialogs.Opened, (std::vector<std::string>{"https://example.test/kestrin.htm"}));
        EXPECT_TRUE(form->isVisible());
        form->reject();
      },
      empty + "ny0649.cvh"));
  SetUpdaterPageUrl("");
}

TEST_F(CvhOpenFormTest, AHungUpdaterEndsTheProgramInOrder) {
  // The updater has to exist as a file. Run reports 0, Probe always reports true and Pause returns
  // at once.
  updater = a + "cvhhttp.exe";
  WriteFileBytes(updater, "x");
  UpdaterHooks().Run = [](const std::string&, const std::vector<std::string>&) { return 0; };
  UpdaterHooks().Probe = [](const std::vector<std::string>&) { return true; };
  UpdaterHooks().Pause = [](int) {};
  // Cancel answers the updater's problem message.
  env.dialogs.Answers = {tDialogResult::Cancel};
  EXPECT_FALSE(Run([this](TCvhOpenForm* form) {
    QTest::keyClicks(Tree(form), "nj");
    ASSERT_TRUE(test::Activate(Tree(form)));
    // Ctrl+L starts the updater. The dialog then closes and the quit hook runs exactly once.
    QTest::keyClick(Tree(form), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(quits, 1);
  }));
  // The result still holds the caller's file and state.
  EXPECT_EQ(result, a + "ny0649.cvh;ny");
  ASSERT_EQ(env.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env.dialogs.Messages[0].Caption, "Kestrin Problem");
}

}  // namespace
}  // namespace tavo
