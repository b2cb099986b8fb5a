/*
 * Finds the push and tool buttons a user can focus in a shown program window, and installs the
 * watch that fails the running test when such a window's class is not named in kEnterKeyWindows.
 */
#include "EnterKeyWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include "ProgramWindowWatch.h"

namespace tavo::test {

std::vector<QAbstractButton*> FocusableButtonsOf(const QWidget* window) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    // Check boxes and radio buttons are QAbstractButtons too, but are left out.
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
    // Comparing window() keeps out buttons of other top-level windows parented inside this one.
    if (b->window() == window && b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
      buttons.push_back(b);
  }
  return buttons;
}

bool ListedEnterKeyWindow(const QWidget* window) {
  const std::string own = WindowClassName(window);
  for (const char* name : kEnterKeyWindows)
    if (window->inherits(name) || own == name) return true;
  return false;
}

void WatchEnterKeyWindows() {
  WatchShownProgramWindows([](const QWidget* window) {
    // False for a listed or buttonless window leaves its class to be checked again when another
    // window of it shows; true marks the class as reported.
    if (ListedEnterKeyWindow(window) || FocusableButtonsOf(window).empty()) return false;
    ADD_FAILURE() << "the window " << WindowClassName(window)
                  << " has buttons but is not in kEnterKeyWindows (tests/support/gui/EnterKeyWindows.h), so "
                     "test_EnterPressesFocusedButton does not press Enter on them";
    return true;
  });
}

}  // namespace tavo::test
