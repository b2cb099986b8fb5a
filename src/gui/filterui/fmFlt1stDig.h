#pragma once
// The first-digits filter dialog (kind 7) over tGroupPatternFilterModel.
#include "gui/filterui/GroupPatternForm.h"

namespace tavo {

class TFirstDigitForm final : public TGroupPatternForm {
  Q_OBJECT

 public:
  using TGroupPatternForm::TGroupPatternForm;
  // Shows the dialog for the record; true on OK, and only then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);
};

}  // namespace tavo
