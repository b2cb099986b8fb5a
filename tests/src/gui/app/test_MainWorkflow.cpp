// The main window's actions, menus and messages as a user reaches them: Make Wheel and its
// refusals, Win Info, the history box, preferences, printing, the tabs, help and the web
// site.
#include "gui/app/MainWorkflow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QToolButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "app/AboutBox.h"
#include "files/uLogging.h"
#include "gui/common/WindowSeams.h"
#include "gui/fmOpencvh.h"
#include "gui/check/fmRange.h"
#include "gui/fmViewAlert.h"
#include "gui/app/fmWinInfo.h"
#include "settings/ufavorites.h"
#include "history/cvhu.h"
#include "platform/QtText.h"
#include "store/uSavedWheels.h"
#include "web/uWWW.h"

namespace tavo {
namespace {

using test::Child;

// Each test gets its own main-form environment in main_, and Show() starts it; the seams a test
// replaces under windows:: are put back by RestoreDefaults, which the destructor runs.
class MainWorkflowTest : public ::testing::Test {
 protected:
  // The destructor body runs before main_ is destroyed, so RestoreDefaults is called while the
  // test's form environment still exists.
  ~MainWorkflowTest() override { windows::RestoreDefaults(); }
  // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning
  // void; a window that never shows is still reported and the form is returned.
  TTavMainForm& Show() {
    TTavMainForm& form = main_.Start();
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
  }
  // Selects the cell of N numbers and p power numbers at the form's pick size.
  void SelectCell(TTavMainForm& form, int n, int p) {
    // Row 0 of the index is PickSize()+1 numbers, so the row is n - PickSize() - 1: at pick 6, 50
    // numbers is row 43; at pick 10, 99 numbers is row 88. The column is p.
    form.Grid()->setCurrentIndex(form.Grid()->model()->index(n - form.PickSize() - 1, p));
  }
  static std::vector<std::string> Captions(QMenu* menu) {
    std::vector<std::string> out;
    // Separators become "-" and the text keeps its '&' accelerator marks, so the expected captions
    // are written as the menu stores them.
    for (QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : FromQString(a->text()));
    return out;
  }
  std::string Log() {
    // The log lies beside the ini file under the ".log" extension; logging is off only while the
    // file is read.
    LogEnabled = false;
    const std::string text = test::ReadFileBytes(ChangeFileExt(TBaseData::IniFilePath("tavo"), ".log"));
    LogEnabled = true;
    return text;
  }
  // The recording dialogs keep every message, opened address and started program, and hold the
  // answers the tests set (OpenResult, SaveFileAnswers).
  tRecordingDialogs& Dialogs() { return main_.env.dialogs; }

