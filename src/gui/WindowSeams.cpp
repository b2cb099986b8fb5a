/*
 * Holds the table of entry points through which the program opens its windows, filled with the
 * real forms. Each accessor returns a reference into one static table built on first use, so a
 * caller may replace an entry and RestoreDefaults puts every entry back.
 */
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

// One slot per window; the slot's type fixes the call that window takes.
struct tEntries {
  tSelectHistory SelectHistory;
  tNumberRange NumberRange;
  tWheelStep PickNumbers;
  tWheelStep ViewWheel;
  tWheelStep FilterManager;
  tWinCheck WinCheck;
  tWheelWindow TestDrive;
  tWheelWindow NumberTest;
  tDrawRange DrawRange;
  tPrizeSettings PrizeSettings;
  tWinInfo WinInfo;
  tSaveWheel SaveWheel;
  tPreferences Preferences;
  tNewRunProgress RunProgress;
};

// The real windows; an entry stays empty until its window exists.
tEntries Defaults() {
  tEntries e;
  e.SelectHistory = &TCvhOpenForm::Execute;
  e.NumberRange = &TNumRangeForm::Execute;
  e.FilterManager = [](tFilteredWheel& wheel) { return TFilterForm::Execute(wheel); };
  // False, with no window opened, when CurrentBaseData gives null.
  e.Preferences = [] {
    TBaseData* data = CurrentBaseData();
    return data && TOptionsForm::Execute(*data);
  };
  e.PickNumbers = [](tFilteredWheel& wheel) { return TPickNumbers::Execute(wheel); };
  // The lambda returns nothing, whatever the form's Execute gives back; the same holds for the
  // test drive and win info slots.
  e.NumberTest = [](tFilteredWheel& wheel) { TNumberTestForm::Execute(wheel); };
  e.RunProgress = [] { return NewRunProgressWindow(); };
  e.WinCheck = &TWinCheck::Execute;
  e.TestDrive = [](tFilteredWheel& wheel) { TTestDriveForm::Execute(wheel); };
  e.DrawRange = &TRangeForm::Execute;
  e.PrizeSettings = &TWinSettingsForm::Execute;
  e.ViewWheel = [](tFilteredWheel& wheel) { return TViewPrint::Execute(wheel); };
  e.WinInfo = [](const tWheelDef& definition) { TWinInfoForm::Execute(definition); };
  e.SaveWheel = [](tFilteredWheel& wheel) { return TSaveWheelForm::Execute(wheel); };
  return e;
}

tEntries& Entries() {
  // Built on the first call; C++ runs this initialisation once, even when several threads arrive
  // together.
  static tEntries entries = Defaults();
  return entries;
}

}  // namespace

tSelectHistory& SelectHistory() { return Entries().SelectHistory; }
tNumberRange& NumberRange() { return Entries().NumberRange; }
tWheelStep& PickNumbers() { return Entries().PickNumbers; }
tWheelStep& ViewWheel() { return Entries().ViewWheel; }
tWheelStep& FilterManager() { return Entries().FilterManager; }
tWinCheck& WinCheck() { return Entries().WinCheck; }
tWheelWindow& TestDrive() { return Entries().TestDrive; }
tWheelWindow& NumberTest() { return Entries().NumberTest; }
tDrawRange& DrawRange() { return Entries().DrawRange; }
tPrizeSettings& PrizeSettings() { return Entries().PrizeSettings; }
tWinInfo& WinInfo() { return Entries().WinInfo; }
tSaveWheel& SaveWheel() { return Entries().SaveWheel; }
tPreferences& Preferences() { return Entries().Preferences; }
tNewRunProgress& RunProgress() { return Entries().RunProgress; }

// A fresh table replaces every entry a caller set.
void RestoreDefaults() { Entries() = Defaults(); }

}  // namespace tavo::windows
