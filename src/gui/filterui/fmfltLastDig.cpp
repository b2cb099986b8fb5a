/*
 * Edits a last-digit filter through ExecuteForm with tGroupPatternFilterModel.
 */
#include "gui/filterui/fmfltLastDig.h"

namespace tavo {

bool tLastDigitForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<tLastDigitForm, tGroupPatternFilterModel>(filter, env);
}

}  // namespace tavo
