#pragma once
// The window the history filter dialogs (kinds 13 to 16) share over a
// tHistoryFilterModel: red panels, rows of whole-number boxes with a caption before and
// units after them, the centred effect labels, and Default, OK and Cancel.
//
// A kind's window adds its boxes with AddBox (spin buttons and, where the kind reads
// typed text, the handler of a box left with a changed text), lays out its rows with
// AddRow, calls FinishHistoryLayout and extends ShowModel() for labels of its own.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "filterui/HistoryFilterModels.h"
#include "gui/filterui/FilterDialogForm.h"

class QGridLayout;
class QLabel;

namespace tavo {

class THistoryDialogForm : public TFilterDialogForm {
  Q_OBJECT

 public:
  THistoryDialogForm(tHistoryFilterModel& model, QWidget* parent = nullptr);

  QLabel* lbEffectOn = nullptr;
  QLabel* lbWouldOmit = nullptr;

 protected:
  // As ExecuteForm, and false at once without a loaded history.
  template <class Form, class Model>
  static bool ExecuteHistoryForm(tFilterRec& filter, const tFilterDialogEnv& env) {
    if (!env.HistoryLoaded()) return false;
    return ExecuteForm<Form, Model>(filter, env);
  }

  using tStep = std::function<void(int direction)>;
  using tTyped = std::function<void(const std::string& text)>;
  // A box whose buttons call step; shown gives the value the box shows, typed (may be
  // empty) takes a changed text when the box is left or OK is pressed.
  TStepSpinBox* AddBox(const char* name, tStep step, std::function<std::int32_t()> shown, tTyped typed);
  // A heading line, centred.
  QLabel* AddHeading(const QString& text);
  // One row of the boxes' grid: caption, box, units (and a label after them).
  void AddRow(const QString& caption, TStepSpinBox* box, const QString& units, QLabel* after = nullptr);
  // The effect labels, the buttons and the red panels.
  void FinishHistoryLayout(const QString& defaultHint);
  // The heading and the "at Least" and "and at Most" rows of the kinds 14 and 15.
  void AddContainsRows(tContainsFilterModel& model, TStepSpinBox*& low, TStepSpinBox*& high);

  void ShowModel() override;
  void OkClicked() override;
  bool FilterKey(QObject* watched, QKeyEvent* event) override;

 private:
  struct tBox {
    TStepSpinBox* Box;
    std::function<std::int32_t()> Shown;
    tTyped Typed;
  };
  void TakeTyped(const tBox& box);

  tHistoryFilterModel& history_;
  std::vector<tBox> boxes_;
  QGridLayout* rows_ = nullptr;
};

}  // namespace tavo
