#include "gui/app/WebWait.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <chrono>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "WebTestServer.h"
#include "gui/app/fmAbout.h"
#include "gui/app/frSavedWheels.h"
#include "gui/fmDlProgress.h"
#include "platform/MessagePump.h"
#include "platform/QtText.h"
#include "web/uCVvers.h"
#include "web/uWWW.h"

namespace tavo {
namespace {

// The web settings of a local site for one test, put back afterwards.
struct tSiteScope {
  explicit tSiteScope(const test::tHttpsTestServer& site) {
    SetMakerSiteHost(site.Host());
    SetDefaultCaBundle(site.CaBundle());
    InstallWebWait([]() -> QMainWindow* { return TavMainForm(); });
  }
  ~tSiteScope() {
    RemoveWebWait();
    SetMakerSiteHost(host);
    SetDefaultCaBundle(bundle);
  }
  std::string host = MakerSiteHost();
  std::string bundle = DefaultCaBundle();
};

// The running download's window while it shows.
TdlProgressForm* DownloadWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TdlProgressForm*>(w); form && form->isVisible()) return form;
  return nullptr;
}

// A window manager's close box: the window system's request, which Qt drops for a window
// that a modal window blocks (QWidget::close would bypass that).
void CloseBox(QWidget* window) {
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window->windowHandle());
}

class WebWaitTest : public ::testing::Test {
 protected:
  TTavMainForm& Show() {
    TTavMainForm& form = main_.Start();
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
  }
  // The window's state that an input acting on it would change.
  static std::string StateOf(TTavMainForm& form) {
    std::string s = std::to_string(form.PickSize()) + " tab " + std::to_string(form.Pages()->currentIndex());
    const QModelIndex cell = form.Grid()->currentIndex();
    s += " cell " + std::to_string(cell.row()) + "," + std::to_string(cell.column());
    const QModelIndex saved = test::Child<QTableView>(&form, "sgSavedWheels")->currentIndex();
    s += " saved " + std::to_string(saved.row()) + " of pick " + std::to_string(form.SavedWheelList()->List().PickSize());
    s += " lock " + std::to_string(test::Child<QCheckBox>(&form, "cbxLocked")->isChecked());
    s += " history " + form.HistoryText() + " width " + std::to_string(form.width());
    return s;
  }
  test::tMainFormEnv main_;
};

