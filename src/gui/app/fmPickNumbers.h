#pragma once
// "Enter Your Numbers to Wheel": step 1 of the wheel workflow. The slot pad and the number
// pad are painted from the model and forward the pointer to it; typed digits reach the
// model before any control; the fills are a menu on "Fill  With ...".
#include <QDialog>
#include <QWidget>
#include <memory>

#include "app/PickNumbersModel.h"

class QLabel;
class QMenu;
class QPushButton;

namespace tavo {

class tConfigdata;
class TPickNumbers;

// The wheel's slots with the heading lines.
class TSlotPad final : public QWidget {
 public:
  TSlotPad(TPickNumbers& form, QWidget* parent);
  tSlotPadLayout Layout() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TPickNumbers& form_;
};

// Every number of the range in columns of ten.
class TNumberPad final : public QWidget {
 public:
  TNumberPad(TPickNumbers& form, QWidget* parent);
  // The centre of number n's cell, in the pad's coordinates.
  QPoint CellCentre(int n) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TPickNumbers& form_;
};

class TPickNumbers final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10100;

  TPickNumbers(tFilteredWheel& wheel, tConfigdata& config, QWidget* parent = nullptr);
  ~TPickNumbers() override;

  // Shows the dialog modally: 2 when the wheel was made, 0 when cancelled.
  static int Execute(tFilteredWheel& wheel);
  int Step() const { return step_; }

  tPickNumbersModel& Model() { return *model_; }
  // Texts, hints, layout and both pads after a change of the model. When the last slot
  // has just been filled, Make Wheel takes the focus, so that Enter makes the wheel.
  void Redraw();
  int Dpi() const;

  TSlotPad* BoxPad;
  TNumberPad* NumPad;
  QLabel* lbOddEven;
  QLabel* lbCount;
  QLabel* lbLowHigh;
  QLabel* lbInstruction;
  QLabel* lbGameName;
  QPushButton* btnFill;
  QPushButton* btnClear;
  QPushButton* btnRange;
  QPushButton* btnTest;
  QPushButton* btnMake;
  QPushButton* btnCancel;
  QMenu* pmFill;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // A typed key, before any control sees it: true when it was a digit.
  bool TypedKey(QKeyEvent* event);
  void LayoutControls();
  void BuildFillMenu();
  void btnMakeClick();
  void btnCancelClick();
  void btnClearClick();
  void btnRangeClick();
  void btnTestClick();
  void FillClick(int tag);

  tConfigdata& config_;
  std::unique_ptr<tPickNumbersModel> model_;
  int step_ = 0;
  bool shown_ = false;
  bool wasFull_ = false;  // every slot was filled at the last redraw
};

}  // namespace tavo
