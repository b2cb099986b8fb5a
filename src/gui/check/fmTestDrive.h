#pragma once
// The "Test Drive" window: a wheel back-tested over every drawing of the current
// history's range, the drawings with their results in a grid, the grand totals per
// prize category in a painted panel, the wheel's numbers in the painted heading, Win
// Check for a drawing, Find Match, and printing. Everything it decides is asked of the
// Test Drive model; runs show the program's run progress window, parented here so its
// Pause and Cancel take clicks while this window is modal.
#include <QDialog>
#include <QWidget>
#include <memory>

#include "check/TestDriveModel.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPalette;
class QRect;
class QTableView;
class QToolButton;

namespace tavo {

class TTestDriveForm;
class tDriveGridModel;

// The heading area: the wheel's numbers, painted.
class tDriveHeading final : public QWidget {
  Q_OBJECT

 public:
  tDriveHeading(TTestDriveForm& form, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TTestDriveForm& form_;
  bool painting_ = false;
};

// The totals panel: a row per prize category with its total.
class tDriveTotalsPanel final : public QWidget {
  Q_OBJECT

 public:
  tDriveTotalsPanel(TTestDriveForm& form, QWidget* parent);
  QLabel* Panel3 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TTestDriveForm& form_;
  bool painting_ = false;
};

// Paints the totals panel's heading row at top and the categories with their totals
// below it, as many as fit in the area.
void PaintDriveTotals(QPainter& painter, const QRect& area, int top, const std::vector<tDriveTotalRow>& rows,
                      const QPalette& palette);

class TTestDriveForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TTestDriveForm(tFilteredWheel& wheel, QWidget* parent = nullptr);
  ~TTestDriveForm() override;

  // Creates the window for the wheel, shows it modally (the run starts when it becomes
  // active) and frees it.
  static void Execute(tFilteredWheel& wheel);

  void Initialize();
  tTestDriveModel& Model() { return *model_; }
  bool Running() const { return model_->Running(); }
  // The wheel's numbers painted below this label.
  QLabel* YourNumbersLabel() const { return lbYourNumbers; }
  int HeadingLines() const;

  // The actions (also behind the menu, the buttons and the keys).
  void RunNow();
  void OnlyWinnersClicked(bool checked);
  void ShowWinners(int row);  // 1-based data row
  void ToggleBonus();
  void ChangeRange();
  void ChangeHistory();
  void SetPrizes();
  void FindMatch();
  void FindNextMatch();
  void PrintClicked();
  // The grid's current data row (1-based, 0 when none).
  int CurrentRow() const;
  void PreparePopup(int row);

  QLabel* lbSystem = nullptr;
  QLabel* lbYourNumbers = nullptr;
  QLabel* lbSavedRef = nullptr;
  QLabel* lbHistory = nullptr;
  QLineEdit* edSelectedCvh = nullptr;
  QToolButton* BtnSelectCvh = nullptr;
  QToolButton* btnRange = nullptr;
  QToolButton* btnBonus = nullptr;
  QCheckBox* ckOnlyWinners = nullptr;
  QTableView* grid = nullptr;
  tDriveTotalsPanel* panTotal = nullptr;
  QToolButton* BtnPrint = nullptr;
  QToolButton* btnSetPrizes = nullptr;
  QToolButton* btnOK = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* acShowWinners = nullptr;
  QAction* acBonus = nullptr;
  QAction* acSetPrizes = nullptr;
  QAction* acRange = nullptr;
  QAction* acSelectCvh = nullptr;
  QAction* acFindMatch = nullptr;
  QAction* acFindNextMatch = nullptr;
  QAction* acPrint = nullptr;
  QAction* acClose = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  // After a change of the bonus, range, history or prizes: closes when the model asks,
  // else shows the new state.
  void AfterSettingsChange();
  void Refresh();
  void ApplyRows();
  void LayOut();
  void SetBusy(bool on);
  void CancelRun();
  void GoToRow(std::int64_t row);

  tFilteredWheel& wheel_;
  std::unique_ptr<tTestDriveModel> model_;
  tDriveGridModel* gridModel_ = nullptr;
  tDriveHeading* Panel1 = nullptr;
  tRunProgress* progress_ = nullptr;  // of the running run
  bool runQueued_ = false;
  bool closing_ = false;
  int historyRowY_ = -1;
  std::int64_t popupRow_ = 0;
};

}  // namespace tavo
