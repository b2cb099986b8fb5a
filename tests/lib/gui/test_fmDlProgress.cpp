/*
 * Drives the download progress window two ways. The first calls Prepare, SetPosition and the
 * buttons directly. The second runs a real HTTPS download from a local test server while polling
 * timers click Pause, Resume or Cancel during WebGetFile. Prepare comes first in every case
 * because it sets the total, the step and the labels that SetPosition and the counter read. Clicks
 * arrive from timers because SetPosition itself waits while paused, so a click can only come from
 * inside that wait. The tPauseWait test checks the wait on its own against an application quit and
 * a Wake.
 */
#include "gui/fmDlProgress.h"

#include <gtest/gtest.h>
#include <optional>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "WebTestServer.h"
#include "core/Format.h"
#include "platform/Locale.h"
#include "platform/UserDialogs.h"
#include "web/uCVvers.h"

namespace tavo {
namespace {


class DlProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TdlProgressForm>();
  }
  std::string Counter() const { return form_->lbPercentDone->text().toStdString(); }
  // The format settings stay fixed for the fixture's life, so the counter and total print with
  // comma thousands, for example 123456 as "123,456".
  ScopedFormatSettings english_{tFormatSettings{}};
  std::unique_ptr<TdlProgressForm> form_;
};

TEST_F(DlProgress, PrepareShowsTitleFileAndTotal) {
  form_->Prepare("Tavo", "tavosetup.exe", 123456);
  EXPECT_EQ(form_->windowTitle().toStdString(), "Download Progress");
  EXPECT_EQ(form_->size(), QSize(451, 174));
  EXPECT_EQ(form_->lbState->text().toStdString(), "Downloading:");
  EXPECT_EQ(form_->lbCommonName->text().toStdString(), "Tavo");
  EXPECT_EQ(form_->lbFileName->text().toStdString(), "tavosetup.exe");
  EXPECT_EQ(form_->lbTotal->text().toStdString(), "of 123,456 bytes");
  EXPECT_EQ(form_->lbTotal->geometry().right() + 1, form_->MainPanel->width() - 10);
  EXPECT_EQ(form_->lbPercentDone->width(), form_->lbTotal->width());
  EXPECT_EQ(form_->lbPercentDone->geometry().right() + 1, form_->lbTotal->x() - 10);
  const int centre = form_->lbCommonName->x() + form_->lbCommonName->width() / 2;
  EXPECT_NEAR(centre, form_->MainPanel->width() / 2, 1);
  EXPECT_EQ(form_->pbar->maximum(), 123456);
  // Step is the total divided by 50, rounded down: 123456 / 50 = 2469.12 gives 2469.
  EXPECT_EQ(form_->Step, 2469);
  EXPECT_EQ(form_->Units, "bytes");
  EXPECT_EQ(Counter(), "0");
  EXPECT_EQ(form_->btnPause->text().toStdString(), "Pause");
  EXPECT_EQ(form_->btnCancel->text().toStdString(), "Cancel");
  EXPECT_FALSE(form_->Paused);
  EXPECT_FALSE(form_->Cancelled);
  test::Screenshot(form_.get(), "DownloadProgress");
}

TEST_F(DlProgress, CounterIsRewrittenAfterAStep) {
  form_->Prepare("T", "f", 10000);  // step 200
  // Each move of 1024 is larger than the step of 200, so every position rewrites the counter.
  for (int p = 1024; p < 10000; p += 1024) {
    form_->SetPosition(p);
    EXPECT_EQ(form_->pbar->value(), p);
    EXPECT_EQ(Counter(), Format("%.0n", {p}));
  }
  form_->SetPosition(10000);
  EXPECT_EQ(Counter(), "10,000");

  form_->Prepare("T", "f", 1000000);  // step 20,000
  form_->SetPosition(10000);
  // 10,000 is less than one step of 20,000, so the counter still reads 0.
  EXPECT_EQ(Counter(), "0");
  EXPECT_EQ(form_->pbar->value(), 10000);  // the bar moves at once
  form_->SetPosition(20000);
  EXPECT_EQ(Counter(), "20,000");
  form_->SetPosition(1000000);
  EXPECT_EQ(Counter(), "1,000,000");

  // 40 / 50 rounds down to a step of 0, so every single position is shown.
  form_->Prepare("T", "f", 40);  // step 0: every position
  EXPECT_EQ(form_->Step, 0);
  for (int p = 1; p <= 40; ++p) {
    form_->SetPosition(p);
    EXPECT_EQ(Counter(), std::to_string(p));
  }
}

TEST_F(DlProgress, ColoursAndModality) {
  form_->Prepare("T", "f", 100);
  form_->ApplyColours();
  const std::string sheet = form_->MainPanel->styleSheet().toStdString();
  EXPECT_NE(sheet.find("#A5010A"), std::string::npos);
  EXPECT_NE(sheet.find("#800000"), std::string::npos);
  EXPECT_NE(sheet.find("color: white"), std::string::npos);
  form_->ShowProgress();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->windowModality(), Qt::ApplicationModal);
}

TEST_F(DlProgress, PauseWaitsInsideTheCallbackUntilResume) {
  form_->Prepare("T", "f", 100);
  form_->ShowProgress();
  bool sawResume = false;
  // The zero-delay click can only run once SetPosition processes events. The 30 ms timer then
  // records the paused state from inside that wait and clicks again to resume.
  QTimer::singleShot(0, form_.get(), [&] { form_->btnPause->click(); });
  QTimer::singleShot(30, form_.get(), [&] {
    sawResume = form_->Paused && form_->btnPause->text() == "Resume";
    form_->btnPause->click();
  });
  form_->SetPosition(10);  // the pause runs in here
  EXPECT_TRUE(sawResume);
  EXPECT_FALSE(form_->Paused);
  EXPECT_FALSE(form_->Cancelled);
  EXPECT_EQ(form_->btnPause->text().toStdString(), "Pause");
}

