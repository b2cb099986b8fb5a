#pragma once
// The application object: reports errors that escape an event handler (the program's
// range and arithmetic errors among them) with a log line and a message box, then goes on.
#include <QApplication>

namespace tavo {

class TavoApplication : public QApplication {
 public:
  TavoApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Logs and shows an error that reached the top of an event handler.
void ReportUnhandledError(const char* what);

// The program's run once the application object exists: the single-instance check, the
// program's seams, the main window and the event loop, then the orderly close (settings
// written, saved wheels closed, lock and socket released). SIGTERM, SIGHUP and SIGINT end
// the loop as closing the main window does. The result is the process's exit code.
int RunProgram(int argc, char** argv);

}  // namespace tavo
