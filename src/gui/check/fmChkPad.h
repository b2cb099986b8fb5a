#pragma once
// The "Pick Numbers to Check" pad of Win Check: one painted cell per number of the field;
// a click selects a main number, a right or Shift click a bonus number.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "check/NumPadModel.h"

class QLabel;
class QToolButton;

namespace tavo {

class tFilteredWheel;

// The cells, painted from the pad's model.
class tNumPadBox final : public QWidget {
  Q_OBJECT

 public:
  tNumPadBox(tNumPadModel& model, QWidget* parent);
  // Called after a click changed the sets.
  std::function<void()> Changed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int NumberAt(const QPoint& p) const;
  tNumPadModel& model_;
};

class tWCNumPad final : public QDialog {
  Q_OBJECT

 public:
  tWCNumPad(int lowest, int highest, const tNumberSet& main, const tNumberSet& bonus, QWidget* parent = nullptr);
  ~tWCNumPad() override;

  // Shows the pad for the wheel's field; on OK both sets are replaced and true returned.
  static bool Execute(const tFilteredWheel& wheel, tNumberSet& main, tNumberSet& bonus);

  tNumPadModel& Model() { return *model_; }
  tNumPadBox* Box() const { return BoxPad; }
  int HelpContext() const { return 10575; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void WriteLabels();

  std::unique_ptr<tNumPadModel> model_;
  QLabel* lbHeading = nullptr;
  QLabel* lb1 = nullptr;
  QLabel* lb2 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lbBonus = nullptr;
  QLabel* lbCount = nullptr;
  tNumPadBox* BoxPad = nullptr;
  QLabel* lbInstruction = nullptr;
  QLabel* Label1 = nullptr;
  QToolButton* btnClear = nullptr;
  QToolButton* btnOK = nullptr;
  QToolButton* btnCancel = nullptr;
};

}  // namespace tavo
