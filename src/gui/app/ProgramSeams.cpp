#include "gui/app/ProgramSeams.h"

#include "app/FirstIdle.h"
#include "gui/filterui/FilterDialogs.h"
#include "gui/app/ProgramWindows.h"
#include "gui/app/WebWait.h"
#include "gui/app/fmMain.h"
#include "gui/QtAlertWindows.h"
#include "gui/QtUserDialogs.h"
#include "gui/WindowHelpers.h"
#include "gui/common/WindowSeams.h"
#include "gui/common/uDataGui.h"
#include "files/QorUtilsFiles.h"
#include "platform/CrashHandler.h"
#include "platform/CommandLine.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "filterui/FilterKinds.h"
#include "settings/uBaseData.h"
#include "web/DownloadProgress.h"

namespace tavo {

tProgramSeams::tProgramSeams(int argc, char** argv) : dialogs_(std::make_unique<tQtUserDialogs>()) {
  SetAppTitle("Tavo");
  SetCommandLine(argc, argv);
  // Crash reports go into the data folder, beside the log and the settings file.
  const std::string ini = TBaseData::IniFilePath("tavo");
  InstallCrashHandler({ExtractFilePath(ini), BaseNameLower(ini), ChangeFileExt(ini, ".log"), ini});
  SetFormatSettings(SystemFormatSettings());
  SetUserDialogs(dialogs_.get());
  InstallConfigWindowHooks();
  // The web requests' wait and their download windows.
  InstallWebWait([]() -> QMainWindow* { return TavMainForm(); });
  RegisterFilterDialogs();
  windows::InstallProgramWindows();
  InstallAlertWindows();
  // No dialog stays minimised.
  InstallMinimiseGuard();
  // Every window fits the screen it opens on.
  InstallScreenFit();
  // The first idle moment's checks are those of the settings object.
  static tConfigStartupChecks startupChecks;
  SetStartupChecks(&startupChecks);
  // Seeded once for the program's life.
  RandomizeProgramRandom();
}

tProgramSeams::~tProgramSeams() {
  SetStartupChecks(nullptr);
  RemoveScreenFit();
  RemoveMinimiseGuard();
  SetAlertWindows(nullptr);
  windows::SetDefaults(nullptr);
  RestoreFilterKindEntries();
  RemoveWebWait();
  SetHintHost(nullptr);
  SetLogoLoader({});
  SetCurrentPrinterNameSource({});
  SetUserDialogs(nullptr);
  RemoveCrashHandler();
}

}  // namespace tavo
