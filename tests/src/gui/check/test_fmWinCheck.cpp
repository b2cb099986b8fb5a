/*
 * GUI tests that drive the win-check window, its prize-settings dialog and its number pad with
 * simulated clicks and keys, then compare widget texts and model state. Most tests use the
 * fixture, which builds a small test game inside a check environment. Each test then builds a full
 * wheel, calls Initialize with a drawing index, shows the form and acts on named child widgets.
 * Seams under windows:: (SelectHistory, RunProgress, WinCheck) are swapped for lambdas that
 * capture test locals, and RestoreDefaults puts them back. Modal dialogs are answered by callbacks
 * registered with OnNextModalOf before the click that opens them.
 */
#include "gui/check/fmWinCheck.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "CheckTestWheels.h"
#include "GuiTest.h"
#include "PlainWinCheck.h"
#include "WinCheckTestEnv.h"
#include "gui/app/fmtdProgress.h"
#include "gui/common/WindowSeams.h"
#include "gui/check/fmChkPad.h"
#include "gui/fmPrintDlg.h"
#include "gui/check/fmWinSets.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

using test::Child;
using test::FullWheel;
using test::Range;

// Returns the Memo1 text as a std::string, so tests can compare it whole or search it with find.
std::string Memo(QWidget* form) { return FromQString(Child<QPlainTextEdit>(form, "Memo1")->toPlainText()); }

QToolButton* Button(QWidget* form, const char* name) { return Child<QToolButton>(form, name); }

QDate Date(int y, int m, int d) { return QDate(y, m, d); }

// Gives the pixel centre of pad cell n from tNumPadModel::CellRect, used as the mouse position
// when clicking the pad; the halves use integer division, so a span of 0..21 gives 10.
QPoint CellCentre(int n) {
  const tNumPadRect r = tNumPadModel::CellRect(n);
  return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// Members are built in declaration order, so game_ exists before env_ takes its address. The
// destructor restores the window seams, so a lambda that captures a finished test's locals never
// reaches the next test.
class WinCheckWindow : public ::testing::Test {
 protected:
  ~WinCheckWindow() override { windows::RestoreDefaults(); }
  test::tCvhGame game_ = test::SmallGame();
  test::tCheckEnv env_{&game_};
};

// Initialize(0) opens on the latest drawing, which is 5 in the small game. A full wheel of 8
// numbers in 6-number tickets has C(8,6) = 28 combinations, as the title shows.
TEST_F(WinCheckWindow, HistoryModeStepsThroughTheDrawings) {
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(0);
  form.show();
  test::CheckModel(Child<QTableView>(&form, "grid")->model());
  EXPECT_EQ(form.windowTitle(), "Win Checking Full Wheel 66008 in 28 combinations");
  EXPECT_EQ(Child<QLabel>(&form, "lbYourNumbers")->text(), "Your 8 numbers:");
  EXPECT_EQ(Child<QLabel>(&form, "lbSavedRef")->text(), "[Not Saved]");
  auto* cvh = Child<QLineEdit>(&form, "edSelectedCvh");
  EXPECT_TRUE(cvh->isVisible());
  EXPECT_EQ(cvh->text(), "Test Lotto");
  EXPECT_FALSE(Child<QLineEdit>(&form, "edCheckNrs")->isVisible());
  EXPECT_EQ(Button(&form, "btnEnterNumbers")->text(), "Check Your Numbers");
  auto* picker = Child<QDateEdit>(&form, "dpDrawDate");
  EXPECT_EQ(picker->date(), Date(2020, 1, 26));
  auto* grid = Child<QTableView>(&form, "grid");
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Win #");
  EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), "Combinations");
  EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "No tickets matched");
  test::Screenshot(&form, "WinCheck_History");

  // One step down moves to drawing 4, dated 2020-01-21, where 22 of the 28 tickets win.
  QTest::mouseClick(Child<QToolButton>(&form, "spnDown"), Qt::LeftButton);
  EXPECT_EQ(form.Model().DrawNumber(), 4);
  EXPECT_EQ(picker->date(), Date(2020, 1, 21));
  // 2-4-6-8-10-12 and the bonus 1 against 1..8.
  std::string memo;
  // Joins the model's lines with newlines and no trailing newline, so the result must equal the
  // plain-text edit's content exactly.
  for (const std::string& line : form.Model().MemoLines()) memo += (memo.empty() ? "" : "\n") + line;
  EXPECT_EQ(Memo(&form), memo);
  EXPECT_NE(memo.find(" 4 of 6 Numbers"), std::string::npos) << memo;
  // The grid rows come straight from the winners list, one row per winning ticket.
  EXPECT_EQ(grid->model()->rowCount(), form.Model().List().Count());
  EXPECT_EQ(grid->model()->rowCount(), 22);
  EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "3 + b");
  EXPECT_EQ(grid->model()->index(0, 3).data().toString(),
            "<font color=\"clblue\"><B>01</font></b>-<b>02</b>-<font color=\"clblack\">03</font>-<b>04</b>-"
            "<font color=\"clblack\">05</font>-<b>06</b>");
  QTest::mouseClick(Child<QToolButton>(&form, "spnUp"), Qt::LeftButton);
  EXPECT_EQ(form.Model().DrawNumber(), 5);

  // The calendar: a click or a key in the picker opens it; a chosen date finds its drawing.
  QTest::keyClick(picker, Qt::Key_5);
  auto* calendar = form.findChild<QCalendarWidget*>("calendar");
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->isVisible());
  EXPECT_EQ(picker->date(), Date(2020, 1, 26));
  // Emitting activated directly is the same as choosing a date: the calendar hides and the form
  // switches to drawing 3, dated 2020-01-16.
  emit calendar->activated(Date(2020, 1, 16));
  EXPECT_FALSE(calendar->isVisible());
  EXPECT_EQ(form.Model().DrawNumber(), 3);
  EXPECT_EQ(picker->date(), Date(2020, 1, 16));
  // A plain click on the picker opens the calendar again.
  QTest::mouseClick(picker, Qt::LeftButton);
  EXPECT_TRUE(calendar->isVisible());
  emit calendar->activated(Date(2019, 12, 1));  // outside the range: ignored
  EXPECT_EQ(form.Model().DrawNumber(), 3);
  EXPECT_EQ(picker->date(), Date(2020, 1, 16));
}

