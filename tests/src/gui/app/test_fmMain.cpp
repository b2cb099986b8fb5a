#include "gui/app/fmMain.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableView>
#include <QSet>
#include <QTest>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "app/DefaultHistories.h"
#include "app/FirstIdle.h"
#include "gui/app/IndexTableModel.h"
#include "gui/app/fmAbout.h"
#include "gui/app/fmSplash.h"
#include "history/cvhu.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

class MainFormTest : public ::testing::Test {
 protected:
  static constexpr int kDesktopWidth = 1280;
  TTavMainForm& Start() {
    TTavMainForm& form = main_.Start();
    test::CheckModel(form.Grid()->model());
    return form;
  }
  // Shown on a screen as wide as a desktop's (the offscreen screen is narrower): the
  // window's greatest width is the screen's width.
  TTavMainForm& Show(int screenWidth = kDesktopWidth) {
    TTavMainForm& form = Start();
    form.setMaximumWidth(screenWidth);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
  }
  QString CellText(TTavMainForm& form, int row, int col) {
    // Index row r and column c are model row r - 1 and column c - 1.
    return form.Grid()->model()->index(row - 1, col - 1).data().toString();
  }
  bool CellGrey(TTavMainForm& form, int row, int col) {
    return form.Grid()->model()->index(row - 1, col - 1).data(Qt::ForegroundRole).isValid();
  }
  void ClickLabel(TTavMainForm& form, int pick) {
    QTest::mouseClick(test::Child<QLabel>(&form, QString("lbNr%1").arg(pick).toLatin1()), Qt::LeftButton);
  }
  test::tMainFormEnv main_;
};

TEST_F(MainFormTest, ANewUserStartsOnTheSixOfFortyNineLottery) {
  TTavMainForm& form = Show();
  ASSERT_FALSE(form.Terminating());
  EXPECT_EQ(form.windowTitle(), "Corvanta Tavo");
  EXPECT_EQ(TavMainForm(), &form);
  EXPECT_EQ(SplashForm(), nullptr);
  ASSERT_TRUE(Configdata());
  EXPECT_TRUE(Configdata()->HistoryLoaded());
  EXPECT_EQ(form.History(), Configdata()->Getcvh());
  EXPECT_EQ(form.PickSize(), 6);
  EXPECT_EQ(test::Child<QLineEdit>(&form, "edSelectedCvh")->text(), "Lotto 6/49");
  EXPECT_TRUE(test::Child<QLineEdit>(&form, "edSelectedCvh")->toolTip().contains("can0649.cvh"));
  EXPECT_EQ(test::Child<QLabel>(&form, "lbWheelName")->text(), "Pick 6 Full Wheels");
  EXPECT_EQ(CellText(form, 43, 1), "13,983,816 ");
  EXPECT_EQ(form.Grid()->model()->headerData(0, Qt::Horizontal).toString(), "No Power ");
  EXPECT_EQ(form.Grid()->model()->headerData(42, Qt::Vertical).toString(), "49#'s ");
  EXPECT_FALSE(CellGrey(form, 43, 1));
  EXPECT_TRUE(CellGrey(form, 44, 1));
  EXPECT_TRUE(form.Grid()->model()->index(43, 0).data(Qt::ToolTipRole).toString().endsWith("lottery Lotto 6/49."));
  EXPECT_TRUE(test::Child<QCheckBox>(&form, "cbxLocked")->isVisible());
  EXPECT_EQ(form.Pages()->tabText(0), "Full Wheels ");
  EXPECT_EQ(form.Pages()->tabText(1), "Saved Wheels  ");
  EXPECT_EQ(form.Pages()->currentIndex(), 0);
  EXPECT_EQ(form.HelpContext(), 10001);
  EXPECT_EQ(test::Child<QLabel>(&form, "lbVersion")->text(), "1.0.0.1");
  // The first run installs no first-idle step.
  EXPECT_FALSE(form.FirstIdlePending());
  // The whole grid is visible across: the window took the grid's width.
  QTableView* grid = form.Grid();
  int columns = grid->verticalHeader()->width();
  for (int c = 0; c < grid->model()->columnCount(); ++c) columns += grid->columnWidth(c);
  EXPECT_LE(columns, grid->viewport()->width() + grid->verticalHeader()->width());
  test::Screenshot(&form, "MainWindow");
  grid->scrollTo(grid->model()->index(60, 0), QAbstractItemView::PositionAtCenter);
  grid->setCurrentIndex(grid->model()->index(47, 2));
  test::Screenshot(&form, "MainWindowGreyRows");
}

