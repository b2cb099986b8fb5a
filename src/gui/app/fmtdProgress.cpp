/*
 * Builds a fixed-size, topmost progress window whose texts, bar and pause caption all come from a
 * tRunProgressModel. The run's calls (SetTexts, Start, SetLotto, Progress, Pump) go straight to
 * the model, which is given this form as its host and calls back into Refresh, HandleEvents,
 * WaitWhile and Wake. The first Start on a hidden window places and shows it. Pausing blocks on
 * pause_ until Wake or the destructor releases it. The close box and Esc only cancel the model;
 * they never close the window.
 */
#include "gui/app/fmtdProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "platform/QtText.h"

namespace tavo {

namespace {
// The fixed window size in pixels; the label widths, the bar, the button positions and the
// centring in Place are all worked out from it.
constexpr int kWidth = 362;
constexpr int kHeight = 191;
constexpr int kMargin = 12;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Plain text: it shows a user's or a file's text, which may hold "<" and "&".
  label->setTextFormat(Qt::PlainText);
  return label;
}
}  // namespace

// Without a parent the window is owned by DialogOwner(); the model is built with this form as its
// host, and the destructor withdraws that.
TTestDriveProgressForm::TTestDriveProgressForm(QWidget* parent)
    : QWidget(parent ? parent->window() : DialogOwner(), Qt::Dialog | Qt::WindowStaysOnTopHint),
      model_(this) {
  setObjectName("TTestDriveProgressForm");
  setWindowTitle(kRunProgressCaption);
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(
      "#TTestDriveProgressForm { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1C3F7A, stop:1 #0B1F45); }"
      "#TTestDriveProgressForm > QLabel { color: white; }"
      "#TTestDriveProgressForm > QLabel#lbLapsed, #TTestDriveProgressForm > QLabel#lbRemaining { color: yellow; }");

  lbLotto = NewLabel(this, "lbLotto");
  lbLotto->setGeometry(kMargin, 10, kWidth - 2 * kMargin, 22);
  lbLotto->setAlignment(Qt::AlignCenter);
  lbLotto->setFont(QFont(PrintFontFamily("Tahoma"), 11, QFont::Bold));

  Label1 = NewLabel(this, "Label1", kRunPositionLabel);
  Label1->setGeometry(kMargin, 42, 130, 20);
  lbDrawNr = NewLabel(this, "lbDrawNr", "0");
  lbDrawNr->setGeometry(kMargin + 130, 42, 70, 20);
  lbDrawNr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTotal = NewLabel(this, "lbTotal");
  lbTotal->setGeometry(kMargin + 206, 42, kWidth - kMargin - 218, 20);
  lbRange = NewLabel(this, "lbRange");
  lbRange->setGeometry(kMargin, 62, kWidth - 2 * kMargin, 18);
  lbRange->setFont(QFont(PrintFontFamily("Tahoma"), 7));

  pbar = new QProgressBar(this);
  pbar->setObjectName("pbar");
  pbar->setGeometry(kMargin, 88, kWidth - 2 * kMargin, 20);
  pbar->setTextVisible(false);
  // A 0..0 range shows a busy bar until Refresh sets a real maximum from the model's total.
  pbar->setRange(0, 0);

  lbLapsed = NewLabel(this, "lbLapsed", ToQString(model_.LapsedText()));
  lbLapsed->setGeometry(kMargin, 114, 170, 20);
  lbRemaining = NewLabel(this, "lbRemaining");
  // No geometry here: each Refresh sizes this label to its text and right-aligns it with the bar.
  lbRemaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  btnPause = new QToolButton(this);
  btnPause->setObjectName("btnPause");
  btnPause->setText("Pause");
  // Two 84-pixel buttons 8 apart, flush with the right margin: Pause at 362 - 12 - 168 - 8 = 174
  // and Cancel at 266.
  btnPause->setGeometry(kWidth - kMargin - 2 * 84 - 8, 148, 84, 28);
  btnCancel = new QToolButton(this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setText("Cancel");
  btnCancel->setGeometry(kWidth - kMargin - 84, 148, 84, 28);
  connect(btnPause, &QToolButton::clicked, this, [this] { model_.PauseClick(); });
  connect(btnCancel, &QToolButton::clicked, this, [this] { model_.Cancel(); });
  // Fills every label from the model before the window is first shown.
  Refresh();
}

TTestDriveProgressForm::~TTestDriveProgressForm() {
  // The model loses its host before the pause is woken, so a WaitWhile still blocked returns while
  // this form is no longer its host.
  model_.SetHost(nullptr);
  pause_.Wake();
}

void TTestDriveProgressForm::SetTexts(const std::string& caption, const std::string& positionLabel,
                                      const std::string& rangeFormat) {
  model_.SetTexts(caption, positionLabel, rangeFormat);
}

void TTestDriveProgressForm::Start(std::int32_t first, std::int32_t last) {
  model_.Start(first, last);
  // A window that is already visible is neither moved nor raised again; only the model restarts.
  if (!isVisible()) {
    Place();
    show();
    raise();
  }
  HandleEvents();
}

void TTestDriveProgressForm::SetLotto(const std::string& name) { model_.SetLotto(name); }

bool TTestDriveProgressForm::Progress(std::int32_t drawing) { return model_.Progress(drawing); }

bool TTestDriveProgressForm::Pump() { return model_.Pump(); }

void TTestDriveProgressForm::Place() {
  // Centres once only, so a window the user has moved stays where it is on later Starts.
  if (placed_) return;
  placed_ = true;
  QRect area;
  if (QWidget* owner = parentWidget())
    area = owner->window()->frameGeometry();
  else if (QScreen* screen = QApplication::primaryScreen())
    area = screen->availableGeometry();
  // Example: over a frame at (0,0) sized 1000x700 the centre is (499,349), so the window's corner
  // goes to (318,254).
  if (area.isValid()) move(area.center() - QPoint(kWidth / 2, kHeight / 2));
}

void TTestDriveProgressForm::Refresh() {
  setWindowTitle(ToQString(model_.Caption()));
  Label1->setText(ToQString(model_.PositionLabel()));
  lbLotto->setText(ToQString(model_.Lotto()));
  lbTotal->setText(ToQString(model_.TotalText()));
  lbRange->setText(ToQString(model_.RangeText()));
  lbDrawNr->setText(ToQString(model_.DrawNrText()));
  // QProgressBar takes int, so the total is clamped: 3,000,000,000 becomes 2,147,483,647, and the
  // position below is clamped to that same maximum.
  const int maxBar = static_cast<int>(std::clamp<std::int64_t>(model_.Total(), 0, std::numeric_limits<int>::max()));
  if (pbar->maximum() != maxBar) pbar->setRange(0, maxBar);
  // Painted with the rest when events come through, not at once as the bar would.
  pbar->setUpdatesEnabled(false);
  pbar->setValue(static_cast<int>(std::clamp<std::int64_t>(model_.Position(), 0, maxBar)));
  pbar->setUpdatesEnabled(true);
  lbLapsed->setText(ToQString(model_.LapsedText()));
  lbRemaining->setText(ToQString(model_.RemainingText()));
  lbRemaining->adjustSize();
  // The bar's right edge is at 12 + 338 - 1 = 349, so the label's right edge lands on 350.
  lbRemaining->move(pbar->geometry().right() + 1 - lbRemaining->width(), 114);
  btnPause->setText(ToQString(model_.PauseCaption()));
}

void TTestDriveProgressForm::HandleEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TTestDriveProgressForm::WaitWhile(const std::function<bool()>& keepWaiting) {
  // The application quitting ends the pause; the run ends with it.
  if (!pause_.Wait(keepWaiting)) model_.Cancel();
}

void TTestDriveProgressForm::Wake() { pause_.Wake(); }

// Ignoring the event keeps the window open; the run sees Cancelled and ends, and the owner frees
// the window.
void TTestDriveProgressForm::closeEvent(QCloseEvent* event) {
  model_.Cancel();
  event->ignore();
}

void TTestDriveProgressForm::keyPressEvent(QKeyEvent* event) {
  // Esc cancels the run in the same way as the close box and does not hide the window.
  if (event->key() == Qt::Key_Escape) {
    model_.Cancel();
    event->accept();
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QWidget::keyPressEvent(event);
}

std::unique_ptr<tRunProgress> NewRunProgressWindow() { return std::make_unique<TTestDriveProgressForm>(); }

}  // namespace tavo