// While a run holds the window, no input acts on it but Esc and its close box: every
// shortcut key of its actions and shortcuts, the plain keys, and a click, double click
// and context click on every control it shows, on either tab. The actions, shortcuts and
// controls are found from the window itself.
TEST_F(WebWaitTest, TheHeldWindowLetsNothingActButEscAndTheCloseBox) {
  TTavMainForm& form = Show();
  for (const int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    form.Pages()->setCurrentIndex(tab);
    QTest::qWait(10);
    // What acts is recorded: the window's hooks, its actions and shortcuts, any box, menu
    // or modal window.
    std::vector<std::string> acted;
    const auto record = [&acted](const std::string& what) { return [&acted, what] { acted.push_back(what); }; };
    MainActions().MakeWheel = [&](TTavMainForm&) { acted.push_back("Make Wheel"); };
    MainActions().WinInfo = [&](TTavMainForm&) { acted.push_back("Win Info"); };
    MainActions().SelectHistory = [&](TTavMainForm&) { acted.push_back("Select History"); };
    MainActions().ChangeRange = [&](TTavMainForm&) { acted.push_back("Change Range"); };
    MainActions().Print = [&](TTavMainForm&) { acted.push_back("Print"); };
    MainActions().TabChanged = [&](TTavMainForm&, int) { acted.push_back("Tab"); };
    std::vector<QMetaObject::Connection> connections;
    std::vector<QKeySequence> keys;
    for (QAction* a : form.findChildren<QAction*>()) {
      connections.push_back(QObject::connect(a, &QAction::triggered, record("action " + FromQString(a->text()))));
      for (const QKeySequence& k : a->shortcuts()) keys.push_back(k);
    }
    for (QShortcut* s : form.findChildren<QShortcut*>()) {
      connections.push_back(QObject::connect(s, &QShortcut::activated, record("shortcut " + FromQString(s->objectName()))));
      connections.push_back(
          QObject::connect(s, &QShortcut::activatedAmbiguously, record("shortcut " + FromQString(s->objectName()))));
      for (const QKeySequence& k : s->keys()) keys.push_back(k);
    }
    ASSERT_GE(keys.size(), 2u);  // Ctrl+P and F1 at least
    for (const char* k : {"0", "3", "5", "9", "A", "Return", "Enter", "Space", "Tab", "Down", "Right", "PgDown",
                          "Delete", "Alt+F", "Alt+H", "Ctrl+P", "F1", "F10"})
      keys.push_back(QKeySequence(QString::fromLatin1(k)));
    const std::size_t messages = main_.env.dialogs.Messages.size();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* w : {QApplication::activePopupWidget(), QApplication::activeModalWidget()}) {
        if (!w) continue;
        acted.push_back("window " + FromQString(w->objectName()));
        w->close();
      }
    });
    watch.start(20);
    const std::string before = StateOf(form);

    auto hold = GuardedRunProgress(NewMessagePump(), &form, {WebWaitText("site"), true, {}});
    ASSERT_TRUE(test::Activate(&form));
    for (const QKeySequence& k : keys) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
      const std::size_t had = acted.size();
      QTest::keySequence(target, k);
      QTest::qWait(1);
      for (std::size_t i = had; i < acted.size(); ++i) acted[i] += " by " + FromQString(k.toString());
    }
    std::vector<QWidget*> controls{&form};
    for (QWidget* w : form.findChildren<QWidget*>())
      if (w->isVisible() && w->window() == &form) controls.push_back(w);
    ASSERT_GE(controls.size(), 20u);
    for (QWidget* w : controls) {
      const std::size_t had = acted.size();
      const QPoint at = w->rect().center();
      QTest::mouseClick(w, Qt::LeftButton, {}, at);
      QTest::mouseDClick(w, Qt::LeftButton, {}, at);
      QTest::mouseClick(w, Qt::RightButton, {}, at);
      QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
      QApplication::sendEvent(w, &menu);
      QTest::qWait(1);
      for (std::size_t i = had; i < acted.size(); ++i)
        acted[i] += " by a click on " + FromQString(w->objectName()) + " (" + w->metaObject()->className() + ")";
    }
    QTest::qWait(50);
    watch.stop();
    for (const auto& c : connections) QObject::disconnect(c);
    EXPECT_EQ(acted, std::vector<std::string>{});
    EXPECT_EQ(main_.env.dialogs.Messages.size(), messages);
    EXPECT_EQ(StateOf(form), before);
    EXPECT_FALSE(form.menuBar()->isEnabled());
    EXPECT_FALSE(form.centralWidget()->isEnabled());
    // It says what it waits for and how to cancel.
    EXPECT_EQ(test::Child<QLabel>(&form, "lbWebWait")->text(), ToQString(WebWaitText("site")));
    EXPECT_FALSE(hold->Cancelled());

    // Esc and the close box cancel the run.
    if (tab == 0) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
    } else {
      EXPECT_FALSE(form.close());
    }
    EXPECT_TRUE(hold->Cancelled());
    EXPECT_TRUE(hold->Pump());
    EXPECT_TRUE(form.isVisible());
    hold.reset();
    EXPECT_TRUE(form.menuBar()->isEnabled());
    EXPECT_TRUE(form.centralWidget()->isEnabled());
    EXPECT_EQ(form.findChild<QLabel*>("lbWebWait"), nullptr);
    if (tab == 1) {
      EXPECT_TRUE(test::WaitFor([&] { return !form.isVisible(); }));  // closed once the run ended
    } else {
      QTest::qWait(100);
      EXPECT_TRUE(form.isVisible());  // Esc only cancels
    }
    RestoreMainActions();
  }
}

