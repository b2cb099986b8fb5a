#pragma once
// The window the group-pattern dialogs (kinds 5 to 8) share over tGroupPatternFilterModel:
// a pattern grid with columns of 20, 190, 60, 60 and 60 pixels, 395 pixels wide, or 415
// when it scrolls, with the totals row fixed below it.
#include "filterui/GroupPatternFilterModel.h"
#include "gui/filterui/PatternDialogForm.h"

namespace tavo {

inline constexpr TPatternDialogForm::tWidths kGroupPatternWidths = {20, 190, 60, 60, 60};

class TGroupPatternForm : public TPatternDialogForm {
  Q_OBJECT

 public:
  explicit TGroupPatternForm(tGroupPatternFilterModel& model, QWidget* parent = nullptr);

  tGroupPatternFilterModel& GroupModel() const { return group_; }

 protected:
  int GridWidth(int needed) const override;

 private:
  tGroupPatternFilterModel& group_;
};

}  // namespace tavo
