#pragma once
// A plain progress window for long checks: the position, a bar, Pause and Cancel. It
// stands in until the program's run progress window serves these checks too.
#include <QDialog>
#include <cstdint>
#include <string>

#include "platform/RunProgress.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace tavo {

class tPlainRunProgress final : public QDialog, public tRunProgress {
  Q_OBJECT

 public:
  explicit tPlainRunProgress(QWidget* owner);
  ~tPlainRunProgress() override;

  void SetTexts(const std::string& caption, const std::string& positionLabel, const std::string& rangeFormat) override;
  void Start(std::int32_t first, std::int32_t last) override;
  void SetLotto(const std::string& name) override;
  bool Progress(std::int32_t position) override;
  bool Pump() override;
  bool Cancelled() const override { return cancelled_; }

  void Cancel();
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Lets waiting events through, and waits while paused.
  void HandleEvents();

  std::string rangeFormat_ = "(Drawings %d to %d)";
  std::int32_t first_ = 0, last_ = 0;
  std::uint32_t lastEvents_ = 0;
  int calls_ = 0;
  bool paused_ = false;
  bool cancelled_ = false;
  QLabel* lbLotto = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lbDrawNr = nullptr;
  QLabel* lbTotal = nullptr;
  QLabel* lbRange = nullptr;
  QProgressBar* pbar = nullptr;
  QToolButton* btnPause = nullptr;
  QToolButton* btnCancel = nullptr;
};

}  // namespace tavo
