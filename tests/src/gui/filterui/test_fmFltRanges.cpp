// The sampled range dialogs driven as a user would: the gap (kind 4), unique-gaps (9),
// spread (10) and standard-deviation (11) dialogs open with their proposal from a
// scripted generator, their spin buttons stop at the kinds' limits, and F1 opens the
// kind's help topic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "ScriptedRandom.h"
#include "TestSupport.h"
#include "gui/filterui/fmFltGap.h"
#include "gui/filterui/fmFltStdDev.h"
#include "gui/filterui/fmFltUniqGap.h"
#include "gui/filterui/fmFltspread.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::RunDialog;

class RangeForms : public ::testing::Test {
 protected:
  RangeForms() {
    env_ = test::EnvWith(test::Canada649(), 49);
    env_.Help = [this](int context) { help_.push_back(context); };
    env_.Random = &random_;
  }
  void PressHelp(QWidget* box) {
    box->setFocus();
    QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_F1);
  }

  ScopedFormatSettings format_{test::EnglishFormat()};
  test::tScriptedRandom random_;
  tFilterDialogEnv env_;
  std::vector<int> help_;
};

TEST_F(RangeForms, GapOpensWithTheProposalAndStopsAtItsLimits) {
  // 5 of 36, every sample 1-2-3-4-36 (the last ordinal of those starting 1-2-3-4): largest
  // gap 31, so F(30) = 0 and F(31) = 10,000: the high bound is 31.
  const double r = 31.5 / 376992.0;
  random_ = test::tScriptedRandom({r});
  env_ = test::EnvWithout(36);
  env_.Help = [this](int context) { help_.push_back(context); };
  env_.Random = &random_;
  tFilterRec f = NewFilterRec(ftGap, 5, 36, 376992);
  const bool ok = RunDialog<TGapFilterForm>([&] { return TGapFilterForm::Execute(f, env_); }, [&](TGapFilterForm* w) {
    EXPECT_EQ(w->windowTitle(), "4. Low/High Gaps Filter");
    EXPECT_EQ(w->lbTopMsg->text(), "Omit combinations with lowest gaps or highest gaps");
    EXPECT_TRUE(w->lbTopMsg->toolTip().startsWith("A gap is the count of numbers"));
    ASSERT_NE(w->lbTopNote, nullptr);
    EXPECT_EQ(w->lbTopNote->text(), "outside these limits:");
    EXPECT_EQ(w->edShare->objectName(), "edPercent");
    EXPECT_EQ(w->btnDefault->toolTip(), "Set Recommended range.");
    EXPECT_EQ(w->edLoVal->value(), 0);
    EXPECT_EQ(w->edHiVal->value(), 31);
    EXPECT_EQ(w->edShare->text(), "100.0");
    EXPECT_FALSE(w->lbEffectOn->isVisible());
    test::Screenshot(w, "fmFltGap");
    // The share box's up button takes the high bound to M - k + 1, and the box shows it.
    test::ClickSpin(w->edShare, true);
    EXPECT_EQ(w->edHiVal->value(), 32);
    EXPECT_EQ(w->edHiVal->text(), "32");
    // The low box stops at 36 div 5.
    for (int i = 0; i < 9; ++i) test::ClickSpin(w->edLoVal, true);
    EXPECT_EQ(w->edLoVal->value(), 7);
    EXPECT_EQ(w->edShare->text(), "0.0");  // every sample has a smallest gap 0
    // The high box stops at M - k.
    test::ClickSpin(w->edHiVal, false);
    test::ClickSpin(w->edHiVal, true);
    test::ClickSpin(w->edHiVal, true);
    EXPECT_EQ(w->edHiVal->value(), 31);
    // Typed bounds are taken when the box is left.
    w->edLoVal->setFocus();
    w->edLoVal->selectAll();
    QTest::keyClicks(w->edLoVal, "2");
    QTest::keyClick(w->edLoVal, Qt::Key_Tab);
    EXPECT_EQ(w->RangeModel().Low(), 2);
    PressHelp(w->edHiVal);
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.Low, 2);
  EXPECT_EQ(f.High, 31);
  EXPECT_EQ(help_, std::vector<int>{10615});
}

TEST_F(RangeForms, GapEffectOnTheHistoryAndDefault) {
  tFilterRec f = NewFilterRec(ftGap, 6, 49, 1000);
  f.Low = 2;
  f.High = 30;
  random_ = test::tScriptedRandom({0.0});  // 1-2-3-4-5-6: proposal 0 to 0
  RunDialog<TGapFilterForm>([&] { return TGapFilterForm::Execute(f, env_); }, [&](TGapFilterForm* w) {
    EXPECT_EQ(w->edLoVal->value(), 2);
    EXPECT_TRUE(w->lbEffectOn->isVisible());
    EXPECT_TRUE(w->lbWouldOmit->text().startsWith("Would omit "));
    QTest::mouseClick(w->btnDefault, Qt::LeftButton);
    EXPECT_EQ(w->edLoVal->value(), 0);
    EXPECT_EQ(w->edHiVal->value(), 0);
    test::Screenshot(w, "fmFltGap_History");
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
  });
}

struct tValueCase {
  tFiltType kind;
  const char* title;
  const char* top;
  const char* note;
  const char* low;
  int proposedLow, proposedHigh, max, help;
  const char* shot;
};

TEST_F(RangeForms, ValueDialogsOpenWithTheirProposal) {
  // Every sample is 1-2-3-4-5-6 of 49: unique gaps 0, spread 6, deviation 2.
  const tValueCase cases[] = {
      {ftUniqueGaps, "9. Unique Gaps Filter", "Omit combinations with a total number of unique gaps",
       "outside these limits:", "Low Unique Gaps:", 0, 0, 10, 10640, "fmFltUniqGap"},
      {ftSpread, "10. Spread Filter", "Omit combinations with a spread outside these limits:",
       "(Spread is one more than the difference between the highest and lowest numbers)", "Low Spread:", 5, 6, 49,
       10645, "fmFltspread"},
      {ftStdDev, "11. Standard Deviation Filter", "Omit combinations with a Standard Deviation",
       "Outside these limits:", "Lowest:", 1, 2, 44, 10650, "fmFltStdDev"},
  };
  for (const tValueCase& c : cases) {
    random_ = test::tScriptedRandom({0.0});
    help_.clear();
    tFilterRec f = NewFilterRec(c.kind, 6, 49, 13983816);
    auto act = [&](TRangeDialogForm* w) {
      EXPECT_EQ(w->windowTitle(), c.title);
      EXPECT_EQ(w->lbTopMsg->text(), c.top);
      EXPECT_EQ(w->lbTopNote->text(), c.note);
      EXPECT_NE(w->findChild<QLabel*>(), nullptr);
      bool captionFound = false;
      for (QLabel* label : w->findChildren<QLabel*>()) captionFound |= label->text() == c.low;
      EXPECT_TRUE(captionFound) << c.low;
      EXPECT_EQ(w->edLoVal->value(), c.proposedLow) << c.title;
      EXPECT_EQ(w->edHiVal->value(), c.proposedHigh) << c.title;
      EXPECT_EQ(w->edShare->text(), "100.0");
      EXPECT_TRUE(w->lbEffectOn->isVisible());
      EXPECT_EQ(w->btnDefault->toolTip(), "Set Recommended range.");
      test::Screenshot(w, c.shot);
      // The high box stops at the kind's largest value.
      w->edHiVal->setFocus();
      w->edHiVal->selectAll();
      QTest::keyClicks(w->edHiVal, "99");
      QTest::keyClick(w->edHiVal, Qt::Key_Tab);
      EXPECT_EQ(w->edHiVal->value(), c.max);
      test::ClickSpin(w->edHiVal, true);
      EXPECT_EQ(w->edHiVal->value(), c.max);
      test::ClickSpin(w->edLoVal, false);
      test::ClickSpin(w->edLoVal, false);
      EXPECT_EQ(w->edLoVal->value(), std::max(c.proposedLow - 2, 0));
      PressHelp(w->edLoVal);
      QTest::mouseClick(w->btnOK, Qt::LeftButton);
    };
    bool ok = false;
    switch (c.kind) {
      case ftUniqueGaps:
        ok = RunDialog<TUniqGapFilterForm>([&] { return TUniqGapFilterForm::Execute(f, env_); }, act);
        break;
      case ftSpread:
        ok = RunDialog<tSpreadFilterForm>([&] { return tSpreadFilterForm::Execute(f, env_); }, act);
        break;
      default:
        ok = RunDialog<tStdDevFilterForm>([&] { return tStdDevFilterForm::Execute(f, env_); }, act);
        break;
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.High, c.max);
    EXPECT_GT(f.HistTested, 0);
    EXPECT_EQ(help_, std::vector<int>{c.help});
  }
}

TEST(FilterDialogPlacement, OverTheMainWindowElseTheModalWindowOnTop) {
  // No window active (a dialog just closed on an X display) and no main window shown.
  QDialog modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(DialogOwnerWindow(), &modal);
  QMainWindow main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  EXPECT_EQ(DialogOwnerWindow(), &main);
}

}  // namespace
}  // namespace tavo
