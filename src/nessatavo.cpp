// The main program: one instance per user; the main window is the only window made here.
#include "gui/app/ProgramSeams.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/TavoApplication.h"
#include "gui/app/fmMain.h"

int main(int argc, char** argv) {
  tavo::TavoApplication app(argc, argv);
  app.setApplicationName("Tavo");
  tavo::tSingleInstance instance;
  const tavo::tInstanceRole role = instance.Start();
  if (role == tavo::tInstanceRole::Second) {
    // The running instance comes to the front; this one ends without a window.
    if (instance.SignalFirst()) return 0;
    tavo::ReportInstanceProblem(instance.Problem());
    return 1;
  }
  tavo::tProgramSeams seams(argc, argv);
  tavo::TTavMainForm form;
  if (form.Terminating()) return 1;
  // Running without the check, or where a second start cannot find this one: the user
  // learns why.
  if (role == tavo::tInstanceRole::Alone || !instance.Listening()) tavo::ReportInstanceProblem(instance.Problem());
  instance.OnRaise = [&form] { form.BringToFront(); };
  form.show();
  const int code = app.exec();
  instance.OnRaise = nullptr;
  return code;
}
