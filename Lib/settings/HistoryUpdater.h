#pragma once
// The maker's history updater (Kestrin, "cvhhttp.exe"): starting it and waiting until it
// and its setup program have ended, and handing the favourites to it and back through
// its settings file "cvhhttp.ini" in the history folder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavo {

class TCvhList2;
class tFavorites;

inline constexpr char UpdaterIniFile[] = "cvhhttp.ini";
inline constexpr char UpdaterIniSection[] = "cvhhttp";
inline constexpr char UpdaterIniKey[] = "favorites";
// The wait tests every 500 ms and asks after 1,800 tests (15 minutes).
inline constexpr int kUpdaterPollMs = 500;
inline constexpr int kUpdaterPollsPerAsk = 1800;

// What the wait does with the world; tests replace them.
struct tUpdaterHooks {
  // Starts a program with its arguments and waits for it: its exit code, -1 when it
  // could not be started (RunAndWait).
  std::function<std::int32_t(const std::string& program, const std::vector<std::string>& args)> Run;
  // One of the programs runs (AnyProcessRunning).
  std::function<bool(const std::vector<std::string>& exeNames)> Probe;
  // Waits so many milliseconds.
  std::function<void(int ms)> Pause;
};
// The hooks in force; RestoreUpdaterHooks puts back the real ones.
tUpdaterHooks& UpdaterHooks();
void RestoreUpdaterHooks();

// The updater's page on the maker's web site (a setting; by default on the maker's site).
std::string UpdaterPageUrl();
void SetUpdaterPageUrl(const std::string& url);  // empty: the default

enum class tUpdaterRun {
  Done,    // the updater ran and has ended
  NotRun,  // missing or not started: nothing changed
  Hung,    // still running after the user stopped waiting: the program ends
};

// Runs the updater with the argument list [its folder] and waits until neither it nor
// its setup program runs. A missing updater gets the "Kestrin not Installed" box, whose
// OK opens the updater's page. LetPaint runs in every pause of the wait.
tUpdaterRun RunHistoryUpdater(const std::string& updaterExe, const std::function<void()>& letPaint = {});

// Writes the favourites' names to [cvhhttp] favorites of the updater's file in the
// folder, keeping every other byte of it; nothing when the file does not exist.
bool HandFavoritesToUpdater(const std::string& folder, const tFavorites& favorites);

enum class tUpdaterFavorites { NoFile, NoKey, Cleared, Merged };
// Takes back what the updater left in [cvhhttp] favorites: a missing file or key keeps
// the favourites, an empty key clears them, and names the catalogue holds that are no
// favourites yet are added (a name with the history extension counts by its base name).
tUpdaterFavorites TakeFavoritesFromUpdater(const std::string& folder, const TCvhList2& catalogue, tFavorites& favorites);

}  // namespace tavo