  test::tMainFormEnv main_;
};

TEST_F(MainWorkflowTest, TheMenus) {
  TTavMainForm& form = Show();
  EXPECT_EQ(Captions(form.FileMenu()),
            (std::vector<std::string>{"&Print Index", "-", "Select History File", "Preferences", "-", "E&xit"}));
  EXPECT_EQ(Captions(form.HelpMenu()),
            (std::vector<std::string>{"&Help Contents", "Quick Steps to Make a Wheel", "&See What's New", "-",
                                      "Check for Software Update", "Check for Message from Corvanta",
                                      "Browse Past Messages", "-", "Go to Corvanta Web site", "Get Teamviewer Help",
                                      "About Tavo"}));
  // The first File action is Print Index, reached by Ctrl+P.
  EXPECT_EQ(form.FileMenu()->actions().front()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

  // Help topics by context number; F1 the tab in front.
  form.HelpMenu()->findChild<QAction*>("acQuickSteps")->trigger();
  // Quick Steps, Help Contents and F1 on the index tab each log their context; the log is searched
  // for each line anywhere, not in order.
  form.HelpMenu()->findChild<QAction*>("miHelpContents")->trigger();
  ASSERT_TRUE(test::Activate(form.Grid()));
  QTest::keyClick(form.Grid(), Qt::Key_F1);
  const std::string log = Log();
  for (const char* line : {"ShowHelp context 10700", "ShowHelp context 10000", "ShowHelp context 10001"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // No help file here: the first topic asked for says so, once.
  ASSERT_EQ(Dialogs().Messages.size(), 1u);
  EXPECT_NE(Dialogs().Messages[0].Text.find("\"Quick Steps to Make a Wheel\""), std::string::npos);
  Dialogs().Messages.clear();

  // The web site: a failure is logged and not shown.
  Dialogs().OpenResult = false;
  form.HelpMenu()->findChild<QAction*>("acCorvanta")->trigger();
  ASSERT_FALSE(Dialogs().Opened.empty());
  EXPECT_EQ(Dialogs().Opened.back(), MakerHomePage());
  EXPECT_NE(Log().find("ShellExecute to Corvanta Web site failed"), std::string::npos);
  EXPECT_TRUE(Dialogs().Messages.empty());
  test::Screenshot(&form, "MainWindowMenus");
}

// The maker's checks and remote support from the Help menu with the site out of reach (a
// closed local port): each ends with its own message, and the message browser opens.
TEST_F(MainWorkflowTest, TheMakersChecksFromTheHelpMenuEndGracefullyWithoutTheSite) {
  // Puts the site host back when the test ends, even when an ASSERT leaves it early.
  struct tRestoreHost {
    std::string host = MakerSiteHost();
    ~tRestoreHost() { SetMakerSiteHost(host); }
  } restore;
  // Port 9 on the loopback address is closed, so every request to the site fails at once.
  SetMakerSiteHost("127.0.0.1:9");
  TTavMainForm& form = Show();
  QMenu* help = form.HelpMenu();
  help->findChild<QAction*>("acUpgradeCheck")->trigger();
  help->findChild<QAction*>("acAlertMessage")->trigger();
  help->findChild<QAction*>("acRemote")->trigger();
  // One message per action, in the order they were triggered.
  ASSERT_EQ(Dialogs().Messages.size(), 3u);
  EXPECT_EQ(Dialogs().Messages[0].Caption, AppTitle());
  EXPECT_EQ(Dialogs().Messages[0].Text,
            "Unable to access the Internet or the Corvanta web site. Please try again later. If this problem persists "
            "please contact Corvanta by phone or email.");
  EXPECT_EQ(Dialogs().Messages[1].Caption, "Check for Message from Corvanta");
  // rfind with position 0 returning 0 is a prefix test: the text begins with that sentence.
  EXPECT_EQ(Dialogs().Messages[1].Text.rfind("Unable to access the Internet or the Corvanta web site.", 0), 0u);
  EXPECT_EQ(Dialogs().Messages[2].Text.rfind("Unable to locate or download teamviewer executable.", 0), 0u);
  // No program was started, since the remote-support download failed.
  EXPECT_TRUE(Dialogs().Started.empty());

  bool browsed = false;
  // The handler runs when the next modal dialog of that type opens; reject closes it so trigger()
  // returns.
  test::OnNextModalOf<TViewAlertForm>([&](TViewAlertForm* viewer) {
    browsed = true;
    viewer->reject();
  });
  help->findChild<QAction*>("acAlertBrowse")->trigger();
  EXPECT_TRUE(browsed);
}

TEST_F(MainWorkflowTest, MakeWheelRefusesAndWinInfoDoesNot) {
  TTavMainForm& form = Show();
  int steps = 0;
  // The seam counts how often Make Wheel gets as far as picking numbers; no real picking runs.
  windows::PickNumbers() = [&](tFilteredWheel&) {
    ++steps;
    return 0;
  };
  // A 6/49 lottery: 50 numbers are more than it has.
  SelectCell(form, 50, 0);
  QTest::mouseClick(Child<QPushButton>(&form, "BtnMakeWheel"), Qt::LeftButton);
  ASSERT_EQ(Dialogs().Messages.size(), 1u);
  EXPECT_EQ(Dialogs().Messages[0].Text,
            "This wheel uses 50 numbers. Your chosen lottery file only uses 49 numbers. If you really want to wheel "
            "50 numbers, choose a different lottery or select NO LOTTERY.");
  // Pick 10 with 99 numbers: too large.
  QTest::mouseClick(Child<QLabel>(&form, "lbNr10"), Qt::LeftButton);
  SelectCell(form, 99, 0);
  // Return on the grid acts as Make Wheel.
  QTest::keyClick(form.Grid(), Qt::Key_Return);
  ASSERT_EQ(Dialogs().Messages.size(), 2u);
  EXPECT_EQ(Dialogs().Messages[1].Caption, "Wheel Too Large");
  // Neither refusal reached the number picking.
  EXPECT_EQ(steps, 0);
  // Win Info shows the same cell.
  test::OnNextModalOf<TWinInfoForm>([](TWinInfoForm* info) {
    EXPECT_EQ(Child<QLabel>(info, "lbPickSize")->text(), "10");
    EXPECT_EQ(Child<QLabel>(info, "lbNumbers")->text(), "99");
    test::Screenshot(info, "WinInfoFromIndex");
    info->close();
  });
  // Win Info opens for the same cell that Make Wheel refused.
  QTest::mouseClick(Child<QPushButton>(&form, "BtnWinInfo"), Qt::LeftButton);
  // A cell within the lottery opens the numbers of the wheel, then ends with the box.
  QTest::mouseClick(Child<QLabel>(&form, "lbNr6"), Qt::LeftButton);
  SelectCell(form, 10, 0);
  // At pick 6 with 10 numbers the cell is within the lottery, so picking runs once and the history
  // box shows the lottery's name afterwards.
  QTest::mouseClick(Child<QPushButton>(&form, "BtnMakeWheel"), Qt::LeftButton);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(form.HistoryText(), "Lotto 6/49");
}

TEST_F(MainWorkflowTest, TheHistoryBoxAndPreferences) {
  TTavMainForm& form = Show();
  const std::string current = Configdata()->Getcvh()->FileName();
  std::filesystem::create_directories(main_.env.dir.Path() / "Other Games");
  const std::string other = test::MakeHistory(main_.env.dir.File("Other Games/PA.cvh"), 25);
  std::vector<std::string> offered;
  std::string choice;
  // The seam records the file offered as the current one and answers with whatever `choice` holds
  // at the time.
  windows::SelectHistory() = [&](const std::string& file, const std::string&, const std::string&, const std::string&,
                                 std::string& result) {
    offered.push_back(file);
    result = choice;
    return true;
  };
  choice = other + ";";
  QTest::mouseClick(Child<QLineEdit>(&form, "edSelectedCvh"), Qt::LeftButton);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], current);
  EXPECT_EQ(Configdata()->Getcvh()->FileName(), other);
  EXPECT_EQ(form.HistoryText(), "Test Lotto");
  EXPECT_TRUE(Child<QLineEdit>(&form, "edSelectedCvh")->toolTip().contains("pa.cvh", Qt::CaseInsensitive));
  // An empty answer leaves no history loaded.
  choice = "";
  form.FileMenu()->findChild<QAction*>("acOpenCvh")->trigger();
  EXPECT_FALSE(Configdata()->HistoryLoaded());
  EXPECT_EQ(form.HistoryText(), "No Lotto Selected");

  // The range button without a history does nothing; Preferences saved marks the settings.
  QTest::mouseClick(Child<QWidget>(&form, "tbCvhRange"), Qt::LeftButton);
  // Preferences answers as if saved, which must mark the settings modified.
  windows::Preferences() = [] { return true; };
  Configdata()->Modified = false;
  form.FileMenu()->findChild<QAction*>("acOptions")->trigger();
  EXPECT_TRUE(Configdata()->Modified);
}

TEST_F(MainWorkflowTest, TheRangeButtonRunsTheRangeDialog) {
  TTavMainForm& form = Show();
  tCvh& history = *Configdata()->Getcvh();
  const int draws = history.DrawCount();
  ASSERT_GT(draws, 100);
  auto* box = Child<QLineEdit>(&form, "edSelectedCvh");
  // Esc: the range stays, nothing is stored, the hint is shown afresh.
  box->setToolTip("stale");
  test::OnNextModalOf<TRangeForm>([](TRangeForm* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  QTest::mouseClick(Child<QToolButton>(&form, "tbCvhRange"), Qt::LeftButton);
  EXPECT_EQ(history.FirstDraw(), 1);
  EXPECT_EQ(history.LastDraw(), draws);
  // Nothing is stored under the lottery's cvhrange key when the dialog is cancelled.
  EXPECT_EQ(Configdata()->GetString("can0649", "cvhrange", ""), "");
  EXPECT_NE(box->toolTip(), "stale");
  const QString whole = box->toolTip();

  // The newest 100 drawings and no bonus number, as the dialog's boxes say.
  test::OnNextModalOf<TRangeForm>([](TRangeForm* dialog) {
    QTest::mouseClick(Child<QCheckBox>(dialog, "cbFixedRange"), Qt::LeftButton);
    auto* fixed = Child<QSpinBox>(dialog, "edFixedRange");
    fixed->setFocus();
    fixed->selectAll();
    QTest::keyClicks(fixed, "100");
    QTest::mouseClick(Child<QCheckBox>(dialog, "cbHideBonus"), Qt::LeftButton);
    test::Screenshot(dialog, "MainWindowRange");
    QTest::mouseClick(Child<QToolButton>(dialog, "BtnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QToolButton>(&form, "tbCvhRange"), Qt::LeftButton);
  // The newest 100 drawings: with 2000 drawings the range is 1901 to 2000.
  EXPECT_EQ(history.FirstDraw(), draws - 99);
  EXPECT_EQ(history.LastDraw(), draws);
  EXPECT_EQ(history.BonusUsed(), 0);
  // The stored form as the dialog writes it, e.g. "-100,2000,0" for 2000 drawings.
  EXPECT_EQ(Configdata()->GetString("can0649", "cvhrange", ""), "-100," + std::to_string(draws) + ",0");
  EXPECT_NE(box->toolTip(), whole);
}

TEST_F(MainWorkflowTest, PrintProposesEveryPageAndACancelStoresNothing) {
  TTavMainForm& form = Show();
  tPrintSettings big;
  Configdata()->LoadPrintSettings(big);
  // A font this large makes the index need more than one page.
  big.MainFont.Size = 28;
  Configdata()->SavePrintSettings(big);
  // Pick 3 gives rows of 4 to 99 numbers, 96 rows.
  QTest::mouseClick(Child<QLabel>(&form, "lbNr3"), Qt::LeftButton);  // 96 rows
  QString pages;
  test::OnNextModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), "TPrintDialogForm");
    EXPECT_EQ(dialog->windowTitle(), "Print Full Wheel Index");
    pages = Child<QLineEdit>(dialog, "edStop")->text();
    Child<QPushButton>(dialog, "BtnCancel")->click();
  });
  ASSERT_TRUE(test::Activate(form.Grid()));
  QTest::keyClick(form.Grid(), Qt::Key_P, Qt::ControlModifier);
  // edStop holds the last page the dialog proposes, so more than one page is proposed.
  EXPECT_GT(pages.toInt(), 1);
  tPrintSettings after;
  Configdata()->LoadPrintSettings(after);
  // After Cancel the stored print settings still equal the ones saved before.
  EXPECT_EQ(after, big);

  // The second tab: its store is made, and its title is the saved list's.
  form.Pages()->setCurrentIndex(1);
  // Switching to the saved-wheels tab sets its help context and makes its store.
  EXPECT_EQ(form.HelpContext(), 10400);
  EXPECT_NE(Configdata()->SavedWheels(), nullptr);
  test::OnNextModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Print Saved Wheel Index");
    Child<QPushButton>(dialog, "BtnCancel")->click();
  });
  // Print Index on the second tab prints the saved list, as its dialog title shows.
  form.FileMenu()->actions().front()->trigger();
}

TEST_F(MainWorkflowTest, FavouritesNoticesOfOtherProgramsReachAnOpenHistoryDialog) {
  TTavMainForm& form = Show();
  // The form's address serves only as a sender distinct from ThisProgramSender().
  const void* other = &form;  // any identity but this program's
  // Before any dialog opens: this program's own notice is ignored, and the external one is logged
  // but finds no dialog to pass to.
  FavoritesNotifier().Broadcast(ThisProgramSender());
  FavoritesNotifier().Broadcast(other);
  test::OnNextModalOf<TCvhOpenForm>([&](TCvhOpenForm* dialog) {
    // While the history dialog is open, an external notice is sent on to it.
    FavoritesNotifier().Broadcast(other);
    dialog->reject();
  });
  QTest::mouseClick(Child<QLineEdit>(&form, "edSelectedCvh"), Qt::LeftButton);
  const std::string log = Log();
  std::size_t at = 0;
  for (const char* line : {"TAVO.Main FavoritesChanged message from TAVO - ignored.",
                           "TAVO.Main FavoritesChanged message from External program.",
                           "TAVO.Main cvhOpenform not open - message ignored.",
                           "TAVO.Main FavoritesChanged message from External program.",
                           "TAVO.Main FavoritesChanged received ==> sent to fmOpenCvhform"}) {
    // Each search starts after the previous match, so the lines must appear in this order.
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    at += std::string(line).size();
  }
  // The ignored notice was not passed on: only one notice reached a dialog.
  EXPECT_EQ(log.find("==> sent to fmOpenCvhform", at), std::string::npos);
}

}  // namespace
}  // namespace tavo
