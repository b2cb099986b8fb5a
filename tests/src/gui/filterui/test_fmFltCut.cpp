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

// The box shows the N that the effect line, OK and the stored filter use: a digit that
// would take N beyond 100 is refused, and a stored N beyond it opens at 100.
TEST_F(CutForm, TheBoxShowsTheNThatIsUsed) {
  struct tCase {
    int stored;
    std::function<void(QSpinBox*)> place;  // the cursor before the "5" or "0" is typed
    const char* typed;
    const char* box;
    const char* effects;
  };
  const tCase cases[] = {
      {30, [](QSpinBox* b) { QTest::keyClick(b, Qt::Key_End); }, "5", "30", "This will reduce the wheel by 30.0%."},
      {14,
       [](QSpinBox* b) {
         QTest::keyClick(b, Qt::Key_Home);
         QTest::keyClick(b, Qt::Key_Right);
       },
       "0", "14", "This will reduce the wheel by 14.0%."},
      {150, [](QSpinBox* b) { QTest::keyClick(b, Qt::Key_End); }, "", "100", "This will reduce the wheel by 100.0%."},
  };
  for (const tCase& c : cases) {
    tFilterRec f = NewFilterRec(ftRandomPct, 6, 49, 924);
    f.xback = static_cast<std::uint8_t>(c.stored);
    const bool ok = Run(f, [&](tCutForm* form) {
      form->edXBack->setFocus();
      c.place(form->edXBack);
      QTest::keyClicks(form->edXBack, c.typed);
      EXPECT_EQ(form->edXBack->text().toStdString(), c.box) << c.stored;
      EXPECT_EQ(form->lbEffects->text().toStdString(), c.effects) << c.stored;
      if (c.stored > 100) test::Screenshot(form, "fmFltCut_StoredBeyondTheLimit");
      QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.xback, std::stoi(c.box)) << c.stored;
  }
}

// The effect line describes what OK would do with the box as it stands: an emptied box
// shows no effect, and OK (Enter) then adds nothing; leaving the box brings back its
// number, and with it that number's effect, which OK then keeps. For each kind.
TEST_F(CutForm, AnEmptiedBoxShowsNoEffect) {
  env_ = test::EnvWith(test::Canada649(), 49);
  for (const tFiltType kind : {ftKeepEveryNth, ftOmitEveryNth, ftRandomPct}) {
    for (const bool leave : {false, true}) {
      tFilterRec f = NewFilterRec(kind, 6, 49, 924);
      const tFilterRec before = f;
      int n = 0;
      QString effects;
      const bool ok = Run(f, [&](tCutForm* form) {
        for (int i = 0; i < 2; ++i) test::ClickSpin(form->edXBack, true);
        n = form->edXBack->value();
        effects = form->lbEffects->text();
        EXPECT_TRUE(form->lbCombLeft->isVisible());
        EXPECT_TRUE(form->lbWouldOmit->isVisible());
        form->edXBack->setFocus();
        QTest::keyClick(form->edXBack, Qt::Key_End);
        QTest::keyClick(form->edXBack, Qt::Key_Backspace);
        EXPECT_EQ(form->edXBack->text(), "");
        EXPECT_EQ(form->lbEffects->text(), "This setting has no effect.") << kind;
        EXPECT_FALSE(form->lbCombLeft->isVisible()) << kind;
        EXPECT_FALSE(form->lbEffectOn->isVisible()) << kind;
        EXPECT_FALSE(form->lbWouldOmit->isVisible()) << kind;
        if (kind == ftOmitEveryNth && !leave) test::Screenshot(form, "fmFltCut_EmptiedBox");
        if (!leave) {
          QTest::keyClick(form->edXBack, Qt::Key_Return);
          return;
        }
        form->btnOK->setFocus();
        EXPECT_EQ(form->edXBack->value(), n);
        EXPECT_EQ(form->edXBack->text(), QString::number(n));
        EXPECT_EQ(form->lbEffects->text(), effects) << kind;
        EXPECT_TRUE(form->lbCombLeft->isVisible()) << kind;
        EXPECT_TRUE(form->lbWouldOmit->isVisible()) << kind;
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
      });
      EXPECT_EQ(ok, leave) << kind;
      if (leave)
        EXPECT_EQ(f.xback, n) << kind;
      else
        EXPECT_EQ(f, before) << kind;
    }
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
