#include "gui/WindowHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "GuiTest.h"
#include "TestSupport.h"

namespace tavo {
namespace {


TEST(WindowHelpers, CenterInParent) {
  QWidget parent;
  parent.resize(301, 200);
  QWidget child(&parent);
  child.setGeometry(0, 17, 100, 20);
  CenterInParent(&child);
  EXPECT_EQ(child.x(), 100);  // (301 - 100) div 2
  EXPECT_EQ(child.y(), 17);
  child.resize(400, 20);
  CenterInParent(&child);
  EXPECT_EQ(child.x(), -49);  // div truncates toward zero
  CenterInParent(nullptr);
  QWidget alone;
  alone.move(5, 5);
  CenterInParent(&alone);
  EXPECT_EQ(alone.x(), 5);
}

TEST(WindowHelpers, DialogOwnerIsTheModalOnTopThenTheActiveThenTheMainWindow) {
  QMainWindow main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QApplication::setActiveWindow(nullptr);
  // Nothing active (a dialog just closed): the main window.
  EXPECT_EQ(DialogOwner(), &main);
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  QApplication::setActiveWindow(&other);
  EXPECT_EQ(DialogOwner(), &other);
  // A modal window is the only one that takes input, active or not.
  QDialog modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(DialogOwner(), &modal);
  modal.hide();
  main.hide();
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(DialogOwner(), nullptr);
}

TEST(WindowHelpers, PlacementThroughTheSettingsStore) {
  test::TempDir dir;
  tConfig c(dir.File("w.ini"));
  QWidget w;
  tWidgetPlacement place(&w);
  c.WriteString("Win", "Main", "-50,100,800,600,0");
  c.ReadFormPlacement("Win", "Main", &place);
  EXPECT_EQ(w.x(), 0);
  EXPECT_EQ(w.y(), 100);
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(w.height(), 600);
  EXPECT_FALSE(w.isMaximized());
  c.WriteString("Win", "Main", "-50,100,800,600,1");
  c.ReadCurFormPlacement("Main", &place);
  EXPECT_TRUE(w.isMaximized());
  c.WriteCurFormPlacement("Main", &place);
  EXPECT_EQ(c.GetString("Win", "Main", ""), "-50,100,800,600,1");
  QWidget normal;
  tWidgetPlacement p2(&normal);
  normal.move(10, 20);
  normal.resize(640, 150);
  c.WriteCurFormPlacement("Other", &p2);
  EXPECT_EQ(c.GetString("Win", "Other", ""), "10,20,640,200,0");
}

// A window manager's frame is not known before the window is shown: the stored corner is
// the client's, so a window placed at start-up, closed and opened again stays put. The
// offscreen platform gives top-level windows a frame.
TEST(WindowHelpers, AWindowPlacedClosedAndReopenedLandsWhereItWas) {
  test::TempDir dir;
  tConfig c(dir.File("w.ini"));
  c.WriteString("Win", "Main", "100,110,400,500,0");
  for (int start = 0; start < 3; ++start) {
    QWidget w;
    tWidgetPlacement place(&w);
    c.ReadFormPlacement("Win", "Main", &place);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.frameGeometry().topLeft(), w.geometry().topLeft());
    EXPECT_EQ(w.geometry(), QRect(100, 110, 400, 500)) << "start " << start;
    c.WriteFormPlacement("Win", "Main", &place);
    EXPECT_EQ(c.GetString("Win", "Main", ""), "100,110,400,500,0") << "start " << start;
  }
}

// The program's windows go down together and come back together, whichever of them the
// window manager minimises or restores: a dialog's minimise button (openbox gives every
// dialog one, and may minimise the dialog's owner with it) takes the main window along, the
// main window's takes the dialog, and restoring either brings both back, the dialog
// active. The main window minimised on its own stays so.
TEST(WindowHelpers, TheProgramsWindowsAreMinimisedAndRestoredTogether) {
  InstallMinimiseGuard();
  enum class tKind { OwnedModal, OwnModal, Tool, None };
  const struct {
    const char* what;
    tKind kind;
    bool minimiseMain;    // the manager minimises the main window (too)
    bool minimiseWindow;  // the manager minimises the other window (too)
    bool restoreMain;     // then restores the main window, else the other window
  } cases[] = {
      {"a modal dialog of the main window, minimised alone", tKind::OwnedModal, false, true, true},
      {"a modal dialog of the main window, minimised with it", tKind::OwnedModal, true, true, false},
      {"the main window, minimised under its modal dialog", tKind::OwnedModal, true, false, false},
      {"a modal dialog of its own", tKind::OwnModal, false, true, true},
      {"a tool window of its own", tKind::Tool, false, true, false},
      {"the main window alone", tKind::None, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QMainWindow main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    std::unique_ptr<QWidget> window;
    switch (c.kind) {
      case tKind::OwnedModal:
        window = std::make_unique<QDialog>(&main);
        window->setWindowModality(Qt::ApplicationModal);
        break;
      case tKind::OwnModal:
        window = std::make_unique<QDialog>();
        window->setWindowModality(Qt::ApplicationModal);
        break;
      case tKind::Tool: window = std::make_unique<QWidget>(nullptr, Qt::Tool); break;
      case tKind::None: break;
    }
    if (window) {
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    if (c.minimiseMain) main.setWindowState(main.windowState() | Qt::WindowMinimized);
    if (c.minimiseWindow) window->setWindowState(window->windowState() | Qt::WindowMinimized);
    QTest::qWait(50);
    EXPECT_TRUE(main.isMinimized());
    if (window) {
      EXPECT_TRUE(window->isMinimized());
    }
    QWidget* restored = c.restoreMain || !window ? static_cast<QWidget*>(&main) : window.get();
    restored->setWindowState(restored->windowState() & ~Qt::WindowMinimized);
    QTest::qWait(50);
    EXPECT_FALSE(main.isMinimized());
    if (window) {
      EXPECT_FALSE(window->isMinimized());
      EXPECT_TRUE(window->isVisible());
      if (c.kind != tKind::Tool) {
        EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == window.get(); }));
      }
    }
  }
  RemoveMinimiseGuard();
}

}  // namespace
}  // namespace tavo
