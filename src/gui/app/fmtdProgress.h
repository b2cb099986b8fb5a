#pragma once
// The progress window of the long runs over drawings (Test Drive, Number Test and the
// other runs that show it): drawing, bar, elapsed and remaining time, "Pause"/"Resume"
// and "Cancel". It is shown without blocking; the run reports to it on the program's one
// thread and it lets events through at the points the model decides. The close box and
// Esc cancel; the window stays until its owner frees it.
#include <QWidget>
#include <memory>

#include "app/RunProgressModel.h"
#include "gui/fmDlProgress.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace tavo {

class TTestDriveProgressForm final : public QWidget, public tRunProgress, private tRunProgressHost {
  Q_OBJECT

 public:
  // Centred on the parent's window (or the active window), topmost.
  explicit TTestDriveProgressForm(QWidget* parent = nullptr);
  ~TTestDriveProgressForm() override;

  void SetTexts(const std::string& caption, const std::string& positionLabel,
                const std::string& rangeFormat) override;
  // Also shows the window (without blocking) and lets events through once.
  void Start(std::int32_t first, std::int32_t last) override;
  void SetLotto(const std::string& name) override;
  bool Progress(std::int32_t drawing) override;
  bool Pump() override;
  bool Cancelled() const override { return model_.Cancelled(); }
  void Cancel() override { model_.Cancel(); }

  tRunProgressModel& Model() { return model_; }

  QLabel* lbLotto;
  QLabel* Label1;
  QLabel* lbDrawNr;
  QLabel* lbTotal;
  QLabel* lbRange;
  QProgressBar* pbar;
  QLabel* lbLapsed;
  QLabel* lbRemaining;
  QToolButton* btnPause;
  QToolButton* btnCancel;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh() override;
  void HandleEvents() override;
  void WaitWhile(const std::function<bool()>& keepWaiting) override;
  void Wake() override;
  void Place();

  tRunProgressModel model_;
  tPauseWait pause_;
  bool placed_ = false;
};

// A new progress window over the active window (the default of windows::RunProgress).
std::unique_ptr<tRunProgress> NewRunProgressWindow();

}  // namespace tavo
