// The main program: one instance per user; the main window is the only window made here.
#include "gui/ProgramSeams.h"
#include "gui/SingleInstance.h"
#include "gui/TavoApplication.h"
#include "gui/fmMain.h"

int main(int argc, char** argv) {
  tavo::TavoApplication app(argc, argv);
  app.setApplicationName("Tavo");
  tavo::tSingleInstance instance;
  if (instance.Start() == tavo::tInstanceRole::Second) {
    // The running instance comes to the front; this one ends without a window.
    instance.SignalFirst();
    return 0;
  }
  tavo::tProgramSeams seams(argc, argv);
  tavo::TTavMainForm form;
  if (form.Terminating()) return 1;
  instance.OnRaise = [&form] { form.BringToFront(); };
  form.show();
  const int code = app.exec();
  instance.OnRaise = nullptr;
  return code;
}
