/*
 * Drives the Test Drive window with Qt Test: a run of a wheel over a history fills a grid of
 * drawings and a totals panel, and the window's buttons, actions, keys and activation decide when
 * it runs again. The windows:: seams are replaced by fakes, chiefly a progress whose shared log
 * counts the runs made (log_.Made), so each test can assert which actions start a run and which do
 * not. The fixture's destructor restores the seams' defaults, so a test's replacements end with
 * it. Other tests cover the painted totals, the row hints, Find and F3, cancelling mid-run, the
 * window's owner when none is active, and printing to PDF.
 */
#include "gui/check/fmTestDrive.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QPainter>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlock>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <random>

#include "CheckTestWheels.h"
#include "GuiTest.h"
#include "PlainTestDrive.h"
#include "WinCheckTestEnv.h"
#include "files/QorUtilsFiles.h"
#include "gui/QtUserDialogs.h"
#include "gui/common/WindowSeams.h"
#include "gui/fmPrintDlg.h"
#include "gui/app/fmtdProgress.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

using test::Child;
using test::FullWheel;
using test::KeptWheel;
using test::Range;

// The display text of one cell, read through the grid's model.
QString Cell(QTableView* grid, int row, int col) { return grid->model()->index(row, col).data().toString(); }

class TestDriveWindow : public ::testing::Test {
 protected:
  // Restores every seam a test replaced, so fakes do not leak into the next test.
  ~TestDriveWindow() override { windows::RestoreDefaults(); }
  // Shows the window, lets it become active and waits for its first run.
  void Open(TTestDriveForm& form) {
    // Initialize comes before show, so the window is set up before it first becomes active.
    form.Initialize();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Returns once results are ready, or once the model asks to close, so a run that cannot start
    // does not hang the test.
    ASSERT_TRUE(test::WaitFor([&] { return form.Model().ResultsReady() || form.Model().CloseRequested(); }));
  }
  // Runs with a recording progress window, lists every drawing and makes row 2 current.
  QTableView* OpenEveryDrawingAtRow2(TTestDriveForm& form) {
    // Each run makes one fake progress, so log_.Made counts the runs.
    windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
    Open(form);
    // The window opens with winners only on, so this click lists every drawing.
    QTest::mouseClick(Child<QCheckBox>(&form, "ckOnlyWinners"), Qt::LeftButton);
    auto* grid = Child<QTableView>(&form, "grid");
    // Index 1 is the second drawing, which CurrentRow reports as row 2.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    return grid;
  }
  test::tCvhGame game_ = test::SmallGame();
  test::tCheckEnv env_{&game_};
  // Shared by every fake progress a test makes, so its counts outlive each run.
  test::tFakeProgress::tLog log_;
};

