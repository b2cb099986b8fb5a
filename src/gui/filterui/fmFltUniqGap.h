#pragma once
// The unique-gaps filter dialog (kind 9) over tValueRangeFilterModel.
#include "filterui/ValueRangeFilterModel.h"
#include "gui/filterui/RangeDialogForm.h"

namespace tavo {

class TUniqGapFilterForm final : public TRangeDialogForm {
  Q_OBJECT

 public:
  explicit TUniqGapFilterForm(tValueRangeFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);
};

}  // namespace tavo
