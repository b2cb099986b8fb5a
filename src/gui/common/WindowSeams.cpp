/*
 * Keeps every window entry point in one function-local static struct, so each accessor returns a
 * reference to the same slot for the whole run, and keeps beside it the pointer to a function that
 * fills the defaults. RestoreDefaults empties all entries and then calls that function if one is
 * set. SetDefaults stores a new function and restores at once, so any entry assigned before it is
 * dropped.
 */
#include "gui/common/WindowSeams.h"

#include "platform/RunProgress.h"

namespace tavo::windows {

namespace {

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

// A function-local static is built on first use, so the entries exist even when another file's
// static initialisation reaches an accessor first.
tEntries& Entries() {
  static tEntries entries;
  return entries;
}

tFillDefaults& Defaults() {
  static tFillDefaults fill = nullptr;
  return fill;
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

void SetDefaults(tFillDefaults fill) {
  Defaults() = fill;
  RestoreDefaults();
}

void RestoreDefaults() {
  // Assigning a value-initialised struct empties every std::function, so an entry a test scripted
  // does not outlive the restore; the filler then writes the real windows back.
  Entries() = tEntries{};
  if (Defaults()) Defaults()();
}

}  // namespace tavo::windows
