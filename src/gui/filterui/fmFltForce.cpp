/*
 * Builds the force-numbers dialog and its number pad over one shared tForceNumbersModel. The pad
 * paints the cells the model describes and hands each press, move, release and leave to the model.
 * The form wires the spin steps and typed text of the two bound boxes to the model, and the model
 * writes the box values back through WriteBounds. Each model change comes back through Changed,
 * which refreshes the form only once the model reports it is opened. OK first hands over any text
 * still in the boxes, then lets the model choose between Cancel, OK and staying open.
 */
#include "gui/filterui/fmFltForce.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/QorUtilsText.h"
#include "gui/QtPrinter.h"
#include "platform/QtText.h"

namespace tavo {

// ---- TForceNumberPad

TForceNumberPad::TForceNumberPad(tForceNumbersModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("BoxPad");
  setMouseTracking(true);
  Resize();
}

// The height is fixed, but the width comes from the model, so it is read again on every ShowModel.
void TForceNumberPad::Resize() { setFixedSize(model_.PadWidth(), tForceNumbersModel::kPadHeight); }

void TForceNumberPad::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ColorRefToQColor(padcolors::kTeal));
  QFont f = font();
  f.setPointSize(9);
  p.setFont(f);
  // Only numbers from 0 to 99 are drawn, whatever range the model reports, and of those only the
  // cells the model marks as shown; e.g. a range of 1 to 49 paints at most 49 cells.
  for (int n = std::max(model_.RangeLow(), 0); n <= std::min(model_.RangeHigh(), 99); ++n) {
    const tForceNumbersModel::tCellLook look = model_.CellLook(n);
    if (!look.Shown) continue;
    const tForceNumbersModel::tCellRect r = tForceNumbersModel::CellRect(n);
    // QRect takes a width and a height, so the model's right and bottom edges are turned into
    // extents.
    const QRect cell(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    p.fillRect(cell, ColorRefToQColor(look.Background));
    p.setPen(ColorRefToQColor(look.Text));
    // The text starts where the model places it and is bounded inside the cell, short of its right
    // and bottom edges.
    const QRect text(tForceNumbersModel::TextX(n), tForceNumbersModel::TextY(n), cell.right() - r.Left - 4,
                     cell.height() - 3);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, ToQString(TwoDigits(n)));
  }
}

void TForceNumberPad::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Only the left button reaches the model as a press; moves are passed on with any button or
  // none, since mouse tracking is on.
  if (event->button() == Qt::LeftButton) model_.MouseDown(at.x(), at.y());
}

void TForceNumberPad::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  model_.MouseMove(at.x(), at.y());
}

void TForceNumberPad::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) model_.MouseUp(at.x(), at.y());
}

void TForceNumberPad::leaveEvent(QEvent* event) {
  // The model hears that the pointer has gone before QWidget does its own handling.
  model_.MouseLeave();
  QWidget::leaveEvent(event);
}

// ---- tForceNumbersForm