// A drawing of 20 numbers (a pick 10 game of 80) shows whole beside the spin button, at
// the window's opening width and at its least width.
TEST(WinCheckHeading, ADrawingOfTwentyNumbersShowsWhole) {
  test::tCvhGame game;
  game.Name = "Twenty Lotto";
  game.DrawSize = 10;
  game.MainCount = 20;
  game.BonusCount = 0;
  game.Pools.push_back({test::PackDate(2019, 1, 1), 80, 0});
  test::tCvhDraw draw;
  draw.Date = test::PackDate(2020, 1, 6);
  // Twenty consecutive numbers fill the drawing's main list, so the heading has to lay out 20
  // two-digit numbers.
  for (int n = 61; n <= 80; ++n) draw.Main.push_back(static_cast<std::uint8_t>(n));
  game.Draws.push_back(draw);
  // The environment holds the game's address, so the game is declared first and outlives it.
  test::tCheckEnv env(&game);
  auto wheel = FullWheel(10, Range(12));
  TWinCheck form(*wheel);
  form.Initialize(0);
  form.show();
  // Waits until the window is exposed, so the layout has real geometry before anything is
  // measured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* heading = form.findChild<tWinCheckHeading*>("PnTop");
  ASSERT_NE(heading, nullptr);
  ASSERT_EQ(form.Model().HeadingDrawNumbers().size(), 20u);
  for (const int width : {form.width(), form.minimumWidth()}) {
    // Labels each failure with the width being tested.
    SCOPED_TRACE(width);
    form.resize(width, form.height());
    // Lets the layout pass triggered by the resize run before DrawingLine is read.
    QApplication::processEvents();
    const QRect line = heading->DrawingLine();
    EXPECT_GT(line.width(), 0);
    // A rect starting at 0 has right() equal to width-1, so this holds only if the drawing line
    // ends inside the heading.
    EXPECT_LE(line.right(), heading->width() - 1);
  }
  // This test has no fixture, so the seams are restored by hand.
  windows::RestoreDefaults();
}

