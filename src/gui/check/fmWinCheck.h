#pragma once
// The "Win Check" window: every ticket of a wheel checked against a drawing of the
// current history or against typed numbers, with the winners in a grid, the matches in
// a memo, the drawing's and the wheel's numbers in the painted heading, and printing.
// Everything it decides is asked of the Win Check model; long checks run under the
// program's run progress window (windows::RunProgress).
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "check/WinCheckModel.h"

class QCalendarWidget;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QToolButton;

namespace tavo {

class TWinCheck;
class tWinGridModel;

// The heading area: the wheel's numbers and the drawing's, painted.
class tWinCheckHeading final : public QWidget {
  Q_OBJECT

 public:
  tWinCheckHeading(TWinCheck& form, QWidget* parent);

  // The line of the drawing's numbers in history mode, beside the spin button: in the
  // heading's font, smaller (down to 7 points) when that would run past the panel, so that
  // every number of a long drawing shows. Empty without a drawing.
  QRect DrawingLine() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont HeadingFont(int points) const;
  // The font of the drawing's numbers and the left edge of their line.
  QFont DrawingFont(int* left) const;

  TWinCheck& form_;
  bool painting_ = false;
};

// A pair of arrow buttons: previous and next drawing.
class tSpinButton final : public QWidget {
  Q_OBJECT

 public:
  explicit tSpinButton(QWidget* parent);
  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }

 private:
  QToolButton* up_;
  QToolButton* down_;
};

class TWinCheck final : public QDialog {
  Q_OBJECT

 public:
  TWinCheck(tFilteredWheel& wheel, QWidget* parent = nullptr);
  ~TWinCheck() override;

  // Creates the window for the wheel and the drawing (0: the newest), checks, shows it
  // modally and frees it.
  static void Execute(tFilteredWheel& wheel, std::int32_t drawNumber);

  // Texts, mode, drawing and the first check.
  void Initialize(std::int32_t drawNumber);

  tWinCheckModel& Model() { return *model_; }
  bool Running() const { return running_; }
  int HelpContext() const { return model_->HelpContext(); }
  // The widgets the heading paints around.
  QLabel* YourNumbersLabel() const { return lbYourNumbers; }
  QWidget* SpinWidget() const;
  QDateEdit* DatePicker() const { return dpDrawDate; }

  // The actions behind the buttons.
  void CheckNowClicked();
  void EnterNumbersClicked();
  void PrizeSettingsClicked();
  void NumPadClicked();
  void SelectHistoryClicked();
  void PrintClicked();
  void OpenCalendar();
  void CalendarChosen(const QDate& date);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  void Refresh();
  void RefreshEdits();
  void ShowResults();
  void PlaceNumberLine();
  void SetBusy(bool on);
  void CancelCheck();
  bool EditKey(QLineEdit* edit, int which, QKeyEvent* event);

  tFilteredWheel& wheel_;
  std::unique_ptr<tWinCheckModel> model_;
  tWinGridModel* gridModel_ = nullptr;
  bool running_ = false;
  bool cancelRequested_ = false;
  tRunProgress* progress_ = nullptr;  // of the running check
  int baseClientWidth_ = 758;
  int baseMainWidth_ = 0;

  QWidget* body_ = nullptr;
  tWinCheckHeading* PnTop = nullptr;
  QLabel* lbYourNumbers = nullptr;
  QLabel* lbSavedRef = nullptr;
  QLabel* lbWinningNrs = nullptr;
  QLineEdit* edSelectedCvh = nullptr;
  QToolButton* BtnSelectCvh = nullptr;
  QDateEdit* dpDrawDate = nullptr;
  tSpinButton* spnDrawDate = nullptr;
  QToolButton* btnNumPad = nullptr;
  QLineEdit* edCheckNrs = nullptr;
  QLineEdit* edBonusNrs = nullptr;
  QLabel* lbBonusNrs = nullptr;
  QLabel* lbNumCount = nullptr;
  QToolButton* BtnCheckNow = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTableView* grid = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QToolButton* btnPrint = nullptr;
  QToolButton* btnPrizeSettings = nullptr;
  QToolButton* btnEnterNumbers = nullptr;
  QToolButton* BtnClose = nullptr;
  QWidget* calendarPopup_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace tavo
