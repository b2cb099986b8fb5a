// The sum filter dialog driven as a user would: it opens with the proposal, spin clicks
// and typed bounds, Default, OK, Cancel, Escape with an edit box focused, the close box
// and the help key.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "TestSupport.h"
#include "filterui/FilterKinds.h"
#include "gui/filterui/FilterDialogs.h"
#include "gui/filterui/fmFltSum.h"
#include "history/usums40.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::RunDialog;

// Fixture for the sum dialog. Members are built in declaration order, so the English format, the
// sums store and the fresh record all exist before the constructor body fills env_.
class SumForm : public ::testing::Test {
 protected:
  // The help callback only records each context it is asked for, so a test can check which help
  // the dialog requested and how often.
  SumForm() {
    env_ = test::EnvWith(test::Canada649(), 49, &sums_);
    env_.Help = [this](int context) { help_.push_back(context); };
  }
  // The record is passed by reference, so whatever Execute writes on OK lands in the caller's
  // record. The act callback receives the open form while Execute is still running.
  bool Run(tFilterRec& f, std::function<void(TSumFilterForm*)> act) {
    return RunDialog<TSumFilterForm>([&] { return TSumFilterForm::Execute(f, env_); }, std::move(act));
  }
  // Works out the expected proposal without the dialog, from a fresh tSumsDb. The packed result
  // holds the low bound in its lower 16 bits and the high bound above them; for example, packed =
  // (150 << 16) | 120 gives {120, 150}.
  static std::pair<int, int> Proposal() {
    tSumsDb sums;
    const std::int32_t packed = sums.ProbableSumRange(6, 49, 0, 0.7L);
    return {packed & 0xFFFF, packed >> 16};
  }

  // The English format gives the thousands separators checked in the combination label, such as
  // "13,983,816".
  ScopedFormatSettings format_{test::EnglishFormat()};
  // Declared before env_, which holds a pointer to it, so it is destroyed after env_.
  tSumsDb sums_;
  tFilterDialogEnv env_;
  std::vector<int> help_;
  // Untouched sums record for 6/49; tests that cancel compare the whole record against it.
  tFilterRec fresh_ = NewFilterRec(ftSums, 6, 49, 13983816);
};

