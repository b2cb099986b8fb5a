// Every window the program opens fits the screen it opens on, down to a screen of 1024 by
// 600: the window, its frame included, lies within the screen's work area, and so does
// every button it shows. The windows are those of the program's window rows, which open
// every class of kEnterKeyWindows; its ctest entry gives the small screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "EnterKeyWindows.h"
#include "GuiTest.h"
#include "ProgramWindowRows.h"
#include "ProgramWindowWatch.h"
#include "gui/WindowHelpers.h"

namespace tavo {
namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
         std::to_string(r.y());
}

// What of the window lies off the screen it shows on; empty when all of it is on it.
std::vector<std::string> OffTheScreen(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  const std::string name = test::WindowClassName(window);
  std::vector<std::string> off;
  if (!area.contains(window->frameGeometry()))
    off.push_back(name + " " + Text(window->frameGeometry()) + " on a screen area of " + Text(area));
  const QRect client = window->geometry();
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->window() != window || !b->isVisible()) continue;
    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
    if (!area.contains(r) || !client.contains(r))
      off.push_back(name + ": the button \"" + b->text().toStdString() + "\" " + Text(r));
  }
  return off;
}

class SmallScreen : public test::tProgramWindowTableTest {
 protected:
  SmallScreen() { InstallScreenFit(); }
  ~SmallScreen() override { RemoveScreenFit(); }
};

TEST_F(SmallScreen, EveryWindowFitsTheScreenItOpensOn) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // The ctest entry gives the offscreen platform a small screen; without it nothing is tested.
  ASSERT_EQ(screen->geometry().size(), QSize(1024, 600));
  std::set<std::string> opened;
  std::set<std::string> off;
  for (const test::tProgramWindowRow& row : ProgramWindowRows()) {
    SCOPED_TRACE(row.what);
    row.open([&](QWidget* window) {
      for (const char* name : test::kEnterKeyWindows)
        if (window->inherits(name) || test::WindowClassName(window) == name) opened.insert(name);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
      QTest::qWait(20);  // placements made once the window shows
      // The row's window and every other window of the program that shows with it.
      for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && test::IsProgramWindow(w))
          for (const std::string& what : OffTheScreen(w)) off.insert(row.what + ": " + what);
    });
  }
  for (const std::string& what : off) ADD_FAILURE() << what;
  for (const char* name : test::kEnterKeyWindows)
    EXPECT_TRUE(opened.count(name)) << name << " is listed as a window with buttons, but no row opens it";
}

}  // namespace
}  // namespace tavo
