/*
 * Holds the pieces the filter dialogs share: a spin box that hands its steps to a handler, a font
 * shrinker, placement helpers and the base dialog. The dialog is built in two stages: its
 * constructor makes the empty body panel, and a subclass fills Body() and then calls FinishLayout
 * to add the buttons and fix the size. Run opens the model, lets the subclass show it and runs
 * modally; it copies back only on accept. OK and Default also act through the model. At each show
 * the dialog filters the keys of itself and every child, so Escape, Enter and F1 reach it before a
 * control does.
 */
#include "gui/filterui/FilterDialogForm.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/WindowHelpers.h"
#include "platform/QtText.h"

namespace tavo {

// ---- TStepSpinBox

TStepSpinBox::TStepSpinBox(QWidget* parent) : TCappedSpinBox(parent) {
  // The model keeps the limits; the box itself takes any bound a user may type.
  setRange(0, 999999);
  // Acceleration off: each press or auto-repeat is exactly one call of OnStep, never a growing
  // jump.
  setAccelerated(false);
}

void TStepSpinBox::SetShownText(const QString& text) {
  shown_ = text;
  hasShown_ = true;
  lineEdit()->setText(text);
}

void TStepSpinBox::focusOutEvent(QFocusEvent* event) {
  // The usual path: the box is not set to keep emptied text, or its text is not empty.
  if (!keepEmptied_ || !lineEdit()->text().isEmpty()) {
    TCappedSpinBox::focusOutEvent(event);
    return;
  }
  {
    // Nobody hears of the value the box writes back before it is emptied again.
    const QSignalBlocker quiet(this);
    const QSignalBlocker quietEdit(lineEdit());
    // The base handler writes the value back into the edit and clear() removes it again; the
    // blockers hide both changes, and editingFinished is sent after them, so listeners see one end
    // of editing with the empty text.
    TCappedSpinBox::focusOutEvent(event);
    lineEdit()->clear();
  }
  emit editingFinished();
}

void TStepSpinBox::stepBy(int steps) {
  if (!OnStep || steps == 0) return;
  const int direction = steps > 0 ? 1 : -1;
  // Example: steps = -3 gives three calls of OnStep(-1); the box never changes its own value here.
  for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) OnStep(direction);
}

QAbstractSpinBox::StepEnabled TStepSpinBox::stepEnabled() const {
  // The handler decides what a step does, also in a read-only box.
  return StepUpEnabled | StepDownEnabled;
}

QString TStepSpinBox::textFromValue(int value) const {
  // hasShown_ is never reset here, so after the first SetShownText every value shows that text.
  return hasShown_ ? shown_ : TCappedSpinBox::textFromValue(value);
}

QFont SmallerFont(QFont font) {
  // Example: 10 px becomes 10 * 85 / 100 = 8 px; 1 px would give 0, so max keeps 1. A font with
  // neither size positive comes back unchanged.
  if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, font.pixelSize() * 85 / 100));
  else if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * 0.85);
  return font;
}

// ---- Placement

QWidget* DialogOwnerWindow() {
  // The first visible QMainWindow in the application's list of top-level widgets wins.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  return DialogOwner();
}

