// The apply progress window's buttons, driven while the engine's calls wait in it: the end
// state and its OK, Pause and Resume, Cancel while paused, the close box before and after
// the end, Escape, quitting the application during the final wait, and a real apply.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FixedClock.h"
#include "GuiTest.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "engine/uWheel.h"
#include "gui/filterui/fmProgress.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

// Runs act from the event loop once the condition holds (or fails after 5 s).
void When(std::function<bool()> condition, std::function<void()> act) {
  // Parented to qApp, so the timer outlives this call; it ticks only while an event loop runs,
  // such as the waits inside Progress or a click.
  auto* timer = new QTimer(qApp);
  // The lambda captures by value, so a shared counter lets every tick add to the same int; more
  // than 5000 ms means over 500 ticks.
  auto waited = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, qApp, [=] {
    *waited += 10;
    if (condition()) {
      // Stopping before act runs keeps act from running twice if it spins its own event loop;
      // deleteLater is used because the timer is inside its own signal.
      timer->stop();
      timer->deleteLater();
      act();
    } else if (*waited > 5000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "condition not reached";
    }
  });
  timer->start();
}

// Each test starts with a form already started for 100 combinations and shown. The clock is
// installed through tScopedClock, so time moves only when clock_.Advance is called.
class ProgressForm : public ::testing::Test {
 protected:
  ProgressForm() {
    form_.Start(100);
    form_.ShowRun();
  }
  ScopedFormatSettings format_{test::EnglishFormat()};
  tFixedClock clock_{0, 1000};
  test::tScopedClock scopedClock_{&clock_};
  // Declared last, so it is destroyed before the scoped clock and the format settings are undone.
  TProgressForm form_;
};

