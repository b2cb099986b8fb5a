#pragma once
// The low/high gaps filter dialog (kind 4) over tGapFilterModel.
#include "filterui/GapFilterModel.h"
#include "gui/filterui/RangeDialogForm.h"

namespace tavo {

class TGapFilterForm final : public TRangeDialogForm {
  Q_OBJECT

 public:
  explicit TGapFilterForm(tGapFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);
};

}  // namespace tavo
