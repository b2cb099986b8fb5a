/*
 * Shows a download's progress and lets the user pause, resume or cancel it while the download runs
 * inside its own progress callbacks. The download calls Prepare and ShowProgress, then SetPosition
 * for each chunk. SetPosition pumps window messages, so a button click runs inside that call.
 * Pausing opens a nested event loop in tPauseWait that holds the callback until SetPaused or
 * SetCancelled wakes it and the condition is read again. Paused and Cancelled are the state the
 * buttons, keys and close box share, and IsCancelled reports Cancelled to the download.
 */
#include "gui/fmDlProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "core/Format.h"
#include "gui/WindowHelpers.h"
#include "platform/QtText.h"

namespace tavo {

namespace {
// Fixed client size; the bottom kFooter pixels hold the buttons and the panel covers the 134
// pixels above them.
constexpr int kWidth = 451;
constexpr int kHeight = 174;
constexpr int kFooter = 40;
}  // namespace

// Each pass runs a fresh nested loop that only Wake or the application's exit ends; keepWaiting is
// then read again, so a Wake that left the condition true just starts another pass.
bool tPauseWait::Wait(const std::function<bool()>& keepWaiting) {
  while (keepWaiting()) {
    QEventLoop loop;
    loop_ = &loop;
    // After QCoreApplication::exit every event loop returns -1 at once; waiting on would
    // spin.
    const int result = loop.exec();
    // Cleared before the loop object goes out of scope, so Wake never quits a loop that no longer
    // exists.
    loop_ = nullptr;
    if (result == -1) return false;
  }
  return true;
}

// With no wait running Wake does nothing; the flag the caller just set is read when the next wait
// starts.
void tPauseWait::Wake() {
  if (loop_) loop_->quit();
}

void tPausableWindow::SetPaused(bool flag) {
  Paused = flag;
  pause_.Wake();
}

void tPausableWindow::SetCancelled(bool flag) {
  Cancelled = flag;
  pause_.Wake();
}

// A second click arrives inside the first click's wait: it clears the pause, the wake ends the
// loop, and the first call returns to the download.
void tPausableWindow::PauseClick() {
  if (Paused) {
    SetPaused(false);
    return;
  }
  SetPaused(true);
  // The download waits in the callback that led to this click.
  pause_.Wait([this] { return Paused && !Cancelled; });
}

void tPausableWindow::closeEvent(QCloseEvent* event) {
  // The first close cancels and closes; once cancelled (by Cancel, Esc or an earlier close)
  // closing is refused, though SetCancelled still wakes a pending wait.
  const bool allow = !Cancelled;
  SetCancelled(true);
  if (allow)
    event->accept();
  else
    event->ignore();
}

void tPausableWindow::keyPressEvent(QKeyEvent* event) {
  if (PressFocusedButton(this, event)) return;
  QWidget::keyPressEvent(event);
}

std::int32_t TdlProgressForm::LastWritten = 0;

TdlProgressForm::TdlProgressForm(QWidget* parent) : tPausableWindow(parent, Qt::Dialog) {
  setWindowTitle("Download Progress");
  // With the 451 by 174 size, Pause lands at x 271 and Cancel at x 361, both 8 pixels into the
  // footer.
  setFixedSize(kWidth, kHeight);
  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  MainPanel->setAttribute(Qt::WA_StyledBackground, true);
  MainPanel->setGeometry(0, 0, kWidth, kHeight - kFooter);
  lbState = new QLabel("Downloading:", MainPanel);
  lbState->setGeometry(10, 10, 120, 20);
  lbCommonName = new QLabel(MainPanel);
  // Starts where lbState is; Prepare sizes it to the title and centres it.
  lbCommonName->setGeometry(10, 10, kWidth - 20, 20);
  QFont bold = lbCommonName->font();
  bold.setBold(true);
  lbCommonName->setFont(bold);
  lbFileName = new QLabel(MainPanel);
  lbFileName->setGeometry(10, 40, kWidth - 20, 20);
  // The names come from the caller and the web site's files: shown as they are.
  for (QLabel* label : {lbCommonName, lbFileName}) label->setTextFormat(Qt::PlainText);
  lbPercentDone = new QLabel(MainPanel);
  lbPercentDone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTotal = new QLabel(MainPanel);
  pbar = new QProgressBar(MainPanel);
  pbar->setGeometry(10, 98, kWidth - 20, 20);
  pbar->setTextVisible(false);
  btnPause = new QPushButton("Pause", this);
  btnPause->setGeometry(kWidth - 180, kHeight - kFooter + 8, 80, 25);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setGeometry(kWidth - 90, kHeight - kFooter + 8, 80, 25);
  connect(btnPause, &QPushButton::clicked, this, [this] { PauseClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { SetCancelled(true); });
}

TdlProgressForm::~TdlProgressForm() = default;

void TdlProgressForm::Prepare(const std::string& title, const std::string& fileName, std::int32_t total) {
  lbFileName->setText(ToQString(fileName));
  lbCommonName->setText(ToQString(title));
  lbCommonName->adjustSize();
  // Centred on the panel: a title 200 pixels wide on the 451-pixel panel goes to x 125.
  lbCommonName->move((MainPanel->width() - lbCommonName->width()) / 2, 10);
  Total = total;
  pbar->setRange(0, total);
  pbar->repaint();
  SetPosition(0);
  Units = "bytes";
  lbTotal->setText(ToQString(Format("of %.0n %s", {total, Units})));
  lbTotal->adjustSize();
  lbTotal->move(MainPanel->width() - 10 - lbTotal->width(), 70);
  // The percent label takes lbTotal's width and height and ends 10 pixels left of lbTotal.
  lbPercentDone->setGeometry(lbTotal->x() - 10 - lbTotal->width(), 70, lbTotal->width(), lbTotal->height());
  // Counter update interval, one fiftieth of the total: a 1,000,000-byte file rewrites the counter
  // every 20,000 bytes; below 50 bytes Step is 0 and every position is written.
  Step = total / 50;
}

void TdlProgressForm::ApplyColours() {
  // Dark red (colour reference 0x0A01A5, so red A5) down to maroon; white, transparent labels.
  MainPanel->setStyleSheet(
      "#MainPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #A5010A, stop:1 #800000); "
      "color: white; }"
      "QLabel { color: white; background: transparent; }");
}

void TdlProgressForm::ShowProgress() {
  // Nothing else takes input while the download runs: no second download can start.
  setWindowModality(Modality);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  show();
}

void TdlProgressForm::ProcessMessages() { QCoreApplication::processEvents(); }

void TdlProgressForm::SetPosition(std::int32_t bytes) {
  pbar->setValue(bytes);
  // The first and last positions are always written, others once they reach the last written count
  // plus Step; the sum is taken in 64 bits so it cannot overflow int32. With Step 20 and
  // LastWritten 0, 15 is skipped and 25 is written and becomes LastWritten.
  if (bytes == 0 || bytes == Total || static_cast<std::int64_t>(bytes) >= static_cast<std::int64_t>(LastWritten) + Step) {
    lbPercentDone->setText(ToQString(Format("%.0n", {bytes})));
    LastWritten = bytes;
  }
  Position = bytes;
  // Lets clicks and repaints through, so Pause and Cancel take effect within this callback.
  ProcessMessages();
}

void TdlProgressForm::SetPaused(bool flag) {
  btnPause->setText(flag ? "Resume" : "Pause");
  tPausableWindow::SetPaused(flag);
}

void TdlProgressForm::SetCancelled(bool flag) {
  // Clearing the pause first resets the button text and ends a waiting PauseClick, so the download
  // leaves its callback and sees Cancelled.
  SetPaused(false);
  tPausableWindow::SetCancelled(flag);
}

void TdlProgressForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    SetCancelled(true);
    return;
  }
  tPausableWindow::keyPressEvent(event);
}

namespace {
// Each download gets a new window, owned by the caller's unique_ptr.
std::unique_ptr<tDownloadProgress> MakeWindow() { return std::make_unique<TdlProgressForm>(); }
}  // namespace

void InstallDownloadProgressWindow() { SetDownloadProgressFactory(MakeWindow); }

}  // namespace tavo