TEST_F(TestDriveWindow, ARunFillsTheGridAndTheTotalsAndTheWinnersOnlySwitchShowsEveryDrawing) {
  windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  Open(form);
  auto* grid = Child<QTableView>(&form, "grid");
  test::CheckModel(grid->model());
  EXPECT_EQ(form.windowTitle(), "Test Drive");
  // The system label combines the wheel's title with its count of combinations.
  EXPECT_EQ(Child<QLabel>(&form, "lbSystem")->text(), "Pick-6 Full Wheel 66012 in 924 combinations.");
  EXPECT_EQ(Child<QLabel>(&form, "lbYourNumbers")->text(), "Your 12 Wheeled Numbers:");
  EXPECT_EQ(Child<QLineEdit>(&form, "edSelectedCvh")->text(), "Test Lotto");
  EXPECT_EQ(Child<QLabel>(&form, "Panel3")->text(), "Total  (5 draws)");
  EXPECT_EQ(Child<QToolButton>(&form, "btnBonus")->text(), "B+");
  EXPECT_TRUE(Child<QToolButton>(&form, "btnRange")->toolTip().startsWith("Range is 5 drawings, draw #1 to #5"));
  EXPECT_EQ(form.minimumHeight(), 351);
  // Opening the window makes exactly one run.
  EXPECT_EQ(log_.Made, 1);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Draw #");
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Results");
  // Winners only: drawings 1, 3 and 4.
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(Cell(grid, 0, 0), "1");
  // Each drawing's result lists, for each count of matches, how many tickets matched that many.
  EXPECT_EQ(Cell(grid, 0, 2), "1-6# 36-5# 225-4# 400-3# ");
  EXPECT_EQ(Cell(grid, 2, 0), "4");
  // Only the Results column has a hint, and it ends with the double-click line; the Draw # column
  // has none.
  EXPECT_TRUE(grid->model()->index(0, 1).data(Qt::ToolTipRole).toString().contains("<br>Double-Click row to see winners"));
  EXPECT_FALSE(grid->model()->index(0, 0).data(Qt::ToolTipRole).isValid());
  test::Screenshot(&form, "TestDrive");

  QTest::mouseClick(Child<QCheckBox>(&form, "ckOnlyWinners"), Qt::LeftButton);
  EXPECT_FALSE(form.Model().OnlyWinners());
  ASSERT_EQ(grid->model()->rowCount(), 5);
  // A drawing without winners shows "---" once every drawing is listed.
  EXPECT_EQ(Cell(grid, 1, 2), "---");
  EXPECT_EQ(Cell(grid, 4, 0), "5");
  // No run for the switch.
  EXPECT_EQ(log_.Made, 1);
  test::Screenshot(&form, "TestDrive_AllDrawings");
}

