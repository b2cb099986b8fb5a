#pragma once
// The draw-range dialog: the structure changes of the current history as a list whose
// rows select their period, the first and last drawing by number or date, a fixed count
// of the newest drawings and the box that hides the bonus numbers. A thin view over a
// tDrawRangeModel; it forwards only the user's own changes and changes nothing in the
// history.
#include <QDialog>
#include <cstdint>
#include <memory>

#include "check/DrawRangeModel.h"

class QCheckBox;
class QDate;
class QDateEdit;
class QLabel;
class QSpinBox;
class QToolButton;
class QTreeWidget;

namespace tavo {

class TRangeForm final : public QDialog {
  Q_OBJECT

 public:
  TRangeForm(tCvh& history, std::int32_t start, std::int32_t end, bool hideBonus);
  ~TRangeForm() override;

  // Shows the dialog for the history's range; true on OK with the values replaced.
  static bool Execute(tCvh& history, std::int32_t& start, std::int32_t& end, bool& hideBonus);

  tDrawRangeModel& Model() { return model_; }
  int Result() const { return result_; }

  QLabel* Label1 = nullptr;
  QTreeWidget* lvLayout = nullptr;
  QLabel* lbDescription = nullptr;
  QCheckBox* cbHideBonus = nullptr;
  QCheckBox* cbFixedRange = nullptr;
  QSpinBox* edFixedRange = nullptr;
  QLabel* lbFixedRange = nullptr;
  QSpinBox* edStart = nullptr;
  QDateEdit* dtStart = nullptr;
  QSpinBox* edStop = nullptr;
  QDateEdit* dtStop = nullptr;
  QToolButton* BtnOK = nullptr;
  QToolButton* BtnClose = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show();
  void OkClicked();
  void DatePicked(QDateEdit* picker, const QDate& date);

  tDrawRangeModel model_;
  int result_ = 0;
  bool showing_ = false;  // the view writes its controls: no change is the user's
  bool picking_ = false;  // a picker's change is handled (not re-entered)
};

}  // namespace tavo