// Mended: with a history made current in this run (as on the first run, or by the saved
// wheel that opened Win Check), typed mode keeps "Check History", which goes back to the
// drawing.
TEST_F(WinCheckWindow, TypedModeGoesBackToTheDrawing) {
  // Precondition: no history was picked earlier in this configuration.
  ASSERT_FALSE(env_.Config().PickHistoryOpened());
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(0);
  form.show();
  auto* mode = Button(&form, "btnEnterNumbers");
  // The first click switches to typed mode; the second click below goes back to history mode on
  // drawing 5, and its memo is shown again.
  QTest::mouseClick(mode, Qt::LeftButton);
  ASSERT_TRUE(Child<QLineEdit>(&form, "edCheckNrs")->isVisible());
  ASSERT_TRUE(mode->isVisible());
  EXPECT_EQ(mode->text(), "Check History");
  QTest::mouseClick(mode, Qt::LeftButton);
  EXPECT_TRUE(Child<QLineEdit>(&form, "edSelectedCvh")->isVisible());
  EXPECT_FALSE(Child<QLineEdit>(&form, "edCheckNrs")->isVisible());
  EXPECT_EQ(mode->text(), "Check Your Numbers");
  EXPECT_EQ(form.Model().DrawNumber(), 5);
  EXPECT_NE(Memo(&form).find("You Matched:"), std::string::npos);
}

// Typed mode starts empty, with a 0/0 count of main and bonus numbers.
TEST_F(WinCheckWindow, TypedModeTypingAndCheckNow) {
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(0);
  form.show();
  QTest::mouseClick(Button(&form, "btnEnterNumbers"), Qt::LeftButton);
  auto* main = Child<QLineEdit>(&form, "edCheckNrs");
  auto* bonus = Child<QLineEdit>(&form, "edBonusNrs");
  auto* count = Child<QLabel>(&form, "lbNumCount");
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(Child<QLineEdit>(&form, "edSelectedCvh")->isVisible());
  EXPECT_EQ(Button(&form, "btnEnterNumbers")->text(), "Check History");
  EXPECT_EQ(count->text(), "0/0");
  EXPECT_EQ(Memo(&form), "");

  // The recording dialogs log every message in order and answer question boxes from the Answers
  // queue.
  tRecordingDialogs& dialogs = env_.env.dialogs;
  QTest::mouseClick(Button(&form, "BtnCheckNow"), Qt::LeftButton);
  // Check Now with no numbers entered shows only the no-numbers message.
  ASSERT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{kNoNumbersEnteredText}));

  // The edit pads single digits to two places and joins pairs with '-'; "1234x" adds 12 and 34 and
  // drops the letter.
  QTest::keyClicks(main, "5,");
  EXPECT_EQ(main->text(), "05");
  QTest::keyClicks(main, "1234x");
  EXPECT_EQ(main->text(), "05-12-34");
  EXPECT_EQ(count->text(), "3/0");
  QTest::keyClicks(bonus, "12");  // a main number: erased
  EXPECT_EQ(bonus->text(), "");
  QTest::keyClicks(bonus, "7");
  // Queues Yes for the Verify Checking question that the check below raises.
  dialogs.Answers = {tDialogResult::Yes};
  QTest::keyClick(bonus, Qt::Key_Return);  // completes 07 as Enter does
  EXPECT_EQ(bonus->text(), "07");
  EXPECT_EQ(count->text(), "3/1");
  QTest::keyClick(bonus, Qt::Key_Return);  // Enter in the bonus edit checks
  // Two messages so far: the earlier no-numbers message, then the Verify Checking question.
  ASSERT_EQ(dialogs.Messages.size(), 2u);
  EXPECT_EQ(dialogs.Messages[1].Caption, "Verify Checking");
  EXPECT_NE(Memo(&form).find(" 1 of 3 Numbers"), std::string::npos) << Memo(&form);
  EXPECT_NE(Memo(&form).find(" 1 of 1 Bonus Numbers"), std::string::npos);
  test::Screenshot(&form, "WinCheck_Typed");

  // No cancels the check.
  dialogs.Answers = {tDialogResult::No};
  // With the cursor after "05", Backspace removes the 5, leaving a lone 0 in front.
  main->setCursorPosition(2);
  QTest::keyClick(main, Qt::Key_Backspace);
  EXPECT_EQ(main->text(), "0-12-34");
  QTest::mouseClick(Button(&form, "BtnCheckNow"), Qt::LeftButton);
  // A third message, the new Verify Checking question, is answered No, so the memo keeps the
  // earlier result.
  EXPECT_EQ(dialogs.Messages.size(), 3u);
  EXPECT_NE(Memo(&form).find(" 1 of 3 Numbers"), std::string::npos);

  // A paste ends in the parse, which takes at most 22 numbers.
  QApplication::clipboard()->setText("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24");
  // The test cannot go on where the clipboard does not hold text, so it is skipped there.
  if (QApplication::clipboard()->text().isEmpty()) GTEST_SKIP() << "no clipboard";
  main->selectAll();
  QTest::keyClick(main, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(count->text(), "22/0");  // 07 moved to the main numbers
  EXPECT_EQ(bonus->text(), "");
}

