/*
 * Builds the in-past-draws dialog: one high box wired to the model's step, value and typed
 * handlers, and an in-common line placed under it.
 */
#include "gui/filterui/fmFltHst.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace tavo {

tHistoryFilterForm::tHistoryFilterForm(tInPastFilterModel& model, QWidget* parent)
    : THistoryDialogForm(model, parent), past_(model) {
  AddHeading("Omit combinations that contain:");
  edHiVal = AddBox(
      "edHiVal", [this](int d) { d > 0 ? past_.HighUp() : past_.HighDown(); }, [this] { return past_.High(); },
      [this](const std::string& text) { past_.TypedHigh(text); });
  AddRow("More than:", edHiVal, "numbers");
  lbIncommon = CentredLabel(QString(), this);
  lbIncommon->setObjectName("lbIncommon");
  Body()->addWidget(lbIncommon);
  FinishHistoryLayout("Set Recommended Values");
}

void tHistoryFilterForm::ShowModel() {
  // The history form's refresh runs first, and only after it is the extra in-common line set from
  // the model.
  THistoryDialogForm::ShowModel();
  lbIncommon->setText(ToQString(past_.IncommonText()));
}

bool tHistoryFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteHistoryForm<tHistoryFilterForm, tInPastFilterModel>(filter, env);
}

}  // namespace tavo
