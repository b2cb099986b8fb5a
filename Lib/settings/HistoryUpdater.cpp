/*
 * Starts the maker's history updater through a set of replaceable hooks, waits for it to end, and
 * moves the favourites' names to and from its settings file. RunHistoryUpdater first checks that
 * the program file exists and explains how to get it when it does not. Otherwise it runs the
 * program with hooks.Run and then repeatedly calls hooks.Probe, pausing with hooks.Pause between
 * tests and asking the user after each block of kUpdaterPollsPerAsk tests whether to keep waiting.
 * UpdaterHooks holds one process-wide set, built from RealHooks on first use, and the page address
 * is a process-wide setting with a default on the maker's host. HandFavoritesToUpdater rewrites
 * just the favourites key in the settings text, and TakeFavoritesFromUpdater reads that key back
 * and merges the names.
 */
#include "settings/HistoryUpdater.h"

#include <chrono>
#include <thread>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/cnfigini.h"
#include "files/uLogging.h"
#include "history/ucvhlist2.h"
#include "platform/UserDialogs.h"
#include "settings/ufavorites.h"
#include "web/uWWW.h"

namespace tavo {

namespace {

// Builds the production hooks: Run and Probe forward to RunAndWait and AnyProcessRunning, and
// Pause sleeps the calling thread, so the wait blocks its caller except for what letPaint does
// between tests.
tUpdaterHooks RealHooks() {
  tUpdaterHooks h;
  h.Run = [](const std::string& program, const std::vector<std::string>& args) { return RunAndWait(program, args); };
  h.Probe = [](const std::vector<std::string>& names) { return AnyProcessRunning(names); };
  h.Pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  return h;
}

// Function-local static holding the page setting; while it is empty, UpdaterPageUrl gives the
// default address on the maker's host.
std::string& PageSetting() {
  static std::string url;
  return url;
}

// Format text with one "%s" for the updater's path; the page address is appended after its closing
// indent, and the OK prompt after that.
constexpr const char* kNotInstalled =
    "Kestrin is apparently not installed or is being blocked by your anti-virus or other protection software. "
    "This program is needed to update Corvanta History files from our web site.\n\n"
    "You can, of course, update the files manually but if you want to use this program please unblock s%s in "
    "your protection software or re-install the program from our web site. The link to it is:\n\n  ";

constexpr const char* kStillRunning =
    "It has been 15 minutes since kestrin was started and it\nor kestrinsetup appears to still be running.\n\n"
    "Click retry to wait up to another 15 minuts or cancel to stop\nthis program. If Kestrin or kestrinsetup has "
    "crashed, you may\nneed to use windows task manager to \"end task\".";

}  // namespace

// Built from RealHooks on the first call; a reference is returned so tests can assign single
// members, and the change stays until RestoreUpdaterHooks.
tUpdaterHooks& UpdaterHooks() {
  static tUpdaterHooks hooks = RealHooks();
  return hooks;
}

void RestoreUpdaterHooks() { UpdaterHooks() = RealHooks(); }

std::string UpdaterPageUrl() {
  return PageSetting().empty() ? "https://" + MakerSiteHost() + "/kestrin.htm" : PageSetting();
}

void SetUpdaterPageUrl(const std::string& url) { PageSetting() = url; }

// Returns NotRun for a missing or unstartable program without waiting, Hung when the user cancels
// the wait, and Done once the probe finds none of the watched programs. The existence check uses
// FileExists directly, not the hooks.
tUpdaterRun RunHistoryUpdater(const std::string& updaterExe, const std::function<void()>& letPaint) {
  tUpdaterHooks& hooks = UpdaterHooks();
  if (updaterExe.empty() || !FileExists(updaterExe)) {
    Log("RunHistoryUpdater: the updater is not installed");
    tMessageRequest box;
    box.Caption = "Kestrin not Installed";
    box.Icon = tDialogIcon::Warning;
    box.Buttons = tDialogButtons::OkCancel;
    box.Default = tDialogResult::Ok;
    // Without an updater's path there is no file to name: the sentence speaks of the program.
    std::string text = kNotInstalled;
    // With an empty path the "s%s" marker becomes "it"; otherwise Format fills the "%s" with the
    // path and leaves the "s" before it in place.
    if (updaterExe.empty())
      text.replace(text.find("s%s"), 3, "it");
    else
      text = Format(kNotInstalled, {updaterExe});
    box.Text = text + UpdaterPageUrl() + "\n\nClick OK to go to the Corvanta web site to install this free program.";
    // The page is opened only when the first box was not cancelled; if no browser opens, a second
    // box shows the address instead.
    if (UserDialogs().ShowMessage(box) != tDialogResult::Cancel && !UserDialogs().OpenDocument(UpdaterPageUrl())) {
      Log("RunHistoryUpdater: no browser opened the updater's page");
      tMessageRequest failed;
      failed.Caption = "Kestrin not Installed";
      failed.Icon = tDialogIcon::Warning;
      failed.Text = "No web browser could be opened. The updater's page is at:\n\n  " + UpdaterPageUrl();
      UserDialogs().ShowMessage(failed);
    }
    return tUpdaterRun::NotRun;
  }
  // The single argument is the updater's own folder, as ExtractFilePath gives it.
  const std::vector<std::string> args{ExtractFilePath(updaterExe)};
  LogFmt("RunHistoryUpdater: %s %s", {DisplayPath(updaterExe), DisplayPath(args[0])});
  // Only -1 means the program was not started; any other exit code goes on to the wait, because
  // the setup program may still be running.
  if (hooks.Run(updaterExe, args) == -1) {
    LogFmt("RunHistoryUpdater: %s could not be started", {DisplayPath(updaterExe)});
    tMessageRequest box;
    box.Caption = "Kestrin Problem";
    box.Icon = tDialogIcon::Warning;
    box.Text = Format("Kestrin could not be started:\n%s", {updaterExe});
    UserDialogs().ShowMessage(box);
    return tUpdaterRun::NotRun;
  }
  const std::vector<std::string> names{"cvhhttp.exe", "kestrinsetup.exe"};
  int tests = 0;
  // Each round tests, counts, then pauses kUpdaterPollMs; with 500 ms and 1800 tests the user is
  // asked after about 15 minutes, and Retry restarts the count for another period of the same
  // length.
  while (hooks.Probe(names)) {
    if (++tests >= kUpdaterPollsPerAsk) {
      tMessageRequest box;
      box.Caption = "Kestrin Problem";
      box.Icon = tDialogIcon::Warning;
      box.Buttons = tDialogButtons::RetryCancel;
      box.Default = tDialogResult::Retry;
      box.Text = kStillRunning;
      if (UserDialogs().ShowMessage(box) == tDialogResult::Cancel) {
        Log("Kestrin apparently hung. Ending program.");
        return tUpdaterRun::Hung;
      }
      tests = 0;
    }
    hooks.Pause(kUpdaterPollMs);
    // letPaint is optional; an empty function object is skipped.
    if (letPaint) letPaint();
  }
  Log("RunHistoryUpdater: the updater has ended");
  return tUpdaterRun::Done;
}

// Returns false for an empty folder, a missing file, a read error or a rejected or failed write;
// returns true when the key already held the names or was written.
bool HandFavoritesToUpdater(const std::string& folder, const tFavorites& favorites) {
  if (folder.empty()) return false;
  const std::string path = AddBackslash(folder) + UpdaterIniFile;
  if (!FileExists(path)) return false;
  std::string text;
  if (!ReadIniFileText(path, text)) {
    LogFmt("Updater ini file %s could not be read", {DisplayPath(path)});
    return false;
  }
  const std::string names = IniLineText(favorites.Names());
  tMemIniFile ini(path);
  ini.SetText(text);
  // The text is parsed only to compare; when the key already holds exactly these names the file is
  // not written.
  if (ini.ValueExists(UpdaterIniSection, UpdaterIniKey) && ini.ReadString(UpdaterIniSection, UpdaterIniKey, "") == names)
    return true;
  // The file is the updater's: only the one key changes.
  const std::string changed = SetIniValueInText(text, UpdaterIniSection, UpdaterIniKey, names);
  // IniTextFits is checked first, so a text it rejects is never written; WriteFileAtomic then
  // replaces the file as a whole.
  if (!IniTextFits(path, changed) || !WriteFileAtomic(path, changed)) return false;
  Log("Updater Ini file favorites synced with favorites");
  return true;
}

// A file that cannot be loaded counts as NoKey, so, like a missing key, it leaves the favourites
// as they are.
tUpdaterFavorites TakeFavoritesFromUpdater(const std::string& folder, const TCvhList2& catalogue, tFavorites& favorites) {
  if (folder.empty()) return tUpdaterFavorites::NoFile;
  const std::string path = AddBackslash(folder) + UpdaterIniFile;
  if (!FileExists(path)) return tUpdaterFavorites::NoFile;
  tMemIniFile ini(path);
  if (!ini.LoadFromFile()) {
    LogFmt("Updater ini file %s could not be read", {DisplayPath(path)});
    return tUpdaterFavorites::NoKey;
  }
  if (!ini.ValueExists(UpdaterIniSection, UpdaterIniKey)) return tUpdaterFavorites::NoKey;
  std::string rest = TrimBlanks(ini.ReadString(UpdaterIniSection, UpdaterIniKey, ""));
  if (rest.empty()) {
    Log("Updater ini file holds no favorites: favorites cleared");
    favorites.Clear();
    return tUpdaterFavorites::Cleared;
  }
  // Each round hands the next comma-separated item from rest to item; blanks around it are trimmed
  // before the catalogue lookup.
  while (!rest.empty()) {
    std::string item;
    SplitHead(rest, ",", item);
    // "ny0649.cvh" is the favourite ny0649.
    const int i = catalogue.IndexOf(TrimBlanks(item));
    // Names the catalogue does not know are skipped, not added.
    if (i < 0) continue;
    const std::string name = catalogue.BaseName(i);
    // A name already among the favourites is not added twice; for a new one, the catalogue
    // supplies its base name, display name, code and caption.
    if (favorites.IndexOf(name) >= 0) continue;
    favorites.Add(name, catalogue.DisplayName(i), catalogue.CodeOf(i), catalogue.CaptionOf(name));
  }
  return tUpdaterFavorites::Merged;
}

}  // namespace tavo