TEST_F(DlProgress, CancelEndsThePause) {
  form_->Prepare("T", "f", 100);
  form_->ShowProgress();
  QTimer::singleShot(0, form_.get(), [&] { form_->btnPause->click(); });
  // Cancel arrives while the pause is still waiting. It must end the wait and also clear Paused.
  QTimer::singleShot(30, form_.get(), [&] { form_->btnCancel->click(); });
  form_->SetPosition(10);
  EXPECT_FALSE(form_->Paused);
  EXPECT_TRUE(form_->Cancelled);
  EXPECT_TRUE(form_->IsCancelled());
}

TEST_F(DlProgress, CloseBoxCancels) {
  form_->Prepare("T", "f", 100);
  form_->ShowProgress();
  // The first close of a running window is accepted, and it turns into a cancel.
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(form_->Cancelled);
  form_->show();
  EXPECT_FALSE(form_->close());  // already cancelled
  EXPECT_TRUE(form_->Cancelled);
}

TEST(PauseWait, EndsWhenTheApplicationQuits) {
  tPauseWait wait;
  int looks = 0;
  // Quits the running event loop 10 ms into the wait, while the condition still asks to keep
  // waiting.
  QTimer::singleShot(10, [] { QCoreApplication::exit(0); });
  // The condition never ends the wait; quitting does, without spinning.
  EXPECT_FALSE(wait.Wait([&] {
    ++looks;
    return true;
  }));
  // No more than three looks at the condition shows that the wait sleeps between checks.
  EXPECT_LE(looks, 3);
  // Let later tests run event loops again.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QApplication::exec();
  bool go = true;
  QTimer::singleShot(0, [&] {
    go = false;
    // go is cleared before Wake, so the next look at the condition sees false and Wait returns
    // true.
    wait.Wake();
  });
  EXPECT_TRUE(wait.Wait([&] { return go; }));
}

// The window over a real download of the versions-file object.
class DlProgressDownload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new test::tHttpsTestServer(0.01);
    // The server's own CA bundle becomes the default, so HTTPS fetches from it are accepted.
    // TearDownTestSuite clears it before deleting the server.
    SetDefaultCaBundle(server_->CaBundle());
  }
  static void TearDownTestSuite() {
    SetDefaultCaBundle("");
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server_->Running());
    // Each test gets its own temporary docs folder, and any value already set is overwritten.
    setenv("TAVO_DOCS_DIR", docs_.Path().c_str(), 1);
    dialogsGuard_.emplace(&dialogs_);
    // Installs the real progress window, so WebGetFile shows a TdlProgressForm that Window() can
    // find.
    InstallDownloadProgressWindow();
    std::string bytes(20000, 'x');
    // A 20,000-byte body, which the tests expect either in full or not at all.
    server_->Put("exes/data.bin", bytes);
  }
  void TearDown() override {
    // The window factory is removed before the dialogs guard, so the next test starts without
    // either.
    SetDownloadProgressFactory(nullptr);
    dialogsGuard_.reset();
    unsetenv("TAVO_DOCS_DIR");
  }
  // Null while no download window is showing, or when the window is not a TdlProgressForm.
  static TdlProgressForm* Window() { return dynamic_cast<TdlProgressForm*>(DownloadProgressWindow()); }

  static test::tHttpsTestServer* server_;
  test::TempDir docs_;
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
};
test::tHttpsTestServer* DlProgressDownload::server_ = nullptr;

TEST_F(DlProgressDownload, PauseResumeThenComplete) {
  TcvVers vers(server_->Host() + "/exes/cvvers.dat", "", "");
  QTimer pause;
  int phase = 0;
  std::int32_t pausedAt = -1;
  bool stood = false;
  // Pauses at the first block, checks after a while that nothing moved, resumes.
  QObject::connect(&pause, &QTimer::timeout, [&] {
    TdlProgressForm* w = Window();
    if (!w) return;
    // Only the first tick that sees bytes arrive pauses. Setting phase to 1 stops any later tick
    // from pausing again.
    if (phase == 0 && w->Position > 0) {
      phase = 1;
      // After 150 ms, checks that Position still equals pausedAt and then clicks Resume. pausedAt
      // is set before the pause click runs.
      QTimer::singleShot(150, [&] {
        TdlProgressForm* x = Window();
        stood = x && x->Position == pausedAt;
        if (x) x->btnPause->click();
      });
      pausedAt = w->Position;
      w->btnPause->click();
    }
  });
  pause.start(5);
  std::string data;
  vers.WebGetFile("Data", server_->Host() + "/slow/exes/data.bin", data);
  EXPECT_EQ(phase, 1);
  EXPECT_TRUE(stood);
  EXPECT_EQ(data.size(), 20000u);
  // The window is gone once the download finishes.
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(DlProgressDownload, CancelGivesNoData) {
  TcvVers vers(server_->Host() + "/exes/cvvers.dat", "", "");
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // Cancels once at least 2048 of the 20,000 bytes have arrived.
    if (TdlProgressForm* w = Window(); w && w->Position >= 2048) w->btnCancel->click();
  });
  cancel.start(5);
  std::string data;
  vers.WebGetFile("Data", server_->Host() + "/slow/exes/data.bin", data);
  // A cancelled download leaves the output empty and sets LastError.
  EXPECT_EQ(data, "");
  EXPECT_EQ(vers.LastError, "Download Cancelled!");
}

}  // namespace
}  // namespace tavo
