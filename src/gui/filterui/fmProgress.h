#pragma once
// The apply progress window: the combinations tested and passed, a bar, the elapsed and
// remaining times, Pause/Resume and Cancel while the engine runs, and "OK" at the end,
// where it waits for the user. A thin view over tApplyProgressModel. It has no owner, is
// centred on the screen and is shown application-modal, so the window behind it takes
// no input during a run.
#include <QDialog>
#include <cstdint>

#include "filterui/ApplyProgressModel.h"
#include "gui/fmDlProgress.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tavo {

class tFilteredWheel;

class TProgressForm final : public QDialog {
  Q_OBJECT

 public:
  TProgressForm();
  ~TProgressForm() override;

  // A run over total combinations: the counts, the label layout and the clock.
  void Start(std::uint32_t total);
  // Shows the window application-modal, centred on the screen.
  void ShowRun();
  // The engine's progress callback: shows the counts and times, lets window messages
  // through (Pause, Cancel and the close box act here) and, when current = total, waits
  // until the user closes the window. cancel receives the Cancel clicked before this call.
  void Progress(std::int32_t current, std::int32_t total, std::uint32_t passed, bool& cancel);

  const tApplyProgressModel& Model() const { return model_; }
  // The x position at which the three value labels end.
  int ValueRight() const { return valueRight_; }

  QWidget* pnMain = nullptr;
  QLabel* lbStartingLab = nullptr;
  QLabel* lbstarting = nullptr;
  QLabel* lbTestedLab = nullptr;
  QLabel* lbTested = nullptr;
  QLabel* lbPassedLab = nullptr;
  QLabel* lbPassed = nullptr;
  QLabel* lbLapsed = nullptr;
  QLabel* lbRemaining = nullptr;
  QProgressBar* pbar = nullptr;
  QPushButton* btnPause = nullptr;
  QPushButton* btnCancel = nullptr;

 public slots:
  // Escape: Cancel before the end, OK after.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Enter on Pause or Cancel presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void btnPauseClick();
  void btnResumeClick();
  void btnCancelClick();
  void ShowModel();
  void PlaceValue(QLabel* value, int y);

  tApplyProgressModel model_;
  tPauseWait pause_;
  tPauseWait end_;
  int valueRight_ = 0;
};

// The window of the apply in progress, or null (the one program-wide reference).
TProgressForm* ApplyProgressForm();
// The engine's callback of an apply: forwards to the window while one is open, else does
// nothing.
void ApplyFilterProgress(std::int32_t current, std::int32_t total, std::uint32_t passed, bool& cancel);
// Applies the wheel's filters with the progress window open for the run.
void ApplyFiltersWithProgress(tFilteredWheel& wheel);

}  // namespace tavo
