/*
 * Lays out the low/high gaps dialog as a range form with percent-share texts, changing only the
 * top hint to kGapHint and adding no inset panel or extra label.
 */
#include "gui/filterui/fmFltGap.h"

namespace tavo {

namespace {

tRangeFormTexts GapTexts() {
  tRangeFormTexts t = PercentShareTexts("Omit combinations with lowest gaps or highest gaps", "outside these limits:",
                                        "Low gap minimum:", "High gap maximum:");
  t.TopHint = kGapHint;
  return t;
}

}  // namespace

TGapFilterForm::TGapFilterForm(tGapFilterModel& model, QWidget* parent) : TRangeDialogForm(model, GapTexts(), parent) {
  LayOut(nullptr, nullptr, kRecommendedRangeHint);
}

bool TGapFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<TGapFilterForm, tGapFilterModel>(filter, env);
}

}  // namespace tavo
