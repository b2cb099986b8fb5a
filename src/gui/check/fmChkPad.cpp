/*
 * Shows a fixed-size dialog of painted number cells backed by a tNumPadModel, which holds the main
 * and bonus selections and the mouse state. The box widget only passes mouse events to the model
 * and repaints. The dialog rewrites its summary labels from the model after each click or Clear.
 * Execute builds the dialog for the wheel's number range and copies the model's sets back only
 * when OK is pressed.
 */
#include "gui/check/fmChkPad.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "check/WinCheckModel.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"
#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo {

tNumPadBox::tNumPadBox(tNumPadModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("BoxPad");
  // Mouse tracking delivers move events with no button held, which keeps the hover state current.
  setMouseTracking(true);
  // The width comes from the model; the height is a fixed constant.
  setFixedSize(model_.PadWidth(), tNumPadModel::kPadHeight);
}

int tNumPadBox::NumberAt(const QPoint& p) const { return tNumPadModel::HitTest(p.x(), p.y(), width(), height()); }

void tNumPadBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ColorRefToQColor(tNumPadModel::kTeal));
  QFont font = painter.font();
  font.setPointSize(9);
  painter.setFont(font);
  for (int n = model_.Lowest(); n <= model_.Highest(); ++n) {
    const tNumPadRect r = tNumPadModel::CellRect(n);
    // A QRect built from two points includes both corners, so subtracting one treats the cell's
    // Right and Bottom as exclusive.
    painter.fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), ColorRefToQColor(model_.FillColor(n)));
    painter.setPen(ColorRefToQColor(model_.NumberColor(n)));
    painter.drawText(r.Left + 5, r.Top + 3 + painter.fontMetrics().ascent(), ToQString(TwoDigits(n)));
  }
}

void tNumPadBox::mousePressEvent(QMouseEvent* event) {
  // A right click or a Shift click picks a bonus number. Changed runs after every press so the
  // labels follow the sets.
  const bool bonus = event->button() == Qt::RightButton || (event->modifiers() & Qt::ShiftModifier);
  model_.MouseDown(NumberAt(event->position().toPoint()), bonus);
  if (Changed) Changed();
  update();
}

void tNumPadBox::mouseMoveEvent(QMouseEvent* event) {
  const int n = NumberAt(event->position().toPoint());
  // Repaints only when the number under the mouse changes, not on every pixel of movement.
  if (n == model_.UnderMouse()) return;
  model_.MouseMove(n);
  update();
}

void tNumPadBox::mouseReleaseEvent(QMouseEvent* event) {
  model_.MouseUp(NumberAt(event->position().toPoint()));
  update();
}

void tNumPadBox::leaveEvent(QEvent*) {
  // Clears the hover state so no cell stays highlighted once the mouse has left.
  model_.MouseLeave();
  update();
}

namespace {
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 420) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, 18);
  return l;
}
QToolButton* Button(QWidget* parent, const char* caption, const char* name, int x, int y) {
  auto* b = new QToolButton(parent);
  b->setText(QString::fromLatin1(caption));
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(x, y, 80, 28);
  return b;
}
}  // namespace

tWCNumPad::tWCNumPad(int lowest, int highest, const tNumberSet& main, const tNumberSet& bonus, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<tNumPadModel>(lowest, highest, main, bonus)) {
  setObjectName("tWCNumPad");
  setWindowTitle("Pick Numbers to Check");
  // Keeps the dialog fixed in size and removes the context-help button; F1 is handled in
  // keyPressEvent instead.
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  setFixedSize(432, 445);

  lbHeading = Label(this, "lbHeading", "Winning Numbers:", 12, 8);
  QFont bold = lbHeading->font();
  bold.setBold(true);
  lbHeading->setFont(bold);
  lb1 = Label(this, "lb1", {}, 24, 28);
  lb2 = Label(this, "lb2", {}, 24, 46);
  Label2 = Label(this, "Label2", "Bonus Numbers:", 12, 66);
  Label2->setFont(bold);
  lbBonus = Label(this, "lbBonus", {}, 24, 86);
  lbCount = Label(this, "lbCount", {}, 0, 106, 200);
  lbCount->setAlignment(Qt::AlignCenter);
  for (QLabel* l : {lb1, lb2, lbBonus}) l->setFont(bold);

  BoxPad = new tNumPadBox(*model_, this);
  BoxPad->move(0, 124);
  CenterInParent(BoxPad);
  BoxPad->Changed = [this] { WriteLabels(); };

  lbInstruction = Label(this, "lbInstruction", "Click to select/unselect your numbers", 0, 373, 300);
  lbInstruction->setAlignment(Qt::AlignCenter);
  CenterInParent(lbInstruction);
  Label1 = Label(this, "Label1", "Right Click or Shift Click for Bonus Numbers", 0, 390, 320);
  Label1->setAlignment(Qt::AlignCenter);
  CenterInParent(Label1);

  btnClear = Button(this, "Clear", "btnClear", 40, 413);
  btnOK = Button(this, "OK", "btnOK", 176, 413);
  btnCancel = Button(this, "Cancel", "btnCancel", 312, 413);
  // Clear does not go through the box's Changed callback, so it repaints the cells and rewrites
  // the labels itself.
  connect(btnClear, &QToolButton::clicked, this, [this] {
    model_->Clear();
    BoxPad->update();
    WriteLabels();
  });
  connect(btnOK, &QToolButton::clicked, this, [this] { accept(); });
  connect(btnCancel, &QToolButton::clicked, this, [this] { reject(); });
  // Fills the labels from the starting sets.
  WriteLabels();
}

// model_ is destroyed before QDialog's destructor deletes the child widgets, so without this the
// box would outlive the model it refers to.
tWCNumPad::~tWCNumPad() {
  // The pad's cells read the model: they go first.
  delete BoxPad;
}

void tWCNumPad::WriteLabels() {
  lb1->setText(ToQString(model_->Line1()));
  lb2->setText(ToQString(model_->Line2()));
  lbBonus->setText(ToQString(model_->BonusLine()));
  lbCount->setText(ToQString(model_->CountLine()));
  // Re-centred after every text change.
  CenterInParent(lbCount);
}

void tWCNumPad::keyPressEvent(QKeyEvent* event) {
  // F1 is consumed here whether or not help can be shown.
  if (event->key() == Qt::Key_F1) {
    if (Configdata()) Configdata()->ShowHelp(HelpContext());
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

bool tWCNumPad::Execute(const tFilteredWheel& wheel, tNumberSet& main, tNumberSet& bonus) {
  // Without configuration data the range starts at 1; its top comes from the wheel.
  const int lowest = Configdata() ? Configdata()->LowRange() : 1;
  tWCNumPad pad(lowest, WinCheckHighestNumber(wheel), main, bonus, DialogOwner());
  if (pad.parentWidget()) {
    const QRect p = pad.parentWidget()->geometry();
    // The pad is centred over its owner's geometry when it has one.
    pad.move(p.center() - QPoint(pad.width() / 2, pad.height() / 2));
  }
  // On Cancel the caller's sets are left as they were.
  if (pad.exec() != QDialog::Accepted) return false;
  main = pad.Model().Main();
  bonus = pad.Model().Bonus();
  return true;
}

}  // namespace tavo
