/*
 * Base of the filter dialogs: it holds a working copy of the record and the environment. Open
 * settles whether the history is usable before the subclass's Init runs. Default and ProposeIfNew
 * let the subclass propose values only when the pick size and highest number allow at least one
 * combination.
 */
#include "filterui/FilterDialogModel.h"

#include "history/cvhu.h"

namespace tavo {

int FilterHelpContext(int kind) {
  if (kind < 1 || kind > 19) return 0;
  // Kinds 1 to 19 map to 10600, 10605 and so on (kind 5 gives 10620); any other kind gives 0.
  return 10600 + 5 * (kind - 1);
}

std::string FilterDialogCaption(const tFilterRec& filter) { return FilterTypeName(filter) + " Filter"; }

bool IsNewFilterRecord(const tFilterRec& filter) {
  // A record counts as new while the fields its kind fills are still empty or zero.
  switch (filter.FilterType) {
    case ftOdd:
    case ftLow:
      return filter.Choices.Empty();
    case ftNeighbors:
    case ftLastDig:
    case ftFirstDig:
    case ftMultiples:
      return filter.Choices.Empty() && filter.High == 0;
    case ftKeepEveryNth:
    case ftOmitEveryNth:
    case ftRandomPct:
      return filter.xback == 0;
    default:
      return filter.High == 0;
  }
}

tFilterDialogModel::tFilterDialogModel(const tFilterRec& filter, const tFilterDialogEnv& env)
    : working_(filter), env_(env) {}

bool tFilterDialogModel::ComputeHistoryUsable() const {
  const tCvh* h = History();
  // Only a history whose main count equals the pick size serves. tCutFilterModel overrides this to
  // accept any loaded history.
  return h != nullptr && h->MainCount() == working_.PickSize;
}

void tFilterDialogModel::Open() {
  // This is set before Init so that Init can read HistoryUsable.
  historyUsable_ = ComputeHistoryUsable();
  Init();
  opened_ = true;
}

void tFilterDialogModel::ShowHelp() const {
  if (env_.Help) env_.Help(HelpContext());
}

void tFilterDialogModel::Default() {
  if (FieldHasCombinations()) Propose();
  Refresh();
}

bool tFilterDialogModel::FieldHasCombinations() const {
  return CombinationsOrZero(working_.MaxNumber, working_.PickSize) > 0;
}

void tFilterDialogModel::ProposeIfNew() {
  if (IsNewFilterRecord(working_) && FieldHasCombinations()) Propose();
}

}  // namespace tavo
