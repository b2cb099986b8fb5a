#pragma once
// The number-range dialog: the lowest and highest number of the range the wheel's
// numbers are picked from, opened at the mouse cursor by the pick-numbers dialog. A thin
// view over tNumRangeModel (filterui/NumRangeModel.h).
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "filterui/NumRangeModel.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tavo {

class TNumRangeForm final : public QDialog {
  Q_OBJECT

 public:
  TNumRangeForm(std::int32_t low, std::int32_t high, std::int32_t maxNumber, std::int32_t minCount,
                QWidget* parent = nullptr);

  // Shows the dialog with its top-left corner at the mouse cursor (kept on the screen):
  // true on OK with low and high replaced; false on Cancel, and when the range would
  // hold fewer than minCount numbers (low and high then stay).
  static bool Execute(std::int32_t& low, std::int32_t& high, std::int32_t maxNumber, std::int32_t minCount);

  const tNumRangeModel& Model() const { return model_; }
  // The result of OK: true with low and high replaced when the range holds enough numbers.
  bool Result(std::int32_t& low, std::int32_t& high) const;

  QLabel* Label1 = nullptr;
  QLabel* lbLowest = nullptr;
  QSpinBox* sbLow = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lbHighest = nullptr;
  QSpinBox* sbHigh = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void sbChange();
  void ShowModel(bool values);
  void btnOKClick();

  tNumRangeModel model_;
  bool updating_ = false;
};

// The top-left corner of a window of the given size placed at pos and kept inside area.
QPoint KeepInside(const QPoint& pos, const QSize& size, const QRect& area);

}  // namespace tavo