TEST_F(MainFormTest, KeysAndLabelsChooseThePickSize) {
  TTavMainForm& form = Show();
  QTableView* grid = form.Grid();
  QTest::keyClick(grid, Qt::Key_1);
  EXPECT_EQ(form.PickSize(), 10);
  EXPECT_EQ(grid->model()->rowCount(), 89);
  EXPECT_EQ(grid->model()->columnCount(), 9);
  EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), "8 Power ");
  QTest::keyClick(grid, Qt::Key_2);
  EXPECT_EQ(form.PickSize(), 10);
  QTest::keyClick(grid, Qt::Key_0);
  EXPECT_EQ(form.PickSize(), 10);
  QTest::keyClick(grid, Qt::Key_3);
  EXPECT_EQ(form.PickSize(), 3);
  EXPECT_EQ(grid->model()->rowCount(), 96);
  EXPECT_EQ(grid->model()->columnCount(), 2);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "1 Power ");
  // The keys reach the window from any of its controls.
  QTest::keyClick(test::Child<QPushButton>(&form, "BtnMakeWheel"), Qt::Key_7);
  EXPECT_EQ(form.PickSize(), 7);
  ClickLabel(form, 9);
  EXPECT_EQ(form.PickSize(), 9);
  EXPECT_EQ(test::Child<QLabel>(&form, "lbWheelName")->text(), "Pick 9 Full Wheels");
  EXPECT_EQ(test::Child<QLabel>(&form, "lbNr9")->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(test::Child<QLabel>(&form, "lbNr6")->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(test::Child<QLabel>(&form, "lbNr4")->toolTip(), "Click to select pick-4 full wheels.");
  // Pick 10 with 99 numbers is grey with its hint in words.
  ClickLabel(form, 10);
  EXPECT_TRUE(CellGrey(form, 89, 1));
  EXPECT_TRUE(grid->model()->index(88, 0).data(Qt::ToolTipRole).toString().contains("15.6 Trillion Combinations"));
  // Esc closes the main window.
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(MainFormTest, TheWindowKeepsWithinTheScreenAndFollowsThePickSizeBothWays) {
  TTavMainForm& form = Show();
  QTableView* grid = form.Grid();
  auto* historyButton = test::Child<QToolButton>(&form, "BtnSelectCvh");
  // A key, then the layout requests it posted, as the event loop would run them.
  const auto pick = [grid](Qt::Key key) {
    QTest::keyClick(grid, key);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
  };
  const int six = form.width();
  // Pick 10 in the index's own font needs more than the screen: the font gives way, every
  // column shows (no scroll bar across), the window within the screen's width, and the
  // history controls stay in the window.
  pick(Qt::Key_1);
  EXPECT_LE(form.width(), kDesktopWidth);
  EXPECT_LT(grid->font().pixelSize(), 17);
  EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(historyButton->mapTo(&form, QPoint(historyButton->width(), 0)).x(), form.width());
  test::Screenshot(&form, "MainWindowPick10");
  // Back to a narrower pick size: the window shrinks to its grid again.
  pick(Qt::Key_6);
  EXPECT_EQ(form.width(), six);
  pick(Qt::Key_7);
  const int seven = form.width();
  EXPECT_GT(seven, six);
  pick(Qt::Key_6);
  EXPECT_EQ(form.width(), six);
}

// Pick sizes chosen while the saved-wheels tab shows: back on the index the window fits the
// index of the last of them, as when it is chosen on the index (no blank right of it).
TEST_F(MainFormTest, BackOnTheIndexTheWindowFitsThePickSizeChosenOnTheSavedWheelsTab) {
  struct {
    std::vector<Qt::Key> keys;
    Qt::Key last;
  } cases[] = {
      {{Qt::Key_1, Qt::Key_5}, Qt::Key_5},
      {{Qt::Key_9, Qt::Key_7}, Qt::Key_7},
      {{Qt::Key_1}, Qt::Key_1},
      {{Qt::Key_3, Qt::Key_1}, Qt::Key_1},
      {{Qt::Key_5}, Qt::Key_5},
  };
  const auto settle = [] {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  for (const auto& c : cases) {
    TTavMainForm& form = Show();
    QTableView* grid = form.Grid();
    QTest::keyClick(grid, c.last);
    settle();
    const int fits = form.width();
    QTest::keyClick(grid, Qt::Key_6);
    settle();
    form.Pages()->setCurrentIndex(1);
    settle();
    for (const Qt::Key key : c.keys) {
      QTest::keyClick(form.SavedWheelsPage(), key);
      settle();
    }
    form.Pages()->setCurrentIndex(0);
    settle();
    EXPECT_EQ(form.width(), fits) << form.PickSize();
    // No blank right of the last column (but the pixels the widened columns leave).
    const int last = grid->model()->columnCount() - 1;
    const int columnsEnd = grid->horizontalHeader()->sectionViewportPosition(last) + grid->columnWidth(last);
    EXPECT_LE(grid->viewport()->width() - columnsEnd, 8) << form.PickSize();
    if (c.last == Qt::Key_5) test::Screenshot(&form, "MainWindowPick5FromSavedWheels");
    QTest::keyClick(grid, Qt::Key_6);
    main_.Stop();
  }
}

// A width change made while the saved-wheels tab shows (a pick size, a resize): back on the
// index the top panel and the version text are laid out for the width they have.
TEST_F(MainFormTest, TheTopPanelFollowsAWidthChangeMadeOnTheSavedWheelsTab) {
  struct {
    const char* what;
    std::function<void(TTavMainForm&)> change;
  } cases[] = {
      {"pick 10 by its key", [](TTavMainForm& f) { QTest::keyClick(f.SavedWheelsPage(), Qt::Key_1); }},
      {"pick 10 by its label",
       [](TTavMainForm& f) {
         QTest::mouseClick(test::Child<QLabel>(f.SavedWheelsPage(), "lbSaved10"), Qt::LeftButton);
       }},
      {"a wider window", [](TTavMainForm& f) { f.resize(f.width() + 150, f.height()); }},
  };
  for (const auto& c : cases) {
    TTavMainForm& form = Show();
    auto* panel = test::Child<QWidget>(&form, "pnlTop");
    auto* bottom = test::Child<QWidget>(&form, "pnlBottom");
    const int before = panel->width();
    form.Pages()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    c.change(form);
    QCoreApplication::processEvents();
    form.Pages()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_NE(panel->width(), before) << c.what;
    auto* historyButton = test::Child<QToolButton>(&form, "BtnSelectCvh");
    auto* range = test::Child<QToolButton>(&form, "tbCvhRange");
    auto* name = test::Child<QLabel>(&form, "lbWheelName");
    auto* version = test::Child<QLabel>(&form, "lbVersion");
    EXPECT_EQ(historyButton->geometry().right() + 1, panel->width() - 10) << c.what;
    EXPECT_EQ(range->geometry().right() + 1, historyButton->x()) << c.what;
    EXPECT_NEAR(name->x() + name->width() / 2, panel->width() / 2, 1) << c.what;
    EXPECT_EQ(version->geometry().right() + 1, bottom->width() - 4) << c.what;
    test::Screenshot(&form, "MainWindowBackFromSavedWheels");
    // The next start opens at pick 6 again.
    QTest::keyClick(form.Grid(), Qt::Key_6);
    main_.Stop();
  }
}

// Arrows move within the index, Tab and Shift+Tab to the window's other controls: Make
// Wheel, Win Info and the history box are reached by the keyboard.
TEST_F(MainFormTest, TabLeavesTheIndexGrid) {
  TTavMainForm& form = Show();
  QTableView* grid = form.Grid();
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    ASSERT_TRUE(test::Activate(grid));
    grid->setCurrentIndex(grid->model()->index(3, 1));
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(3, 2));
    QTest::keyClick(grid, key);
    EXPECT_NE(QApplication::focusWidget(), grid) << key;
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(3, 2)) << key;
  }
  ASSERT_TRUE(test::Activate(grid));
  QSet<QString> reached;
  for (int i = 0; i < 12 && QApplication::focusWidget(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget()) reached.insert(QApplication::focusWidget()->objectName());
  }
  for (const char* control : {"BtnMakeWheel", "BtnWinInfo", "edSelectedCvh"})
    EXPECT_TRUE(reached.contains(QString::fromLatin1(control))) << control;
}