TEST_F(SumForm, FreshRecordOpensWithTheProposalAndCancelAddsNothing) {
  int low = 0, high = 0;  // not a structured binding: clang 14 cannot capture one
  std::tie(low, high) = Proposal();
  tFilterRec f = fresh_;
  const bool ok = Run(f, [&](TSumFilterForm* form) {
    EXPECT_EQ(form->windowTitle(), "1. Sum of Numbers Filter");
    EXPECT_EQ(form->edLoVal->value(), low);
    EXPECT_EQ(form->edHiVal->value(), high);
    EXPECT_EQ(form->lbBalanced->text(), "(Balanced)");
    EXPECT_EQ(form->lbStruc->text(), "6/49");
    EXPECT_EQ(form->lbComb->text(), "13,983,816");
    // 21 is 1+2+3+4+5+6 and 279 is 44+45+46+47+48+49, the least and greatest sums of six numbers
    // from 1 to 49.
    EXPECT_EQ(form->lbLowSum->text(), "21");
    EXPECT_EQ(form->lbHighSum->text(), "279");
    EXPECT_TRUE(form->lbEffectOn->isVisible());
    EXPECT_TRUE(form->lbWouldOmit->text().startsWith("Would omit "));
    EXPECT_EQ(form->btnDefault->toolTip(), "Set recommended Veltrana.");
    EXPECT_EQ(form->btnOK->toolTip(), "Accept this filter");
    EXPECT_EQ(form->btnCancel->toolTip(), "Cancel this Filter");
    test::Screenshot(form, "fmFltSum");
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(f, fresh_);
}

TEST_F(SumForm, SpinClicksAndOk) {
  int low = 0, high = 0;  // not a structured binding: clang 14 cannot capture one
  std::tie(low, high) = Proposal();
  tFilterRec f = fresh_;
  const bool ok = Run(f, [&](TSumFilterForm* form) {
    // One step up moves the low bound off the proposal, so the label changes to "(Unbalanced)".
    test::ClickSpin(form->edLoVal, true);
    EXPECT_EQ(form->edLoVal->value(), low + 1);
    EXPECT_EQ(form->lbBalanced->text(), "(Unbalanced)");
    test::ClickSpin(form->edHiVal, false);
    test::ClickSpin(form->edHiVal, false);
    EXPECT_EQ(form->edHiVal->value(), high - 2);
    // The share box widens at both ends.
    const QString narrow = form->edShare->text();
    // Low goes from low+1 to low and high from high-2 to high-1. The box is read-only, so only its
    // spin buttons change it.
    test::ClickSpin(form->edShare, true);
    EXPECT_EQ(form->edLoVal->value(), low);
    EXPECT_EQ(form->edHiVal->value(), high - 1);
    EXPECT_NE(form->edShare->text(), narrow);
    EXPECT_TRUE(form->edShare->isReadOnly());
    // Arrow keys step through the model as well.
    form->edLoVal->setFocus();
    QTest::keyClick(form->edLoVal, Qt::Key_Down);
    EXPECT_EQ(form->edLoVal->value(), low - 1);
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  // The saved record holds the bounds last shown, low-1 and high-1, and OK also sets a positive
  // HistTested.
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.Low, low - 1);
  EXPECT_EQ(f.High, high - 1);
  EXPECT_GT(f.HistTested, 0);
}

TEST_F(SumForm, TypedBoundsAreTakenWhenTheBoxIsLeftAndOnOk) {
  tFilterRec f = fresh_;
  const bool ok = Run(f, [&](TSumFilterForm* form) {
    // Letters and backspace are discarded; digits count.
    form->edHiVal->setFocus();
    form->edHiVal->selectAll();
    QTest::keyClicks(form->edHiVal, "2x0\b0");
    EXPECT_EQ(form->edHiVal->text(), "200");
    QTest::keyClick(form->edHiVal, Qt::Key_Tab);  // leaves the box
    // Tab commits the typed text to the range model, so its High reads 200 before OK is pressed.
    EXPECT_EQ(form->RangeModel().High(), 200);
    // A value above the limit is clamped; a low bound above the high bound drags it.
    form->edLoVal->setFocus();
    form->edLoVal->selectAll();
    QTest::keyClicks(form->edLoVal, "250");
    // OK takes the value still in its box.
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  // The low bound typed without Tab was taken on OK, and the high bound of 200 was raised to meet
  // it.
  EXPECT_EQ(f.Low, 250);
  EXPECT_EQ(f.High, 250);
}

TEST_F(SumForm, TypedValuesAreClampedToTheLimits) {
  tFilterRec f = fresh_;
  Run(f, [&](TSumFilterForm* form) {
    form->edHiVal->setFocus();
    form->edHiVal->selectAll();
    QTest::keyClicks(form->edHiVal, "9999");
    QTest::keyClick(form->edHiVal, Qt::Key_Tab);
    // 9999 is clamped to 279, the greatest sum; in the same way, 3 typed into the low box becomes
    // 21, the least sum.
    EXPECT_EQ(form->edHiVal->value(), 279);
    form->edLoVal->setFocus();
    form->edLoVal->selectAll();
    QTest::keyClicks(form->edLoVal, "3");
    QTest::keyClick(form->edLoVal, Qt::Key_Tab);
    EXPECT_EQ(form->edLoVal->value(), 21);
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
}

// Escape goes to the spin box's inner QLineEdit, where key events land. It must still cancel the
// dialog, so the spin click and the typed 5 both leave the record equal to before.
TEST_F(SumForm, EscapeWithAnEditBoxFocusedCancels) {
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 1000);
  f.Low = 100;
  f.High = 200;
  const tFilterRec before = f;
  const bool ok = Run(f, [&](TSumFilterForm* form) {
    EXPECT_EQ(form->edLoVal->value(), 100);
    test::ClickSpin(form->edLoVal, true);
    form->edHiVal->setFocus();
    QTest::keyClicks(form->edHiVal, "5");
    QTest::keyClick(form->edHiVal->findChild<QLineEdit*>(), Qt::Key_Escape);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(f, before);
}

TEST_F(SumForm, CloseBoxCancels) {
  tFilterRec f = fresh_;
  const bool ok = Run(f, [&](TSumFilterForm* form) {
    test::ClickSpin(form->edLoVal, true);
    // Closing the window acts as Cancel, so the spin click is dropped.
    form->close();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(f, fresh_);
}

TEST_F(SumForm, DefaultAndHelp) {
  int low = 0, high = 0;  // not a structured binding: clang 14 cannot capture one
  std::tie(low, high) = Proposal();
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 1000);
  f.Low = 30;
  f.High = 250;
  const bool ok = Run(f, [&](TSumFilterForm* form) {
    EXPECT_EQ(form->edLoVal->value(), 30);
    // Default replaces the record's 30/250 with the same proposal that Proposal() computes.
    QTest::mouseClick(form->btnDefault, Qt::LeftButton);
    EXPECT_EQ(form->edLoVal->value(), low);
    EXPECT_EQ(form->edHiVal->value(), high);
    form->edLoVal->setFocus();
    QTest::keyClick(form->edLoVal->findChild<QLineEdit*>(), Qt::Key_F1);
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.Low, low);
  // Comparing the whole vector proves that F1 asked for help exactly once, with context 10600.
  EXPECT_EQ(help_, std::vector<int>{10600});
}

TEST_F(SumForm, WithoutHistoryTheEffectIsHidden) {
  // Replaces env_ before Run, so the dialog opens with this environment; the effect labels are
  // then hidden.
  env_ = test::EnvWithout(49, &sums_);
  tFilterRec f = fresh_;
  Run(f, [&](TSumFilterForm* form) {
    EXPECT_FALSE(form->lbEffectOn->isVisible());
    EXPECT_FALSE(form->lbWouldOmit->isVisible());
    test::Screenshot(form, "fmFltSum_NoHistory");
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
}

// Kinds 1 to 19 each have a dialog after registration. ExecuteFilterDialog on a sums record must
// open TSumFilterForm, since RunDialog waits for that class.
TEST_F(SumForm, TheRegistryOpensTheRegisteredWindows) {
  RegisterFilterDialogs();
  for (int kind = 1; kind <= 19; ++kind) {
    EXPECT_TRUE(HasFilterDialog(kind)) << kind;
  }
  tFilterRec f = fresh_;
  const bool ok = RunDialog<TSumFilterForm>([&] { return ExecuteFilterDialog(f, env_); },
                                            [](TSumFilterForm* form) { form->btnOK->click(); });
  EXPECT_TRUE(ok);
  // OK on the untouched fresh record still writes a nonzero high bound.
  EXPECT_NE(f.High, 0);
  // Puts the registry entries back after RegisterFilterDialogs.
  RestoreFilterKindEntries();
}

}  // namespace
}  // namespace tavo
