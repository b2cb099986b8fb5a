#pragma once
// The main window over temporary folders, as a new user starts it.
#include <memory>
#include <optional>

#include "BaseDataTestSupport.h"
#include "gui/app/MainActions.h"
#include "gui/app/fmMain.h"
#include "gui/common/uDataGui.h"
#include "settings/uData.h"

namespace tavo::test {

class tMainFormEnv {
 public:
  tMainFormEnv() { InstallConfigWindowHooks(); }
  ~tMainFormEnv() {
    form.reset();
    TTavMainForm::SetConfigFactory({});
    RestoreMainActions();
    SetLogoLoader({});
    SetCurrentPrinterNameSource({});
    SetHintHost(nullptr);
  }
  TTavMainForm& Start() {
    form = std::make_unique<TTavMainForm>();
    return *form;
  }
  // Starts it as under a window manager that frames the window only once it is shown: the
  // window is made without a frame, which it gets before it shows.
  TTavMainForm& StartFramedOnShow() {
    tMainActions::tAction menus = MainActions().Menus;
    MainActions().Menus = [menus](TTavMainForm& f) {
      f.setWindowFlag(Qt::FramelessWindowHint, true);
      if (menus) menus(f);
    };
    TTavMainForm& f = Start();
    MainActions().Menus = menus;
    f.setWindowFlag(Qt::FramelessWindowHint, false);
    return f;
  }
  // Ends the program as closing the main window does.
  void Stop() { form.reset(); }

  tSettingsEnv env;
  std::unique_ptr<TTavMainForm> form;
};

}  // namespace tavo::test
