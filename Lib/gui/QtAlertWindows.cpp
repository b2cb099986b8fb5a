/*
 * Gives the base settings object its alert windows by forwarding each call to the matching form's
 * Execute, with every argument passed through unchanged.
 */
#include "gui/QtAlertWindows.h"

#include "gui/fmMessage.h"
#include "gui/fmViewAlert.h"

namespace tavo {

bool tQtAlertWindows::ShowNotice(const std::string& windowCaption, const std::string& subject, bool& dontShowAgain,
                                 int priority) {
  return Tmessageform::Execute(windowCaption, subject, dontShowAgain, priority);
}

void tQtAlertWindows::ViewAlerts(const std::string& name, const std::string& text, const std::string& dataDir,
                                 std::string& newest) {
  TViewAlertForm::Execute(name, text, dataDir, newest);
}

// The function-local static lives to the program's end. Each call registers that same object
// again.
void InstallAlertWindows() {
  static tQtAlertWindows windows;
  SetAlertWindows(&windows);
}

}  // namespace tavo
