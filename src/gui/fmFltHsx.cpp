/*
 * The last-x history filter dialog: the same two count boxes as the in-last form, plus a look-back
 * box for the number of drawings and a label showing the model's numbers text, refreshed in
 * ShowModel.
 */
#include "gui/fmFltHsx.h"

#include <QLabel>

#include "platform/QtText.h"

namespace tavo {

tLastXHistoryForm::tLastXHistoryForm(tLastXFilterModel& model, QWidget* parent)
    : THistoryDialogForm(model, parent), last_(model) {
  AddHeading("Omit Combinations that do not contain:");
  edLoVal = AddBox(
      "edLoVal", [this](int d) { d > 0 ? last_.LowUp() : last_.LowDown(); }, [this] { return last_.Low(); },
      [this](const std::string& text) { last_.TypedLow(text); });
  edHiVal = AddBox(
      "edHiVal", [this](int d) { d > 0 ? last_.HighUp() : last_.HighDown(); }, [this] { return last_.High(); },
      [this](const std::string& text) { last_.TypedHigh(text); });
  // Leaving the look-back box reads the high box again; the refresh then shows x.
  edInLast = AddBox(
      "edInLast", [this](int d) { d > 0 ? last_.XUp() : last_.XDown(); }, [this] { return last_.X(); },
      [this](const std::string&) { last_.TypedHigh(FromQString(edHiVal->text())); });
  // Made here and passed to AddRow as the extra widget of the look-back row.
  lbNumbers = new QLabel(this);
  lbNumbers->setObjectName("lbNumbers");
  AddRow("at Least:", edLoVal, "numbers");
  AddRow("and at Most:", edHiVal, "numbers");
  AddRow("from the last:", edInLast, "drawings", lbNumbers);
  FinishHistoryLayout("Set recommended vakyes.");
}

// The base refresh runs first, then this label is updated from the model.
void tLastXHistoryForm::ShowModel() {
  THistoryDialogForm::ShowModel();
  lbNumbers->setText(ToQString(last_.NumbersText()));
}

bool tLastXHistoryForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  // Without a loaded history the dialog is not shown and false is returned.
  if (!env.HistoryLoaded()) return false;
  tLastXFilterModel model(filter, env);
  tLastXHistoryForm form(model);
  return form.Run(filter);
}

}  // namespace tavo
