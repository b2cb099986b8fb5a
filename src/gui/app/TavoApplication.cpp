#include "gui/app/TavoApplication.h"

#include <exception>

#include "core/Errors.h"
#include "files/uLogging.h"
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

}  // namespace tavo
