#pragma once
// The "Preferences" dialog: the splash, update-check, message-check and hint switches,
// the two history folders and the kind of history file in use.
#include <QDialog>
#include <memory>

#include "app/OptionsModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tavo {

class TBaseData;

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  TOptionsForm(TBaseData& data, QWidget* parent = nullptr);
  ~TOptionsForm() override;

  // Creates, fills and shows the dialog modally; true when the user saved.
  static bool Execute(TBaseData& data);

  void Fill();
  tOptionsModel& Model() { return model_; }
  int HelpContext() const { return kOptionsHelpContext; }

  QLabel* lbTitle;
  QCheckBox* cbSplash;
  QCheckBox* cbUpgrades;
  QCheckBox* cbMessages;
  QCheckBox* cbSHowHints;
  QLabel* lbSplash;
  QLabel* lbUpgrades;
  QLabel* lbMessages;
  QLabel* lbShowHints;
  QLineEdit* edCvhDir;
  QLineEdit* edAnzDir;
  QToolButton* imgCvhDir;
  QToolButton* imgAnzDir;
  QRadioButton* rbUseCvh;
  QRadioButton* rbUseAnz;
  QPushButton* btnSave;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void acGetFolderExecute(bool anz);
  void acSaveExecute();
  void UpdateSave();

  TBaseData& data_;
  tBaseDataOptions settings_;
  tOptionsModel model_;
  bool filling_ = false;
};

}  // namespace tavo
