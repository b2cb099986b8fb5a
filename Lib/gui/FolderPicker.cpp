#include "gui/FolderPicker.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "gui/WindowHelpers.h"
#include "platform/QtText.h"

namespace tavo {

TFolderPickerDialog::TFolderPickerDialog(QWidget* parent, const QString& caption, const QString& start,
                                         tFolderAcceptTest accept)
    : QFileDialog(parent, caption, start), accept_(std::move(accept)) {
  // The platform's own dialog cannot disable its OK button.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setOption(QFileDialog::ShowDirsOnly, true);
  setFileMode(QFileDialog::Directory);
  // A folder that must already hold files is never a new one: no making, renaming or
  // deleting folders in this picker.
  if (accept_) {
    setOption(QFileDialog::ReadOnly, true);
    if (auto* make = findChild<QToolButton*>(QStringLiteral("newFolderButton"))) make->hide();
  }
  connect(this, &QFileDialog::currentChanged, this, [this](const QString&) { UpdateSoon(); });
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) { UpdateSoon(); });
  UpdateAcceptButton();
}

QString TFolderPickerDialog::ChosenFolder() const {
  // What QFileDialog::accept takes: the folder named or selected, else the one shown.
  const QStringList selected = selectedFiles();
  return selected.isEmpty() ? directory().absolutePath() : selected.first();
}

bool TFolderPickerDialog::CanAccept() const { return !accept_ || accept_(FromQString(ChosenFolder())); }

QPushButton* TFolderPickerDialog::AcceptButton() const {
  auto* box = findChild<QDialogButtonBox*>();
  if (!box) return nullptr;
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return qobject_cast<QPushButton*>(b);
  return nullptr;
}

void TFolderPickerDialog::UpdateAcceptButton() {
  if (QPushButton* b = AcceptButton()) {
    const bool can = CanAccept();
    if (b->isEnabled() != can) b->setEnabled(can);
  }
}

void TFolderPickerDialog::UpdateSoon() {
  if (updatePending_) return;
  updatePending_ = true;
  QTimer::singleShot(0, this, [this] {
    updatePending_ = false;
    UpdateAcceptButton();
  });
}

void TFolderPickerDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  if (!watched_) {
    // QFileDialog enables its button again as its selection and name box change: each
    // of its changes is followed by the test once more.
    if ((watched_ = AcceptButton())) watched_->installEventFilter(this);
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      connect(name, &QLineEdit::textChanged, this, [this] { UpdateSoon(); });
  }
  UpdateAcceptButton();
}

void TFolderPickerDialog::keyPressEvent(QKeyEvent* event) {
  if (PressFocusedButton(this, event)) return;
  QFileDialog::keyPressEvent(event);
}

bool TFolderPickerDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && event->type() == QEvent::EnabledChange) UpdateAcceptButton();
  return QFileDialog::eventFilter(watched, event);
}

void TFolderPickerDialog::accept() {
  if (!CanAccept()) return;
  QFileDialog::accept();
}

}  // namespace tavo
