#pragma once
// The multi-hit filter dialog (kind 16) over tMultiHitFilterModel.
#include "gui/filterui/HistoryDialogForm.h"

namespace tavo {

class tMultiHitForm final : public THistoryDialogForm {
  Q_OBJECT

 public:
  explicit tMultiHitForm(tMultiHitFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; false at once without a loaded history. True on OK,
  // and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);

  TStepSpinBox* edHival = nullptr;
  TStepSpinBox* edXback = nullptr;

 private:
  tMultiHitFilterModel& hit_;
};

}  // namespace tavo
