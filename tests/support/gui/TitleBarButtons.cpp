#include "TitleBarButtons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>
#include <set>
#include <string>

#include "EnterKeyWindows.h"

namespace tavo::test {

namespace {

class tTitleBarWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    const auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || qobject_cast<const QMainWindow*>(window) || !IsProgramWindow(window)) return false;
    // Only a window with a title bar has such buttons; a plain window's flags already hold
    // the buttons a window manager gives it.
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) || (flags & Qt::FramelessWindowHint))
      return false;
    if (!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))) return false;
    const std::string name = WindowClassName(window);
    if (reported_.count(name)) return false;
    reported_.insert(name);
    ADD_FAILURE() << "the window " << name << " asks for "
                  << (flags & Qt::WindowMinimizeButtonHint ? "a minimise" : "a maximise") << " button";
    return false;
  }

 private:
  std::set<std::string> reported_;
};

}  // namespace

void WatchTitleBarButtons() { qApp->installEventFilter(new tTitleBarWatch(qApp)); }

}  // namespace tavo::test
