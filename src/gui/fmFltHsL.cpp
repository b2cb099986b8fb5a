/*
 * The in-last history filter dialog: two boxes for the fewest and most numbers taken from the last
 * drawing, each wired to the model through step, read and typed-text callbacks.
 */
#include "gui/fmFltHsL.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavo {

tInLastHistoryForm::tInLastHistoryForm(tInLastFilterModel& model, QWidget* parent)
    : THistoryDialogForm(model, parent), last_(model) {
  AddHeading("Omit Combinations that do not contain:");
  // AddBox takes a name, a step callback, a getter for the shown value and a handler for typed
  // text. A positive d steps up, and any other d, zero included, steps down.
  edLoVal = AddBox(
      "edLoVal", [this](int d) { d > 0 ? last_.LowUp() : last_.LowDown(); }, [this] { return last_.Low(); },
      [this](const std::string& text) { last_.TypedLow(text); });
  edHiVal = AddBox(
      "edHiVal", [this](int d) { d > 0 ? last_.HighUp() : last_.HighDown(); }, [this] { return last_.High(); },
      [this](const std::string& text) { last_.TypedHigh(text); });
  AddRow("at Least:", edLoVal, "numbers");
  AddRow("and at Most:", edHiVal, "numbers");
  Body()->addWidget(CentredLabel("from the last drawing", this));
  FinishHistoryLayout("Set recommended values.");
}

bool tInLastHistoryForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  // Without a loaded history the dialog is not shown and false is returned.
  if (!env.HistoryLoaded()) return false;
  tInLastFilterModel model(filter, env);
  tInLastHistoryForm form(model);
  return form.Run(filter);
}

}  // namespace tavo
