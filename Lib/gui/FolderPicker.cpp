#include "gui/FolderPicker.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>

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
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
    current_ = path;
    UpdateAcceptButton();
  });
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) {
    current_.clear();
    UpdateAcceptButton();
  });
  UpdateAcceptButton();
}

QString TFolderPickerDialog::ChosenFolder() const {
  if (!current_.isEmpty()) return current_;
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
  // QFileDialog re-enables its button as the selection changes; follow it once more.
  if (QPushButton* b = AcceptButton()) b->setEnabled(CanAccept());
}

void TFolderPickerDialog::accept() {
  if (!CanAccept()) return;
  QFileDialog::accept();
}

}  // namespace tavo
