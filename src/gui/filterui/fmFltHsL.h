#pragma once
// The in-last-draw filter dialog (kind 15) over tInLastFilterModel.
#include "gui/filterui/HistoryDialogForm.h"

namespace tavo {

class tInLastHistoryForm final : public THistoryDialogForm {
  Q_OBJECT

 public:
  explicit tInLastHistoryForm(tInLastFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; false at once without a loaded history. True on OK,
  // and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);

  TStepSpinBox* edLoVal = nullptr;
  TStepSpinBox* edHiVal = nullptr;
};

}  // namespace tavo