void CentreOver(QWidget* window, const QWidget* over) {
  QRect area;
  // A window asked to centre over itself falls back to the primary screen.
  if (over != nullptr && over != window) {
    area = over->frameGeometry();
  } else if (const QScreen* screen = QApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  // Without another window and without a primary screen the area stays empty and the window is not
  // moved.
  if (area.isEmpty()) return;
  const QSize size = window->frameGeometry().size();
  // Example: area left 100, width 800, window width 300 gives x = 100 + 250 = 350.
  window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

// ---- TFilterDialogForm

TFilterDialogForm::TFilterDialogForm(tFilterDialogModel& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model) {
  setWindowTitle(ToQString(model.Caption()));
  auto* outer = new QVBoxLayout(this);
  // No outer margins or spacing, so the body and button panels fill the dialog and their
  // backgrounds reach its edges.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* bodyPanel = new QWidget(this);
  bodyPanel->setObjectName("pnBody");
  body_ = new QVBoxLayout(bodyPanel);
  body_->setContentsMargins(12, 10, 12, 10);
  body_->setSpacing(6);
  outer->addWidget(bodyPanel);
}

TFilterDialogForm::~TFilterDialogForm() = default;

QLabel* TFilterDialogForm::CentredLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // Plain text: the lottery's name of the history file is part of several.
  label->setTextFormat(Qt::PlainText);
  return label;
}

void TFilterDialogForm::FinishLayout(const QString& defaultHint, QPushButton* ownButton) {
  auto* panel = new QWidget(this);
  panel->setObjectName("pnButtons");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(12, 8, 12, 10);
  if (ownButton != nullptr) {
    ownButton->setParent(panel);
    // Auto-default off on every button but OK, so a focused button never becomes the dialog's
    // default and OK stays the only default.
    ownButton->setAutoDefault(false);
    row->addWidget(ownButton);
  } else if (model_.HasDefault()) {
    btnDefault = new QPushButton("Default", panel);
    btnDefault->setObjectName("btnDefault");
    btnDefault->setToolTip(defaultHint);
    btnDefault->setAutoDefault(false);
    connect(btnDefault, &QPushButton::clicked, this, [this] { DefaultClicked(); });
    row->addWidget(btnDefault);
  }
  row->addStretch(1);
  btnOK = new QPushButton("OK", panel);
  btnOK->setObjectName("btnOK");
  btnOK->setToolTip("Accept this filter");
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, [this] { OkClicked(); });
  row->addWidget(btnOK);
  row->addStretch(1);
  btnCancel = new QPushButton("Cancel", panel);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip("Cancel this Filter");
  btnCancel->setAutoDefault(false);
  // Cancel rejects straight away without asking the model; Run then returns false and the caller's
  // record is untouched.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(btnCancel);
  layout()->addWidget(panel);
  // SetFixedSize makes the dialog take its layout's size hint and stops the user from resizing it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFilterDialogForm::UseRedPanels() {
  // WA_StyledBackground lets a plain QWidget paint the background its style sheet gives.
  for (const char* name : {"pnBody", "pnButtons"})
    if (auto* panel = findChild<QWidget*>(name)) panel->setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(
      "#pnBody, #pnButtons { background: #C00000; }"
      "#pnBody QLabel { color: white; font-weight: bold; }");
}

void TFilterDialogForm::ReserveWidth(QLabel* label, const std::vector<std::string>& texts) {
  // Measured in the font the label's style sheet gives it.
  label->ensurePolished();
  int widest = 0;
  for (const std::string& text : texts) widest = std::max(widest, label->fontMetrics().horizontalAdvance(ToQString(text)));
  // An existing larger minimum is kept; the width never shrinks here.
  label->setMinimumWidth(std::max(label->minimumWidth(), widest));
}

bool TFilterDialogForm::Run(tFilterRec& filter) {
  model_.Open();
  ShowModel();
  // Rejected or closed: nothing is copied back.
  if (exec() != QDialog::Accepted) return false;
  model_.CopyBack(filter);
  return true;
}

void TFilterDialogForm::OkClicked() {
  // A failed check leaves the dialog open.
  if (model_.CheckOk()) accept();
}

void TFilterDialogForm::DefaultClicked() {
  model_.Default();
  ShowModel();
}

bool TFilterDialogForm::FilterKey(QObject*, QKeyEvent*) { return false; }

void TFilterDialogForm::WatchKeys() {
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TFilterDialogForm::showEvent(QShowEvent* event) {
  // Run at show time, so every control the subclass built in its constructor is a child by then.
  WatchKeys();
  CentreOver(this, DialogOwnerWindow());
  QDialog::showEvent(event);
}

bool TFilterDialogForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      // Consumed either way, so that the dialog's own Escape handling never sees it.
      if (EscapeCancels()) reject();
      return true;
    }
    // Enter on a button presses it.
    if (PressFocusedButton(this, key)) return true;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !qobject_cast<QPushButton*>(watched)) {
      // Enter is OK from every control but a button, before a box can take it as a character.
      if (btnOK != nullptr && btnOK->isEnabled()) btnOK->click();
      return true;
    }
    if (key->key() == Qt::Key_F1) {
      model_.ShowHelp();
      return true;
    }
    // The subclass hook runs last, so it cannot take over Escape, Enter or F1.
    if (FilterKey(watched, key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tavo
