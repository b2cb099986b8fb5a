// The force-numbers dialog driven as a user would: clicks and mouse moves on the pad, the
// bound boxes' spin buttons, Clear, the OK rules with their message, Escape and help.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "TestSupport.h"
#include "engine/uWheel.h"
#include "gui/QtPrinter.h"
#include "gui/filterui/fmFltForce.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::Members;
using test::RunDialog;
using tModel = tForceNumbersModel;

// A point inside a number's cell, clear of its digits.
QPoint InCell(int n) {
  // Takes the cell's rectangle from the model, the same geometry the pad draws with, and steps 3
  // pixels up and left from its bottom-right corner, so clicks and colour reads land inside cell
  // n.
  const tModel::tCellRect r = tModel::CellRect(n);
  return {r.Right - 3, r.Bottom - 3};
}

// Grabs the pad's painted image and reads one pixel at InCell(n), so the checks compare what the
// user sees rather than the model's state after each click or move.
QColor PadColour(TForceNumberPad* pad, int n) { return pad->grab().toImage().pixelColor(InCell(n)); }

// Clicks at the same point that PadColour samples, so a click and the colour read after it always
// refer to the same cell.
void ClickNumber(TForceNumberPad* pad, int n) { QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, InCell(n)); }

// Each test gets a wheel of twelve of 49 as the record's owner, an environment without draw
// history, message boxes recorded in dialogs_ instead of shown, and help contexts collected in
// help_.
class ForceForm : public ::testing::Test {
 protected:
  // env_ is filled in the body because it needs the addresses of dialogs_ and of this; wheel_ is
  // declared before env_, so it already exists when the record points at it.
  ForceForm() : wheel_(test::TwelveOf49()) {
    env_ = test::EnvWithout(49);
    env_.Dialogs = &dialogs_;
    env_.Help = [this](int context) { help_.push_back(context); };
  }
  // Gives a forced-numbers record for 6 of 49 with 924 combinations, owned by wheel_; it leaves
  // env_ alone, so a test that wants a history sets env_ before or after calling it.
  tFilterRec Fresh() {
    tFilterRec f = NewFilterRec(ftForced, 6, 49, 924);
    f.Owner = &wheel_;
    return f;
  }
  // Execute reads env_ only when the dialog opens, so any change to env_ has to come before Run.
  // The result is true only when OK accepted the dialog.
  bool Run(tFilterRec& f, std::function<void(tForceNumbersForm*)> act) {
    return RunDialog<tForceNumbersForm>([&] { return tForceNumbersForm::Execute(f, env_); }, std::move(act));
  }

  // English number formatting stays in force for the whole test, so texts such as "2 Selected" and
  // the percentages compare exactly.
  ScopedFormatSettings format_{test::EnglishFormat()};
  tFilteredWheel wheel_;
  tRecordingDialogs dialogs_;
  tFilterDialogEnv env_;
  std::vector<int> help_;
};

