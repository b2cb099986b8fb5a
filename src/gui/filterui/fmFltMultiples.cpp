/*
 * Shows tMultiplesForm over a tGroupPatternFilterModel by way of ExecuteForm.
 */
#include "gui/filterui/fmFltMultiples.h"

namespace tavo {

bool tMultiplesForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<tMultiplesForm, tGroupPatternFilterModel>(filter, env);
}

}  // namespace tavo
