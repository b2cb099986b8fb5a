/*
 * Tests the about box, both as a splash that fades out and as a plain box opened from the Help
 * menu, plus its folder labels and the separate splash window. SetUp installs a timer factory, so
 * every box gets a tSteppedTimer sharing one tStepState; the box never ticks by itself, and Step
 * fires one tick at a time while adding the requested interval to an elapsed count. TearDown frees
 * the box and then clears the factory.
 */
#include "gui/app/fmAbout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "gui/app/fmSplash.h"
#include "core/QorUtilsText.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

// A timer the test steps by hand; its state outlives the box that owns it.
struct tStepState {
  // Set by Start, cleared by Stop and by the destructor. Interval holds the last interval started.
  // Tick points at the live timer's callback, or is null once the timer is gone.
  bool Active = false;
  int Interval = 0;
  std::function<void()>* Tick = nullptr;
};

// Start and Stop only record into the shared state; nothing fires until the test calls Step.
// Clearing Tick in the destructor makes a Step after the box is freed return false instead of
// calling into a destroyed timer.
class tSteppedTimer final : public tFadeTimer {
 public:
  explicit tSteppedTimer(std::shared_ptr<tStepState> state) : state_(std::move(state)) { state_->Tick = &OnTick; }
  ~tSteppedTimer() override {
    state_->Tick = nullptr;
    state_->Active = false;
  }
  void Start(int intervalMs) override {
    state_->Active = true;
    state_->Interval = intervalMs;
  }
  void Stop() override { state_->Active = false; }
  bool Active() const override { return state_->Active; }

 private:
  std::shared_ptr<tStepState> state_;
};

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captures this, so every box built during the test writes into the same step_.
    TAboutForm::SetTimerFactory([this] { return std::make_unique<tSteppedTimer>(step_); });
  }
  void TearDown() override {
    FreeAboutForm();
    TAboutForm::SetTimerFactory({});
  }
  // One tick of the timer; false when none is running.
  bool Step(int& elapsed) {
    // Returns false when no timer has been started since the last stop, or when none exists. Each
    // true step adds one interval to elapsed and then runs the tick.
    if (!step_->Active || !step_->Tick) return false;
    elapsed += step_->Interval;
    (*step_->Tick)();
    return true;
  }
  std::shared_ptr<tStepState> step_ = std::make_shared<tStepState>();
  test::tMainFormEnv main_;
};

TEST_F(AboutBoxTest, AsASplashItFadesOutAndGoes) {
  main_.Start().show();
  QPointer<TAboutForm> box = TAboutForm::ShowAbout("1.0.0.1", true);
  ASSERT_TRUE(box);
  EXPECT_EQ(AboutForm(), box.data());
  EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ((box->windowFlags() & Qt::WindowType_Mask), Qt::Tool);
  EXPECT_EQ(box->size(), QSize(469, 394));
  EXPECT_EQ(box->windowTitle(), "About Tavo");
  EXPECT_EQ(test::Child<QLabel>(box, "lbVersion")->text(), "Version: 1.0.0.1");
  test::Screenshot(box, "AboutBox");
  int elapsed = 0;
  // The first interval is the 5000 ms wait before the fade; opacity is still 1 after it.
  ASSERT_TRUE(Step(elapsed));  // after 5 s the fade begins, still opaque
  EXPECT_EQ(elapsed, 5000);
  EXPECT_DOUBLE_EQ(box->windowOpacity(), 1.0);
  int steps = 0;
  // Each counted step lowers opacity by 5/255 from full, so after step n it is (255 − 5n)/255. The
  // 51 steps take it from 255 to 0, since 255/5 = 51. The ASSERT stops a fade that never ends.
  while (box && box->Fade().Active() && Step(elapsed)) {
    if (box && box->Fade().Active()) {
      ++steps;
      EXPECT_NEAR(box->windowOpacity(), (255 - 5 * steps) / 255.0, 0.01);
    }
    ASSERT_LT(steps, 100);
  }
  EXPECT_EQ(steps, 51);
  // After the 5000 ms wait the fade itself takes between 1500 and 2500 ms of timer intervals.
  EXPECT_GT(elapsed, 6500);
  EXPECT_LT(elapsed, 7500);
  // Closed, freed and its reference cleared: nothing stays in front of the main window.
  EXPECT_EQ(AboutForm(), nullptr);
  // The box may be deleted only after the event loop runs, so the test waits for the guarded
  // pointer to clear.
  EXPECT_TRUE(test::WaitFor([&] { return box.isNull(); }));
}

