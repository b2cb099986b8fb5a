/*
 * Identifies the program's windows by their demangled C++ class name, and runs checks on them
 * through an event filter on the application that sees every Show event. Each installed watch
 * keeps its own set of the class names it has reported.
 */
#include "ProgramWindowWatch.h"

#include <cxxabi.h>

#include <QApplication>
#include <QEvent>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace tavo::test {

namespace {

class tShownWindowWatch final : public QObject {
 public:
  tShownWindowWatch(std::function<bool(const QWidget*)> check, QObject* parent)
      : QObject(parent), check_(std::move(check)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Always returns false, so the event goes on to the window unchanged.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    const auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !IsProgramWindow(window)) return false;
    const std::string name = WindowClassName(window);
    // A class is remembered only when check returns true, so one that passed is checked again each
    // time it shows.
    if (!reported_.count(name) && check_(window)) reported_.insert(name);
    return false;
  }

 private:
  std::function<bool(const QWidget*)> check_;
  std::set<std::string> reported_;
};

}  // namespace

std::string WindowClassName(const QWidget* window) {
  // QWidget is polymorphic, so typeid of the dereferenced pointer gives the object's dynamic
  // class.
  const char* mangled = typeid(*window).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  // When demangling fails the mangled name is returned, which never starts with "tavo::", so
  // IsProgramWindow is false for it.
  return status == 0 && name ? name.get() : mangled;
}

// rfind at position 0 is a prefix test.
bool IsProgramWindow(const QWidget* window) { return WindowClassName(window).rfind("tavo::", 0) == 0; }

void WatchShownProgramWindows(std::function<bool(const QWidget* window)> check) {
  // Parented to the application, the filter lives as long as it does.
  qApp->installEventFilter(new tShownWindowWatch(std::move(check), qApp));
}

}  // namespace tavo::test
