#pragma once
// The wheel viewer: the wheel's numbers, its combinations as a scrolling list with line
// numbers and sums, and the actions that save, print, change the numbers, filter, show
// the guaranteed matches or back-test the wheel.
#include <QDialog>
#include <memory>

#include "app/ViewPrintModel.h"

class QLabel;
class QFrame;
class QPushButton;
class QScrollBar;

namespace tavo {

class tFilteredWheel;

class TViewPrint final : public QDialog {
  Q_OBJECT

 public:
  explicit TViewPrint(tFilteredWheel& wheel, QWidget* parent = nullptr);
  ~TViewPrint() override;

  // Shows the viewer modally for the wheel and returns the next workflow step.
  static int Execute(tFilteredWheel& wheel);

  tViewPrintModel& Model() { return model_; }
  static constexpr int kHelpContext = 10200;
  bool Printing() const { return printing_; }

  // The actions.
  void acSaveExecute();
  void acPrintExecute();
  void acModifyExecute();
  void acWinInfoExecute();
  void acTestDriveExecute();
  void acFilterExecute();
  void acCancelExecute();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class tCombBox;
  friend class tCombBox;

  void BuildControls();
  void Init();
  void UpdateScrollBar();
  void pbCombPaint(QPainter& painter);
  void sb1Change();
  void SetActionsEnabled(bool on);
  // Up, Down, Page Up, Page Down, Home and End on the list: true when it was one.
  bool ListKey(QKeyEvent* event);

  tViewPrintModel model_;
  bool painting_ = false;
  bool printing_ = false;
  bool stopPrint_ = false;
  bool focusGiven_ = false;

  QFrame* pnHeader = nullptr;
  QLabel* lbTitle = nullptr;
  QLabel* lbYourNumbers = nullptr;
  tCombBox* pbComb = nullptr;
  QScrollBar* sb1 = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnModify = nullptr;
  QPushButton* btnWinInfo = nullptr;
  QPushButton* btnTestDrive = nullptr;
  QPushButton* btnFilter = nullptr;
  QPushButton* btnClose = nullptr;
};

}  // namespace tavo
