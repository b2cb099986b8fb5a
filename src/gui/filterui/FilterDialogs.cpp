/*
 * Binds each listed filter kind's registry entry to the static Execute function of its dialog
 * class. Plain assignments overwrite what an entry held before, so calling it a second time only
 * writes the same pointers again. Kinds not listed keep whatever Execute the registry already
 * gives them.
 */
#include "gui/filterui/FilterDialogs.h"

#include "filterui/FilterKinds.h"
#include "gui/filterui/fmFlt1stDig.h"
#include "gui/filterui/fmFltCut.h"
#include "gui/filterui/fmFltForce.h"
#include "gui/filterui/fmFltGap.h"
#include "gui/filterui/fmFltHistRepeats.h"
#include "gui/filterui/fmFltHsL.h"
#include "gui/filterui/fmFltHst.h"
#include "gui/filterui/fmFltHsx.h"
#include "gui/filterui/fmFltLow.h"
#include "gui/filterui/fmFltMultiples.h"
#include "gui/filterui/fmFltNeighbor.h"
#include "gui/filterui/fmFltOdd.h"
#include "gui/filterui/fmFltStdDev.h"
#include "gui/filterui/fmFltSum.h"
#include "gui/filterui/fmFltUniqGap.h"
#include "gui/filterui/fmFltspread.h"
#include "gui/filterui/fmfltLastDig.h"

namespace tavo {

void RegisterFilterDialogs() {
  // Each line stores a pointer to a function, so every form's Execute is a static member with the
  // signature the entry takes.
  FilterKindEntry(ftSums).Execute = &TSumFilterForm::Execute;
  FilterKindEntry(ftOdd).Execute = &TOddFilterForm::Execute;
  FilterKindEntry(ftLow).Execute = &TLowFilterForm::Execute;
  FilterKindEntry(ftGap).Execute = &TGapFilterForm::Execute;
  FilterKindEntry(ftNeighbors).Execute = &TNhbFilterForm::Execute;
  FilterKindEntry(ftLastDig).Execute = &tLastDigitForm::Execute;
  FilterKindEntry(ftFirstDig).Execute = &TFirstDigitForm::Execute;
  FilterKindEntry(ftMultiples).Execute = &tMultiplesForm::Execute;
  FilterKindEntry(ftUniqueGaps).Execute = &TUniqGapFilterForm::Execute;
  FilterKindEntry(ftSpread).Execute = &tSpreadFilterForm::Execute;
  FilterKindEntry(ftStdDev).Execute = &tStdDevFilterForm::Execute;
  FilterKindEntry(ftForced).Execute = &tForceNumbersForm::Execute;
  FilterKindEntry(ftInPast).Execute = &tHistoryFilterForm::Execute;
  FilterKindEntry(ftInLastX).Execute = &tLastXHistoryForm::Execute;
  FilterKindEntry(ftInLastDraw).Execute = &tInLastHistoryForm::Execute;
  FilterKindEntry(ftMultiHit).Execute = &tMultiHitForm::Execute;
  // One window, tCutForm, serves the three cutting kinds; its Execute receives the same kind of
  // filter record and environment for all three, so any difference between the kinds comes from
  // those arguments.
  FilterKindEntry(ftKeepEveryNth).Execute = &tCutForm::Execute;
  FilterKindEntry(ftOmitEveryNth).Execute = &tCutForm::Execute;
  FilterKindEntry(ftRandomPct).Execute = &tCutForm::Execute;
}

}  // namespace tavo
