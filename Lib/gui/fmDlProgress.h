#pragma once
// The download progress window: shows the bytes of a running download and lets the user
// pause, resume and cancel it. The download waits inside its progress callback while the
// window is paused.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "web/DownloadProgress.h"

class QCloseEvent;
class QKeyEvent;
class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tavo {

// Lets window messages through until the condition no longer holds; Wake ends a wait early
// so that the condition is looked at again. The wait also ends when the application quits
// (its event loops then return at once): Wait returns false in that case.
class tPauseWait {
 public:
  bool Wait(const std::function<bool()>& keepWaiting);
  void Wake();
  bool Waiting() const { return loop_ != nullptr; }

 private:
  QEventLoop* loop_ = nullptr;
};

// A window of a download that waits inside its progress callback. The pause button's
// click pauses and lets window messages through until the pause ends or the download is
// cancelled; clicked while paused, it resumes. The close box cancels; closing is refused
// once the download was cancelled.
class tPausableWindow : public QWidget {
 public:
  using QWidget::QWidget;

  virtual void SetPaused(bool flag);
  virtual void SetCancelled(bool flag);

  bool Paused = false;
  bool Cancelled = false;

 protected:
  void PauseClick();
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  tPauseWait pause_;
};

class TdlProgressForm : public tPausableWindow, public tDownloadProgress {
  Q_OBJECT

 public:
  explicit TdlProgressForm(QWidget* parent = nullptr);
  ~TdlProgressForm() override;

  void Prepare(const std::string& title, const std::string& fileName, std::int32_t total) override;
  void ApplyColours() override;
  void ShowProgress() override;
  void ProcessMessages() override;
  void SetPosition(std::int32_t bytes) override;
  bool IsCancelled() const override { return Cancelled; }
  // The pause button reads "Resume" while paused.
  void SetPaused(bool flag) override;
  // Clears the pause first.
  void SetCancelled(bool flag) override;

  // How ShowProgress shows the window: modal to the application, unless the owner holds
  // the windows behind it itself.
  Qt::WindowModality Modality = Qt::ApplicationModal;
  std::int32_t Total = 0;
  std::int32_t Position = 0;
  std::string Units;
  std::int32_t Step = 0;
  // The byte count last written into the counter label, shared by all windows.
  static std::int32_t LastWritten;

  QWidget* MainPanel;
  QLabel* lbState;
  QLabel* lbCommonName;
  QLabel* lbFileName;
  QLabel* lbPercentDone;
  QLabel* lbTotal;
  QProgressBar* pbar;
  QPushButton* btnPause;
  QPushButton* btnCancel;

 protected:
  // Esc counts as Cancel.
  void keyPressEvent(QKeyEvent* event) override;
};

// Makes the download progress of the versions file use this window.
void InstallDownloadProgressWindow();

}  // namespace tavo
