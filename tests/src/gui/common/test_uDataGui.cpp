/*
 * Tests the configuration side of the main window through tConfigdata: built with the installed
 * hooks and a window adapter, it sizes the window and caches its two logos; built from an ini, it
 * applies the stored hint colours and timing to tooltips.
 */
#include "gui/common/uDataGui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QWidget>

#include "GuiTest.h"
#include "BaseDataTestSupport.h"
#include "gui/WindowHelpers.h"
#include "gui/uHintWin.h"

namespace tavo {
namespace {


TEST(ConfigWindowSide, LogosAreLoadedOnceAndThePlacementFitsTheScreen) {
  test::tSettingsEnv env;
  InstallConfigWindowHooks();
  QWidget window;
  window.setMinimumSize(300, 200);
  tMainWindowAdapter adapter(&window);
  {
    tConfigdata c(env.Ini(), &adapter);
    EXPECT_EQ(window.width(), 775);
    const auto* logo = dynamic_cast<const tQtLogo*>(c.Logo(true));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->Pixmap.isNull());
    // A second call returns the same object, so the logo is loaded once.
    EXPECT_EQ(c.Logo(true), logo);
    const auto* bw = dynamic_cast<const tQtLogo*>(c.Logo(false));
    ASSERT_NE(bw, nullptr);
    EXPECT_NE(bw, logo);
    EXPECT_LE(window.width(), adapter.WorkArea().Width);
  }
  EXPECT_TRUE(LogoPixmap("other").isNull());
  // Resets the three global seams so later tests do not inherit them.
  SetHintHost(nullptr);
  SetLogoLoader({});
  SetCurrentPrinterNameSource({});
}

TEST(ConfigWindowSide, HintsTakeTheStoredColoursAndTiming) {
  test::tSettingsEnv env;
  InstallConfigWindowHooks();
  test::WriteFileBytes(env.Ini(), "[nessatavo]\r\nhwhintcolor=$00FF00\r\nhintpause=0\r\nhintduration=3000\r\n\r\n");
  tConfigdata c(env.Ini(), nullptr);
  EXPECT_EQ(HintSettings().HidePause, 3000);
  QWidget w;
  w.setToolTip("Pick size");
  w.show();
  // A ToolTip help event at local point (1,1) makes the widget's tooltip show in the custom hint
  // window.
  QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), w.mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(&w, &help);
  tCusHintWindow* hint = ActiveHintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  SetHintHost(nullptr);
  SetLogoLoader({});
  SetCurrentPrinterNameSource({});
}

}  // namespace
}  // namespace tavo
