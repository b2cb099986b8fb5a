#include "gui/MainActions.h"

#include "gui/MainWorkflow.h"

namespace tavo {

namespace {
// The actions of the wheel workflow, the history box, printing and the menus.
tMainActions Defaults() { return WorkflowMainActions(); }
}  // namespace

tMainActions& MainActions() {
  static tMainActions actions = Defaults();
  return actions;
}

void RestoreMainActions() { MainActions() = Defaults(); }

}  // namespace tavo