// Esc while the start-up splash shows is meant for the splash: it closes, the run goes
// on; the next Esc cancels it.
TEST_F(WebWaitTest, EscMeantForTheSplashClosesItAndTheRunGoesOn) {
  TTavMainForm& form = Show();
  auto hold = GuardedRunProgress(NewMessagePump(), &form, {WebWaitText("site"), true, {}});
  TAboutForm::ShowAbout("1.2.3.4", true, &form);
  ASSERT_TRUE(AboutForm() && AboutForm()->IsSplash());
  ASSERT_TRUE(test::Activate(&form));
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(test::WaitFor([] { return AboutForm() == nullptr; }));
  EXPECT_FALSE(hold->Cancelled());
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(hold->Cancelled());
  EXPECT_TRUE(form.isVisible());
}

// A request to a site that never answers: the held window says what it waits for; one
// click on its close box ends the request at once and closes the window once the
// request has ended.
TEST_F(WebWaitTest, TheCloseBoxEndsTheWaitAndClosesTheWindow) {
  test::tHttpsTestServer site;
  ASSERT_TRUE(site.Running());
  tSiteScope scope(site);
  TTavMainForm& form = Show();
  QString said;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!said.isEmpty()) return;
    if (auto* banner = form.findChild<QLabel*>("lbWebWait"); banner && banner->isVisible()) {
      said = banner->text();
      form.close();  // one click on the close box
    }
  });
  watch.start(20);
  thttpAccess web("", "", "");
  std::string data;
  const auto start = std::chrono::steady_clock::now();
  web.GetFile(site.Host() + "/stall", data);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  watch.stop();
  EXPECT_EQ(said, ToQString(WebWaitText(site.Host())));
  EXPECT_TRUE(web.Cancelled());
  EXPECT_TRUE(data.empty());
  EXPECT_LT(took, 5.0);
  EXPECT_TRUE(form.isVisible());  // not closed under the request
  EXPECT_TRUE(test::WaitFor([&] { return !form.isVisible(); }));
  EXPECT_EQ(form.findChild<QLabel*>("lbWebWait"), nullptr);
}

// The user's cancel in the download window, by Esc, its close box or Cancel, paused or
// not, ends the download at once with "Download Cancelled!", also while no byte arrives.
TEST_F(WebWaitTest, ACancelInTheDownloadWindowIsReportedAsACancel) {
  test::tHttpsTestServer site(0.02, 0.5);  // every file drips, one byte every half second
  ASSERT_TRUE(site.Running());
  site.Put("exes/big.exe", std::string(5000, 'b'));
  tSiteScope scope(site);
  Show();
  enum class tHow { Esc, CloseBox, CancelButton };
  const struct {
    const char* name;
    bool pauseFirst;
    tHow how;
  } cases[] = {
      {"Esc", false, tHow::Esc},
      {"Esc while paused", true, tHow::Esc},
      {"the close box", false, tHow::CloseBox},
      {"the close box while paused", true, tHow::CloseBox},
      {"Cancel while paused", true, tHow::CancelButton},
  };
  TcvVers vers(site.Host() + "/exes/none.dat", "", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool paused = false;
    bool done = false;
    const auto window = [] { return DownloadWindow(); };
    // Two timers: the one that pauses waits in the pause (a timer does not fire again
    // while its own handler runs).
    QTimer pause, cancel;
    QObject::connect(&pause, &QTimer::timeout, [&] {
      if (!c.pauseFirst || paused || !window()) return;
      paused = true;
      QTest::mouseClick(window()->btnPause, Qt::LeftButton);  // waits here until the pause ends
    });
    QObject::connect(&cancel, &QTimer::timeout, [&] {
      TdlProgressForm* w = window();
      if (done || !w || (c.pauseFirst && !w->Paused)) return;
      done = true;
      switch (c.how) {
        case tHow::Esc: QTest::keyClick(w, Qt::Key_Escape); break;
        case tHow::CloseBox: w->close(); break;
        case tHow::CancelButton: QTest::mouseClick(w->btnCancel, Qt::LeftButton); break;
      }
    });
    pause.start(30);
    cancel.start(50);
    std::string data;
    const auto start = std::chrono::steady_clock::now();
    vers.WebGetFile("Big File", site.Host() + "/exes/big.exe", data);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pause.stop();
    cancel.stop();
    EXPECT_TRUE(done);
    EXPECT_EQ(paused, c.pauseFirst);
    EXPECT_EQ(vers.LastError, "Download Cancelled!");
    EXPECT_TRUE(vers.Cancelled);
    EXPECT_TRUE(data.empty());
    EXPECT_LT(took, 10.0);
    EXPECT_EQ(DownloadProgressWindow(), nullptr);
  }
}