TEST_F(ForceForm, PadClicksAndMouseMoves) {
  tFilterRec f = Fresh();
  const bool ok = Run(f, [&](tForceNumbersForm* w) {
    EXPECT_EQ(w->windowTitle(), "12. Forced Numbers Filter");
    EXPECT_EQ(w->btnDefault, nullptr);
    EXPECT_TRUE(w->btnClear->isVisible());
    EXPECT_LT(w->btnClear->x(), w->btnOK->x());
    EXPECT_EQ(w->edLoVal->value(), 0);
    EXPECT_EQ(w->edHiVal->value(), 6);
    EXPECT_EQ(w->lbCount->text(), "0 Selected");
    EXPECT_EQ(w->lbHeading->text(), "Accept ONLY combinations that contain");
    EXPECT_FALSE(w->lbLotto->isVisible());
    EXPECT_FALSE(w->lbEffects->isVisible());
    // 1 to 50 on six columns: 29 x 6 + 3 pixels wide, 247 high.
    EXPECT_EQ(w->BoxPad->width(), 177);
    EXPECT_EQ(w->BoxPad->height(), 247);
    // These colours are the base for the later checks: 7 can be picked, 8 cannot, and 50 lies
    // beyond the 49 numbers, so it stays white.
    EXPECT_EQ(PadColour(w->BoxPad, 7), ColorRefToQColor(padcolors::kSelectable));
    EXPECT_EQ(PadColour(w->BoxPad, 8), ColorRefToQColor(padcolors::kWhite));
    EXPECT_EQ(PadColour(w->BoxPad, 0), ColorRefToQColor(padcolors::kTeal));
    EXPECT_EQ(PadColour(w->BoxPad, 50), ColorRefToQColor(padcolors::kWhite));
    test::Screenshot(w, "fmFltForce");
    ClickNumber(w->BoxPad, 7);
    ClickNumber(w->BoxPad, 23);
    EXPECT_EQ(w->lbCount->text(), "2 Selected");
    EXPECT_EQ(PadColour(w->BoxPad, 7), ColorRefToQColor(padcolors::kPicked));
    EXPECT_EQ(PadColour(w->BoxPad, 23), ColorRefToQColor(padcolors::kPickedHot));  // clicked last
    // A grey number changes nothing.
    ClickNumber(w->BoxPad, 8);
    EXPECT_EQ(w->lbCount->text(), "2 Selected");
    // The mouse over a number highlights it, and leaving the pad takes that away.
    QTest::mouseMove(w->BoxPad, InCell(11));
    EXPECT_EQ(PadColour(w->BoxPad, 11), ColorRefToQColor(padcolors::kSilver));
    QTest::mouseMove(w->BoxPad, InCell(12));
    EXPECT_EQ(PadColour(w->BoxPad, 11), ColorRefToQColor(padcolors::kSelectable));
    EXPECT_EQ(PadColour(w->BoxPad, 12), ColorRefToQColor(padcolors::kSilver));
    // The pointer cannot be moved off the widget here, so a Leave event is sent directly to the
    // pad instead.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->BoxPad, &leave);
    EXPECT_EQ(PadColour(w->BoxPad, 12), ColorRefToQColor(padcolors::kSelectable));
    // A second click unpicks.
    ClickNumber(w->BoxPad, 23);
    ClickNumber(w->BoxPad, 45);
    ClickNumber(w->BoxPad, 3);
    EXPECT_EQ(w->lbCount->text(), "3 Selected");
    test::Screenshot(w, "fmFltForce_Picked");
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Members(f.Choices), (std::vector<int>{3, 7, 45}));
  EXPECT_EQ(f.Low, 0);
  EXPECT_EQ(f.High, 6);
}

TEST_F(ForceForm, BoundButtonsAndTheOkMessage) {
  tFilterRec f = Fresh();
  const bool ok = Run(f, [&](tForceNumbersForm* w) {
    for (int n : {3, 7, 11}) ClickNumber(w->BoxPad, n);
    // "At Least" up stops at the picked count.
    for (int i = 0; i < 5; ++i) test::ClickSpin(w->edLoVal, true);
    EXPECT_EQ(w->edLoVal->value(), 3);
    // "At Most" down from the value of "At Least" becomes min(picked, k).
    test::ClickSpin(w->edHiVal, true);
    EXPECT_EQ(w->edHiVal->value(), 3);
    test::ClickSpin(w->edHiVal, false);
    EXPECT_EQ(w->edHiVal->value(), 3);
    // A typed minimum above the picked count: OK tells the user and the dialog stays.
    w->edLoVal->setFocus();
    w->edLoVal->selectAll();
    // The spin box rejects the x, so only 5 is typed.
    QTest::keyClicks(w->edLoVal, "5x");
    EXPECT_EQ(w->edLoVal->text(), "5");
    // Low 5 with only 3 picks fails the OK check; dialogs_ records the message instead of
    // blocking, so the test goes on.
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(dialogs_.Messages.size(), 1u);
    EXPECT_EQ(dialogs_.Messages[0].Text, tModel::TooFewMessage(5, 3));
    // Two more picks make 5, which meets the minimum, so the second OK is accepted.
    for (int n : {12, 19}) ClickNumber(w->BoxPad, n);
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.Low, 5);
  EXPECT_EQ(f.High, 5);
  EXPECT_EQ(f.Choices.Count(), 5);
}

// Clear drops the one pick, and OK with nothing picked closes with a false result and shows no
// message.
TEST_F(ForceForm, NothingPickedClosesAsCancel) {
  tFilterRec f = Fresh();
  const bool ok = Run(f, [&](tForceNumbersForm* w) {
    ClickNumber(w->BoxPad, 7);
    QTest::mouseClick(w->btnClear, Qt::LeftButton);
    EXPECT_EQ(w->lbCount->text(), "0 Selected");
    EXPECT_EQ(PadColour(w->BoxPad, 7), ColorRefToQColor(padcolors::kSelectable));
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
  });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(ForceForm, EscapeCancelsAndHelp) {
  tFilterRec f = Fresh();
  f.Choices = test::SetOf({11, 41});
  f.Low = 1;
  f.High = 2;
  const tFilterRec before = f;
  const bool ok = Run(f, [&](tForceNumbersForm* w) {
    EXPECT_EQ(w->lbCount->text(), "2 Selected");
    EXPECT_EQ(w->edLoVal->value(), 1);
    ClickNumber(w->BoxPad, 19);
    // F1 on the form records its help context, 10655.
    QTest::keyClick(w, Qt::Key_F1);
    w->edHiVal->setFocus();
    // Keys reach a spin box through its inner line edit, so Escape is sent there; the dialog
    // cancels, the click on 19 is dropped, and f keeps its values.
    QTest::keyClick(w->edHiVal->findChild<QLineEdit*>(), Qt::Key_Escape);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(f, before);
  EXPECT_EQ(help_, std::vector<int>{10655});
}

TEST_F(ForceForm, WithAHistoryTheEffectIsShown) {
  env_ = test::EnvWith(test::Canada649(), 49);
  tFilterRec f = Fresh();
  Run(f, [&](tForceNumbersForm* w) {
    // With a history the pad holds 49 numbers: 29 x 5 + 3 = 148 pixels.
    EXPECT_EQ(w->BoxPad->width(), 148);  // 1 to 49, five columns
    EXPECT_EQ(PadColour(w->BoxPad, 0), ColorRefToQColor(padcolors::kTeal));
    EXPECT_EQ(PadColour(w->BoxPad, 49), ColorRefToQColor(padcolors::kSelectable));
    EXPECT_TRUE(w->lbLotto->isVisible());
    EXPECT_EQ(w->lbLotto->text().toStdString(),
              "Effects of this filter on " + test::Canada649().Cvh().GameName() + ".");
    for (int n : {3, 7, 11, 12}) ClickNumber(w->BoxPad, n);
    // One up click moves "At Least" from 0 to 1, so the filter has an effect that the history can
    // show.
    test::ClickSpin(w->edLoVal, true);
    EXPECT_TRUE(w->lbEffects->text().startsWith("Omits "));
    EXPECT_TRUE(w->lbEffects->text().endsWith(" drawings."));
    // Rules out the text that a run over no drawings would give.
    EXPECT_NE(w->lbEffects->text(), "Omits 0.0% of the 0 drawings.");
    test::Screenshot(w, "fmFltForce_History");
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
  });
}

}  // namespace
}  // namespace tavo
