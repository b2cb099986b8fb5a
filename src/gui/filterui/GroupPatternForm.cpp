/*
 * Passes the group widths and the model's default hint to the pattern form; the grid's width comes
 * from the model and ignores the width the columns need.
 */
#include "gui/filterui/GroupPatternForm.h"

#include "platform/QtText.h"

namespace tavo {

TGroupPatternForm::TGroupPatternForm(tGroupPatternFilterModel& model, QWidget* parent)
    : TPatternDialogForm(model, kGroupPatternWidths, ToQString(model.DefaultHint()), parent), group_(model) {}

int TGroupPatternForm::GridWidth(int) const { return group_.GridWidth(); }

}  // namespace tavo
