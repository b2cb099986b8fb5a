#pragma once
// The sum filter dialog (kind 1) over tSumFilterModel.
#include "filterui/SumFilterModel.h"
#include "gui/filterui/RangeDialogForm.h"

class QFrame;
class QLabel;

namespace tavo {

class TSumFilterForm final : public TRangeDialogForm {
  Q_OBJECT

 public:
  explicit TSumFilterForm(tSumFilterModel& model, QWidget* parent = nullptr);

  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);

  QFrame* pnInset = nullptr;
  QLabel* lbStruc = nullptr;
  QLabel* lbComb = nullptr;
  QLabel* lbLowSum = nullptr;
  QLabel* lbMidSum = nullptr;
  QLabel* lbHighSum = nullptr;
  QLabel* lbBalanced = nullptr;

 protected:
  void ShowModel() override;

 private:
  tSumFilterModel& sum_;
};

}  // namespace tavo