// The history selector is swapped for a lambda that hands back whatever answer holds at call time.
// Because answer is captured by reference, reassigning it changes what the next selection returns.
TEST_F(WinCheckWindow, ChangingTheHistory) {
  test::tCvhGame other = test::SmallGame(0);
  other.Name = "Other Lotto";
  const std::string otherPath = test::WriteGame(env_.env.Hist("other.cvh"), other);
  std::string answer = otherPath + ";on";
  windows::SelectHistory() = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                                 std::string& result) {
    result = answer;
    return true;
  };
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(2);
  form.show();
  auto* cvh = Child<QLineEdit>(&form, "edSelectedCvh");
  // Clicking the history edit runs the selector. The newly loaded history opens on drawing 5,
  // dated 2020-01-26, not on drawing 2 where the form started.
  QTest::mouseClick(cvh, Qt::LeftButton);
  EXPECT_EQ(cvh->text(), "Other Lotto");
  EXPECT_EQ(form.Model().DrawNumber(), 5);
  EXPECT_EQ(Child<QDateEdit>(&form, "dpDrawDate")->date(), Date(2020, 1, 26));
  // "No File": typed mode, and history mode is no longer offered.
  answer = "";
  // An empty answer leaves no history, so the form switches to typed mode and hides the mode
  // button.
  QTest::mouseClick(Button(&form, "BtnSelectCvh"), Qt::LeftButton);
  EXPECT_FALSE(cvh->isVisible());
  EXPECT_TRUE(Child<QLineEdit>(&form, "edCheckNrs")->isVisible());
  EXPECT_FALSE(Button(&form, "btnEnterNumbers")->isVisible());
}

// With no selector function set, picking a history acts as a cancel: history mode and drawing 2
// stay as they were.
TEST_F(WinCheckWindow, AnEmptyHistoryEntryCountsAsCancelled) {
  windows::SelectHistory() = {};
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(2);
  form.show();
  QTest::mouseClick(Button(&form, "BtnSelectCvh"), Qt::LeftButton);
  EXPECT_TRUE(form.Model().HistoryMode());
  EXPECT_EQ(form.Model().DrawNumber(), 2);
}

