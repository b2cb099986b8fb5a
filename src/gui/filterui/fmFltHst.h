#pragma once
// The in-past-draws filter dialog (kind 13) over tInPastFilterModel.
#include "gui/filterui/HistoryDialogForm.h"

namespace tavo {

class tHistoryFilterForm final : public THistoryDialogForm {
  Q_OBJECT

 public:
  explicit tHistoryFilterForm(tInPastFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; false at once without a loaded history. True on OK,
  // and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);

  TStepSpinBox* edHiVal = nullptr;
  QLabel* lbIncommon = nullptr;

 protected:
  void ShowModel() override;

 private:
  tInPastFilterModel& past_;
};

}  // namespace tavo
