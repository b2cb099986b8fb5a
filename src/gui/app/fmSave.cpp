/*
 * Runs the save-wheel dialog over a model built from the wheel and the configuration, laid out top
 * to bottom by a vertical layout. The description edit writes each user edit into the model. The
 * auto-name box and Change Pattern can replace the description in the model, after which
 * ShowDescription copies it back into the edit. An event filter on every child makes Enter save
 * unless a button has focus. Execute returns true when the dialog is accepted.
 */
#include "gui/app/fmSave.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/WindowHelpers.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo {

TSaveWheelForm::TSaveWheelForm(tFilteredWheel& wheel, tConfigdata& config, QWidget* parent)
    : QDialog(parent), model_(wheel, config) {
  setObjectName("TSaveWheelForm");
  setWindowTitle(QStringLiteral("Save Wheel"));
  // Cream panel, black text.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 251, 240));
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  // Without automatic background filling the palette's Window colour is not painted behind the
  // dialog.
  setAutoFillBackground(true);

  auto* root = new QVBoxLayout(this);
  lbExplain = new QLabel(QStringLiteral("This is printed in Wheel headings and shows in the saved \n"
                                        "wheel index and in the \"Add Filter\" list of retrievable wheels."),
                         this);
  lbExplain->setObjectName("lbExplain");
  root->addWidget(lbExplain);
  lbRefDesc = new QLabel(QStringLiteral("Reference Description (optional):"), this);
  lbRefDesc->setObjectName("lbRefDesc");
  root->addWidget(lbRefDesc);
  edDescription = new QLineEdit(this);
  edDescription->setObjectName("edDescription");
  QFont bold = edDescription->font();
  bold.setBold(true);
  edDescription->setFont(bold);
  // It takes what the saved-wheels file keeps: its characters, up to the name's length.
  edDescription->setValidator(new tStorableTextValidator(model_.MaxDescription(), edDescription));
  // textEdited fires only for user edits, not for setText, so ShowDescription does not write its
  // own text back into the model.
  connect(edDescription, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetDescription(FromQString(text)); });
  root->addWidget(edDescription);

  cbxAutoName = new QCheckBox(this);
  cbxAutoName->setObjectName("cbxAutoName");
  cbxAutoName->setToolTip(QStringLiteral("Check to have auto-generated description inserted above."));
  cbxAutoName->setChecked(model_.AutoName());
  // clicked fires only for user clicks. The checkbox's initial state is set before the connection
  // is made, so filling it does not call the handler.
  connect(cbxAutoName, &QCheckBox::clicked, this, [this] { cbxAutoNameClick(); });
  root->addWidget(cbxAutoName);

  cbxRetrievable = new QCheckBox(QStringLiteral("Filter set is Retrievable"), this);
  cbxRetrievable->setObjectName("cbxRetrievable");
  cbxRetrievable->setToolTip(QStringLiteral(
      "Check to make this set of filters avalable as a group to be added to new wheel. Only wheels identified this "
      "way will show in the list of options under Add Filter."));
  cbxRetrievable->setChecked(model_.Retrievable());
  cbxRetrievable->setVisible(model_.RetrievableVisible());
  // toggled also fires on setChecked, but the initial setChecked above comes before this
  // connection.
  connect(cbxRetrievable, &QCheckBox::toggled, this, [this](bool on) { model_.SetRetrievable(on); });
  root->addWidget(cbxRetrievable);

  auto* buttons = new QHBoxLayout;
  BtnSave = new QPushButton(QStringLiteral("Save"), this);
  BtnSave->setObjectName("BtnSave");
  BtnSave->setToolTip(QStringLiteral("Save this wheel."));
  btnChangePattern = new QPushButton(QStringLiteral("Change Pattern"), this);
  btnChangePattern->setObjectName("btnChangePattern");
  btnCancel = new QPushButton(QStringLiteral("Don't Save"), this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip(QStringLiteral("Cancel saving this wheel."));
  for (QPushButton* b : {BtnSave, btnChangePattern, btnCancel}) {
    // With auto-default off, no button catches Enter by itself; the event filter decides instead.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(btnChangePattern, &QPushButton::clicked, this, [this] { btnChangePatternClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  root->addLayout(buttons);

  cbxAutoName->setText(ToQString(model_.AutoNameCaption()));
  ShowDescription();
  // Enter saves wherever the focus is.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TSaveWheelForm::Execute(tFilteredWheel& wheel) {
  tConfigdata* config = Configdata();
  // With no configuration the dialog is not shown and false is returned.
  if (!config) return false;
  TSaveWheelForm form(wheel, *config, DialogOwner());
  return form.exec() == QDialog::Accepted;
}

void TSaveWheelForm::ShowDescription() { edDescription->setText(ToQString(model_.Description())); }

void TSaveWheelForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Owned by the viewer that opens it, centred on the main window; placed here, where
  // its size is the one it shows with.
  if (!event->spontaneous()) CenterOnMainWindow(this);
  // After the dialog has given its first focus (which selects the whole text).
  QTimer::singleShot(0, this, [this] {
    edDescription->setFocus();
    edDescription->deselect();
    // Puts the caret after the last character; for "abc" that is position 3.
    edDescription->setCursorPosition(static_cast<int>(edDescription->text().size()));
  });
}

bool TSaveWheelForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Enter on a button presses it; elsewhere it saves.
    if (PressFocusedButton(this, static_cast<QKeyEvent*>(event))) return true;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad Enter save.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      BtnSaveClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSaveWheelForm::BtnSaveClick() {
  // The dialog is accepted after Save without checking any result from it.
  model_.Save();
  accept();
}

void TSaveWheelForm::btnCancelClick() { reject(); }

void TSaveWheelForm::btnChangePatternClick() {
  // When the model reports no change of pattern, the caption and description are left as they are.
  if (!model_.ChangePattern()) return;
  cbxAutoName->setText(ToQString(model_.AutoNameCaption()));
  ShowDescription();
}

void TSaveWheelForm::cbxAutoNameClick() {
  // The model may replace the description when auto-naming changes, so the edit is refreshed from
  // it.
  model_.SetAutoName(cbxAutoName->isChecked());
  ShowDescription();
}

}  // namespace tavo
