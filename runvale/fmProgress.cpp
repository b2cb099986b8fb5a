/*
 * Builds and drives the download-and-run program's fixed-size progress window. The constructor
 * places the labels, bar and buttons by hand in a 413 by 172 window centered on the primary
 * screen. Prepare then sets the program name, URL and byte total, and SetPosition moves the bar as
 * bytes arrive. The global ProgressForm is set and cleared by the download code, and it is how
 * callbacks that hold no window reference reach the window.
 */
#include "fmProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "platform/QtText.h"

namespace tavo {

TProgressForm* ProgressForm = nullptr;

namespace {
constexpr int kWidth = 413;
constexpr int kHeight = 172;
}  // namespace

TProgressForm::TProgressForm(QWidget* parent) : tPausableWindow(parent, Qt::Tool) {
  setWindowTitle("Corvanta Software Downloader");
  setFixedSize(kWidth, kHeight);
  lbVersion = new QLabel("Version 1.0.0.1", this);
  lbVersion->adjustSize();
  // adjustSize first gives the label its text width, so the label's right edge sits 8 pixels in
  // from the window's right edge.
  lbVersion->move(kWidth - 8 - lbVersion->width(), 6);
  lbInstalling = new QLabel("Downloading", this);
  QFont large = lbInstalling->font();
  large.setBold(true);
  large.setPointSizeF(large.pointSizeF() * 1.6);
  lbInstalling->setFont(large);
  lbInstalling->adjustSize();
  // Centering uses the width after the larger bold font is applied and the label is resized to it.
  lbInstalling->move((kWidth - lbInstalling->width()) / 2, 20);
  lbDownloading = new QLabel(this);
  QFont bold = lbDownloading->font();
  bold.setBold(true);
  lbDownloading->setFont(bold);
  lbDownloading->move(10, 58);
  lbFilename = new QLabel(this);
  // The file name label has a fixed width, the window minus 10-pixel margins, and is never
  // recentered or resized when its text changes.
  lbFilename->setGeometry(10, 82, kWidth - 20, 18);
  // The names come from the command line: shown as they are.
  for (QLabel* label : {lbDownloading, lbFilename}) label->setTextFormat(Qt::PlainText);
  pbar = new QProgressBar(this);
  pbar->setGeometry(10, 106, kWidth - 20, 18);
  pbar->setTextVisible(false);
  btnPause = new QPushButton("Pause", this);
  // The two 80-pixel buttons sit 10 pixels to either side of the center: with kWidth 413 the
  // center is 206, so Pause spans 116 to 196 and Cancel spans 216 to 296.
  btnPause->setGeometry(kWidth / 2 - 90, 136, 80, 25);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setGeometry(kWidth / 2 + 10, 136, 80, 25);
  connect(btnPause, &QPushButton::clicked, this, [this] { PauseClick(); });
  // Cancel only sets the flag; the download sees it through DownloadProgress and through the wait
  // pump set up in DownloadAndRun.
  connect(btnCancel, &QPushButton::clicked, this, [this] { SetCancelled(true); });
  // Without a primary screen the window keeps whatever position Qt gives it.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

void TProgressForm::Prepare(const std::string& programName, const std::string& fileName, std::int32_t total) {
  SetProgramName(programName);
  SetFileName(fileName);
  SetTotal(total);
  // Step is the byte gap between bar redraws, one fiftieth of the total: 1,000,000 bytes gives
  // 20,000, or about 50 redraws. A total under 50 gives 0, so every position redraws.
  Step = total / 50;
}

void TProgressForm::SetProgramName(const std::string& name) {
  ProgramName = name;
  lbDownloading->setText(ToQString(name));
  lbDownloading->adjustSize();
  // Recentered after each new name because the label's width follows its text; the y set in the
  // constructor is kept.
  lbDownloading->move((kWidth - lbDownloading->width()) / 2, lbDownloading->y());
}

void TProgressForm::SetFileName(const std::string& name) {
  FileName = name;
  lbFilename->setText(ToQString(name));
}

void TProgressForm::SetTotal(std::int32_t total) {
  Total = total;
  // The first Prepare passes total 0, and with minimum and maximum both 0 a QProgressBar shows a
  // busy indicator until the real size arrives.
  pbar->setRange(0, total);
  pbar->setValue(0);
}

void TProgressForm::SetPosition(std::int32_t bytes) {
  Position = bytes;
  // A negative bar value counts as 0, so the step test starts from the bottom.
  const std::int64_t bar = pbar->value() < 0 ? 0 : pbar->value();
  // Position 0, the end, and any move of at least Step past the drawn value redraw the bar;
  // smaller moves only update Position. The 64-bit sum keeps bar + Step from overflowing near the
  // 32-bit limit.
  if (bytes == 0 || bytes == Total || static_cast<std::int64_t>(bytes) >= bar + Step) pbar->setValue(bytes);
  // Events run on every call, whether or not the bar was redrawn, so a click on Pause or Cancel is
  // handled during the download.
  QCoreApplication::processEvents();
}

}  // namespace tavo
