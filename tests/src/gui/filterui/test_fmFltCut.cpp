// The thinning dialog driven as a user would: the kinds' texts, spin clicks, typed N,
// OK with N 0 as Cancel, the effect on past draws and the help key.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "TestSupport.h"
#include "gui/filterui/fmFltCut.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::RunDialog;

class CutForm : public ::testing::Test {
 protected:
  bool Run(tFilterRec& f, std::function<void(tCutForm*)> act) {
    return RunDialog<tCutForm>([&] { return tCutForm::Execute(f, env_); }, std::move(act));
  }
  ScopedFormatSettings format_{test::EnglishFormat()};
  tFilterDialogEnv env_ = test::EnvWithout(49);
};

TEST_F(CutForm, KeepEveryNthBySpinClicks) {
  tFilterRec f = NewFilterRec(ftKeepEveryNth, 6, 49, 924);
  const bool ok = Run(f, [&](tCutForm* form) {
    EXPECT_EQ(form->windowTitle(), "17. Keep Every Nth Filter");
    EXPECT_EQ(form->btnDefault, nullptr);
    EXPECT_EQ(form->edXBack->value(), 1);
    EXPECT_EQ(form->lbEffects->text(), "This setting has no effect.");
    EXPECT_FALSE(form->lbCombLeft->isVisible());
    EXPECT_FALSE(form->lbEffectOn->isVisible());
    for (int i = 0; i < 3; ++i) test::ClickSpin(form->edXBack, true);
    EXPECT_EQ(form->edXBack->value(), 4);
    EXPECT_EQ(form->lbEffects->text(), "This will reduce the wheel by 75.0%.");
    EXPECT_TRUE(form->lbCombLeft->isVisible());
    EXPECT_EQ(form->lbCombLeft->text(), "Resulting combinations: 231.");
    test::Screenshot(form, "fmFltCut");
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.xback, 4);
}

TEST_F(CutForm, NewOmitEveryNthAtZeroIsNotAdded) {
  tFilterRec f = NewFilterRec(ftOmitEveryNth, 6, 49, 924);
  const tFilterRec before = f;
  const bool ok = Run(f, [&](tCutForm* form) {
    EXPECT_EQ(form->edXBack->value(), 0);
    EXPECT_EQ(form->lbTopMsg->text(), "Omit combinations at evenly spaced intervals of:");
    EXPECT_EQ(form->lbUnits->text(), "combinations");
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(f, before);
}

TEST_F(CutForm, TypedPercentWithTheHistoryEffect) {
  env_ = test::EnvWith(test::Canada649(), 49);
  std::vector<int> help;
  env_.Help = [&](int context) { help.push_back(context); };
  tFilterRec f = NewFilterRec(ftRandomPct, 6, 49, 924);
  const bool ok = Run(f, [&](tCutForm* form) {
    EXPECT_EQ(form->lbUnits->text(), "percent");
    form->edXBack->setFocus();
    form->edXBack->selectAll();
    QTest::keyClicks(form->edXBack, "3a0");
    EXPECT_EQ(form->edXBack->text(), "30");
    EXPECT_EQ(form->lbEffects->text(), "This will reduce the wheel by 30.0%.");
    EXPECT_EQ(form->lbCombLeft->text(), "Resulting combinations: 647.");
    EXPECT_TRUE(form->lbEffectOn->isVisible());
    EXPECT_EQ(form->lbEffectOn->text().toStdString(),
              "Effect of this filter on " + test::Canada649().Cvh().GameName() + ":");
    EXPECT_TRUE(form->lbWouldOmit->text().startsWith("Would omit "));
    test::Screenshot(form, "fmFltCut_History");
    QTest::keyClick(form->edXBack, Qt::Key_F1);
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.xback, 30);
  EXPECT_EQ(help, std::vector<int>{10690});
}

// The box shows the N that the effect line, OK and the stored filter use: a number typed
// beyond 100 is taken as 100, never as the digits typed before the last one, and a stored
// N beyond it opens at 100.
TEST_F(CutForm, TheBoxShowsTheNThatIsUsed) {
  struct tCase {
    tFiltType kind;
    int stored;
    std::function<void(QSpinBox*)> place;  // the cursor before the digits are typed
    const char* typed;
    const char* box;
    const char* effects;
  };
  const auto end = [](QSpinBox* b) { QTest::keyClick(b, Qt::Key_End); };
  const auto all = [](QSpinBox* b) { b->selectAll(); };
  const tCase cases[] = {
      {ftKeepEveryNth, 1, all, "150", "100", "This will reduce the wheel by 99.0%."},
      {ftOmitEveryNth, 0, all, "150", "100", "This will reduce the wheel by 1.0%."},
      {ftRandomPct, 0, all, "150", "100", "This will reduce the wheel by 100.0%."},
      {ftRandomPct, 30, end, "5", "100", "This will reduce the wheel by 100.0%."},
      {ftRandomPct, 14,
       [](QSpinBox* b) {
         QTest::keyClick(b, Qt::Key_Home);
         QTest::keyClick(b, Qt::Key_Right);
       },
       "0", "100", "This will reduce the wheel by 100.0%."},
      {ftKeepEveryNth, 5, all, "0", "1", "This setting has no effect."},
      {ftRandomPct, 150, end, "", "100", "This will reduce the wheel by 100.0%."},
  };
  for (const tCase& c : cases) {
    tFilterRec f = NewFilterRec(c.kind, 6, 49, 924);
    f.xback = static_cast<std::uint8_t>(c.stored);
    const bool ok = Run(f, [&](tCutForm* form) {
      form->edXBack->setFocus();
      c.place(form->edXBack);
      QTest::keyClicks(form->edXBack, c.typed);
      EXPECT_EQ(form->edXBack->text().toStdString(), c.box) << c.kind << " " << c.typed;
      EXPECT_EQ(form->lbEffects->text().toStdString(), c.effects) << c.kind << " " << c.typed;
      if (c.stored > 100) test::Screenshot(form, "fmFltCut_StoredBeyondTheLimit");
      // Leaving the box keeps what it shows.
      QTest::keyClick(form->edXBack, Qt::Key_Tab);
      EXPECT_EQ(form->edXBack->text().toStdString(), c.box) << c.kind << " " << c.typed;
      QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.xback, std::stoi(c.box)) << c.kind << " " << c.typed;
  }
}

// The effect line describes what OK would do with the box as it stands: an emptied box
// shows no effect and stays empty, also when it is left; OK then adds nothing, whether it
// is pressed by Enter or clicked (the click leaves the box), and the dialog keeps its size
// under the pointer. For each kind, with a history.
TEST_F(CutForm, AnEmptiedBoxShowsNoEffect) {
  env_ = test::EnvWith(test::Canada649(), 49);
  enum tOk { kEnter, kClick, kTabThenClick };
  for (const tFiltType kind : {ftKeepEveryNth, ftOmitEveryNth, ftRandomPct}) {
    for (const tOk how : {kEnter, kClick, kTabThenClick}) {
      tFilterRec f = NewFilterRec(kind, 6, 49, 924);
      const tFilterRec before = f;
      const bool ok = Run(f, [&](tCutForm* form) {
        for (int i = 0; i < 2; ++i) test::ClickSpin(form->edXBack, true);
        EXPECT_TRUE(form->lbCombLeft->isVisible());
        EXPECT_TRUE(form->lbWouldOmit->isVisible());
        QCoreApplication::sendPostedEvents();
        // The effect lines the clicks brought may widen the window; the window system
        // answers that resize later, so wait for it before taking the size to keep.
        static_cast<void>(QTest::qWaitFor([&] { return form->size() == form->sizeHint(); }, 2000));
        const QRect shown = form->geometry();
        const auto same = [&](const char* when) {
          QCoreApplication::sendPostedEvents();
          EXPECT_EQ(form->edXBack->text(), "") << kind << " " << how << " " << when;
          EXPECT_EQ(form->lbEffects->text(), "This setting has no effect.") << kind << " " << how << " " << when;
          EXPECT_FALSE(form->lbCombLeft->isVisible()) << kind << " " << how << " " << when;
          EXPECT_FALSE(form->lbEffectOn->isVisible()) << kind << " " << how << " " << when;
          EXPECT_FALSE(form->lbWouldOmit->isVisible()) << kind << " " << how << " " << when;
          EXPECT_EQ(form->geometry(), shown) << kind << " " << how << " " << when;
        };
        form->edXBack->setFocus();
        QTest::keyClick(form->edXBack, Qt::Key_End);
        QTest::keyClick(form->edXBack, Qt::Key_Backspace);
        same("emptied");
        if (kind == ftOmitEveryNth && how == kEnter) test::Screenshot(form, "fmFltCut_EmptiedBox");
        switch (how) {
          case kEnter:
            QTest::keyClick(form->edXBack, Qt::Key_Return);
            return;
          case kTabThenClick:
            QTest::keyClick(form->edXBack, Qt::Key_Tab);
            EXPECT_FALSE(form->edXBack->hasFocus());
            same("left");
            [[fallthrough]];
          case kClick:
            QTest::mousePress(form->btnOK, Qt::LeftButton);
            EXPECT_TRUE(form->btnOK->hasFocus());
            same("pressed");
            QTest::mouseRelease(form->btnOK, Qt::LeftButton);
            return;
        }
      });
      EXPECT_FALSE(ok) << kind << " " << how;
      EXPECT_EQ(f, before) << kind << " " << how;
    }
  }
}

// A number typed into the emptied box, or a spin click (from the last number the box
// held, 3 on the way from 30 to empty), brings the effect back, which OK then keeps.
TEST_F(CutForm, ANumberAfterAnEmptiedBoxCounts) {
  for (const bool typed : {true, false}) {
    tFilterRec f = NewFilterRec(ftRandomPct, 6, 49, 924);
    f.xback = 30;
    const bool ok = Run(f, [&](tCutForm* form) {
      form->edXBack->setFocus();
      QTest::keyClick(form->edXBack, Qt::Key_End);
      QTest::keyClick(form->edXBack, Qt::Key_Backspace);
      QTest::keyClick(form->edXBack, Qt::Key_Backspace);
      QTest::keyClick(form->edXBack, Qt::Key_Tab);
      ASSERT_EQ(form->edXBack->text(), "");
      if (typed) {
        form->edXBack->setFocus();
        QTest::keyClicks(form->edXBack, "7");
      } else {
        test::ClickSpin(form->edXBack, true);
      }
      EXPECT_EQ(form->edXBack->text(), typed ? "7" : "4");
      EXPECT_TRUE(form->lbCombLeft->isVisible());
      QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.xback, typed ? 7 : 4);
  }
}

TEST_F(CutForm, EscapeAndTheCloseBoxCancel) {
  tFilterRec f = NewFilterRec(ftOmitEveryNth, 6, 49, 924);
  f.xback = 5;
  const tFilterRec before = f;
  EXPECT_FALSE(Run(f, [&](tCutForm* form) {
    test::ClickSpin(form->edXBack, true);
    QTest::keyClick(form->edXBack, Qt::Key_Escape);
  }));
  EXPECT_FALSE(Run(f, [&](tCutForm* form) {
    test::ClickSpin(form->edXBack, false);
    form->close();
  }));
  EXPECT_EQ(f, before);
}

}  // namespace
}  // namespace tavo
