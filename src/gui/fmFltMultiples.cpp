/*
 * Edits a multiples filter through the generic ExecuteForm.
 */
#include "gui/fmFltMultiples.h"

namespace tavo {

bool tMultiplesForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<tMultiplesForm>(filter, env);
}

}  // namespace tavo
