/*
 * Fills every window-seam entry with the program's form for it. InstallProgramWindows hands
 * FillEntries to SetDefaults. Each entry either points straight at a form's Execute or wraps it in
 * a lambda that adapts its arguments or result.
 */
#include "gui/app/ProgramWindows.h"

#include "gui/common/WindowSeams.h"
#include "gui/filterui/fmFilter.h"
#include "gui/filterui/fmNumRange.h"
#include "gui/app/fmNumTest.h"
#include "gui/fmOpencvh.h"
#include "gui/app/fmOptions.h"
#include "gui/app/fmPickNumbers.h"
#include "gui/check/fmRange.h"
#include "gui/check/fmWinCheck.h"
#include "gui/check/fmWinSets.h"
#include "gui/app/fmSave.h"
#include "gui/check/fmTestDrive.h"
#include "gui/app/fmViewPrint.h"
#include "gui/app/fmWinInfo.h"
#include "gui/app/fmtdProgress.h"
#include "platform/RunProgress.h"
#include "settings/uBaseData.h"

namespace tavo::windows {

namespace {

void FillEntries() {
  SelectHistory() = &TCvhOpenForm::Execute;
  NumberRange() = &TNumRangeForm::Execute;
  FilterManager() = [](tFilteredWheel& wheel) { return TFilterForm::Execute(wheel); };
  Preferences() = [] {
    TBaseData* data = CurrentBaseData();
    // With no current base data the options form is not opened and the entry gives false;
    // otherwise it gives the form's result.
    return data && TOptionsForm::Execute(*data);
  };
  PickNumbers() = [](tFilteredWheel& wheel) { return TPickNumbers::Execute(wheel); };
  // The form's Execute is called only for its effect; like TestDrive and WinInfo, this entry
  // returns nothing.
  NumberTest() = [](tFilteredWheel& wheel) { TNumberTestForm::Execute(wheel); };
  // Each call of the entry makes a new run-progress window for its caller.
  RunProgress() = [] { return NewRunProgressWindow(); };
  WinCheck() = &TWinCheck::Execute;
  TestDrive() = [](tFilteredWheel& wheel) { TTestDriveForm::Execute(wheel); };
  DrawRange() = &TRangeForm::Execute;
  PrizeSettings() = &TWinSettingsForm::Execute;
  ViewWheel() = [](tFilteredWheel& wheel) { return TViewPrint::Execute(wheel); };
  WinInfo() = [](const tWheelDef& definition) { TWinInfoForm::Execute(definition); };
  SaveWheel() = [](tFilteredWheel& wheel) { return TSaveWheelForm::Execute(wheel); };
}

}  // namespace

void InstallProgramWindows() { SetDefaults(&FillEntries); }

}  // namespace tavo::windows
