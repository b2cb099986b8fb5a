#pragma once
// The save-wheel dialog: the reference description, the automatic names and their
// pattern, and whether the wheel's filter set is offered to other wheels.
#include <QDialog>

#include "app/SaveWheelModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class tConfigdata;
class tFilteredWheel;

class TSaveWheelForm final : public QDialog {
  Q_OBJECT

 public:
  TSaveWheelForm(tFilteredWheel& wheel, tConfigdata& config, QWidget* parent = nullptr);

  // True when the user saved; the wheel then carries its new name and flag.
  static bool Execute(tFilteredWheel& wheel);

  tSaveWheelModel& Model() { return model_; }

  void BtnSaveClick();
  void btnCancelClick();
  void btnChangePatternClick();
  void cbxAutoNameClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowDescription();

  tSaveWheelModel model_;
  QLabel* lbExplain = nullptr;
  QLabel* lbRefDesc = nullptr;
  QLineEdit* edDescription = nullptr;
  QCheckBox* cbxAutoName = nullptr;
  QCheckBox* cbxRetrievable = nullptr;
  QPushButton* BtnSave = nullptr;
  QPushButton* btnChangePattern = nullptr;
  QPushButton* btnCancel = nullptr;
};

}  // namespace tavo
