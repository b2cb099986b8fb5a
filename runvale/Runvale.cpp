// The download-and-run program.
#include <QApplication>

#include "gui/QtUserDialogs.h"
#include "platform/CommandLine.h"
#include "uMainRun.h"

// Registers the Qt dialogs for the run and unregisters them before the dialogs object on this
// stack frame is destroyed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Runvale");
  tavo::SetCommandLine(argc, argv);
  tavo::tQtUserDialogs dialogs;
  tavo::SetUserDialogs(&dialogs);
  const int code = tavo::RunMain();
  tavo::SetUserDialogs(nullptr);
  return code;
}
