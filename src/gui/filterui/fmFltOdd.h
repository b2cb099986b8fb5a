#pragma once
// The odd/even filter dialog (kind 2) over tOddLowFilterModel.
#include "filterui/OddLowFilterModel.h"
#include "gui/filterui/PatternDialogForm.h"

namespace tavo {

class TOddFilterForm final : public TPatternDialogForm {
  Q_OBJECT

 public:
  explicit TOddFilterForm(tOddLowFilterModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);
};

// The column widths of the kinds 2 and 3.
inline constexpr TPatternDialogForm::tWidths kOddLowWidths = {20, 170, 60, 60, 60};

}  // namespace tavo
