/*
 * Sets up the standard-deviation dialog as a range form with percent-share texts for its lowest
 * and highest limits, and adds no inset panel or extra label.
 */
#include "gui/filterui/fmFltStdDev.h"

namespace tavo {

tStdDevFilterForm::tStdDevFilterForm(tValueRangeFilterModel& model, QWidget* parent)
    : TRangeDialogForm(model,
                       PercentShareTexts("Omit combinations with a Standard Deviation", "Outside these limits:",
                                         "Lowest:", "Highest:"),
                       parent) {
  LayOut(nullptr, nullptr, kRecommendedRangeHint);
}

bool tStdDevFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<tStdDevFilterForm, tValueRangeFilterModel>(filter, env);
}

}  // namespace tavo
