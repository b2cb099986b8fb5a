#pragma once
// No window of the program but the main window asks for a minimise button (the program is
// minimised through its main window, and its windows go down together), and only a window
// that can be resized asks for a maximise button. Installed by the window tests' main, the
// watch fails the running test when another window shows.

namespace tavo::test {

void WatchTitleBarButtons();

}  // namespace tavo::test
