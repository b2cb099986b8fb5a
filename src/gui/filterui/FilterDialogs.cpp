#include "gui/FilterDialogs.h"

#include "filterui/FilterKinds.h"
#include "gui/fmFlt1stDig.h"
#include "gui/fmFltCut.h"
#include "gui/fmFltForce.h"
#include "gui/fmFltGap.h"
#include "gui/fmFltHistRepeats.h"
#include "gui/fmFltHsL.h"
#include "gui/fmFltHst.h"
#include "gui/fmFltHsx.h"
#include "gui/fmFltLow.h"
#include "gui/fmFltMultiples.h"
#include "gui/fmFltNeighbor.h"
#include "gui/fmFltOdd.h"
#include "gui/fmFltStdDev.h"
#include "gui/fmFltSum.h"
#include "gui/fmFltUniqGap.h"
#include "gui/fmFltspread.h"
#include "gui/fmfltLastDig.h"

namespace tavo {

void RegisterFilterDialogs() {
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
  FilterKindEntry(ftKeepEveryNth).Execute = &tCutForm::Execute;
  FilterKindEntry(ftOmitEveryNth).Execute = &tCutForm::Execute;
  FilterKindEntry(ftRandomPct).Execute = &tCutForm::Execute;
}

}  // namespace tavo
