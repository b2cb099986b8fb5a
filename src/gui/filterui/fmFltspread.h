#pragma once
// The spread filter dialog (kind 10) over tValueRangeFilterModel.
#include "filterui/ValueRangeFilterModel.h"
#include "gui/filterui/RangeDialogForm.h"

namespace tavo {

class tSpreadFilterForm final : public TRangeDialogForm {
  Q_OBJECT

 public:
  explicit tSpreadFilterForm(tValueRangeFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);
};

}  // namespace tavo
