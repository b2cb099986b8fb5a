#include "EnterKeyWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace tavo::test {

namespace {

class tEnterKeyWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    const auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !IsProgramWindow(window)) return false;
    const std::string name = WindowClassName(window);
    if (reported_.count(name) || ListedEnterKeyWindow(window) || FocusableButtonsOf(window).empty()) return false;
    reported_.insert(name);
    ADD_FAILURE() << "the window " << name
                  << " has buttons but is not in kEnterKeyWindows (tests/support/gui/EnterKeyWindows.h), so "
                     "test_EnterPressesFocusedButton does not press Enter on them";
    return false;
  }

 private:
  std::set<std::string> reported_;
};

}  // namespace

std::string WindowClassName(const QWidget* window) {
  const char* mangled = typeid(*window).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : mangled;
}

// Qt's own windows (popups, calendars, message boxes) are not the program's.
bool IsProgramWindow(const QWidget* window) { return WindowClassName(window).rfind("tavo::", 0) == 0; }

std::vector<QAbstractButton*> FocusableButtonsOf(const QWidget* window) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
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

void WatchEnterKeyWindows() { qApp->installEventFilter(new tEnterKeyWatch(qApp)); }

}  // namespace tavo::test
