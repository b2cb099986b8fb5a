#include "gui/ProgramWindows.h"

#include "gui/WindowSeams.h"
#include "gui/fmFilter.h"
#include "gui/fmNumRange.h"
#include "gui/fmNumTest.h"
#include "gui/fmOpencvh.h"
#include "gui/fmOptions.h"
#include "gui/fmPickNumbers.h"
#include "gui/fmRange.h"
#include "gui/fmWinCheck.h"
#include "gui/fmWinSets.h"
#include "gui/fmSave.h"
#include "gui/fmTestDrive.h"
#include "gui/fmViewPrint.h"
#include "gui/fmWinInfo.h"
#include "gui/fmtdProgress.h"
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
    return data && TOptionsForm::Execute(*data);
  };
  PickNumbers() = [](tFilteredWheel& wheel) { return TPickNumbers::Execute(wheel); };
  NumberTest() = [](tFilteredWheel& wheel) { TNumberTestForm::Execute(wheel); };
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
