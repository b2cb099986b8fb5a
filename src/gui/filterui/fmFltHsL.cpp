/*
 * Builds the in-last-draw dialog from the history form's shared contains rows, which fill edLoVal
 * and edHiVal, and puts a closing line beneath them.
 */
#include "gui/filterui/fmFltHsL.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavo {

tInLastHistoryForm::tInLastHistoryForm(tInLastFilterModel& model, QWidget* parent)
    : THistoryDialogForm(model, parent) {
  AddContainsRows(model, edLoVal, edHiVal);
  Body()->addWidget(CentredLabel("from the last drawing", this));
  FinishHistoryLayout("Set recommended values.");
}

bool tInLastHistoryForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteHistoryForm<tInLastHistoryForm, tInLastFilterModel>(filter, env);
}

}  // namespace tavo
