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

}  // namespace tavo
