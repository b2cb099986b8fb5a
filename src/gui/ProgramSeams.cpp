/*
 * Installs the program-wide hooks for one run in the constructor, from the title and command line
 * through the windows and the random seed, and clears them again in the destructor.
 */
#include "gui/ProgramSeams.h"

#include "gui/FilterDialogs.h"
#include "gui/QtAlertWindows.h"
#include "gui/QtUserDialogs.h"
#include "gui/fmDlProgress.h"
#include "gui/uDataGui.h"
#include "platform/CommandLine.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "filterui/FilterKinds.h"
#include "web/DownloadProgress.h"

namespace tavo {

tProgramSeams::tProgramSeams(int argc, char** argv) : dialogs_(std::make_unique<tQtUserDialogs>()) {
  SetAppTitle("Tavo");
  SetCommandLine(argc, argv);
  SetFormatSettings(SystemFormatSettings());
  SetUserDialogs(dialogs_.get());
  InstallConfigWindowHooks();
  InstallDownloadProgressWindow();
  RegisterFilterDialogs();
  InstallAlertWindows();
  // Seeded once for the program's life.
  RandomizeProgramRandom();
}

tProgramSeams::~tProgramSeams() {
  SetAlertWindows(nullptr);
  RestoreFilterKindEntries();
  SetDownloadProgressFactory(nullptr);
  SetHintHost(nullptr);
  SetLogoLoader({});
  SetCurrentPrinterNameSource({});
  // Cleared last in the body; dialogs_ is destroyed only after the body ends, so the pointer
  // handed to SetUserDialogs stays valid until it is withdrawn here.
  SetUserDialogs(nullptr);
}

}  // namespace tavo