tForceNumbersForm::tForceNumbersForm(tForceNumbersModel& model, QWidget* parent)
    : TFilterDialogForm(model, parent), force_(model) {
  lbHeading = CentredLabel("Accept ONLY combinations that contain", this);
  lbHeading->setObjectName("lbHeading");
  lbLoval = new QLabel("At Least:", this);
  lbLoval->setObjectName("lbLoval");
  lbHival = new QLabel("At Most:", this);
  lbHival->setObjectName("lbHival");
  edLoVal = new TStepSpinBox(this);
  edLoVal->setObjectName("edLoVal");
  edHiVal = new TStepSpinBox(this);
  edHiVal->setObjectName("edHiVal");
  for (TStepSpinBox* box : {edLoVal, edHiVal}) {
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(60);
  }
  Label4 = CentredLabel("Of these numbers:", this);
  Label4->setObjectName("Label4");
  lbCount = CentredLabel(QString(), this);
  lbCount->setObjectName("lbCount");
  // The pad shares the form's model, so what it paints matches what the count and effect lines
  // describe.
  BoxPad = new TForceNumberPad(model, this);
  lbInstruction = CentredLabel("Click to select/unselect your numbers", this);
  lbInstruction->setObjectName("lbInstruction");
  lbLotto = CentredLabel(QString(), this);
  lbLotto->setObjectName("lbLotto");
  lbEffects = CentredLabel(QString(), this);
  lbEffects->setObjectName("lbEffects");
  btnClear = new QPushButton("Clear");
  btnClear->setObjectName("btnClear");

  Body()->addWidget(lbHeading);
  auto* bounds = new QGridLayout;
  bounds->setHorizontalSpacing(5);
  bounds->addWidget(lbLoval, 0, 0, Qt::AlignRight);
  bounds->addWidget(edLoVal, 0, 1);
  bounds->addWidget(lbHival, 1, 0, Qt::AlignRight);
  bounds->addWidget(edHiVal, 1, 1);
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  centred->addLayout(bounds);
  centred->addStretch(1);
  Body()->addLayout(centred);
  Body()->addWidget(Label4);
  Body()->addWidget(lbCount);
  Body()->addWidget(BoxPad, 0, Qt::AlignHCenter);
  Body()->addWidget(lbInstruction);
  Body()->addWidget(lbLotto);
  Body()->addWidget(lbEffects);
  FinishLayout(QString(), btnClear);
  UseRedPanels();

  // A spin step only tells the model; the boxes are written back through WriteBounds and the
  // labels through Changed.
  edLoVal->OnStep = [this](int d) { d > 0 ? force_.LowUp() : force_.LowDown(); };
  edHiVal->OnStep = [this](int d) { d > 0 ? force_.HighUp() : force_.HighDown(); };
  // Typed text is taken only when editing ends, through TakeTyped.
  connect(edLoVal, &QAbstractSpinBox::editingFinished, this, [this] { TakeTyped(edLoVal); });
  connect(edHiVal, &QAbstractSpinBox::editingFinished, this, [this] { TakeTyped(edHiVal); });
  connect(btnClear, &QPushButton::clicked, this, [this] { force_.Clear(); });
  // The model calls this to put its current bounds into both boxes.
  force_.WriteBounds = [this] {
    edLoVal->setValue(force_.Low());
    edHiVal->setValue(force_.High());
  };
  // Changes made before the model reports it is opened leave the form as it is.
  force_.Changed = [this] {
    if (force_.Opened()) ShowModel();
  };
}

void tForceNumbersForm::ShowModel() {
  // The pad is resized first, because the range, and with it the pad's width, may have changed.
  BoxPad->Resize();
  BoxPad->update();
  lbCount->setText(ToQString(force_.CountText()));
  // The lotto and effect lines are shown only when the model says so, and their text is set only
  // then.
  const bool effect = force_.EffectVisible();
  lbLotto->setVisible(effect);
  lbEffects->setVisible(effect);
  if (effect) {
    lbLotto->setText(ToQString(force_.LottoText()));
    lbEffects->setText(ToQString(force_.EffectsText()));
  }
}

void tForceNumbersForm::TakeTyped(TStepSpinBox* box) {
  const std::string text = FromQString(box->text());
  const std::int32_t shown = box == edLoVal ? force_.Low() : force_.High();
  // Text equal to the model's value is no change and is not passed on; e.g. with Low at 3, a box
  // reading "3" is left alone, so leaving an untouched box does not run the model again.
  if (text == std::to_string(shown)) return;
  box == edLoVal ? force_.TypedLow(text) : force_.TypedHigh(text);
}

void tForceNumbersForm::OkClicked() {
  // A value typed into a box that still has the focus counts as if it had left the box.
  TakeTyped(edLoVal);
  TakeTyped(edHiVal);
  // Cancel closes the dialog as Cancel, Ok accepts it, and StayOpen leaves it up with no further
  // action.
  switch (force_.Ok()) {
    case tForceNumbersModel::tOkResult::Cancel:
      reject();
      break;
    case tForceNumbersModel::tOkResult::Ok:
      accept();
      break;
    case tForceNumbersModel::tOkResult::StayOpen:
      break;
  }
}

// A true result swallows the key; only keys aimed at the two bound boxes or their inner line edits
// are judged.
bool tForceNumbersForm::FilterKey(QObject* watched, QKeyEvent* event) {
  const bool box = watched == edLoVal || watched == edHiVal || watched == edLoVal->findChild<QLineEdit*>() ||
                   watched == edHiVal->findChild<QLineEdit*>();
  if (!box) return false;
  const QString text = event->text();
  // Keys without text, such as arrows, pass, and so do Tab and Backtab, so focus can still move.
  if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  // Digits, and the keys that edit them.
  const QChar c = text.at(0);
  // Of the remaining keys, only digits, Backspace and Delete reach the box; e.g. '-' or '.' is
  // dropped.
  return !(c.isDigit() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete);
}

bool tForceNumbersForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<tForceNumbersForm, tForceNumbersModel>(filter, env);
}

}  // namespace tavo
