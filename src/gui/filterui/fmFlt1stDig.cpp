/*
 * Runs the dialog for a filter record through ExecuteForm, pairing TFirstDigitForm with
 * tGroupPatternFilterModel.
 */
#include "gui/filterui/fmFlt1stDig.h"

namespace tavo {

bool TFirstDigitForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<TFirstDigitForm, tGroupPatternFilterModel>(filter, env);
}

}  // namespace tavo
