/*
 * Builds the in-last-x-draws dialog from the shared contains rows and a look-back box with a
 * numbers label at the end of its row.
 */
#include "gui/filterui/fmFltHsx.h"

#include <QLabel>

#include "platform/QtText.h"

namespace tavo {

tLastXHistoryForm::tLastXHistoryForm(tLastXFilterModel& model, QWidget* parent)
    : THistoryDialogForm(model, parent), last_(model) {
  AddContainsRows(model, edLoVal, edHiVal);
  // Leaving the look-back box reads the high box again; the refresh then shows x.
  edInLast = AddBox(
      "edInLast", [this](int d) { d > 0 ? last_.XUp() : last_.XDown(); }, [this] { return last_.X(); },
      [this](const std::string&) { last_.TypedHigh(FromQString(edHiVal->text())); });
  lbNumbers = new QLabel(this);
  lbNumbers->setObjectName("lbNumbers");
  AddRow("from the last:", edInLast, "drawings", lbNumbers);
  FinishHistoryLayout("Set recommended vakyes.");
}

void tLastXHistoryForm::ShowModel() {
  // The history form refreshes its shared parts first; the numbers label then takes the model's
  // text.
  THistoryDialogForm::ShowModel();
  lbNumbers->setText(ToQString(last_.NumbersText()));
}

bool tLastXHistoryForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteHistoryForm<tLastXHistoryForm, tLastXFilterModel>(filter, env);
}

}  // namespace tavo
