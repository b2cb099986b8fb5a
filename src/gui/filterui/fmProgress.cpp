/*
 * Runs the apply-filter progress window. ApplyFiltersWithProgress builds a TProgressForm on the
 * stack, Start lays out the labels for the total, and ShowRun registers the form as the
 * program-wide window and shows it. The engine's ApplyFilters then reports through
 * ApplyFilterProgress, which forwards each report to Progress. Each click and the close box first
 * change tApplyProgressModel, and ShowModel then copies the model's texts, bar position, colour
 * and button states to the widgets. Pause and the final wait are nested waits inside the engine's
 * callback: pause_ and end_ hold there while their predicate holds, until Resume, Cancel or the
 * close box wakes them.
 */
#include "gui/filterui/fmProgress.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "engine/uWheel.h"
#include "gui/WindowHelpers.h"
#include "gui/filterui/FilterDialogForm.h"
#include "platform/QtText.h"

namespace tavo {

namespace {

// Fixed window size and pixel layout. The three row positions are shared by each caption and its
// value label.
constexpr int kWidth = 362;
constexpr int kHeight = 220;
constexpr int kButtonWidth = 80;
constexpr int kButtonTop = 182;
constexpr int kRowStarting = 16;
constexpr int kRowTested = 44;
constexpr int kRowPassed = 72;
constexpr int kValueWidth = 140;

// Set by ShowRun and cleared only by the destructor of the same form. ApplyFilterProgress reaches
// the window only through it.
TProgressForm* gApplyProgressForm = nullptr;

// Style sheet for the bar chunk, chosen per model colour. Any colour other than Yellow and Red,
// Green included, gets the default case.
const char* BarStyle(tProgressBarColour colour) {
  switch (colour) {
    case tProgressBarColour::Yellow:
      return "QProgressBar::chunk { background: #FFD800; }";
    case tProgressBarColour::Red:
      return "QProgressBar::chunk { background: #FF0000; }";
    default:
      return "QProgressBar::chunk { background: #00C000; }";
  }
}

}  // namespace

// Every widget sits on pnMain, a styled panel covering the whole fixed-size window, so its
// gradient and label rules apply to all children. Geometry is absolute rather than managed by a
// layout.
TProgressForm::TProgressForm() : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle("Apply Filter Progress");
  setFixedSize(kWidth, kHeight);
  pnMain = new QWidget(this);
  pnMain->setObjectName("pnMain");
  pnMain->setAttribute(Qt::WA_StyledBackground, true);
  pnMain->setGeometry(0, 0, kWidth, kHeight);
  pnMain->setStyleSheet(
      "#pnMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FF0000, stop:1 #800000); }"
      "QLabel { color: white; font-weight: bold; background: transparent; }"
      "QLabel#lbLapsed, QLabel#lbRemaining { color: yellow; font-weight: normal; }");
  // Gives each label an object name, which the style sheet selectors for lbLapsed and lbRemaining
  // match.
  auto label = [this](const char* name, const char* text) {
    auto* l = new QLabel(text, pnMain);
    l->setObjectName(name);
    return l;
  };
  lbStartingLab = label("lbStartingLab", "Starting Combinations:");
  lbstarting = label("lbstarting", "0");
  lbTestedLab = label("lbTestedLab", "Tested:");
  lbTested = label("lbTested", "0");
  lbPassedLab = label("lbPassedLab", "Passed all Filters:");
  lbPassed = label("lbPassed", "0");
  lbLapsed = label("lbLapsed", "Elapsed time:  0");
  lbRemaining = label("lbRemaining", "Estimated Remaining: 0");
  // Elapsed and remaining share one row in a smaller font: one starts at x 12, the other is
  // right-aligned and ends 12 pixels from the right edge.
  const QFont small = SmallerFont(lbLapsed->font());
  lbLapsed->setFont(small);
  lbRemaining->setFont(small);
  lbLapsed->setGeometry(12, 102, 150, 18);
  lbRemaining->setGeometry(kWidth - 12 - 200, 102, 200, 18);
  lbRemaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  pbar = new QProgressBar(pnMain);
  pbar->setObjectName("pbar");
  pbar->setGeometry(12, 126, kWidth - 24, 20);
  pbar->setTextVisible(false);
  pbar->setStyleSheet(BarStyle(tProgressBarColour::Green));
  btnPause = new QPushButton("Pause", pnMain);
  btnPause->setObjectName("btnPause");
  btnPause->setToolTip("Pause the application of filters.");
  // Focusing a button does not make it the default; Enter on a focused button goes through
  // keyPressEvent, and ShowModel makes Cancel the default only at the end.
  btnPause->setAutoDefault(false);
  // Pause and Cancel sit 16 pixels apart around the centre: with width 362, Pause spans x 93..173
  // and Cancel spans 189..269.
  btnPause->setGeometry(kWidth / 2 - kButtonWidth - 8, kButtonTop, kButtonWidth, 26);
  btnCancel = new QPushButton("Cancel", pnMain);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip("Cancel applying filters.");
  btnCancel->setAutoDefault(false);
  btnCancel->setGeometry(kWidth / 2 + 8, kButtonTop, kButtonWidth, 26);
  // One handler: Pause while running, Resume while paused.
  connect(btnPause, &QPushButton::clicked, this, [this] { model_.Paused() ? btnResumeClick() : btnPauseClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  // Centred on the screen.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move((area.width() - kWidth) / 2, (area.height() - kHeight) / 2);
  }
}

TProgressForm::~TProgressForm() {
  if (gApplyProgressForm == this) gApplyProgressForm = nullptr;
}

// Call before ShowRun. The bar range is clamped to int's maximum because QProgressBar takes an
// int.
void TProgressForm::Start(std::uint32_t total) {
  model_.Start(total);
  pbar->setRange(0, static_cast<int>(std::min<std::uint32_t>(total, 2147483647u)));
  pbar->setValue(0);
  lbstarting->setText(ToQString(model_.StartingText()));
  // "Starting Combinations:" and its value centred as a pair, 20 pixels apart; the other
  // captions end where it ends and every value ends where its value ends.
  lbStartingLab->adjustSize();
  lbstarting->adjustSize();
  // Example: a caption 150 wide and a value 60 wide give pair 230, left (362-230)/2 = 66,
  // captionRight 216 and valueRight_ 296.
  const int pair = lbStartingLab->width() + 20 + lbstarting->width();
  const int left = (kWidth - pair) / 2;
  lbStartingLab->move(left, kRowStarting);
  const int captionRight = left + lbStartingLab->width();
  valueRight_ = left + pair;
  for (auto [caption, y] : {std::pair{lbTestedLab, kRowTested}, std::pair{lbPassedLab, kRowPassed}}) {
    caption->adjustSize();
    caption->move(captionRight - caption->width(), y);
  }
  // Values are placed only after valueRight_ is set, because PlaceValue reads it along with
  // lbStartingLab's adjusted height.
  PlaceValue(lbstarting, kRowStarting);
  PlaceValue(lbTested, kRowTested);
  PlaceValue(lbPassed, kRowPassed);
  ShowModel();
}

// Each value is a right-aligned box kValueWidth wide that ends at valueRight_, so wider counts
// later grow leftward without moving the right edge.
void TProgressForm::PlaceValue(QLabel* value, int y) {
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setGeometry(valueRight_ - kValueWidth, y, kValueWidth, lbStartingLab->height());
}

// Registers the form before showing it so the engine's callbacks reach it. processEvents paints
// the window before the engine's blocking run begins.
void TProgressForm::ShowRun() {
  gApplyProgressForm = this;
  setWindowModality(Qt::ApplicationModal);
  show();
  QCoreApplication::processEvents();
}

// Called after each model change. Every caption, hint, visibility, the default button and the bar
// colour are read from the model.
void TProgressForm::ShowModel() {
  lbstarting->setText(ToQString(model_.StartingText()));
  lbTested->setText(ToQString(model_.TestedText()));
  lbPassed->setText(ToQString(model_.PassedText()));
  lbLapsed->setText(ToQString(model_.ElapsedText()));
  lbRemaining->setText(ToQString(model_.RemainingText()));
  pbar->setValue(static_cast<int>(std::min<std::uint32_t>(model_.BarPosition(), 2147483647u)));
  pbar->setStyleSheet(BarStyle(model_.BarColour()));
  btnPause->setText(ToQString(model_.PauseCaption()));
  btnPause->setToolTip(ToQString(model_.PauseHint()));
  btnPause->setVisible(model_.PauseVisible());
  btnCancel->setText(ToQString(model_.CancelCaption()));
  btnCancel->setToolTip(ToQString(model_.CancelHint()));
  // Enter closes the finished window ("OK"); while the run lasts it cancels nothing.
  btnCancel->setDefault(model_.Finished());
  // At the end Cancel moves to the horizontal centre, x 141..221.
  if (model_.Finished()) btnCancel->move((kWidth - kButtonWidth) / 2, kButtonTop);
}

void TProgressForm::Progress(std::int32_t current, std::int32_t total, std::uint32_t passed, bool& cancel) {
  // cancel is read from the model before processEvents, so a click handled during this call is
  // seen at the next call, or by the final wait below.
  cancel = model_.Progress(current, total, passed);
  ShowModel();
  QCoreApplication::processEvents();
  // The last report. After the final counts are shown the window waits for the user, and a false
  // return from Wait is handled as Cancel.
  if (current == total) {
    // The result stays on screen until the user closes it; quitting the application
    // counts as closing it.
    if (!end_.Wait([this] { return model_.KeepWaitingForOk(); })) model_.CancelClick();
  }
  if (model_.ShouldHide()) hide();
}

// Runs inside the processEvents of a Progress call, so the engine stays blocked in that call while
// pause_ waits. Resume, Cancel and the close box wake it.
void TProgressForm::btnPauseClick() {
  model_.BeginPause();
  ShowModel();
  // The engine waits inside the Progress call that let this click through.
  if (!pause_.Wait([this] { return model_.KeepPausing(); })) model_.CancelClick();
  model_.EndPause();
  ShowModel();
}

// Reached while btnPauseClick's wait is still on the stack. Waking pause_ lets that wait return
// and run EndPause.
void TProgressForm::btnResumeClick() {
  model_.Resume();
  pause_.Wake();
  ShowModel();
}

// Wakes both waits, so either a pause or the final wait returns. The model keeps the cancel for
// the next Progress call.
void TProgressForm::btnCancelClick() {
  model_.CancelClick();
  pause_.Wake();
  end_.Wake();
  ShowModel();
}

// Escape takes the same path as the Cancel button.
void TProgressForm::reject() { btnCancelClick(); }

// The model records the close box apart from Cancel. Both waits are woken, and the close is always
// accepted.
void TProgressForm::closeEvent(QCloseEvent* event) {
  model_.CloseBox();
  pause_.Wake();
  end_.Wake();
  event->accept();
}

// A key that presses the focused button ends here; other keys go to QDialog, where Escape calls
// reject.
void TProgressForm::keyPressEvent(QKeyEvent* event) {
  if (PressFocusedButton(this, event)) return;
  QDialog::keyPressEvent(event);
}

TProgressForm* ApplyProgressForm() { return gApplyProgressForm; }

// With no registered form it does nothing and leaves cancel as it was.
void ApplyFilterProgress(std::int32_t current, std::int32_t total, std::uint32_t passed, bool& cancel) {
  if (TProgressForm* form = ApplyProgressForm()) form->Progress(current, total, passed, cancel);
}

// The form lives on the stack for the whole ApplyFilters call, and its destructor unregisters it.
// The total is clamped to 0..INT32_MAX before the unsigned cast, so a negative or oversized
// WheelTotal cannot wrap.
void ApplyFiltersWithProgress(tFilteredWheel& wheel) {
  TProgressForm form;
  form.Start(static_cast<std::uint32_t>(std::clamp<std::int64_t>(WheelTotal(wheel.Definition()), 0, 2147483647)));
  form.ShowRun();
  wheel.ApplyFilters(ApplyFilterProgress);
}

}  // namespace tavo