TEST_F(AboutBoxTest, APressKeepsItOpaqueUntilOK) {
  main_.Start();
  QPointer<TAboutForm> box = TAboutForm::ShowAbout("1.0.0.1", true);
  int elapsed = 0;
  // A press before the first tick stops the timer, so Step finds nothing running and the box stays
  // opaque.
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_FALSE(Step(elapsed));
  EXPECT_DOUBLE_EQ(box->windowOpacity(), 1.0);
  EXPECT_FALSE(box->Fade().Active());
  // Pressed during the fade it stays as it is.
  box = TAboutForm::ShowAbout("1.0.0.1", true);
  // The first of the ten ticks is the 5 s wait and the rest fade, so opacity is below 1.
  for (int i = 0; i < 10; ++i) Step(elapsed);
  const double partly = box->windowOpacity();
  EXPECT_LT(partly, 1.0);
  // A press on the inner panel also stops the fade and leaves opacity where it is.
  QTest::mousePress(test::Child<QWidget>(box, "Panel1"), Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_FALSE(Step(elapsed));
  EXPECT_DOUBLE_EQ(box->windowOpacity(), partly);
  QTest::mouseClick(test::Child<QPushButton>(box, "BtnOK"), Qt::LeftButton);
  EXPECT_EQ(AboutForm(), nullptr);
  EXPECT_TRUE(test::WaitFor([&] { return box.isNull(); }));
}

// The splash does not take the keyboard: Esc in the main window, or in the splash when the
// window manager gave it the focus, closes the splash and the program goes on.
TEST_F(AboutBoxTest, EscapeOnTheSplashClosesTheSplashNotTheProgram) {
  // Runs once with the Esc key sent to the main window's grid and once with it sent to the focused
  // button in the splash. The main form is started afresh and stopped in each pass.
  for (bool inSplash : {false, true}) {
    TTavMainForm& form = main_.Start();
    form.show();
    ASSERT_TRUE(test::Activate(form.Grid()));
    QPointer<TAboutForm> box = TAboutForm::ShowAbout("1.0.0.1", true, &form);
    ASSERT_TRUE(box);
    QWidget* target = form.Grid();
    if (inSplash) {
      ASSERT_TRUE(test::Activate(test::Child<QPushButton>(box, "BtnOK")));
      target = QApplication::focusWidget();
    }
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_TRUE(test::WaitFor([&] { return box.isNull(); })) << "in the splash: " << inSplash;
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible()) << "in the splash: " << inSplash;
    main_.Stop();
  }
}

TEST_F(AboutBoxTest, FromTheMenuItNeverFades) {
  TTavMainForm& form = main_.Start();
  form.show();
  // The About item is the last action in the Help menu.
  QAction* about = form.HelpMenu()->actions().value(form.HelpMenu()->actions().size() - 1);  // the last item
  ASSERT_TRUE(about);
  EXPECT_EQ(about->text(), "About Tavo");
  about->trigger();
  ASSERT_NE(AboutForm(), nullptr);
  // Opened from the menu, the box never starts its timer at all.
  EXPECT_FALSE(step_->Active);
  EXPECT_FALSE(AboutForm()->Fade().Active());
  EXPECT_DOUBLE_EQ(AboutForm()->windowOpacity(), 1.0);
}