// The main window's close box while "Download Progress" shows (a site that drips), paused
// or not: the download ends at once as cancelled, and the program closes once it has
// ended, as during every other wait. The main window takes no other input meanwhile.
TEST_F(WebWaitTest, TheMainWindowsCloseBoxEndsADownloadAndClosesTheProgram) {
  test::tHttpsTestServer site(0.02, 0.5);
  ASSERT_TRUE(site.Running());
  site.Put("exes/big.exe", std::string(5000, 'b'));
  tSiteScope scope(site);
  for (const bool pauseFirst : {false, true}) {
    SCOPED_TRACE(pauseFirst ? "paused" : "running");
    TTavMainForm& form = Show();
    const std::string before = StateOf(form);
    bool paused = false, closed = false;
    // Two timers: the one that pauses waits in the pause.
    QTimer pause, close;
    QObject::connect(&pause, &QTimer::timeout, [&] {
      if (!pauseFirst || paused || !DownloadWindow()) return;
      paused = true;
      QTest::mouseClick(DownloadWindow()->btnPause, Qt::LeftButton);  // waits here until the pause ends
    });
    QObject::connect(&close, &QTimer::timeout, [&] {
      TdlProgressForm* w = DownloadWindow();
      if (closed || !w || (pauseFirst && !w->Paused)) return;
      closed = true;
      QTest::keyClick(form.Grid(), Qt::Key_8);  // no pick size 8 while held
      CloseBox(&form);
    });
    pause.start(30);
    close.start(50);
    TcvVers vers(site.Host() + "/exes/none.dat", "", "");
    std::string data;
    const auto start = std::chrono::steady_clock::now();
    vers.WebGetFile("Big File", site.Host() + "/exes/big.exe", data);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pause.stop();
    close.stop();
    EXPECT_TRUE(closed);
    EXPECT_EQ(paused, pauseFirst);
    EXPECT_TRUE(vers.Cancelled);
    EXPECT_EQ(vers.LastError, "Download Cancelled!");
    EXPECT_TRUE(data.empty());
    EXPECT_LT(took, 10.0);
    EXPECT_EQ(StateOf(form), before);
    EXPECT_TRUE(test::WaitFor([&] { return !form.isVisible(); }));
    main_.Stop();
  }
}

// While a file comes in (a site that drips), "Download Progress" belongs to the main
// window, so that the window manager keeps it above the main window when the greyed main
// window is clicked, and the main window's banner says what comes in.
TEST_F(WebWaitTest, TheDownloadWindowStaysAboveTheMainWindowWhichSaysWhatComesIn) {
  test::tHttpsTestServer site(0.02, 0.5);
  ASSERT_TRUE(site.Running());
  site.Put("exes/big.exe", std::string(5000, 'b'));
  tSiteScope scope(site);
  TTavMainForm& form = Show();
  bool seen = false;
  const QWindow* owner = nullptr;
  std::string said;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TdlProgressForm* w = DownloadWindow();
    if (seen || !w) return;
    seen = true;
    QTest::mouseClick(form.Grid()->viewport(), Qt::LeftButton);  // one click on the greyed window
    owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    if (auto* banner = form.findChild<QLabel*>("lbWebWait")) said = FromQString(banner->text());
    QTest::keyClick(w, Qt::Key_Escape);
  });
  watch.start(30);
  TcvVers vers(site.Host() + "/exes/none.dat", "", "");
  std::string data;
  vers.WebGetFile("Big File", site.Host() + "/exes/big.exe", data);
  watch.stop();
  ASSERT_TRUE(seen);
  EXPECT_EQ(owner, form.windowHandle());
  EXPECT_EQ(said, WebDownloadText("big.exe", site.Host()));
  EXPECT_EQ(vers.LastError, "Download Cancelled!");
}

}  // namespace
}  // namespace tavo
