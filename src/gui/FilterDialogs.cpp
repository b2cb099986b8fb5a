/*
 * Hooks the Qt forms into the filter kind table: the sum, odd and low kinds get their own forms,
 * and the three cut kinds share one form.
 */
#include "gui/FilterDialogs.h"

#include "filterui/FilterKinds.h"
#include "gui/fmFltCut.h"
#include "gui/fmFltLow.h"
#include "gui/fmFltOdd.h"
#include "gui/fmFltSum.h"

namespace tavo {

void RegisterFilterDialogs() {
  FilterKindEntry(ftSums).Execute = &TSumFilterForm::Execute;
  FilterKindEntry(ftOdd).Execute = &TOddFilterForm::Execute;
  FilterKindEntry(ftLow).Execute = &TLowFilterForm::Execute;
  FilterKindEntry(ftKeepEveryNth).Execute = &tCutForm::Execute;
  FilterKindEntry(ftOmitEveryNth).Execute = &tCutForm::Execute;
  FilterKindEntry(ftRandomPct).Execute = &tCutForm::Execute;
}

}  // namespace tavo
