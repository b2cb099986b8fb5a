/*
 * Lays out the spread dialog as a range form with percent-share texts whose second line defines
 * spread.
 */
#include "gui/filterui/fmFltspread.h"

namespace tavo {

namespace {

tRangeFormTexts SpreadTexts() {
  tRangeFormTexts t = PercentShareTexts(
      "Omit combinations with a spread outside these limits:",
      "(Spread is one more than the difference between the highest and lowest numbers)", "Low Spread:", "High Spread:");
  // One text serves as both the top hint and the note hint; e.g. for the combination 3, 9, 17 the
  // spread is 17 - 3 + 1 = 15.
  t.TopHint = t.NoteHint =
      "Spread is range of numbers between the lowest and highest numbers. It is computed as the difference between "
      "the highest and the lowest numbers in a combination plus 1. This makes the highest spread the same as the "
      "poolsize.";
  return t;
}

}  // namespace

tSpreadFilterForm::tSpreadFilterForm(tValueRangeFilterModel& model, QWidget* parent)
    : TRangeDialogForm(model, SpreadTexts(), parent) {
  LayOut(nullptr, nullptr, kRecommendedRangeHint);
}

bool tSpreadFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<tSpreadFilterForm, tValueRangeFilterModel>(filter, env);
}

}  // namespace tavo