// Under the default prize set, all 28 tickets win on drawing 1. Cancel keeps the set; OK with the
// 4-match box cleared removes the 15 four-match winners, leaving 13.
TEST_F(WinCheckWindow, PrizeSettingsOkAndCancel) {
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(1);  // 1..6 with the bonus 44: 28 winners under the default set
  form.show();
  EXPECT_EQ(form.Model().List().Count(), 28);
  // Cancel leaves the set.
  test::OnNextModalOf<TWinSettingsForm>([](TWinSettingsForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Prizes Settings");
    EXPECT_EQ(Child<QLabel>(dialog, "lbLottoName")->text(), "Test Lotto");
    test::Screenshot(dialog, "WinSettings");
    QTest::mouseClick(Child<QToolButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Button(&form, "btnPrizeSettings"), Qt::LeftButton);
  EXPECT_EQ(WinSetToText(form.Model().PrizeSet()), "1 (3,4,5,6) (3,4,5)");
  EXPECT_EQ(form.Model().List().Count(), 28);

  // OK with the box of 4 matches cleared: the 15 tickets with four matches drop out.
  test::OnNextModalOf<TWinSettingsForm>([](TWinSettingsForm* dialog) {
    auto* grid = Child<QTableView>(dialog, "grid");
    test::CheckModel(grid->model());
    EXPECT_EQ(grid->model()->rowCount(), 8);
    EXPECT_EQ(grid->model()->columnCount(), 3);
    // Row 3, column 1 is the box for 4 main matches with no bonus; it starts checked.
    const QModelIndex four = grid->model()->index(3, 1);
    EXPECT_EQ(four.data().toString(), "4");
    EXPECT_EQ(four.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Space toggles the check state of the current cell, so the cell is made current first.
    grid->setCurrentIndex(four);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(four.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    QTest::mouseClick(Child<QToolButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Button(&form, "btnPrizeSettings"), Qt::LeftButton);
  EXPECT_EQ(WinSetToText(form.Model().PrizeSet()), "1 (3,5,6) (3,4,5)");
  EXPECT_EQ(form.Model().List().Count(), 13);
  EXPECT_NE(Memo(&form).find("   6 + 0 Bonus:     1"), std::string::npos);
  EXPECT_EQ(Memo(&form).find("   4 + 0 Bonus:"), std::string::npos);
  // The accepted set is stored in the configuration under key "tl" as its text form.
  EXPECT_EQ(env_.Config().GetString(kWinCheckSection, "tl", ""), "1 (3,5,6) (3,4,5)");
}

// Arrows move within a grid, Tab and Shift+Tab to the next control: the winners' list and
// the prize settings' categories.
TEST_F(WinCheckWindow, TabLeavesTheGrids) {
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(0);
  form.show();
  tWinSet set;
  WinSetFromText(set, "1 (6) (5)");
  TWinSettingsForm dialog(false, set);
  dialog.show();
  for (QTableView* grid : {Child<QTableView>(&form, "grid"), Child<QTableView>(&dialog, "grid")}) {
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      // Activate must give the grid focus; otherwise the key would not reach it.
      ASSERT_TRUE(test::Activate(grid));
      grid->setCurrentIndex(grid->model()->index(0, 0));
      QTest::keyClick(grid, key);
      EXPECT_NE(QApplication::focusWidget(), grid) << grid->window()->objectName().toStdString() << " " << key;
      EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
    }
  }
}

// The bonus spin allows at most 4. One step up adds a column, making 4, whose row-0 text is "2
// Bonus".
TEST_F(WinCheckWindow, ThePrizeDialogRefusesAnEmptySetAndItsSpinAddsColumns) {
  tWinSet set;
  WinSetFromText(set, "1 (6) (5)");
  TWinSettingsForm dialog(false, set);
  dialog.show();
  auto* grid = Child<QTableView>(&dialog, "grid");
  auto* spin = Child<QSpinBox>(&dialog, "spnUseBonus");
  EXPECT_EQ(Child<QLabel>(&dialog, "lbLottoName")->text(), "Default for Pick-6 Wheels");
  EXPECT_EQ(spin->maximum(), 4);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(grid->model()->columnCount(), 4);
  EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "2 Bonus");
  // Unchecking these two cells leaves no prize checked, so OK shows kNoPrizeCheckedText and the
  // dialog stays open.
  for (const QModelIndex& i : {grid->model()->index(1, 1), grid->model()->index(2, 2)})
    grid->model()->setData(i, Qt::Unchecked, Qt::CheckStateRole);
  QTest::mouseClick(Child<QToolButton>(&dialog, "btnOK"), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(env_.env.dialogs.MessageTexts().back(), kNoPrizeCheckedText);
  // Defaults restores the default set, which OK then accepts.
  QTest::mouseClick(Child<QToolButton>(&dialog, "BtnDefaults"), Qt::LeftButton);
  EXPECT_EQ(grid->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  QTest::mouseClick(Child<QToolButton>(&dialog, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(WinSetToText(dialog.Model().Set()), "1 (3,4,5,6) (3,4,5)");
}

// Mended: the close box always closes, and the caller's set stays, even an empty one.
TEST_F(WinCheckWindow, TheCloseBoxClosesThePrizeDialogAndKeepsTheSet) {
  tWinSet set;
  WinSetFromText(set, "0 ()");
  test::OnNextModalOf<TWinSettingsForm>([](TWinSettingsForm* dialog) {
    auto* grid = Child<QTableView>(dialog, "grid");
    grid->model()->setData(grid->model()->index(1, 1), Qt::Checked, Qt::CheckStateRole);
    dialog->close();
  });
  // Execute returns false, the caller's set is unchanged and no message appears, although the set
  // is empty.
  EXPECT_FALSE(TWinSettingsForm::Execute(false, set));
  EXPECT_EQ(WinSetToText(set), "0 ()");
  EXPECT_TRUE(env_.env.dialogs.Messages.empty());
}

// Drives the pad by mouse. The limits seen here are 22 main and 4 bonus numbers.
TEST_F(WinCheckWindow, TheNumberPadByMouse) {
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(0);
  form.show();
  QTest::mouseClick(Button(&form, "btnEnterNumbers"), Qt::LeftButton);

  test::OnNextModalOf<tWCNumPad>([](tWCNumPad* pad) {
    EXPECT_EQ(pad->windowTitle(), "Pick Numbers to Check");
    tNumPadBox* box = pad->Box();
    // The box's width is fixed, so the cell rectangles from CellRect line up with the clicks.
    EXPECT_EQ(box->width(), 148);
    auto click = [&](int n, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
      QTest::mouseClick(box, button, mods, CellCentre(n));
    };
    // Moves: a bonus click on a main number and back, then a plain click unselects.
    click(7);
    click(7, Qt::RightButton);
    EXPECT_TRUE(pad->Model().Bonus().Has(7));
    click(7, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(pad->Model().Main().Has(7));
    click(7);
    EXPECT_TRUE(pad->Model().Main().Empty());
    // Cell 0 holds no number, so clicking it changes nothing.
    click(0);  // the empty cell before 1
    for (int n = 1; n <= 12; ++n) click(n);
    // The main label holds 11 numbers per line, so the 12th wraps into lb2.
    EXPECT_EQ(Child<QLabel>(pad, "lb1")->text(), "01-02-03-04-05-06-07-08-09-10-11");
    EXPECT_EQ(Child<QLabel>(pad, "lb2")->text(), "12");
    for (int n = 13; n <= 23; ++n) click(n);  // the 23rd selects nothing
    EXPECT_FALSE(pad->Model().Main().Has(23));
    for (int n = 30; n <= 34; ++n) click(n, Qt::RightButton);  // the 5th does nothing
    EXPECT_FALSE(pad->Model().Bonus().Has(34));
    EXPECT_EQ(Child<QLabel>(pad, "lbCount")->text(), "22/4 Selected");
    EXPECT_EQ(Child<QLabel>(pad, "lbBonus")->text(), "30-31-32-33");
    test::Screenshot(pad, "WinCheckPad");
    QTest::mouseClick(Child<QToolButton>(pad, "btnOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Button(&form, "btnNumPad"), Qt::LeftButton);
  auto* main = Child<QLineEdit>(&form, "edCheckNrs");
  // 22 two-digit numbers plus 21 dashes give 44 + 21 = 65 characters.
  EXPECT_EQ(main->text().size(), 65);
  EXPECT_TRUE(main->text().startsWith("01-02-03"));
  EXPECT_EQ(Child<QLineEdit>(&form, "edBonusNrs")->text(), "30-31-32-33");
  EXPECT_EQ(Child<QLabel>(&form, "lbNumCount")->text(), "22/4");

  // Cancel leaves the edits.
  test::OnNextModalOf<tWCNumPad>([](tWCNumPad* pad) {
    QTest::mouseClick(Child<QToolButton>(pad, "btnClear"), Qt::LeftButton);
    EXPECT_EQ(Child<QLabel>(pad, "lbCount")->text(), "0/0 Selected");
    QTest::mouseClick(Child<QToolButton>(pad, "btnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Button(&form, "btnNumPad"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(&form, "edBonusNrs")->text(), "30-31-32-33");
}

// Runs pdftotext in layout mode with "-" as output, so the text arrives on stdout. It waits up to
// 30 seconds, and the tool must be installed.
std::string PdfText(const std::string& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return p.readAllStandardOutput().toStdString();
}

TEST_F(WinCheckWindow, CtrlPPrintsTheReport) {
  // Runs only when no printer is installed.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  auto wheel = FullWheel(6, Range(8));
  TWinCheck form(*wheel);
  form.Initialize(4);
  form.show();
  // The window must be active for the Ctrl+P shortcut to reach it.
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const std::string pdf = env_.env.dir.File("wincheck.pdf");
  // Queues the PDF path as the answer to the save-file prompt the print writes through.
  env_.env.dialogs.SaveFileAnswers = {pdf};
  std::string title;
  test::OnNextModal([&](QWidget* dialog) {
    ASSERT_NE(dynamic_cast<TPrintDialogForm*>(dialog), nullptr);
    title = FromQString(dialog->windowTitle());
    QTest::mouseClick(Child<QPushButton>(dialog, "BtnPrint"), Qt::LeftButton);
  });
  ASSERT_TRUE(test::Activate(Child<QTableView>(&form, "grid")));
  // Ctrl+P in the grid opens the print dialog, whose handler above records its title and presses
  // Print.
  QTest::keyClick(Child<QTableView>(&form, "grid"), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(title, "Print Win-Check Results");
  ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  const std::string text = PdfText(pdf);
  // Drawing 4 gives 22 winners of 28, matching the grid count in the history test.
  for (const char* expected : {"TAVO Wincheck Results", "Summary", "Your 8 Numbers", "Numbers tested:",
                               "Test Lotto -- Draw Nr 4", "Main Numbers Matched:", "Winning Combinations", "Win #",
                               "Combinations", "Winning Tickets: 22 of 28"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Loads real Lotto 6/49 drawings and checks a 12-number wheel against five successive drawings. At
// each step the window's winners list must equal the list PlainWinCheck computes separately from
// the same numbers and prize set.
TEST_F(WinCheckWindow, TheRealCanadaDraws) {
  const test::tCvhGame canada = test::Canada649Game(test::TestDataDir());
  const std::string path = test::WriteGame(env_.env.Hist("can649.cvh"), canada);
  env_.Config().SetHistory(path);
  ASSERT_TRUE(env_.Config().HistoryLoaded());
  auto wheel = FullWheel(6, {3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47});
  TWinCheck form(*wheel);
  form.Initialize(0);
  form.show();
  EXPECT_EQ(Child<QLineEdit>(&form, "edSelectedCvh")->text(), "Lotto 6/49");
  auto* grid = Child<QTableView>(&form, "grid");
  for (int step = 0; step < 5; ++step) {
    tWinList plain;
    test::PlainWinCheck(*wheel, form.Model().MainNumbers(), form.Model().BonusNumbers(), form.Model().PrizeSet(), plain);
    EXPECT_EQ(form.Model().List().Items(), plain.Items());
    // The grid's column 1 shows the ticket number of the first winner.
    if (plain.Count() > 0) {
      EXPECT_EQ(grid->model()->index(0, 1).data().toString().toStdString(),
                std::to_string(plain.Get(0).Ticket));
    }
    QTest::mouseClick(Child<QToolButton>(&form, "spnDown"), Qt::LeftButton);
  }
  // Starting from the latest drawing, five steps down give DrawCount - 5.
  EXPECT_EQ(form.Model().DrawNumber(), env_.History().DrawCount() - 5);
  test::Screenshot(&form, "WinCheck_Canada");
}

// Records a check's progress; presses Esc in the window at the chosen report.
class tEscProgress final : public tRunProgress {
 public:
  // form is a reference to the test's pointer, so it is read at each report and sees the form set
  // after construction.
  tEscProgress(TWinCheck*& form, int escAt, std::vector<bool>& disabled)
      : form_(form), escAt_(escAt), disabled_(disabled) {}
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override {
    ++calls_;
    // Records, for each report, whether the body is disabled while the form reports Running.
    disabled_.push_back(!Child<QWidget>(form_, "body")->isEnabled() && form_->Running());
    // calls_ counts from 1, so an escAt of 0 never sends Esc.
    if (calls_ == escAt_) QTest::keyClick(form_, Qt::Key_Escape);
    return false;
  }
  bool Pump() override { return false; }
  bool Cancelled() const override { return false; }

 private:
  TWinCheck*& form_;
  int escAt_;
  int calls_ = 0;
  std::vector<bool>& disabled_;
};

// The first check, run by Initialize(3), must show the body disabled at every report and must not
// be running once it ends.
TEST_F(WinCheckWindow, ALongCheckRunsUnderTheProgressWindowAndEscCancelsIt) {
  auto wheel = FullWheel(6, Range(35));  // 1,623,160 tickets
  TWinCheck* current = nullptr;
  int escAt = 0;
  std::vector<bool> disabled;
  windows::RunProgress() = [&] { return std::make_unique<tEscProgress>(current, escAt, disabled); };
  TWinCheck form(*wheel);
  current = &form;
  form.Initialize(3);
  form.show();
  ASSERT_FALSE(disabled.empty());
  EXPECT_TRUE(std::all_of(disabled.begin(), disabled.end(), [](bool d) { return d; }));
  EXPECT_FALSE(form.Running());
  const std::string memo = Memo(&form);
  const QDate date = Child<QDateEdit>(&form, "dpDrawDate")->date();

  // escAt is copied when the factory builds each progress object, so 2 applies only to the check
  // started by the next click.
  escAt = 2;
  QTest::mouseClick(Child<QToolButton>(&form, "spnDown"), Qt::LeftButton);
  // Esc at the second report cancels only the check: the window stays open, drawing 3, its memo
  // and its date remain, and the body is enabled again.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Model().DrawNumber(), 3);
  EXPECT_EQ(Memo(&form), memo);
  EXPECT_EQ(Child<QDateEdit>(&form, "dpDrawDate")->date(), date);
  EXPECT_TRUE(Child<QWidget>(&form, "body")->isEnabled());
}

// The program's progress window around a check, with its Cancel clicked at a report.
class tSpyProgress final : public tRunProgress {
 public:
  tSpyProgress(int cancelAt, std::string& caption, std::string& label)
      : inner_(NewRunProgressWindow()), cancelAt_(cancelAt), caption_(caption), label_(label) {}
  void SetTexts(const std::string& c, const std::string& l, const std::string& r) override { inner_->SetTexts(c, l, r); }
  void Start(std::int32_t first, std::int32_t last) override { inner_->Start(first, last); }
  void SetLotto(const std::string& name) override { inner_->SetLotto(name); }
  bool Progress(std::int32_t position) override {
    // The wrapped object is expected to be a TTestDriveProgressForm, whose widgets this reads and
    // clicks.
    auto* window = dynamic_cast<TTestDriveProgressForm*>(inner_.get());
    if (++calls_ == 1) {
      caption_ = FromQString(window->windowTitle());
      label_ = FromQString(window->Label1->text());
    }
    if (calls_ == cancelAt_) QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    return inner_->Progress(position);
  }
  bool Pump() override { return inner_->Pump(); }
  bool Cancelled() const override { return inner_->Cancelled(); }

 private:
  std::unique_ptr<tRunProgress> inner_;
  int calls_ = 0;
  int cancelAt_;
  std::string& caption_;
  std::string& label_;
};

// Sets up the check under the wrapped progress window. Its caption and label are read at the first
// report.
TEST_F(WinCheckWindow, TheProgressWindowOfALongCheck) {
  auto wheel = FullWheel(6, Range(35));
  int cancelAt = 0;
  std::string caption, label;
  windows::RunProgress() = [&] { return std::make_unique<tSpyProgress>(cancelAt, caption, label); };
  TWinCheck form(*wheel);
  form.Initialize(3);
  form.show();
  EXPECT_EQ(caption, "Win Check");
  EXPECT_EQ(label, "Checking Ticket:");
  const std::string memo = Memo(&form);
  // Its Cancel ends the check and changes nothing.
  cancelAt = 2;
  QTest::mouseClick(Child<QToolButton>(&form, "spnDown"), Qt::LeftButton);
  EXPECT_EQ(form.Model().DrawNumber(), 3);
  EXPECT_EQ(Memo(&form), memo);
  // The window's own default runs the check to its end.
  windows::RestoreDefaults();
  QTest::mouseClick(Child<QToolButton>(&form, "spnDown"), Qt::LeftButton);
  EXPECT_EQ(form.Model().DrawNumber(), 2);
  EXPECT_TRUE(form.findChildren<TTestDriveProgressForm*>().isEmpty());
}

// The WinCheck seam must be set; calling it with a wheel and drawing 2 shows the window modally,
// where the handler reads the title and closes it with BtnClose.
TEST_F(WinCheckWindow, ExecuteThroughTheWindowEntry) {
  auto wheel = FullWheel(6, Range(8));
  std::string title;
  test::OnNextModalOf<TWinCheck>([&](TWinCheck* form) {
    title = FromQString(form->windowTitle());
    EXPECT_EQ(form->Model().DrawNumber(), 2);
    QTest::mouseClick(Child<QToolButton>(form, "BtnClose"), Qt::LeftButton);
  });
  ASSERT_TRUE(windows::WinCheck());
  windows::WinCheck()(*wheel, 2);
  EXPECT_EQ(title, "Win Checking Full Wheel 66008 in 28 combinations");
}

}  // namespace
}  // namespace tavo
