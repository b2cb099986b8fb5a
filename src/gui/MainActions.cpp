#include "gui/MainActions.h"

namespace tavo {

namespace {
// The actions of the windows that exist; each stays empty until its window lands.
tMainActions Defaults() { return tMainActions{}; }
}  // namespace

tMainActions& MainActions() {
  static tMainActions actions = Defaults();
  return actions;
}

void RestoreMainActions() { MainActions() = Defaults(); }

}  // namespace tavo
