#pragma once
// What a filter dialog reads from the program: the current history (through the engine
// settings, so a test can hand in an in-memory one), the game's highest number, the sum
// table, the generator, the user dialogs and the help viewer. Windows fill it from the
// program settings object (ProgramFilterDialogEnv); tests fill it by hand.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ufilters.h"

namespace tavo {

class tCvh;
class tEngineSettings;
class tRandom;
class tSumsDb;
class tUserDialogs;

struct tFilterDialogEnv {
  // The current history; null: none.
  const tEngineSettings* Settings = nullptr;
  // The game's highest number when the dialog opens (tConfigdata::HighestNumber).
  std::int32_t HighestNumber = 0;
  // Null: no sum tables (the sum dialog then falls back to its own middle).
  tSumsDb* Sums = nullptr;
  // Null: the program-wide generator.
  tRandom* Random = nullptr;
  // Null: the dialogs in force.
  tUserDialogs* Dialogs = nullptr;
  // Opens the help topic of a context number; empty: no help.
  std::function<void(int context)> Help;
  // The number range of the program's settings (ini keys LowRange and HighRanges), for
  // dialogs that show numbers without a history: the lowest number and, by pick size 3
  // to 10, the highest.
  std::int32_t LowRange = 1;
  std::array<std::int32_t, 8> HighRanges = {99, 99, 39, 49, 49, 49, 49, 80};

  // A history object exists, it is loaded and it holds at least one draw.
  bool HistoryLoaded() const;
  // The current history when HistoryLoaded, else null.
  const tCvh* History() const;
  // What the filter tests and back-tests read of the history.
  tFilterContext Context() const;
  tRandom& Generator() const;
  tUserDialogs& UserDialogsInForce() const;
  // The history's game name; empty without a history.
  std::string GameName() const;
  // Draws in the history's range; 0 without a history.
  std::int32_t DrawsInRange() const;
  // HighRanges of a pick size (sizes above 10 use that of 10, below 3 that of 3).
  std::int32_t HighRange(int pickSize) const;
};

// The environment of the running program: the program settings object's history,
// highest number and sum table, the program-wide generator, the dialogs in force and the
// settings object's help. Without a settings object: the engine settings in force, no
// sum table and the history's pool size (49 without a history) as highest number.
tFilterDialogEnv ProgramFilterDialogEnv();

}  // namespace tavo
