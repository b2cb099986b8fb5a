/*
 * A fixed-size Qt dialog that shows a long run's position and lets the user pause or cancel it.
 * Start sets the range and clears both flags, so one window can serve several runs in turn; the
 * run then calls Progress for each position, or Pump while it has none, and each returns the
 * cancel flag. Events are let through on every 8th report or after 100 ms, and while paused
 * HandleEvents keeps waiting for events, so the run stands still until Resume or Cancel.
 */
#include "gui/WinCheckProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "core/Format.h"
#include "platform/Clock.h"
#include "platform/QtText.h"

namespace tavo {

namespace {
// Events are let through at least this often (milliseconds) and every few reports.
constexpr std::uint32_t kEventsEvery = 100;
constexpr int kReportsPerEvents = 8;
}  // namespace

tPlainRunProgress::tPlainRunProgress(QWidget* owner) : QDialog(owner) {
  setObjectName("tPlainRunProgress");
  setWindowTitle("Test Drive Progress");
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  setFixedSize(362, 191);
  auto* grid = new QGridLayout(this);
  lbLotto = new QLabel(this);
  lbLotto->setObjectName("lbLotto");
  Label1 = new QLabel("Testing Drawing:", this);
  Label1->setObjectName("Label1");
  lbDrawNr = new QLabel("0", this);
  lbDrawNr->setObjectName("lbDrawNr");
  lbDrawNr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTotal = new QLabel(this);
  lbTotal->setObjectName("lbTotal");
  lbRange = new QLabel(this);
  lbRange->setObjectName("lbRange");
  pbar = new QProgressBar(this);
  pbar->setObjectName("pbar");
  btnPause = new QToolButton(this);
  btnPause->setObjectName("btnPause");
  btnPause->setText("Pause");
  btnCancel = new QToolButton(this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setText("Cancel");
  grid->addWidget(lbLotto, 0, 0, 1, 3);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(lbDrawNr, 1, 1);
  grid->addWidget(lbTotal, 1, 2);
  grid->addWidget(lbRange, 2, 0, 1, 3);
  grid->addWidget(pbar, 3, 0, 1, 3);
  grid->addWidget(btnPause, 4, 0);
  grid->addWidget(btnCancel, 4, 2);
  connect(btnPause, &QToolButton::clicked, this, [this] { SetPaused(!paused_); });
  connect(btnCancel, &QToolButton::clicked, this, [this] { Cancel(); });
}

tPlainRunProgress::~tPlainRunProgress() = default;

void tPlainRunProgress::SetTexts(const std::string& caption, const std::string& positionLabel,
                                 const std::string& rangeFormat) {
  setWindowTitle(ToQString(caption));
  Label1->setText(ToQString(positionLabel));
  rangeFormat_ = rangeFormat;
}

void tPlainRunProgress::Start(std::int32_t first, std::int32_t last) {
  first_ = first;
  last_ = last;
  paused_ = false;
  cancelled_ = false;
  btnPause->setText("Pause");
  // Counted in 64 bits, since last - first + 1 can pass the int range; the bar's maximum is capped
  // at the largest int.
  const std::int64_t total = static_cast<std::int64_t>(last) - first + 1;
  pbar->setRange(0, static_cast<int>(std::min<std::int64_t>(total, 2147483647)));
  pbar->setValue(0);
  lbTotal->setText(ToQString(Format("of %d", {total})));
  lbRange->setText(ToQString(Format(rangeFormat_, {first, last})));
  lastEvents_ = GetTickCount();
}

void tPlainRunProgress::SetLotto(const std::string& name) { lbLotto->setText(ToQString(name)); }

bool tPlainRunProgress::Progress(std::int32_t position) {
  // The offset from first, clamped into the bar; e.g. first 100, last 500, position 150 shows 50
  // of 401.
  const std::int64_t at = static_cast<std::int64_t>(position) - first_;
  pbar->setValue(static_cast<int>(std::clamp<std::int64_t>(at, 0, pbar->maximum())));
  lbDrawNr->setText(ToQString(Format("%d", {at})));
  // calls_ counts every report, so events pass on each 8th call overall or 100 ms after they last
  // passed.
  if (++calls_ % kReportsPerEvents == 0 || GetTickCount() - lastEvents_ >= kEventsEvery) HandleEvents();
  return cancelled_;
}

bool tPlainRunProgress::Pump() {
  if (GetTickCount() - lastEvents_ >= kEventsEvery) HandleEvents();
  return cancelled_;
}

void tPlainRunProgress::HandleEvents() {
  QCoreApplication::processEvents();
  while (paused_ && !cancelled_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  lastEvents_ = GetTickCount();
}

void tPlainRunProgress::Cancel() { cancelled_ = true; }

void tPlainRunProgress::SetPaused(bool paused) {
  paused_ = paused;
  btnPause->setText(paused_ ? "Resume" : "Pause");
}

void tPlainRunProgress::closeEvent(QCloseEvent* event) {
  // The close box cancels; the window stays until its owner frees it.
  Cancel();
  event->ignore();
}

void tPlainRunProgress::keyPressEvent(QKeyEvent* event) {
  // Escape only cancels; passed on, QDialog would reject and hide the window.
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tavo
