#pragma once
// The "Export Wheel" dialog: the options of the text export, the separator, the line
// length, margin and lines per page, over tExportFormModel.
#include <QDialog>
#include <array>

#include "app/ExportFormModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavo {

class TEditAlign;

class TExportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportForm(const tExportRules& rules, QWidget* parent = nullptr);

  // Shows the dialog with the rules; on "Export" the edited rules replace them and the
  // result is true; "Cancel" (or Esc, or the close box) gives false.
  static bool Execute(tExportRules& rules);

  tExportFormModel& Model() { return model_; }
  tExportRules Rules() const { return model_.Rules(); }

  std::array<QCheckBox*, 9> cbOptions{};
  std::array<QLabel*, 9> lbOptions{};
  std::array<QRadioButton*, 5> rbSeparators{};
  std::array<QLabel*, 3> lbFields{};
  std::array<TEditAlign*, 3> edFields{};
  QPushButton* btnDefault = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The controls show the model.
  void ShowModel();
  void UpdateEnabled();

  tExportFormModel model_;
  bool showing_ = false;
};

}  // namespace tavo