TEST_F(MainFormTest, TheLockBoxConnectsHistoryAndPickSize) {
  TTavMainForm& form = Show();
  auto* lock = test::Child<QCheckBox>(&form, "cbxLocked");
  auto* box = test::Child<QLineEdit>(&form, "edSelectedCvh");
  EXPECT_TRUE(lock->toolTip().startsWith("The lotto file and pick size buttons are connected."));
  QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(6, lock->height() / 2));
  EXPECT_FALSE(lock->isChecked());
  EXPECT_TRUE(lock->toolTip().startsWith("The lotto file and pick size buttons are NOT connected."));
  ClickLabel(form, 5);
  EXPECT_EQ(form.PickSize(), 5);
  EXPECT_EQ(Configdata()->PickSize(), 6);
  EXPECT_EQ(box->text(), "Lotto 6/49");
  EXPECT_TRUE(Configdata()->HistoryLoaded());
  QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(6, lock->height() / 2));
  EXPECT_TRUE(lock->isChecked());
  // Checked again: the history's own pick size.
  EXPECT_EQ(form.PickSize(), 6);
  EXPECT_EQ(box->text(), "Lotto 6/49");
  // With the lock on, another pick size opens the history last used with it: none here.
  ClickLabel(form, 5);
  EXPECT_EQ(Configdata()->PickSize(), 5);
  EXPECT_EQ(box->text(), "No Lotto Selected");
  EXPECT_FALSE(CellGrey(form, 60, 1));
  // The saved-wheels list's "all" refreshes the history box only.
  form.SetPickSizeAndHistory(11);
  EXPECT_EQ(form.PickSize(), 5);
}

