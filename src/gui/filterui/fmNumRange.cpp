/*
 * Provides a modal dialog for choosing a lowest and a highest number, with the range rules held in
 * the model_ member, which is built from the starting values, the largest number and a minimum
 * count. Each box change reaches the model as text. When the model reports a change, ShowModel
 * writes back the box limits, any values the model cut, and the two side labels. It sets updating_
 * while doing so, so its own setValue calls do not loop back. Execute opens the dialog at the
 * pointer, kept on screen, and on OK returns what the model accepts into low and high.
 */
#include "gui/filterui/fmNumRange.h"

#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/common/CappedSpinBox.h"
#include "gui/WindowHelpers.h"
#include "gui/filterui/FilterDialogForm.h"
#include "platform/QtText.h"

namespace tavo {

// Moves pos left and up just enough for a box of the given size to fit in area, but never past
// area's top-left corner; e.g. with area 0,0 1920x1040, size 300x100 and pos 1800,1000, the result
// is 1620,940. A box larger than the area ends at the top-left corner.
QPoint KeepInside(const QPoint& pos, const QSize& size, const QRect& area) {
  int x = std::min(pos.x(), area.x() + area.width() - size.width());
  int y = std::min(pos.y(), area.y() + area.height() - size.height());
  x = std::max(x, area.x());
  y = std::max(y, area.y());
  return {x, y};
}

TNumRangeForm::TNumRangeForm(std::int32_t low, std::int32_t high, std::int32_t maxNumber, std::int32_t minCount,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(low, high, maxNumber, minCount) {
  setWindowTitle("Set Number Range");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(this);
  panel->setObjectName("pnRange");
  // Without WA_StyledBackground, the plain QWidget would not paint the red background set in the
  // style sheet.
  panel->setAttribute(Qt::WA_StyledBackground, true);
  panel->setStyleSheet("#pnRange { background: #C00000; } QLabel { color: white; font-weight: bold; }");
  auto* rows = new QGridLayout(panel);
  rows->setContentsMargins(14, 12, 14, 12);
  rows->setHorizontalSpacing(10);
  auto label = [panel](const char* name, const QString& text) {
    auto* l = new QLabel(text, panel);
    l->setObjectName(name);
    return l;
  };
  auto box = [panel](const char* name) {
    auto* b = new TCappedSpinBox(panel);
    b->setObjectName(name);
    // The limits follow a typed value when it is taken (Enter, leaving the box), not at
    // every keystroke; a value outside them is brought to the nearest (one above the
    // maximum to the maximum, whatever its digits).
    b->setKeyboardTracking(false);
    b->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    b->setMinimumWidth(70);
    return b;
  };
  Label1 = label("Label1", "Lowest Number:");
  sbLow = box("sbLow");
  lbLowest = label("lbLowest", "");
  Label2 = label("Label2", "Highest Number:");
  sbHigh = box("sbHigh");
  lbHighest = label("lbHighest", "");
  rows->addWidget(Label1, 0, 0);
  rows->addWidget(sbLow, 0, 1);
  rows->addWidget(lbLowest, 0, 2);
  rows->addWidget(Label2, 1, 0);
  rows->addWidget(sbHigh, 1, 1);
  rows->addWidget(lbHighest, 1, 2);
  outer->addWidget(panel);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(14, 8, 14, 10);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);  // Enter in either box is OK
  // Cancel does not become the default when it has focus; Enter on a focused button is handled in
  // keyPressEvent.
  btnCancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  outer->addLayout(buttons);

  // The boxes are filled before any signal is connected, so the first fill raises no sbChange.
  ShowModel(true);
  connect(sbLow, &QSpinBox::valueChanged, this, [this] { sbChange(); });
  connect(sbHigh, &QSpinBox::valueChanged, this, [this] { sbChange(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The dialog is fixed at its laid-out size.
  setFixedSize(sizeHint());
}

bool TNumRangeForm::Execute(std::int32_t& low, std::int32_t& high, std::int32_t maxNumber, std::int32_t minCount) {
  TNumRangeForm form(low, high, maxNumber, minCount, DialogOwnerWindow());
  const QPoint pos = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(pos);
  // When the pointer is on no screen, the primary screen is used; with no screen at all, the
  // pointer position is used as it stands.
  if (!screen) screen = QGuiApplication::primaryScreen();
  form.move(screen ? KeepInside(pos, form.size(), screen->availableGeometry()) : pos);
  // Cancel or closing the window returns false without touching low and high.
  if (form.exec() != QDialog::Accepted) return false;
  // Even after OK, the result is what the model's Accept returns for the two box values.
  return form.Result(low, high);
}

bool TNumRangeForm::Result(std::int32_t& low, std::int32_t& high) const {
  return model_.Accept(sbLow->value(), sbHigh->value(), low, high);
}

void TNumRangeForm::sbChange() {
  // Skips the valueChanged signals raised by ShowModel's own setRange and setValue calls.
  if (updating_) return;
  // The model gets the text of both boxes without prefix or suffix; only a change it reports
  // refreshes the form, and then values are written only where they differ.
  if (model_.Change(FromQString(sbLow->cleanText()), FromQString(sbHigh->cleanText()))) ShowModel(false);
}

void TNumRangeForm::ShowModel(bool values) {
  updating_ = true;
  // The limits are set before the values, because setRange can itself move a value, which is then
  // compared with the model below.
  sbLow->setRange(model_.LowMin(), model_.LowMax());
  sbHigh->setRange(model_.HighMin(), model_.HighMax());
  // The model cuts values; the boxes show what it holds.
  if (values || sbLow->value() != model_.Low()) sbLow->setValue(model_.Low());
  if (values || sbHigh->value() != model_.High()) sbHigh->setValue(model_.High());
  lbLowest->setText(ToQString(model_.LowestLabel()));
  lbHighest->setText(ToQString(model_.HighestLabel()));
  updating_ = false;
}

void TNumRangeForm::btnOKClick() {
  // A value still being typed is taken as it stands.
  sbLow->interpretText();
  sbHigh->interpretText();
  accept();
}

void TNumRangeForm::keyPressEvent(QKeyEvent* event) {
  // Enter on a button presses it; in a box it is OK.
  if (PressFocusedButton(this, event)) return;
  QDialog::keyPressEvent(event);
}

}  // namespace tavo
