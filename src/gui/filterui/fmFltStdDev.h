#pragma once
// The standard-deviation filter dialog (kind 11) over tValueRangeFilterModel.
#include "filterui/ValueRangeFilterModel.h"
#include "gui/filterui/RangeDialogForm.h"

namespace tavo {

class tStdDevFilterForm final : public TRangeDialogForm {
  Q_OBJECT

 public:
  explicit tStdDevFilterForm(tValueRangeFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);
};

}  // namespace tavo
