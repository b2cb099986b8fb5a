#pragma once
// The force-numbers filter dialog (kind 12) over tForceNumbersModel: red panels, the
// "At Least" and "At Most" boxes, the number pad and the effect on past draws; Clear in
// place of Default.
#include <QWidget>

#include "filterui/ForceNumbersModel.h"
#include "gui/filterui/FilterDialogForm.h"

class QLabel;
class QPushButton;

namespace tavo {

// The number pad: paints the cells the model describes and forwards the mouse to it.
class TForceNumberPad final : public QWidget {
  Q_OBJECT

 public:
  explicit TForceNumberPad(tForceNumbersModel& model, QWidget* parent = nullptr);
  // Takes the size of the range shown.
  void Resize();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  tForceNumbersModel& model_;
};

class tForceNumbersForm final : public TFilterDialogForm {
  Q_OBJECT

 public:
  explicit tForceNumbersForm(tForceNumbersModel& model, QWidget* parent = nullptr);
  // Shows the dialog for the record, with or without a history; true on OK, and only
  // then is the record changed.
  static bool Execute(tFilterRec& filter, const tFilterDialogEnv& env);

  QLabel* lbHeading = nullptr;
  QLabel* lbLoval = nullptr;
  TStepSpinBox* edLoVal = nullptr;
  QLabel* lbHival = nullptr;
  TStepSpinBox* edHiVal = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* lbCount = nullptr;
  TForceNumberPad* BoxPad = nullptr;
  QLabel* lbInstruction = nullptr;
  QLabel* lbLotto = nullptr;
  QLabel* lbEffects = nullptr;
  QPushButton* btnClear = nullptr;

 protected:
  void ShowModel() override;
  void OkClicked() override;
  bool FilterKey(QObject* watched, QKeyEvent* event) override;

 private:
  void TakeTyped(TStepSpinBox* box);

  tForceNumbersModel& force_;
};

}  // namespace tavo