// The columns of ink that a picture holds (any pixel darker than light grey).
std::pair<int, int> InkColumns(const QImage& image, int left, int top, int right, int bottom) {
  int first = -1, last = -1;
  for (int x = left; x < right; ++x)
    for (int y = top; y < bottom; ++y)
      if (image.pixelColor(x, y).lightness() < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST_F(TestDriveWindow, TotalsOfABillionOrMoreShowInFull) {
  const QRect area(0, 0, 210, 200);
  for (const char* total : {"2,617,091,478", "58,872,865,360"}) {
    QImage panel(area.size(), QImage::Format_RGB32);
    {
      QPainter painter(&panel);
      // One totals row for the category "6", painted at row offset 0 with the application palette.
      PaintDriveTotals(painter, area, 0, {{"6", total}}, QApplication::palette());
    }
    // The same text drawn alone, unclipped, in the panel's font.
    QImage alone(400, 40, QImage::Format_RGB32);
    alone.fill(Qt::white);
    QFont font = QApplication::font();
    font.setPointSize(8);
    // One row's height is taken as the font's height plus 2, so the total is looked for in the
    // strip just below the first row, in the right half of the panel.
    const int rowTop = QFontMetrics(font).height() + 2;
    {
      QPainter painter(&alone);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRect(10, 0, 380, 40), Qt::AlignLeft | Qt::AlignVCenter, total);
    }
    const auto [aloneLeft, aloneRight] = InkColumns(alone, 0, 0, alone.width(), alone.height());
    const auto [left, right] = InkColumns(panel, area.width() / 2 + 1, rowTop + 1, area.width() - 1, 2 * rowTop);
    ASSERT_GE(left, 0) << total;
    // The total's ink spans the same width as the text drawn alone, give or take one pixel, so
    // none of its digits is clipped.
    EXPECT_NEAR(right - left, aloneRight - aloneLeft, 1) << total;
  }
}

TEST_F(TestDriveWindow, TheRowHintsSizeIsReadAsPoints) {
  windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  Open(form);
  auto* grid = Child<QTableView>(&form, "grid");
  QTextDocument hint;
  hint.setHtml(grid->model()->index(0, 1).data(Qt::ToolTipRole).toString());
  QTextCursor cursor(hint.firstBlock());
  // A cursor's char format is that of the character before it, so stepping once reads the hint's
  // first character.
  cursor.movePosition(QTextCursor::NextCharacter);
  const QFont first = cursor.charFormat().font();
  EXPECT_EQ(first.pointSizeF(), 11.0);
  // Exactly two lines: the drawing's hint and the double-click line.
  EXPECT_EQ(hint.toPlainText().count('\n'), 1) << hint.toPlainText().toStdString();
  EXPECT_TRUE(hint.toPlainText().endsWith("Double-Click row to see winners"));
}

TEST_F(TestDriveWindow, ShowWinnersOpensWinCheckForTheRowAndComingBackDoesNotRunAgain) {
  windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
  std::vector<int> opened;
  windows::WinCheck() = [&](tFilteredWheel&, std::int32_t drawing) { opened.push_back(drawing); };
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  Open(form);
  auto* grid = Child<QTableView>(&form, "grid");
  // With winners only, the listed drawings are 1, 3 and 4, so grid index 1 is drawing 3.
  const QRect cell = grid->visualRect(grid->model()->index(1, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  // The double-click opens Win Check for that row's drawing number, not for its grid index.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(opened, (std::vector<int>{3}));
  // The popup's captions for that row, the heading row and a row without winners.
  form.PreparePopup(2);
  EXPECT_EQ(form.acShowWinners->text(), "Click to show Winners for draw 3");
  EXPECT_EQ(form.acBonus->text(), "Click to EXCLUDE Bonus numbers.");
  form.PreparePopup(0);
  EXPECT_EQ(form.acShowWinners->text(), "Nothing to show for the column headings row");
  QTest::mouseClick(Child<QCheckBox>(&form, "ckOnlyWinners"), Qt::LeftButton);
  // Now every drawing is listed, so the same index is drawing 2.
  const QRect empty = grid->visualRect(grid->model()->index(1, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, empty.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, empty.center());  // drawing 2 won nothing
  EXPECT_EQ(opened.size(), 1u);
  // Activated again: nothing changed, no run.
  QApplication::setActiveWindow(nullptr);
  // Deactivating and reactivating the window must not start a run when nothing has changed.
  QApplication::setActiveWindow(&form);
  QTest::qWait(20);
  EXPECT_EQ(log_.Made, 1);
}

// Mended: Win Check opened from a drawing chose another history; back in the window the
// run counts under that history's prizes (pick 7 with one bonus number by default).
TEST_F(TestDriveWindow, AHistoryChosenInWinCheckCountsUnderItsPrizes) {
  windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
  test::tCvhGame seven = test::SmallGame();
  seven.Name = "Seven Lotto";
  seven.DrawSize = 7;
  seven.MainCount = 7;
  // Each drawing gets a seventh main number, 47, to match the game's draw size of 7.
  for (test::tCvhDraw& d : seven.Draws) d.Main.push_back(47);
  const std::string sevenPath = test::WriteGame(env_.env.Hist("seven.cvh"), seven);
  // The fake Win Check only switches the configured history, so the change is seen once the window
  // is active again.
  windows::WinCheck() = [&](tFilteredWheel&, std::int32_t) { Configdata()->SetHistory(sevenPath); };
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  Open(form);
  auto categories = [&form] {
    std::vector<std::string> out;
    for (const tDriveTotalRow& row : form.Model().TotalRows()) out.push_back(row.Category);
    return out;
  };
  ASSERT_EQ(categories(), (std::vector<std::string>{"6", "5", "4", "3", "5 + 1b", "4 + 1b", "3 + 1b"}));
  auto* grid = Child<QTableView>(&form, "grid");
  const QRect cell = grid->visualRect(grid->model()->index(0, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  // Win Check closed: the window is active again and runs on the other history.
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(&form);
  // Reactivation makes a second run, on the other history.
  ASSERT_TRUE(test::WaitFor([&] { return log_.Made == 2 && form.Model().ResultsReady(); }));
  EXPECT_EQ(Child<QLineEdit>(&form, "edSelectedCvh")->text(), "Seven Lotto");
  EXPECT_EQ(categories(), (std::vector<std::string>{"6", "5", "4", "6 + 1b", "5 + 1b", "4 + 1b"}));
  tWinSet set;
  Configdata()->LoadWinSet(set);
  // An independent plain run over drawings 1 to 5 with the same bonus setting and prizes; its
  // totals and first row text must equal the window's.
  const tDriveRun plain = test::PlainTestDrive(*wheel, env_.History(), 1, 5, env_.History().BonusUsed(), set);
  EXPECT_EQ(form.Model().Results().Totals, plain.Totals);
  EXPECT_EQ(Cell(grid, 0, 2), QString::fromStdString(plain.Texts[0]));
}

TEST_F(TestDriveWindow, BonusRangePrizesAndHistoryActionsRunAgain) {
  windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  Open(form);
  auto* bonus = Child<QToolButton>(&form, "btnBonus");
  QTest::mouseClick(bonus, Qt::LeftButton);
  // Each toggle of the bonus starts a new run.
  EXPECT_EQ(log_.Made, 2);
  EXPECT_EQ(bonus->text(), "B-");
  EXPECT_EQ(bonus->toolTip(), "Bonus numbers are EXCLUDED. Click to include them.");
  EXPECT_TRUE(Child<QToolButton>(&form, "btnRange")->toolTip().endsWith("Bonus numbers are being ignored."));

  bool hidePassed = false;
  // The fake range dialog records the hide flag it is given and answers with drawings 2 to 4.
  windows::DrawRange() = [&](tCvh&, std::int32_t& start, std::int32_t& end, bool& hide) {
    hidePassed = hide;
    start = 2;
    end = 4;
    return true;
  };
  QTest::mouseClick(Child<QToolButton>(&form, "btnRange"), Qt::LeftButton);
  // With the bonus excluded, the range dialog is asked to hide the bonus.
  EXPECT_TRUE(hidePassed);
  EXPECT_EQ(log_.Made, 3);
  // Drawings 2 to 4 inclusive are three drawings.
  EXPECT_EQ(Child<QLabel>(&form, "Panel3")->text(), "Total  (3 draws)");

  // The fake prize dialog clears the prize set and includes a single prize; the run that follows
  // must use it.
  windows::PrizeSettings() = [](bool, tWinSet& set) {
    WinSetClear(set);
    WinSetInclude(set, 2, 0, true);
    return true;
  };
  QTest::mouseClick(Child<QToolButton>(&form, "btnSetPrizes"), Qt::LeftButton);
  EXPECT_EQ(log_.Made, 4);
  EXPECT_EQ(form.Model().Results().Prize.Tiers[0], 1u << 2);

  // "No File": no crash, one message, an empty grid, totals "-".
  windows::SelectHistory() = [](const std::string&, const std::string&, const std::string&, const std::string&,
                                std::string& result) {
    // The fake history chooser answers ";", which leaves the window with no history.
    result = ";";
    return true;
  };
  env_.env.dialogs.Messages.clear();
  QTest::mouseClick(Child<QToolButton>(&form, "BtnSelectCvh"), Qt::LeftButton);
  // The window is made active again so it refreshes after the chooser.
  QApplication::setActiveWindow(&form);
  QTest::qWait(20);
  EXPECT_EQ(env_.env.dialogs.MessageTexts(), (std::vector<std::string>{kNoHistorySelectedText}));
  EXPECT_EQ(Child<QLineEdit>(&form, "edSelectedCvh")->text(), "No Lotto Selected");
  EXPECT_FALSE(Child<QToolButton>(&form, "btnRange")->isVisible());
  EXPECT_FALSE(bonus->isVisible());
  auto* grid = Child<QTableView>(&form, "grid");
  // With no history, the grid keeps one empty row.
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(Cell(grid, 0, 0), "");
  for (const tDriveTotalRow& row : form.Model().TotalRows()) EXPECT_EQ(row.Total, "-");
  test::Screenshot(&form, "TestDrive_NoHistory");
}

TEST_F(TestDriveWindow, CtrlFAndF3FindTheMatches) {
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  QTableView* grid = OpenEveryDrawingAtRow2(form);
  // The fake input box answers "3" to the Find prompt.
  env_.env.dialogs.InputAnswers = {"3"};
  ASSERT_TRUE(test::Activate(grid));
  QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
  // The typed count becomes the search text "-3#", as it appears in the results column.
  EXPECT_EQ(form.Model().FindText(), "-3#");
  // Drawing 3 is the first after row 2 with a 3-match; F3 then finds drawing 4 and wraps to
  // drawing 1.
  EXPECT_EQ(form.CurrentRow(), 3);  // drawing 3: 3 matches
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_EQ(form.CurrentRow(), 4);
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_EQ(form.CurrentRow(), 1);  // wrapped
  env_.env.dialogs.Messages.clear();
  QTest::keyClick(grid, Qt::Key_F3);  // stops before row 2, where the find began
  EXPECT_EQ(env_.env.dialogs.MessageTexts(), (std::vector<std::string>{"-3# not found."}));
  EXPECT_EQ(form.CurrentRow(), 1);
}

// The real input box and message box take the activation; the window's refresh when it is
// active again keeps the row that Find and F3 made current.
TEST_F(TestDriveWindow, FindAndF3KeepTheirRowWhenTheWindowIsActiveAgain) {
  // Uses the real Qt input and message boxes in place of the test's recording dialogs.
  tQtUserDialogs qt;
  test::tScopedDialogs real(&qt);
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  QTableView* grid = OpenEveryDrawingAtRow2(form);
  // Back from a box: active again (as a window manager makes it), and the deferred
  // activation handled.
  auto settle = [&] {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QCoreApplication::processEvents();
    // Handles pending events so the window's refresh after activation has run before the rows are
    // checked.
    QCoreApplication::processEvents();
  };
  test::OnNextModalOf<QInputDialog>([](QInputDialog* box) {
    QTest::keyClicks(box->findChild<QLineEdit*>(), "3");
    QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return);
  });
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
  settle();
  EXPECT_EQ(form.Model().FindText(), "-3#");
  EXPECT_EQ(form.CurrentRow(), 3);
  // Grid rows are 0-based, so selected row index 2 is CurrentRow 3.
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));
  for (const int next : {4, 1}) {
    QTest::keyClick(grid, Qt::Key_F3);
    settle();
    EXPECT_EQ(form.CurrentRow(), next);
  }
  std::string said;
  test::OnNextModalOf<QMessageBox>([&](QMessageBox* box) {
    said = FromQString(box->text());
    box->accept();
  });
  QTest::keyClick(grid, Qt::Key_F3);  // stops before row 2, where the find began
  settle();
  EXPECT_EQ(said, "-3# not found.");
  EXPECT_EQ(form.CurrentRow(), 1);
  // None of the boxes or reactivations started a run.
  EXPECT_EQ(log_.Made, 1);
}

// Checks during a run that every action of the window waits; then acts as the user.
class tWatchingProgress final : public tRunProgress {
 public:
  tWatchingProgress(TTestDriveForm*& form, int actAt, std::function<void(TTestDriveForm&)> act)
      : form_(form), actAt_(actAt), act_(std::move(act)) {}
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t position) override {
    // Progress reports the cancel state from before the action, so a cancel made by the action is
    // seen at the next Progress or Pump call.
    const bool before = cancelled_;
    if (position == actAt_ && form_) {
      TTestDriveForm& f = *form_;
      // disabled_ is only ever ANDed, so a single enabled control makes it false for the rest of
      // the case.
      for (QWidget* w : std::initializer_list<QWidget*>{f.edSelectedCvh, f.BtnSelectCvh, f.btnRange, f.btnBonus,
                                                        f.ckOnlyWinners, f.grid, f.BtnPrint, f.btnSetPrizes, f.btnOK})
        disabled_ = disabled_ && !w->isEnabled();
      for (QAction* a : {f.acShowWinners, f.acBonus, f.acSetPrizes, f.acRange, f.acSelectCvh, f.acFindMatch,
                         f.acFindNextMatch, f.acPrint, f.acClose})
        disabled_ = disabled_ && !a->isEnabled();
      act_(f);
      // Lets the key click or close take effect before the run goes on.
      QCoreApplication::processEvents();
    }
    return before;
  }
  bool Pump() override { return cancelled_; }
  bool Cancelled() const override { return cancelled_; }
  void Cancel() override { cancelled_ = true; }
  // Static, so the test can read the result after the run has destroyed the progress.
  static inline bool disabled_ = true;

 private:
  // A reference to the test's pointer, because the form is built after the progress factory is set
  // and is assigned to that pointer afterwards.
  TTestDriveForm*& form_;
  int actAt_;
  std::function<void(TTestDriveForm&)> act_;
  bool cancelled_ = false;
};

TEST_F(TestDriveWindow, DuringARunEveryActionWaitsAndEscOrTheCloseBoxCancelAndClose) {
  // The real 6/49 draws.
  const test::tCvhGame real = test::Canada649Game(test::TestDataDir());
  test::WriteGame(env_.env.Hist("can0649.cvh"), real);
  env_.Config().SetHistory(env_.env.Hist("can0649.cvh"));
  // Over 4000 drawings, so position 2000 is reached in the middle of the run.
  ASSERT_GT(env_.History().DrawCount(), 4000);
  struct {
    const char* how;
    std::function<void(TTestDriveForm&)> act;
  } cases[] = {{"Esc", [](TTestDriveForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
               {"close box", [](TTestDriveForm& f) { f.close(); }}};
  for (const auto& c : cases) {
    TTestDriveForm* current = nullptr;
    // Reset for each case, since the flag is static and only ever ANDed.
    tWatchingProgress::disabled_ = true;
    windows::RunProgress() = [&] { return std::make_unique<tWatchingProgress>(current, 2000, c.act); };
    // A fixed seed, so the kept wheel is the same on every run.
    std::mt19937 gen(5);
    auto wheel = KeptWheel(6, Range(20), test::RandomOrdinals(gen, 6, 20, 0, 0.2));
    TTestDriveForm form(*wheel);
    current = &form;
    form.Initialize();
    form.show();
    // Returns once the run ends; by then the action has cancelled the run and closed the window.
    form.RunNow();
    EXPECT_TRUE(tWatchingProgress::disabled_) << c.how;
    EXPECT_TRUE(form.Model().Cancelled()) << c.how;
    EXPECT_FALSE(form.isVisible()) << c.how;
    // Esc and the close box both end with the Accepted result.
    EXPECT_EQ(form.result(), QDialog::Accepted) << c.how;
  }
}

TEST_F(TestDriveWindow, TheRealProgressWindowTakesACancelClickWhileTestDriveIsModal) {
  const test::tCvhGame real = test::Canada649Game(test::TestDataDir());
  test::WriteGame(env_.env.Hist("can0649.cvh"), real);
  env_.Config().SetHistory(env_.env.Hist("can0649.cvh"));
  std::mt19937 gen(9);
  auto wheel = KeptWheel(6, Range(30), test::RandomOrdinals(gen, 6, 30, 0, 0.5));
  bool clicked = false, parented = false;
  QTimer poll;
  poll.setInterval(1);
  // Polls every millisecond for a visible real progress window, records whether its parent is the
  // Test Drive form, and clicks its Cancel once.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<TTestDriveProgressForm*>(w); progress && progress->isVisible() && !clicked) {
        parented = qobject_cast<TTestDriveForm*>(progress->parentWidget()) != nullptr;
        test::Screenshot(progress, "TestDriveProgress");
        QTest::mouseClick(progress->btnCancel, Qt::LeftButton);
        clicked = true;
      }
  });
  poll.start();
  // Never waits for ever should the run not start.
  QTimer::singleShot(20000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  windows::TestDrive()(*wheel);  // modal; the cancelled run closes it
  poll.stop();
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(parented);
}

TEST_F(TestDriveWindow, BelongsToTheModalWindowOnTopWhenNoWindowIsActive) {
  // Right after a dialog closed an X display may have no active window; Test Drive would
  // then sit behind the modal window it was opened from, its clicks blocked.
  windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
  // An application-modal dialog left on screen with no window active.
  QDialog viewer;
  viewer.setWindowModality(Qt::ApplicationModal);
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  QApplication::setActiveWindow(nullptr);
  auto wheel = FullWheel(6, Range(12));
  QWidget* owner = nullptr;
  test::OnNextModalOf<TTestDriveForm>([&](TTestDriveForm* f) {
    owner = f->parentWidget();
    test::WaitFor([f] { return f->Model().ResultsReady() || f->Model().CloseRequested(); });
    f->close();
  });
  // Execute finds its owner itself; here it must be the modal dialog on top.
  TTestDriveForm::Execute(*wheel);
  EXPECT_EQ(owner, &viewer);
}

std::string PdfText(const std::string& path) {
  // Runs pdftotext with -layout, writing to standard output ("-"), and waits up to 30 seconds.
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return p.readAllStandardOutput().toStdString();
}

TEST_F(TestDriveWindow, PrintingRefusesWithoutWinnersAndPrintsToPdf) {
  // Runs only where no printer is installed.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  windows::RunProgress() = [this] { return std::make_unique<test::tFakeProgress>(log_); };
  {
    // This wheel wins in no drawing, so printing is refused with a message.
    auto none = FullWheel(6, {30, 33, 34, 36, 37, 38, 39});
    TTestDriveForm form(*none);
    Open(form);
    env_.env.dialogs.Messages.clear();
    QTest::mouseClick(Child<QToolButton>(&form, "BtnPrint"), Qt::LeftButton);
    EXPECT_EQ(env_.env.dialogs.MessageTexts(), (std::vector<std::string>{kNoDrawingsMatchText}));
  }
  auto wheel = FullWheel(6, Range(12));
  TTestDriveForm form(*wheel);
  Open(form);
  const std::string pdf = env_.env.dir.File("testdrive.pdf");
  // The save-file answer gives the PDF's path.
  env_.env.dialogs.SaveFileAnswers = {pdf};
  std::string title;
  test::OnNextModal([&](QWidget* dialog) {
    ASSERT_NE(dynamic_cast<TPrintDialogForm*>(dialog), nullptr);
    title = FromQString(dialog->windowTitle());
    // Pressing Print in the print dialog writes the results to the PDF.
    QTest::mouseClick(Child<QPushButton>(dialog, "BtnPrint"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QToolButton>(&form, "BtnPrint"), Qt::LeftButton);
  EXPECT_NE(title.find("Test Drive Results - Test Lotto"), std::string::npos) << title;
  ASSERT_TRUE(FileExists(pdf));
  const std::string text = PdfText(pdf);
  // Each expected text must appear somewhere in the PDF's extracted text.
  for (const char* expected : {"Test Drive Results - Test Lotto", "Your 12 Numbers", "Totals (5 Drawings)", "Draw #",
                               "Results", "1-6# 36-5# 225-4# 400-3#", "Pick-6 Full Wheel 66012 in 924 combinations."})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace tavo