TEST_F(ProgressForm, OpensCentredApplicationModalAndReachable) {
  EXPECT_EQ(form_.windowTitle(), "Apply Filter Progress");
  EXPECT_EQ(form_.windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(form_.parent(), nullptr);
  EXPECT_EQ(form_.size(), QSize(362, 220));
  EXPECT_EQ(ApplyProgressForm(), &form_);
  EXPECT_EQ(form_.lbstarting->text(), "100");
  // QRect::right() is left + width - 1, so adding 1 gives the exclusive edge that ValueRight
  // reports.
  EXPECT_EQ(form_.lbstarting->geometry().right() + 1, form_.ValueRight());
  EXPECT_EQ(form_.lbPassedLab->geometry().right(), form_.lbStartingLab->geometry().right());
  EXPECT_EQ(form_.lbTestedLab->geometry().right(), form_.lbStartingLab->geometry().right());
  EXPECT_EQ(form_.btnCancel->toolTip(), "Cancel applying filters.");
  EXPECT_EQ(form_.btnPause->toolTip(), "Pause the application of filters.");
}

TEST_F(ProgressForm, EndStateWaitsForOk) {
  TProgressForm small;
  small.Start(10);
  small.ShowRun();
  bool checked = false;
  When([&] { return small.btnCancel->text() == "OK"; }, [&] {
    EXPECT_EQ(small.lbTested->text(), small.lbstarting->text());
    EXPECT_EQ(small.lbPassed->text(), "7");
    EXPECT_FALSE(small.btnPause->isVisible());
    EXPECT_EQ(small.btnCancel->x(), (small.width() - small.btnCancel->width()) / 2);
    EXPECT_EQ(small.btnCancel->toolTip(), "Close Progress Window");
    EXPECT_EQ(small.pbar->value(), 10);
    EXPECT_TRUE(small.isVisible());
    test::Screenshot(&small, "fmProgress_Done");
    checked = true;
    QTest::mouseClick(small.btnCancel, Qt::LeftButton);
  });
  // Starts as true to show that the final call clears it. Progress(10, 10, ...) reaches the end
  // and returns only after OK is clicked in When's act.
  bool cancel = true;
  small.Progress(10, 10, 7, cancel);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(small.Model().Done());
  EXPECT_FALSE(small.isVisible());
}

// While the run lasts, Enter presses the focused button (Pause here, which then waits for
// Resume as a click does); at the end it is OK.
TEST_F(ProgressForm, EnterPressesTheFocusedButtonAndIsTheFinishedWindowsOk) {
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  bool cancel = false;
  form_.Progress(25, 100, 20, cancel);
  form_.btnPause->setFocus();
  bool paused = false;
  When([&] { return form_.Model().Paused(); }, [&] {
    paused = true;
    QTest::mouseClick(form_.btnPause, Qt::LeftButton);
  });
  // Enter on the focused Pause pauses the run, and the key press returns only when When's act
  // clicks Pause again to resume.
  QTest::keyClick(form_.btnPause, Qt::Key_Return);
  EXPECT_TRUE(paused);
  form_.Progress(50, 100, 40, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_FALSE(form_.Model().Cancelled());
  When([&] { return form_.btnCancel->text() == "OK"; }, [&] {
    // At the end, Enter goes to whichever widget has the focus, or to the form itself, and acts as
    // OK.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form_, Qt::Key_Return);
  });
  form_.Progress(100, 100, 70, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(form_.Model().Done());
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(ProgressForm, PauseAndResume) {
  // Ten seconds for 25 of 100 gives 10 × 75 / 25 = 30 seconds estimated for the 75 left.
  clock_.Advance(10000);
  bool cancel = false;
  form_.Progress(25, 100, 20, cancel);
  EXPECT_EQ(form_.lbLapsed->text(), "Elapsed time: 0:00:10");
  EXPECT_EQ(form_.lbRemaining->text(), "Estimated Remaining: 0:00:30");
  test::Screenshot(&form_, "fmProgress");
  When([&] { return form_.btnPause->text() == "Resume"; }, [&] {
    EXPECT_EQ(form_.btnPause->toolTip(), "Resume the application of filters.");
    // Time advanced while paused is not counted: after resuming, elapsed still reads 0:00:10.
    clock_.Advance(30000);
    QTest::mouseClick(form_.btnPause, Qt::LeftButton);
  });
  // The click waits until the pause ends, as the engine does inside its call.
  QTest::mouseClick(form_.btnPause, Qt::LeftButton);
  EXPECT_EQ(form_.btnPause->text(), "Pause");
  form_.Progress(50, 100, 40, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(form_.lbLapsed->text(), "Elapsed time: 0:00:10");
  EXPECT_EQ(form_.lbTested->text(), "50");
}

TEST_F(ProgressForm, CancelWhilePausedReachesTheEngineAtItsNextCall) {
  bool cancel = false;
  form_.Progress(25, 100, 20, cancel);
  // Cancel clicked during the pause ends the wait. The engine learns of it only at its next
  // Progress call, which sets cancel.
  When([&] { return form_.Model().Paused(); }, [&] { QTest::mouseClick(form_.btnCancel, Qt::LeftButton); });
  QTest::mouseClick(form_.btnPause, Qt::LeftButton);
  EXPECT_TRUE(form_.Model().Cancelled());
  form_.Progress(30, 100, 22, cancel);
  EXPECT_TRUE(cancel);
}

TEST_F(ProgressForm, CloseBoxBeforeTheEndCancels) {
  bool cancel = false;
  form_.Progress(25, 100, 20, cancel);
  // Closing before the end hides the form and makes the next Progress call report cancel.
  form_.close();
  EXPECT_FALSE(form_.isVisible());
  form_.Progress(30, 100, 22, cancel);
  EXPECT_TRUE(cancel);
}

TEST_F(ProgressForm, CloseBoxAfterTheEndEndsTheWait) {
  // Closing after the end ends the final wait without cancelling, so cancel becomes false.
  When([&] { return form_.Model().Finished(); }, [&] { form_.close(); });
  bool cancel = true;
  form_.Progress(100, 100, 3, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(form_.Model().Done());
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(ProgressForm, EscapeCancelsBeforeTheEndAndClosesAfter) {
  bool cancel = false;
  form_.Progress(25, 100, 20, cancel);
  // Before the end, Escape only marks the run as cancelled; the window stays open.
  QTest::keyClick(&form_, Qt::Key_Escape);
  EXPECT_TRUE(form_.Model().Cancelled());
  EXPECT_TRUE(form_.isVisible());

  // A second form for 5 combinations, so Progress(5, 5, 5) reaches the end and waits; Escape then
  // ends that wait without cancelling.
  TProgressForm other;
  other.Start(5);
  other.ShowRun();
  When([&] { return other.Model().Finished(); }, [&] { QTest::keyClick(&other, Qt::Key_Escape); });
  other.Progress(5, 5, 5, cancel);
  EXPECT_TRUE(other.Model().Done());
  EXPECT_FALSE(other.Model().Cancelled());
}

TEST_F(ProgressForm, QuittingTheApplicationEndsTheFinalWait) {
  // Exiting the application ends the final wait's event loop, and the run still counts as done.
  When([&] { return form_.Model().Finished(); }, [] { QCoreApplication::exit(0); });
  bool cancel = true;
  form_.Progress(100, 100, 3, cancel);
  EXPECT_TRUE(form_.Model().Done());
  // Let later tests run event loops again.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QApplication::exec();
}

// Ten numbers taken three at a time give C(10,3) = 120 combinations; this filter with xback 2
// leaves 60 of them.
TEST_F(ProgressForm, ApplyingAWheelRunsThroughTheWindow) {
  // Hides the fixture's form; the condition looks up ApplyProgressForm() afresh on each tick to
  // find the window the apply opens.
  form_.hide();
  tWheelDef d;
  d.PickSize = 3;
  d.NumberCount = 10;
  d.MaxNumber = 10;
  d.Numbers[0] = 10;
  for (int i = 1; i <= 10; ++i) d.Numbers[i] = static_cast<std::uint8_t>(i);
  tFilteredWheel wheel(d);
  tFilterRec f = NewFilterRec(ftOmitEveryNth, 3, 10, 120);
  f.xback = 2;
  wheel.AddFilter(f);
  bool seen = false;
  When([&] { return ApplyProgressForm() != nullptr && ApplyProgressForm()->Model().Finished(); }, [&] {
    TProgressForm* w = ApplyProgressForm();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lbstarting->text(), "120");
    EXPECT_EQ(w->lbTested->text(), "120");
    EXPECT_EQ(w->lbPassed->text(), "60");
    seen = true;
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
  });
  ApplyFiltersWithProgress(wheel);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(wheel.Filtered());
  EXPECT_EQ(wheel.CombinationCount(), 60);
  // Once the apply returns, ApplyProgressForm() no longer points at any window.
  EXPECT_EQ(ApplyProgressForm(), nullptr);
}

}  // namespace
}  // namespace tavo
