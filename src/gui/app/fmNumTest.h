#pragma once
// "Number Test": the player's numbers against every drawing of the current history, run
// with the progress window when the window is set up and again after another history is
// chosen; the results table is painted from the model and can be printed.
#include <QDialog>
#include <QWidget>
#include <memory>

#include "app/NumberTestModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavo {

class tConfigdata;
struct tPrintSupport;
class tRunProgress;
class TNumberTestForm;

// The results table.
class TNumTestResults final : public QWidget {
 public:
  TNumTestResults(const tNumberTest& model, QWidget* parent);
  QFont TableFont() const;
  int RowHeight() const;
  int TableHeight() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const tNumberTest& model_;
};

class TNumberTestForm final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10150;

  TNumberTestForm(const tFilteredWheel& wheel, tConfigdata& config, QWidget* parent = nullptr);
  ~TNumberTestForm() override;

  // Creates the window, sets it up (which runs the test), shows it modally.
  static void Execute(tFilteredWheel& wheel);

  // Lays out the labels and runs the test.
  void SetUp();
  void RunTest();
  tNumberTest& Model() { return model_; }
  // The printout on a started document of the job.
  void PrintResults(tPrintSupport& job);

  QWidget* pnMain;
  QLabel* lbWheelName;
  QLabel* lbYourNumbers;
  QLabel* lbYourList;
  QLabel* lbHistory;
  QLineEdit* edSelectedCvh;
  QToolButton* BtnSelectCvh;
  QLabel* lbDescribe;
  TNumTestResults* pnResults;
  QPushButton* BtnPrint;
  QPushButton* btnOK;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  // A window made shorter than its client area to fit a small screen keeps its footer's
  // buttons at its bottom.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceButtons();
  void SelectHistoryClick();
  void PrintClick();
  void EnableControls(bool on);
  void ShowResults();

  tConfigdata& config_;
  tNumberTest model_;
  tRunProgress* progress_ = nullptr;  // while the test runs
};

}  // namespace tavo
