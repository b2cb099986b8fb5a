/*
 * Shows TNhbFilterForm over a tGroupPatternFilterModel by way of ExecuteForm.
 */
#include "gui/filterui/fmFltNeighbor.h"

namespace tavo {

bool TNhbFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<TNhbFilterForm, tGroupPatternFilterModel>(filter, env);
}

}  // namespace tavo
