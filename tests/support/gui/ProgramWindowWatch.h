#pragma once
// The program's own windows as the window tests' watches see them (Qt's popups, calendars
// and message boxes are not the program's), and the watch itself: a check run on every
// window of the program that shows, in every window test.
#include <QWidget>
#include <functional>
#include <string>

namespace tavo::test {

// The window's own class as C++ names it ("tavo::TAboutForm"), also for a class without
// Qt's meta-object.
std::string WindowClassName(const QWidget* window);
// A window of the program: one whose class is the program's.
bool IsProgramWindow(const QWidget* window);

// Runs check on each top-level window of the program as it shows; check returns true when
// it reported the window (a failure of the running test), after which windows of that
// class are not looked at again.
void WatchShownProgramWindows(std::function<bool(const QWidget* window)> check);

}  // namespace tavo::test
