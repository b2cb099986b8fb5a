/*
 * Sets up the odd/even dialog as a pattern form over the odd/low model, using the column widths in
 * kOddLowWidths.
 */
#include "gui/filterui/fmFltOdd.h"

namespace tavo {

TOddFilterForm::TOddFilterForm(tOddLowFilterModel& model, QWidget* parent)
    : TPatternDialogForm(model, kOddLowWidths, "Set recommended settings.", parent) {}

bool TOddFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<TOddFilterForm, tOddLowFilterModel>(filter, env);
}

}  // namespace tavo