TEST_F(AboutBoxTest, FromTheMenuItTakesTheKeyboardAndEscapeClosesOnlyIt) {
  TTavMainForm& form = main_.Start();
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.HelpMenu()->actions().last()->trigger();
  QPointer<TAboutForm> box = AboutForm();
  ASSERT_TRUE(box);
  // Centred on the main window.
  EXPECT_NEAR(box->frameGeometry().center().x(), form.frameGeometry().center().x(), 2);
  EXPECT_NEAR(box->frameGeometry().center().y(), form.frameGeometry().center().y(), 2);
  ASSERT_TRUE(QTest::qWaitForWindowActive(box.data()));
  // The Esc goes to whatever widget has focus once the box is active, so it reaches the box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(test::WaitFor([&] { return box.isNull(); }));
  EXPECT_TRUE(form.isVisible());
}

TEST_F(AboutBoxTest, FolderLabels) {
  main_.Start();
  tRecordingDialogs& dialogs = main_.env.dialogs;
  TAboutForm* box = TAboutForm::ShowAbout("1.0.0.1", false);
  auto* data = test::Child<QLabel>(box, "lbData");
  auto* history = test::Child<QLabel>(box, "lbCvhDir");
  auto* program = test::Child<QLabel>(box, "lbProgFolder");
  EXPECT_EQ(data->text(), "Data Folder");
  EXPECT_TRUE(history->isVisibleTo(box));
  const std::string dataDir = Configdata()->DataDir();
  ASSERT_EQ(dataDir.back(), '/');
  EXPECT_EQ(FromQString(data->toolTip()),
            "Data: " + LowerCase(dataDir.substr(0, dataDir.size() - 1)) +
                "\nClick to put this folder location on the clipboard and explore folder.");
  EXPECT_TRUE(history->toolTip().contains("corvanta/cvh. \nClick to Explore."));
  EXPECT_TRUE(program->toolTip().startsWith("Program: "));
  // Each label is centred under the picture.
  QLabel* picture = test::Child<QLabel>(box, "Image1");
  // Centred within one pixel of the picture's centre.
  for (QLabel* label : {data, history, program})
    EXPECT_NEAR(label->x() + label->width() / 2, picture->x() + picture->width() / 2, 1);

  // Clicks go through the recorded dialogs, which keep the clipboard text and the list of opened
  // paths.
  QTest::mouseClick(data, Qt::LeftButton);
  EXPECT_EQ(dialogs.Clipboard, dataDir.substr(0, dataDir.size() - 1));
  EXPECT_EQ(dialogs.Opened.back(), dataDir.substr(0, dataDir.size() - 1));
  EXPECT_EQ(FromQString(data->toolTip()), "Data: " + dataDir.substr(0, dataDir.size() - 1));
  QTest::mouseClick(history, Qt::LeftButton);
  EXPECT_EQ(dialogs.Opened.back(), Configdata()->HistoryDir());
  QTest::mouseClick(test::Child<QLabel>(box, "lbWebLink"), Qt::LeftButton);
  EXPECT_EQ(dialogs.Opened.back(), MakerHomePage());
  QTest::mouseClick(picture, Qt::LeftButton);
  EXPECT_EQ(dialogs.Opened.back(), ProductPage());
}

TEST(SplashScreen, ShowsTheReleaseYear) {
  QWidget owner;
  owner.resize(800, 600);
  // The splash is shown over an 800×600 owner and reached through SplashForm until it is closed.
  ShowSplashWindow(&owner);
  TSplashForm* splash = SplashForm();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->size(), QSize(475, 306));
  const QString copyright = test::Child<QLabel>(splash, "lbCopyright")->text();
  EXPECT_TRUE(copyright.contains("2024")) << copyright.toStdString();
  EXPECT_FALSE(copyright.contains("0000"));
  EXPECT_EQ(copyright, QString::fromUtf8("Copyright \u00A9 2024 Corvanta, Inc."));
  EXPECT_EQ(test::Child<QLabel>(splash, "lbReleased")->text(), "Released: 03/28/2024");
  EXPECT_TRUE(test::Child<QLabel>(splash, "lbVersion")->text().startsWith("Version: "));
  test::Screenshot(splash, "Splash");
  CloseSplashWindow();
  EXPECT_EQ(SplashForm(), nullptr);
  // A second close with no splash shown must do nothing.
  CloseSplashWindow();  // nothing to close
}

}  // namespace
}  // namespace tavo