TEST_F(MainFormTest, ThePickSizeShownAtTheEndIsTheNextStartsPickSize) {
  {
    TTavMainForm& form = Show();
    ClickLabel(form, 8);
    main_.Stop();
  }
  EXPECT_EQ(Configdata(), nullptr);
  TTavMainForm& again = Show();
  EXPECT_EQ(again.PickSize(), 8);
  EXPECT_EQ(Configdata()->PickSize(), 8);
  // Not a first run any more.
  EXPECT_FALSE(Configdata()->FirstRun());
}

TEST_F(MainFormTest, AConfigurationFailureShowsTheMessageAndNeverTheWindow) {
  TTavMainForm::SetConfigFactory([](const std::string&, tBaseMainWindow*) {
    throw std::runtime_error("Attempt to set cvh directory to non-existent folder /gone/.");
  });
  TTavMainForm& form = Start();
  EXPECT_TRUE(form.Terminating());
  EXPECT_EQ(Configdata(), nullptr);
  EXPECT_EQ(SplashForm(), nullptr);
  EXPECT_EQ(main_.env.dialogs.MessageTexts(),
            std::vector<std::string>{"Unable to create configuration file. Program cannot proceed."});
  EXPECT_EQ(main_.env.dialogs.Messages.back().Caption, "");
  EXPECT_FALSE(form.isVisible());
  // Shown anyway, it goes at once.
  form.show();
  EXPECT_TRUE(test::WaitFor([&] { return !form.isVisible(); }));
}

