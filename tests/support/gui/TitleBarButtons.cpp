#include "TitleBarButtons.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include "ProgramWindowWatch.h"

namespace tavo::test {

void WatchTitleBarButtons() {
  WatchShownProgramWindows([](const QWidget* window) {
    if (qobject_cast<const QMainWindow*>(window)) return false;
    // Only a window with a title bar has such buttons; a plain window's flags already hold
    // the buttons a window manager gives it.
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) || (flags & Qt::FramelessWindowHint))
      return false;
    const bool fixed = window->minimumSize() == window->maximumSize();
    if (flags & Qt::WindowMinimizeButtonHint) {
      ADD_FAILURE() << "the window " << WindowClassName(window) << " asks for a minimise button";
      return true;
    }
    if ((flags & Qt::WindowMaximizeButtonHint) && fixed) {
      ADD_FAILURE() << "the window " << WindowClassName(window) << " asks for a maximise button but cannot be resized";
      return true;
    }
    return false;
  });
}

}  // namespace tavo::test
