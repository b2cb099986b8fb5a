#include "gui/app/TavoApplication.h"

#include <exception>

#include "core/Errors.h"
#include "files/uLogging.h"
#include "gui/app/OrderlyEnd.h"
#include "gui/app/ProgramSeams.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/fmMain.h"
#include "platform/EndSignals.h"
#include "platform/UserDialogs.h"

namespace tavo {

TavoApplication::TavoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TavoApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportUnhandledError(e.what());
  } catch (...) {
    ReportUnhandledError("Unknown error");
  }
  return false;
}

void ReportUnhandledError(const char* what) {
  LogFmt("Exception: %s", {what});
  tMessageRequest request;
  request.Text = what;
  request.Icon = tDialogIcon::Error;
  UserDialogs().ShowMessage(request);
}

int RunProgram(int argc, char** argv) {
  // Caught from the start. Until the main window exists no event loop reads them, and
  // there is nothing to keep: a signal ends the program at once, wherever the start waits.
  tEndSignals endSignals;
  tSingleInstance instance;
  const tInstanceRole role = instance.Start();
  if (role == tInstanceRole::Second) {
    // The running instance comes to the front; this one ends without a window.
    if (instance.SignalFirst()) return 0;
    ReportInstanceProblem(instance.Problem());
    return 1;
  }
  tProgramSeams seams(argc, argv);
  // Outlives the main window: the boxes of its end go to the log on a signal's end too.
  tOrderlyEnd end;
  TTavMainForm form;
  if (form.Terminating()) return 1;
  // An event loop runs next (a box's or the program's): from here a signal ends the
  // program the orderly way.
  endSignals.OnEnd = [&end](int signal) { end.Begin(signal); };
  endSignals.ThroughEventLoop();
  instance.OnRaise = [&form] { form.BringToFront(); };
  end.SetMainWindow(&form);
  // Running without the check, or where a second start cannot find this one: the user
  // learns why (the start logged it).
  if (role == tInstanceRole::Alone || !instance.Listening()) ReportInstanceProblem(instance.Problem());
  int code = 0;
  // A signal read while that box waited ends the program now.
  if (!end.Begun()) {
    form.show();
    code = QApplication::exec();
  }
  instance.OnRaise = nullptr;
  return end.Begun() ? 0 : code;
}

}  // namespace tavo
