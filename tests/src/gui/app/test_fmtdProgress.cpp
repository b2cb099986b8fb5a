#include "gui/app/fmtdProgress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "FixedClock.h"
#include "GuiTest.h"
#include "ScopedSeams.h"
#include "gui/common/WindowSeams.h"

namespace tavo {
namespace {

class ProgressWindowTest : public ::testing::Test {
 protected:
  tFixedClock clock_{46000.0, 5000};
  test::tScopedClock clockGuard_{&clock_};
};

TEST_F(ProgressWindowTest, ShowsTheRunAndCancelsFromAClick) {
  auto made = windows::RunProgress()();
  auto* form = dynamic_cast<TTestDriveProgressForm*>(made.get());
  ASSERT_NE(form, nullptr);
  form->SetTexts("Number Test", "", "");
  form->Start(804, 1737);
  form->SetLotto("Canada Lotto 6/49");
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form->windowTitle(), "Number Test");
  EXPECT_EQ(form->size(), QSize(362, 191));
  EXPECT_EQ(form->lbTotal->text(), "of 934");
  EXPECT_EQ(form->lbRange->text(), "(Drawings 804 to 1737)");
  EXPECT_EQ(form->lbLotto->text(), "Canada Lotto 6/49");
  EXPECT_EQ(form->pbar->maximum(), 934);

  clock_.Advance(90000);
  EXPECT_FALSE(form->Progress(1037));
  EXPECT_EQ(form->lbDrawNr->text(), "233");
  EXPECT_EQ(form->pbar->value(), 233);
  EXPECT_EQ(form->lbLapsed->text(), "Elapsed time: 0:01:30");
  EXPECT_FALSE(form->lbRemaining->text().isEmpty());
  // The remaining time ends where the bar ends.
  EXPECT_EQ(form->lbRemaining->geometry().right(), form->pbar->geometry().right());
  test::Screenshot(form, "TTestDriveProgressForm");

  // The click waits until the run lets events through (at drawing 1100).
  QTimer::singleShot(0, form->btnCancel, [form] { QTest::mouseClick(form->btnCancel, Qt::LeftButton); });
  EXPECT_FALSE(form->Progress(1050));
  EXPECT_FALSE(form->Cancelled());
  EXPECT_FALSE(form->Progress(1100));
  EXPECT_TRUE(form->Cancelled());
  EXPECT_TRUE(form->Progress(1101));
}

TEST_F(ProgressWindowTest, BelongsToTheModalWindowOnTopSoItsButtonsTakeClicks) {
  // A run started from a modal window right after another dialog closed, before the window
  // system activated any window (as on an X display): the progress window must not be
  // blocked by the modal window.
  QDialog viewer;
  viewer.setWindowModality(Qt::ApplicationModal);
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  QApplication::setActiveWindow(nullptr);
  auto made = windows::RunProgress()();
  auto* form = dynamic_cast<TTestDriveProgressForm*>(made.get());
  ASSERT_NE(form, nullptr);
  form->Start(1, 1000);
  EXPECT_EQ(form->parentWidget(), &viewer);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  // A click as the window system delivers it, through the modal blocking.
  QTimer::singleShot(0, form, [form] {
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, form->btnCancel->geometry().center());
  });
  EXPECT_FALSE(form->Progress(100));
  EXPECT_TRUE(form->Cancelled());
}

TEST_F(ProgressWindowTest, PauseAndResumeFromTheButtons) {
  TTestDriveProgressForm form;
  form.Start(1, 1000);
  clock_.Advance(20000);
  form.Progress(11);
  QTimer::singleShot(0, &form, [&] {
    // Inside the pause: the button reads "Resume"; a minute later it is clicked.
    QTimer::singleShot(0, &form, [&] {
      EXPECT_EQ(form.btnPause->text(), "Resume");
      clock_.Advance(60000);
      QTest::mouseClick(form.btnPause, Qt::LeftButton);
    });
    QTest::mouseClick(form.btnPause, Qt::LeftButton);
  });
  form.Progress(100);
  EXPECT_EQ(form.btnPause->text(), "Pause");
  form.Progress(101);
  EXPECT_EQ(form.lbLapsed->text(), "Elapsed time: 0:00:20");
  EXPECT_FALSE(form.Cancelled());
}

TEST_F(ProgressWindowTest, CloseBoxAndEscapeCancelAndTheWindowStays) {
  for (bool escape : {false, true}) {
    TTestDriveProgressForm form;
    form.Start(1, 10);
    if (escape)
      QTest::keyClick(&form, Qt::Key_Escape);
    else
      form.close();
    EXPECT_TRUE(form.Cancelled()) << escape;
    EXPECT_TRUE(form.isVisible()) << escape;
  }
}

}  // namespace
}  // namespace tavo
