#pragma once
// The alert message windows as the base settings object reaches them.
#include "web/AlertMessages.h"

namespace tavo {

class tQtAlertWindows final : public tAlertWindows {
 public:
  bool ShowNotice(const std::string& windowCaption, const std::string& subject, bool& dontShowAgain,
                  int priority) override;
  void ViewAlerts(const std::string& name, const std::string& text, const std::string& dataDir,
                  std::string& newest) override;
};

// Installs the windows above for the program's life (nullptr-safe to call again).
void InstallAlertWindows();

}  // namespace tavo
