#pragma once
// A folder picker whose accept button follows a test of the folder under the cursor
// (the current folder when nothing is selected).
#include <QFileDialog>

#include "platform/UserDialogs.h"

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

 private:
  void UpdateAcceptButton();
  QPushButton* AcceptButton() const;

  tFolderAcceptTest accept_;
  QString current_;
};

}  // namespace tavo
