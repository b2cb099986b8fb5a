/*
 * Builds the window shared by the history dialogs over a tHistoryFilterModel. Each box made by
 * AddBox is kept in boxes_ with three things: its step action, a getter for the value it shows,
 * and an optional handler for typed text. A button step changes the model, then ShowModel
 * refreshes the effect labels. Typed text reaches the model when editing ends or when OK is
 * pressed. The model's WriteBoxes callback writes every box back from its getter. FilterKey keeps
 * characters the model refuses out of the boxes.
 */
#include "gui/filterui/HistoryDialogForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace tavo {

THistoryDialogForm::THistoryDialogForm(tHistoryFilterModel& model, QWidget* parent)
    : TFilterDialogForm(model, parent), history_(model) {
  lbEffectOn = CentredLabel(QString(), this);
  lbEffectOn->setObjectName("lbEffectOn");
  lbWouldOmit = CentredLabel(QString(), this);
  lbWouldOmit->setObjectName("lbWouldOmit");
  // The refresh writes every box with the updating flag set.
  history_.WriteBoxes = [this] {
    for (const tBox& b : boxes_) b.Box->setValue(b.Shown());
  };
}

TStepSpinBox* THistoryDialogForm::AddBox(const char* name, tStep step, std::function<std::int32_t()> shown,
                                         tTyped typed) {
  auto* box = new TStepSpinBox(this);
  box->setObjectName(name);
  box->setAlignment(Qt::AlignRight);
  box->setFixedWidth(60);
  // A positive d means up. The step runs first so that ShowModel reads the model after the change.
  box->OnStep = [this, step](int d) {
    step(d);
    ShowModel();
  };
  boxes_.push_back({box, std::move(shown), std::move(typed)});
  // The lambda captures the index, not a pointer or reference, because later push_back calls can
  // reallocate boxes_ and leave a pointer to an element dangling.
  const std::size_t index = boxes_.size() - 1;
  connect(box, &QAbstractSpinBox::editingFinished, this, [this, index] { TakeTyped(boxes_[index]); });
  return box;
}

QLabel* THistoryDialogForm::AddHeading(const QString& text) {
  QLabel* label = CentredLabel(text, this);
  Body()->addWidget(label);
  return label;
}

void THistoryDialogForm::AddRow(const QString& caption, TStepSpinBox* box, const QString& units, QLabel* after) {
  // The grid is made on the first row and placed between two stretches so the rows stay centred.
  // Later rows go below it at rowCount().
  if (rows_ == nullptr) {
    rows_ = new QGridLayout;
    rows_->setHorizontalSpacing(5);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(rows_);
    centred->addStretch(1);
    Body()->addLayout(centred);
  }
  const int row = rows_->rowCount();
  rows_->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
  rows_->addWidget(box, row, 1);
  rows_->addWidget(new QLabel(units, this), row, 2, Qt::AlignLeft);
  // The fourth column is filled only when an after label is given; rows without one leave that
  // cell empty.
  if (after != nullptr) rows_->addWidget(after, row, 3, Qt::AlignLeft);
}

void THistoryDialogForm::AddContainsRows(tContainsFilterModel& model, TStepSpinBox*& low, TStepSpinBox*& high) {
  AddHeading("Omit Combinations that do not contain:");
  // The lambdas capture model by reference, so the model must outlive this form. In each step, d >
  // 0 calls the Up action and any other d calls the Down action.
  low = AddBox(
      "edLoVal", [&model](int d) { d > 0 ? model.LowUp() : model.LowDown(); }, [&model] { return model.Low(); },
      [&model](const std::string& text) { model.TypedLow(text); });
  high = AddBox(
      "edHiVal", [&model](int d) { d > 0 ? model.HighUp() : model.HighDown(); }, [&model] { return model.High(); },
      [&model](const std::string& text) { model.TypedHigh(text); });
  AddRow("at Least:", low, "numbers");
  AddRow("and at Most:", high, "numbers");
}

void THistoryDialogForm::FinishHistoryLayout(const QString& defaultHint) {
  Body()->addSpacing(6);
  Body()->addWidget(lbEffectOn);
  Body()->addWidget(lbWouldOmit);
  FinishLayout(defaultHint);
  UseRedPanels();
}

void THistoryDialogForm::ShowModel() {
  const bool effect = history_.EffectVisible();
  lbEffectOn->setVisible(effect);
  lbWouldOmit->setVisible(effect);
  if (effect) {
    lbEffectOn->setText(ToQString(history_.EffectOnText()));
    lbWouldOmit->setText(ToQString(history_.WouldOmitText()));
    // Room is reserved for the widest text the model reports for this label, not only for the text
    // shown now.
    ReserveWidth(lbWouldOmit, {history_.WouldOmitWidest()});
  }
}

void THistoryDialogForm::TakeTyped(const tBox& b) {
  // A box without a typed handler ignores typing. While the model is writing the boxes, text
  // changes are not taken as user input.
  if (!b.Typed || history_.Updating()) return;
  const std::string text = FromQString(b.Box->text());
  // Text equal to the shown value is skipped, so leaving a box unchanged does nothing. For
  // example, "12" is skipped when Shown() is 12.
  if (text == std::to_string(b.Shown())) return;
  b.Typed(text);
  ShowModel();
}

void THistoryDialogForm::OkClicked() {
  // A value typed into a box that still has the focus counts as if it had left the box.
  for (const tBox& b : boxes_) TakeTyped(b);
  TFilterDialogForm::OkClicked();
}

bool THistoryDialogForm::FilterKey(QObject* watched, QKeyEvent* event) {
  bool box = false;
  for (const tBox& b : boxes_)
    if (watched == b.Box || watched == b.Box->findChild<QLineEdit*>()) box = true;
  // Only keys aimed at a registered box or at its inner line edit are examined; keys for any other
  // widget return false.
  if (!box) return false;
  // Tab and Backtab pass so the focus can move between controls.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  const QString text = event->text();
  // Keys without text, such as arrows or bare modifiers, pass unchecked.
  if (text.isEmpty()) return false;
  // The digits 0 to 9 only.
  const QChar c = text.at(0);
  // Characters above 127 are refused before the cast to char could truncate them; the model's
  // AcceptsChar decides for the rest.
  return c.unicode() > 127 || !tHistoryFilterModel::AcceptsChar(static_cast<char>(c.unicode()));
}

}  // namespace tavo
