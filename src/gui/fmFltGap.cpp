/*
 * The gap-range filter dialog: the shared range form with gap texts and a tooltip defining a gap,
 * run over a tGapFilterModel built from the filter and the environment.
 */
#include "gui/fmFltGap.h"

#include <QLabel>

namespace tavo {

namespace {

const char* const kGapHint =
    "A gap is the count of numbers that could be placed between two consecutive numbers in a combination. Ex: the "
    "gap between 01 and 02 is zero and between 01 and 10 is 8).";

tRangeFormTexts GapTexts() {
  tRangeFormTexts t;
  t.TopMsg = "Omit combinations with lowest gaps or highest gaps";
  t.TopNote = "outside these limits:";
  t.LowCaption = "Low gap minimum:";
  t.HighCaption = "High gap maximum:";
  t.SharePrefix = "This range includes ";
  t.ShareSuffix = "% of combinations.";
  t.ShareNote = "(approximation)";
  t.ShareBoxName = "edPercent";
  return t;
}

}  // namespace

TGapFilterForm::TGapFilterForm(tGapFilterModel& model, QWidget* parent) : TRangeDialogForm(model, GapTexts(), parent) {
  lbTopMsg->setToolTip(kGapHint);
  LayOut(nullptr, nullptr, "Set Recommended range.");
}

// The model is declared before the form, so it is destroyed after the form that was given it. Run
// receives the filter, and its result is returned.
bool TGapFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  tGapFilterModel model(filter, env);
  TGapFilterForm form(model);
  return form.Run(filter);
}

}  // namespace tavo
