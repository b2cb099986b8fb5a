#pragma once
// The in-last-x-draws filter dialog (kind 14) over tLastXFilterModel.
#include "gui/filterui/HistoryDialogForm.h"

namespace tavo {

class tLastXHistoryForm final : public THistoryDialogForm {
  Q_OBJECT

 public:
  explicit tLastXHistoryForm(tLastXFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; false at once without a loaded history. True on OK,
  // and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);

  TStepSpinBox* edLoVal = nullptr;
  TStepSpinBox* edHiVal = nullptr;
  TStepSpinBox* edInLast = nullptr;
  QLabel* lbNumbers = nullptr;

 protected:
  void ShowModel() override;

 private:
  tLastXFilterModel& last_;
};

}  // namespace tavo
