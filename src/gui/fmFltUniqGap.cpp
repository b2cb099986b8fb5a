/*
 * The unique-gaps range filter dialog: the shared range form with unique-gap texts and a gap
 * tooltip, run over a tValueRangeFilterModel.
 */
#include "gui/fmFltUniqGap.h"

#include <QLabel>

namespace tavo {

namespace {

tRangeFormTexts UniqGapTexts() {
  tRangeFormTexts t;
  t.TopMsg = "Omit combinations with a total number of unique gaps";
  t.TopNote = "outside these limits:";
  t.LowCaption = "Low Unique Gaps:";
  t.HighCaption = "High Unique Gaps:";
  t.SharePrefix = "This range includes ";
  t.ShareSuffix = "% of combinations.";
  t.ShareNote = "(approximation)";
  t.ShareBoxName = "edPercent";
  return t;
}

}  // namespace

TUniqGapFilterForm::TUniqGapFilterForm(tValueRangeFilterModel& model, QWidget* parent)
    : TRangeDialogForm(model, UniqGapTexts(), parent) {
  // The same gap definition that the gap dialog shows as its tooltip.
  lbTopMsg->setToolTip(
      "A gap is the count of numbers that could be placed between two consecutive numbers in a combination. Ex: the "
      "gap between 01 and 02 is zero and between 01 and 10 is 8).");
  LayOut(nullptr, nullptr, "Set Recommended range.");
}

// The model is declared before the form and outlives it. Run receives the filter, and its result
// is returned.
bool TUniqGapFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  tValueRangeFilterModel model(filter, env);
  TUniqGapFilterForm form(model);
  return form.Run(filter);
}

}  // namespace tavo
