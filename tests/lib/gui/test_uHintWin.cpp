/*
 * Tests the custom hint window that replaces ordinary tooltips. Each test fills in the shared hint
 * settings, installs the window and sends a tooltip help event straight to a widget. It then
 * checks the window that ActiveHintWindow returns for wrapping width, colours, font and text.
 * Pause is set to 0 so the hint appears during the sent event, and each later test sets it again
 * because the settings are shared.
 */
#include "gui/uHintWin.h"
#include "GuiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

namespace tavo {
namespace {


// The colours are 0xRRGGBB values: 0xFFFFFF comes back as white text and 0x00FF00 as a green
// background.
TEST(HintWindow, LongHintWrapsAtAFifthOfTheScreenInTheConfiguredColours) {
  tHintSettings& s = HintSettings();
  s.FontName = "segoui";
  s.FontSize = 13;
  s.FontColor = 0xFFFFFF;  // White
  s.Color = 0x00FF00;      // "$00FF00": green
  s.Pause = 0;
  s.HidePause = 20000;
  InstallHintWindow();

  QPushButton button("Make Wheel");
  // The text is repeated twice so that it is far wider than a fifth of the screen.
  const QString hint = QString("Check to make this set of filters available as a group to be added to a new "
                               "wheel. Only wheels identified this way will show in the list of options.")
                           .repeated(2);
  button.setToolTip(hint);
  button.show();
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&button, &help);

  tCusHintWindow* w = ActiveHintWindow();
  ASSERT_NE(w, nullptr);
  test::Screenshot(w, "HintWindow");
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  EXPECT_LE(w->width(), screenWidth / 5);
  // A height greater than two line heights shows that the text wrapped beyond two lines.
  EXPECT_GT(w->height(), 2 * w->fontMetrics().height());  // wrapped onto further lines
  EXPECT_TRUE(w->wordWrap());
  EXPECT_EQ(w->text(), hint);
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  EXPECT_EQ(w->font().pointSize(), 13);
  // Tips that widgets show themselves (item views) take the same colours.
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 255, 0));

  // Hints switched off: nothing shows.
  SetHintsEnabled(false);
  // Turning hints off also hides the window that is already showing, and later help events show
  // nothing until hints are turned back on.
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  QApplication::sendEvent(&button, &help);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  SetHintsEnabled(true);
  QApplication::sendEvent(&button, &help);
  EXPECT_NE(ActiveHintWindow(), nullptr);
}

TEST(HintWindow, ShortHintKeepsItsOwnWidth) {
  HintSettings().Pause = 0;
  InstallHintWindow();
  QPushButton button("x");
  button.setToolTip("Short");
  button.show();
  QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), button.mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(&button, &help);
  tCusHintWindow* w = ActiveHintWindow();
  ASSERT_NE(w, nullptr);
  // A short hint stays narrower than the widest hint allowed at that point and fits within two
  // lines plus 8 px.
  EXPECT_LT(w->width(), tCusHintWindow::MaxHintWidth(button.mapToGlobal(QPoint(1, 1))));
  EXPECT_LE(w->height(), 2 * w->fontMetrics().height() + 8);
}

// The child has no tooltip of its own, so the help event sent to it shows its parent's hint.
TEST(HintWindow, AChildWithoutAHintShowsItsParents) {
  HintSettings().Pause = 0;
  InstallHintWindow();
  QWidget parent;
  parent.setToolTip("Parent hint");
  QWidget* child = new QWidget(&parent);
  child->resize(10, 10);
  parent.show();
  QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), child->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(child, &help);
  tCusHintWindow* w = ActiveHintWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->text(), "Parent hint");
}

}  // namespace
}  // namespace tavo
