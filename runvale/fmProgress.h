#pragma once
// The download-and-run program's progress window: the program being installed, the
// download's URL and a bar, with pause and cancel.
#include <QWidget>
#include <cstdint>
#include <string>

#include "gui/fmDlProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavo {

// Pause keeps its caption; cancelling leaves the pause flag as it is (the wait ends on it).
class TProgressForm : public tPausableWindow {
  Q_OBJECT

 public:
  explicit TProgressForm(QWidget* parent = nullptr);

  void Prepare(const std::string& programName, const std::string& fileName, std::int32_t total);
  void SetProgramName(const std::string& name);
  void SetFileName(const std::string& name);
  void SetTotal(std::int32_t total);
  void SetPosition(std::int32_t bytes);

  std::string ProgramName;
  std::string FileName;
  std::int32_t Total = 0;
  std::int32_t Position = 0;
  std::int32_t Step = 0;

  QLabel* lbVersion;
  QLabel* lbInstalling;
  QLabel* lbDownloading;
  QLabel* lbFilename;
  QProgressBar* pbar;
  QPushButton* btnPause;
  QPushButton* btnCancel;
};

// The window while the download runs, else null.
extern TProgressForm* ProgressForm;

}  // namespace tavo
