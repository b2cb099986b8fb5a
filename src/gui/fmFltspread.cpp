/*
 * The spread range filter dialog: the shared range form with spread texts and a hint explaining
 * spread, run over a tValueRangeFilterModel.
 */
#include "gui/fmFltspread.h"

#include <QLabel>

namespace tavo {

namespace {

tRangeFormTexts SpreadTexts() {
  tRangeFormTexts t;
  t.TopMsg = "Omit combinations with a spread outside these limits:";
  t.TopNote = "(Spread is one more than the difference between the highest and lowest numbers)";
  t.LowCaption = "Low Spread:";
  t.HighCaption = "High Spread:";
  t.SharePrefix = "This range includes ";
  t.ShareSuffix = "% of combinations.";
  t.ShareNote = "(approximation)";
  t.ShareBoxName = "edPercent";
  return t;
}

}  // namespace

tSpreadFilterForm::tSpreadFilterForm(tValueRangeFilterModel& model, QWidget* parent)
    : TRangeDialogForm(model, SpreadTexts(), parent) {
  // One hint, set on both the top message and the top note.
  const QString hint =
      "Spread is range of numbers between the lowest and highest numbers. It is computed as the difference between "
      "the highest and the lowest numbers in a combination plus 1. This makes the highest spread the same as the "
      "poolsize.";
  lbTopMsg->setToolTip(hint);
  lbTopNote->setToolTip(hint);
  LayOut(nullptr, nullptr, "Set Recommended range.");
}

// The model is declared before the form and outlives it. Run receives the filter, and its result
// is returned.
bool tSpreadFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  tValueRangeFilterModel model(filter, env);
  tSpreadFilterForm form(model);
  return form.Run(filter);
}

}  // namespace tavo
