#include "gui/WindowHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavo
