// Where the main window opens, on a screen as large as a desktop's (its ctest entry gives
// the offscreen platform a 1280 x 900 screen; the default one is narrower than the index).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "MainFormTestSupport.h"
#include "settings/uData.h"

namespace tavo {
namespace {

TEST(MainPlacement, AFirstRunCentresTheWindowAtItsWidthALaterRunKeepsItsPlace) {
  test::tMainFormEnv main;
  {
    TTavMainForm& form = main.Start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect area = form.screen()->availableGeometry();
    if (area.width() < 1200) GTEST_SKIP() << "needs the desktop-sized screen of its ctest entry";
    ASSERT_TRUE(Configdata()->FirstRun());
    // The index made the window wider than it was made (775 pixels).
    const QRect frame = form.frameGeometry();
    ASSERT_GT(form.width(), 775);
    ASSERT_LT(frame.width(), area.width());
    // Centred by its client size, so off by at most the frame's margins.
    EXPECT_NEAR(frame.center().x(), area.center().x(), frame.width() - form.width());
    EXPECT_NEAR(frame.center().y(), area.center().y(), frame.height() - form.height());
    form.move(30, 40);
    main.Stop();
  }
  TTavMainForm& again = main.Start();
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  ASSERT_FALSE(Configdata()->FirstRun());
  EXPECT_EQ(again.pos(), QPoint(30, 40));
}

// A place stored at the screen's top edge (as the client's, or as an older build stored the
// frame's corner): the frame's top, title bar included, is on the work area at every start;
// and a frame the window manager left above the screen comes back onto it with the next
// width change (the stay-on-screen move keeps every edge, not only the left).
TEST(MainPlacement, AWindowAtTheTopEdgeKeepsItsTitleBarOnTheScreen) {
  test::tMainFormEnv main;
  for (const char* stored : {"0,0,1114,640,0", "0,-40,900,600,0", "-5,3,900,600,0"}) {
    test::WriteFileBytes(main.env.Ini(), std::string("[nessatavo]\r\nlastversion=0.0.0.0\r\nMainForm=") + stored +
                                             "\r\n\r\n");
    for (int start = 0; start < 2; ++start) {
      TTavMainForm& form = main.Start();
      ASSERT_FALSE(Configdata()->FirstRun());
      form.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
      QCoreApplication::processEvents();
      ASSERT_NE(form.frameGeometry().size(), form.size()) << "the harness frames its windows";
      const QRect area = form.screen()->availableGeometry();
      const auto onArea = [&](const char* when) {
        const QRect frame = form.frameGeometry();
        EXPECT_GE(frame.top(), area.top()) << stored << ", start " << start << ", " << when;
        EXPECT_GE(frame.left(), area.left()) << stored << ", start " << start << ", " << when;
        EXPECT_LE(frame.bottom(), area.bottom()) << stored << ", start " << start << ", " << when;
        EXPECT_LE(frame.right(), area.right()) << stored << ", start " << start << ", " << when;
      };
      onArea("opened");
      // The title bar above the screen, as a window manager leaves a client placed at the top.
      form.move(area.left() + 10, area.top() - 20);
      QTest::keyClick(form.Grid(), start == 0 ? Qt::Key_7 : Qt::Key_5);
      QCoreApplication::processEvents();
      onArea("after a pick size");
      main.Stop();
    }
  }
}

// Without a window manager (no frame), the widest index (pick 10) keeps the window within
// the screen's available width, on the index and on the saved-wheels tab.
TEST(MainPlacement, AtPickTenTheWindowStaysWithinTheScreen) {
  test::tMainFormEnv main;
  TTavMainForm& form = main.Start();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect area = form.screen()->availableGeometry();
  if (area.width() < 1200) GTEST_SKIP() << "needs the desktop-sized screen of its ctest entry";
  QTest::keyClick(form.Grid(), Qt::Key_1);
  ASSERT_EQ(form.PickSize(), 10);
  for (int tab : {0, 1, 0}) {
    form.Pages()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    EXPECT_LE(form.frameGeometry().width(), area.width()) << "tab " << tab;
    EXPECT_GE(form.frameGeometry().left(), area.left()) << "tab " << tab;
    EXPECT_LE(form.frameGeometry().right(), area.right()) << "tab " << tab;
  }
}

// On a screen narrower than the widest index, under a window manager whose frame comes
// when the window shows: at pick 10 every column of the index shows (its font gives way),
// and the frame stays on the screen.
TEST(MainPlacement, OnANarrowScreenTheWindowAndItsLateFrameStayWithinTheScreen) {
  test::tMainFormEnv main;
  TTavMainForm& form = main.StartFramedOnShow();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();
  const QRect area = form.screen()->availableGeometry();
  if (area.width() >= 1200) GTEST_SKIP() << "needs the narrow screen of its ctest entry";
  ASSERT_NE(form.frameGeometry().size(), form.size());
  QTest::keyClick(form.Grid(), Qt::Key_1);
  ASSERT_EQ(form.PickSize(), 10);
  QCoreApplication::processEvents();
  const QRect frame = form.frameGeometry();
  EXPECT_LE(frame.width(), area.width());
  EXPECT_EQ(form.Grid()->horizontalScrollBar()->maximum(), 0);
  EXPECT_GE(frame.left(), area.left());
  EXPECT_LE(frame.right(), area.right());
}

}  // namespace
}  // namespace tavo
