#pragma once
// The "Prizes Settings" dialog: which prize categories count as wins in Win Check and
// Test Drive, as a grid of check boxes over the prize settings model.
#include <QDialog>
#include <memory>

#include "check/WinSettingsModel.h"

class QLabel;
class QSpinBox;
class QTableView;
class QToolButton;

namespace tavo {

class tWinSettingsGrid;

class TWinSettingsForm final : public QDialog {
  Q_OBJECT

 public:
  TWinSettingsForm(bool historyMode, const tWinSet& set, QWidget* parent = nullptr);
  ~TWinSettingsForm() override;

  // Shows the dialog modally; on OK the set is replaced and true returned.
  static bool Execute(bool historyMode, tWinSet& set);

  tWinSettingsModel& Model() { return *model_; }
  int HelpContext() const { return 10580; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Prepare();
  void BuildGrid();
  void OkClicked();

  std::unique_ptr<tWinSettingsModel> model_;
  tWinSettingsGrid* gridModel_ = nullptr;
  QLabel* lbHeading = nullptr;
  QLabel* lbLottoName = nullptr;
  QTableView* grid = nullptr;
  QLabel* lbUseBonus = nullptr;
  QSpinBox* spnUseBonus = nullptr;
  QToolButton* BtnDefaults = nullptr;
  QToolButton* btnOK = nullptr;
  QToolButton* btnCancel = nullptr;
  bool building_ = false;
};

}  // namespace tavo
