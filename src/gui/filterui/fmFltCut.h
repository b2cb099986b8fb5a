#pragma once
// The dialog of the kinds 17 (keep every Nth), 18 (omit every Nth) and 19 (random
// reduce) over tCutFilterModel: red panels, N with its spin buttons, the reduction of the
// wheel and the effect on past draws; no Default button.
#include "filterui/CutFilterModel.h"
#include "gui/filterui/FilterDialogForm.h"

class QLabel;

namespace tavo {

class tCutForm final : public TFilterDialogForm {
  Q_OBJECT

 public:
  explicit tCutForm(tCutFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for a record of kind 17, 18 or 19; true on OK, and only then is the
  // record changed. A box reading 0 closes as Cancel.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);

  QLabel* lbTopMsg = nullptr;
  TStepSpinBox* edXBack = nullptr;
  QLabel* lbUnits = nullptr;
  QLabel* lbEffects = nullptr;
  QLabel* lbCombLeft = nullptr;
  QLabel* lbEffectOn = nullptr;
  QLabel* lbWouldOmit = nullptr;

 protected:
  void ShowModel() override;
  void OkClicked() override;
  bool FilterKey(QObject* watched, QKeyEvent* event) override;

 private:
  tCutFilterModel& cut_;
};

}  // namespace tavo
