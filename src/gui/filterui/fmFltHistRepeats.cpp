/*
 * Builds the multi-hit dialog from the history form's parts: a heading and two boxes. Each box is
 * given its spin step, the model value it shows and its typed-text handler.
 */
#include "gui/filterui/fmFltHistRepeats.h"

#include <QLabel>

namespace tavo {

tMultiHitForm::tMultiHitForm(tMultiHitFilterModel& model, QWidget* parent)
    : THistoryDialogForm(model, parent), hit_(model) {
  AddHeading("Omit Combinations with numbers that have hit");
  edHival = AddBox(
      "edHival", [this](int d) { d > 0 ? hit_.HitsUp() : hit_.HitsDown(); }, [this] { return hit_.High(); },
      [this](const std::string& text) { hit_.TypedHits(text); });
  edXback = AddBox(
      "edXback", [this](int d) { d > 0 ? hit_.XUp() : hit_.XDown(); }, [this] { return hit_.X(); },
      [this](const std::string& text) { hit_.TypedX(text); });
  // The hits row comes before the look-back row, and both rows are added only after both boxes
  // exist.
  AddRow("more than:", edHival, "times");
  AddRow("in the past:", edXback, "drawings.");
  FinishHistoryLayout("Set Recommended values.");
}

bool tMultiHitForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteHistoryForm<tMultiHitForm, tMultiHitFilterModel>(filter, env);
}

}  // namespace tavo
