#pragma once
// The low/high filter dialog (kind 3) over tOddLowFilterModel.
#include "filterui/OddLowFilterModel.h"
#include "gui/filterui/PatternDialogForm.h"

namespace tavo {

class TLowFilterForm final : public TPatternDialogForm {
  Q_OBJECT

 public:
  explicit TLowFilterForm(tOddLowFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);
};

}  // namespace tavo
