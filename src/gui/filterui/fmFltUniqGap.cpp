/*
 * Lays out the unique-gaps dialog as a range form with percent-share texts, with kGapHint as the
 * top hint, the same hint the low/high gaps dialog uses, and no inset panel or extra label.
 */
#include "gui/filterui/fmFltUniqGap.h"

namespace tavo {

namespace {

tRangeFormTexts UniqGapTexts() {
  tRangeFormTexts t = PercentShareTexts("Omit combinations with a total number of unique gaps", "outside these limits:",
                                        "Low Unique Gaps:", "High Unique Gaps:");
  t.TopHint = kGapHint;
  return t;
}

}  // namespace

TUniqGapFilterForm::TUniqGapFilterForm(tValueRangeFilterModel& model, QWidget* parent)
    : TRangeDialogForm(model, UniqGapTexts(), parent) {
  LayOut(nullptr, nullptr, kRecommendedRangeHint);
}

bool TUniqGapFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<TUniqGapFilterForm, tValueRangeFilterModel>(filter, env);
}

}  // namespace tavo
