#pragma once
// A folder picker whose accept button follows a test of the folder that it would take:
// enabled exactly when the folder would be accepted, also after the dialog's own updates.
#include <QFileDialog>

#include "platform/UserDialogs.h"

class QKeyEvent;
class QPushButton;

namespace tavo {

class TFolderPickerDialog final : public QFileDialog {
  Q_OBJECT
 public:
  TFolderPickerDialog(QWidget* parent, const QString& caption, const QString& start, tFolderAcceptTest accept);
  // The folder that OK takes: the selected one, else the folder shown.
  QString ChosenFolder() const;
  bool CanAccept() const;
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter on a button (the file dialog's tool buttons too) presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateAcceptButton();
  // Once the dialog has handled what is pending (its selection and name box follow).
  void UpdateSoon();
  QPushButton* AcceptButton() const;

  tFolderAcceptTest accept_;
  QPushButton* watched_ = nullptr;
  bool updatePending_ = false;
};

}  // namespace tavo
