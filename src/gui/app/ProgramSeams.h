#pragma once
// The main program's one place that installs its seams, in order: the application's
// title, the command line, the crash reporter, the user's locale, the Qt dialogs, the
// settings' window hooks, the download progress window, the wait of web requests, the
// filter dialogs, the windows behind the window seams, the alert message windows, the
// guard that keeps dialogs from staying minimised, the fit of every window to its screen
// and the seeded program-wide generator.
// They stay for the object's life; its end takes them down in reverse order.
#include <memory>

namespace tavo {

class tQtUserDialogs;

class tProgramSeams {
 public:
  // Call after the application object exists and before the settings object is made.
  tProgramSeams(int argc, char** argv);
  ~tProgramSeams();
  tProgramSeams(const tProgramSeams&) = delete;
  tProgramSeams& operator=(const tProgramSeams&) = delete;

 private:
  std::unique_ptr<tQtUserDialogs> dialogs_;
};

}  // namespace tavo
