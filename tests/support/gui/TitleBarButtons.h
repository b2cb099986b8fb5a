#pragma once
// No window of the program but the main window asks for a minimise or maximise button:
// a minimised dialog leaves the program waiting for an answer nobody sees. Installed by
// the window tests' main, the watch fails the running test when such a window shows.

namespace tavo::test {

void WatchTitleBarButtons();

}  // namespace tavo::test
