#pragma once
// The registry of the filter kinds' dialogs: per kind its Execute (shows the kind's
// dialog for a record and returns true on OK, the record then overwritten) and its
// CalcDefaults (fills the kind's proposal into a fresh record without a dialog), or none.
// The filter manager calls only these.
//
// Adding a kind:
//   - CalcDefaults: one line in kBuiltInDefaults of FilterKinds.cpp naming the model's
//     static CalcDefaults (widget-free; kinds without a proposal have none);
//   - Execute: one line in RegisterFilterDialogs() of the gui folder
//     (gui/FilterDialogs.cpp) naming the window's Execute, since this folder cannot hold
//     widgets. The program's start-up (ProgramSeams) and the window tests call
//     RegisterFilterDialogs() once.
// An empty entry means "not available": ExecuteFilterDialog then returns false (as if
// cancelled) and CalcFilterDefaults leaves the record as it is.
#include <functional>

#include "engine/ufilters.h"
#include "filterui/FilterDialogEnv.h"

namespace tavo {

using tFilterDialogExecute = std::function<bool(tFilterRec& filter, const tFilterDialogEnv& env)>;
using tFilterCalcDefaults = std::function<void(tFilterRec& filter, const tFilterDialogEnv& env)>;

struct tFilterKindEntry {
  tFilterDialogExecute Execute;
  tFilterCalcDefaults CalcDefaults;
};

// The entry of kind 1..19; any other kind raises ERangeError.
tFilterKindEntry& FilterKindEntry(int kind);
// True when the kind has a dialog, or a proposal.
bool HasFilterDialog(int kind);
bool HasFilterDefaults(int kind);

// The record's kind's dialog; false when cancelled, when the kind has none, and for a
// kind outside 1..19.
bool ExecuteFilterDialog(tFilterRec& filter, const tFilterDialogEnv& env);
// The record's kind's proposal; false (record unchanged) when the kind has none.
bool CalcFilterDefaults(tFilterRec& filter, const tFilterDialogEnv& env);
// The same with the program's environment (ProgramFilterDialogEnv).
bool ExecuteFilterDialog(tFilterRec& filter);
bool CalcFilterDefaults(tFilterRec& filter);

// Puts back the built-in entries: the proposals of this folder, no dialogs (tests).
void RestoreFilterKindEntries();

}  // namespace tavo