// The checks of the base settings as a later run sees them.
class tScriptedChecks final : public tStartupChecks {
 public:
  bool ShowSplash() override { return true; }
  bool CheckVersion() override { return true; }
  bool AutoInternetChecks() override {
    ++checks;
    return true;
  }
  std::string UpgradeVersion() override { return "9.0.0.0"; }
  bool UpgradeCheck(tBaseMainWindow* w) override {
    owner = w;
    ++offers;
    return false;
  }
  int checks = 0, offers = 0;
  tBaseMainWindow* owner = nullptr;
};

TEST_F(MainFormTest, TheFirstIdleMomentOfALaterRun) {
  tScriptedChecks checks;
  SetStartupChecks(&checks);
  Start();
  main_.Stop();  // the first run
  EXPECT_EQ(checks.checks, 0);
  // A later run of the same build: the about box as a splash, the checks, the offer.
  TTavMainForm& form = Start();
  EXPECT_TRUE(form.FirstIdlePending());
  form.show();
  EXPECT_TRUE(test::WaitFor([&] { return !form.FirstIdlePending(); }));
  EXPECT_EQ(checks.checks, 1);
  EXPECT_EQ(checks.offers, 1);
  EXPECT_EQ(checks.owner, &form.MainWindowAdapter());
  ASSERT_NE(AboutForm(), nullptr);
  EXPECT_TRUE(AboutForm()->Fade().Active());
  // A box still open at the end goes with the settings object.
  QPointer<TAboutForm> box = AboutForm();
  main_.Stop();
  EXPECT_TRUE(box.isNull());
  EXPECT_EQ(AboutForm(), nullptr);
  SetStartupChecks(nullptr);
}

TEST_F(MainFormTest, TheActionsReachTheirInterface) {
  std::vector<std::string> calls;
  MainActions().MakeWheel = [&](TTavMainForm& f) {
    calls.push_back("make " + std::to_string(f.CellNumbers()) + "/" + std::to_string(f.CellPowerNumbers()));
  };
  MainActions().WinInfo = [&](TTavMainForm&) { calls.push_back("wininfo"); };
  MainActions().SelectHistory = [&](TTavMainForm&) { calls.push_back("select"); };
  MainActions().ChangeRange = [&](TTavMainForm&) { calls.push_back("range"); };
  MainActions().TabChanged = [&](TTavMainForm&, int tab) { calls.push_back("tab " + std::to_string(tab)); };
  TTavMainForm& form = Show();
  QTableView* grid = form.Grid();
  grid->setCurrentIndex(grid->model()->index(42, 1));  // 49 numbers, 1 power number
  QTest::keyClick(grid, Qt::Key_Return);
  QTest::mouseClick(test::Child<QPushButton>(&form, "BtnWinInfo"), Qt::LeftButton);
  QTest::mouseClick(test::Child<QLineEdit>(&form, "edSelectedCvh"), Qt::LeftButton);
  test::Child<QWidget>(&form, "tbCvhRange")->setFocus();
  QTest::mouseClick(test::Child<QWidget>(&form, "tbCvhRange"), Qt::LeftButton);
  form.Pages()->setCurrentIndex(1);
  EXPECT_EQ(form.HelpContext(), 10400);
  form.Pages()->setCurrentIndex(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"make 49/1", "wininfo", "select", "range", "tab 1", "tab 0"}));
  EXPECT_EQ(form.CellCount(43, 2), 1712304);
}

}  // namespace
}  // namespace tavo
