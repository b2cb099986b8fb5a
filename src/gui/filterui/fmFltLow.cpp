/*
 * Sets up the low/high dialog as a pattern form over the odd/low model, with the column widths it
 * shares with the odd/even dialog.
 */
#include "gui/filterui/fmFltLow.h"

#include "gui/filterui/fmFltOdd.h"

namespace tavo {

TLowFilterForm::TLowFilterForm(tOddLowFilterModel& model, QWidget* parent)
    : TPatternDialogForm(model, kOddLowWidths, "Set recommended Settings.", parent) {}

bool TLowFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<TLowFilterForm, tOddLowFilterModel>(filter, env);
}

}  // namespace tavo
