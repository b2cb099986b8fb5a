#pragma once
// "Guaranteed Matches": for a full wheel, how many tickets match each count of the
// winning numbers the draw holds, with spins for pick size, numbers, power numbers and
// power numbers right, and printing.
#include <QDialog>

#include "app/WinInfoModel.h"

class QAbstractTableModel;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace tavo {

class tPrintDocument;
struct tPrintSupport;
struct tWheelDef;

class TWinInfoForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TWinInfoForm(const tWheelDef& definition, QWidget* parent = nullptr);
  ~TWinInfoForm() override;

  static void Execute(const tWheelDef& definition);
  static constexpr int kHelpContext = 10050;

  tWinInfoModel& Model() { return model_; }
  // Rebuilds labels and grid from the model.
  void Refresh();
  void PrintClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class tGridModel;
  QToolButton* SpinButton(const char* name, Qt::ArrowType arrow, void (tWinInfoModel::*step)());

  tWinInfoModel model_;
  tGridModel* grid_ = nullptr;
  QLabel* lbWheelName = nullptr;
  QLabel* lbPickSize = nullptr;
  QLabel* lbNumbers = nullptr;
  QLabel* lbPowerNrs = nullptr;
  QLabel* lbTotalComb = nullptr;
  QTableView* WinGrid = nullptr;
  QLabel* lbPwrRightCap = nullptr;
  QLabel* lbPwrRight = nullptr;
  QWidget* scrbPwrRight = nullptr;
  QPushButton* BtnPrint = nullptr;
  QPushButton* BtnOK = nullptr;
};

// The table printed on a job set up with BeginPrint: heading, the grid centred.
void PrintWinInfo(tPrintSupport& job, tPrintDocument& document, const tWinInfoModel& model, const std::string& title);

}  // namespace tavo
