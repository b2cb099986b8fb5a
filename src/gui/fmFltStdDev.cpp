/*
 * The standard-deviation range filter dialog: the shared range form with its own texts, run over a
 * tValueRangeFilterModel.
 */
#include "gui/fmFltStdDev.h"

namespace tavo {

namespace {

tRangeFormTexts StdDevTexts() {
  tRangeFormTexts t;
  t.TopMsg = "Omit combinations with a Standard Deviation";
  t.TopNote = "Outside these limits:";
  t.LowCaption = "Lowest:";
  t.HighCaption = "Highest:";
  t.SharePrefix = "This range includes ";
  t.ShareSuffix = "% of combinations.";
  t.ShareNote = "(approximation)";
  t.ShareBoxName = "edPercent";
  return t;
}

}  // namespace

tStdDevFilterForm::tStdDevFilterForm(tValueRangeFilterModel& model, QWidget* parent)
    : TRangeDialogForm(model, StdDevTexts(), parent) {
  LayOut(nullptr, nullptr, "Set Recommended range.");
}

// The model is declared before the form and outlives it. Run receives the filter, and its result
// is returned.
bool tStdDevFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  tValueRangeFilterModel model(filter, env);
  tStdDevFilterForm form(model);
  return form.Run(filter);
}

}  // namespace tavo
