/*
 * A modal viewer for a filtered wheel, laid out as a header, an owner-drawn list with its own
 * scroll bar, and a row of action buttons. tViewPrintModel holds the layout, rows, scroll steps
 * and the next workflow step. The scroll bar's value is the single scroll position: keys and the
 * mouse wheel pass it to the model to get a new value, and painting reads it back. Execute runs
 * its own event loop and turns the dialog's result into a workflow step. While printing, the
 * actions are disabled, and Esc or the close box only set a stop flag that the print callback
 * polls.
 */
#include "gui/app/fmViewPrint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "engine/uWheel.h"
#include "gui/QtPrinter.h"
#include "gui/app/WheelPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/common/WindowSeams.h"
#include "gui/fmPrintDlg.h"
#include "gui/common/uDataGui.h"
#include "gui/uPrintSupport.h"
#include "platform/QtText.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The printout key handed to the print dialog for this wheel's printouts.
const tPrintout kWheelPrintout("wheel");

constexpr tColorRef kSilver = 0xC0C0C0;

// The list's font: the family chosen by PrintFontFamily, at 16 pixels so row heights do not follow
// the screen's DPI.
QFont ListFont() {
  QFont font(PrintFontFamily("Tahoma"));
  font.setPixelSize(16);
  return font;
}

}  // namespace

// The paint box of the list.
class TViewPrint::tCombBox final : public QWidget {
 public:
  // Background filling is off because pbCombPaint paints every pixel itself, starting with a white
  // fill.
  explicit tCombBox(TViewPrint* owner) : QWidget(owner), owner_(owner) {
    setObjectName("pbComb");
    setFont(ListFont());
    setAutoFillBackground(false);
    // The list takes the focus and scrolls by keyboard.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  // All drawing is done by the dialog, which holds the model and the scroll bar.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    owner_->pbCombPaint(painter);
  }
  // Repaints so the focus frame drawn in pbCombPaint appears.
  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    update();
  }
  // Repaints so the focus frame goes away.
  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    update();
  }

 private:
  TViewPrint* owner_;
};

// BuildControls must run before Init, which reads the labels' fonts and the list's height.
TViewPrint::TViewPrint(tFilteredWheel& wheel, QWidget* parent) : QDialog(parent), model_(wheel) {
  setObjectName("TViewPrint");
  BuildControls();
  resize(600, 560);
  Init();
}

TViewPrint::~TViewPrint() = default;

void TViewPrint::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  pnHeader = new QFrame(this);
  pnHeader->setObjectName("pnHeader");
  pnHeader->setFrameShape(QFrame::StyledPanel);
  auto* header = new QHBoxLayout(pnHeader);
  lbTitle = new QLabel(pnHeader);
  lbTitle->setObjectName("lbTitle");
  lbYourNumbers = new QLabel(pnHeader);
  lbYourNumbers->setObjectName("lbYourNumbers");
  QFont bold = lbYourNumbers->font();
  bold.setBold(true);
  lbYourNumbers->setFont(bold);
  lbYourNumbers->setAlignment(Qt::AlignCenter);
  header->addWidget(lbTitle, 0, Qt::AlignVCenter);
  header->addWidget(lbYourNumbers, 1, Qt::AlignVCenter);
  root->addWidget(pnHeader);

  auto* list = new QHBoxLayout;
  list->setSpacing(0);
  pbComb = new tCombBox(this);
  // Both the list and the bar route key presses and wheel turns through eventFilter, so both
  // scroll by the model's rules.
  pbComb->installEventFilter(this);
  sb1 = new QScrollBar(Qt::Vertical, this);
  sb1->setObjectName("sb1");
  sb1->installEventFilter(this);
  connect(sb1, &QScrollBar::valueChanged, this, [this] { sb1Change(); });
  list->addWidget(pbComb, 1);
  list->addWidget(sb1);
  root->addLayout(list, 1);

  auto* bottom = new QFrame(this);
  bottom->setObjectName("pnBottom");
  auto* buttons = new QHBoxLayout(bottom);
  // Makes a button whose click calls the given member action. Auto-default is off so Enter never
  // goes to a default button, and keyPressEvent presses the focused button instead.
  auto add = [&](QPushButton*& button, const char* name, const char* caption, const char* hint, void (TViewPrint::*act)()) {
    button = new QPushButton(QString::fromLatin1(caption), bottom);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(hint));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, act] { (this->*act)(); });
    buttons->addWidget(button);
  };
  add(btnSave, "btnSave", "Save", "Save this wheel", &TViewPrint::acSaveExecute);
  add(btnPrint, "btnPrint", "Print", "Print this wheel.", &TViewPrint::acPrintExecute);
  add(btnModify, "btnModify", "Modify", "Change the numbers used in this wheel.", &TViewPrint::acModifyExecute);
  add(btnWinInfo, "btnWinInfo", "Win Info", "Show the minimum and maximum prizes guaranteed by this wheel.",
      &TViewPrint::acWinInfoExecute);
  add(btnTestDrive, "btnTestDrive", "Test Drive", "Test this wheel through any past history.",
      &TViewPrint::acTestDriveExecute);
  add(btnFilter, "btnFilter", "Filter", "Use filters to eliminate undesirable combinations.",
      &TViewPrint::acFilterExecute);
  add(btnClose, "btnClose", "Close", "Close (discard) this wheel and return to main form.",
      &TViewPrint::acCancelExecute);
  root->addWidget(bottom);
}

// Sets the caption and header texts, sizes the header, then lets the model lay out the list from
// the font's height, the list's height and a text-width function.
void TViewPrint::Init() {
  setWindowTitle(ToQString(model_.Caption()));
  // The header: one line of numbers per 33, a quarter more height for each.
  const int labelHeight = QFontMetrics(lbYourNumbers->font()).height();
  const int lines = std::max(1, model_.HeaderLines());
  // With a 16-pixel label height and 2 lines of numbers, this gives 16 + 40 + 8 = 64 pixels.
  pnHeader->setFixedHeight(labelHeight + lines * labelHeight * 5 / 4 + 8);
  lbTitle->setText(ToQString(model_.TitleText()));
  lbYourNumbers->setText(ToQString(model_.NumbersText()));

  // Runs the layout now, so pbComb->height() is its real height rather than its default before the
  // model uses it.
  layout()->activate();
  const QFontMetrics metrics(pbComb->font());
  model_.Init(metrics.height(), pbComb->height(),
              [&metrics](const std::string& text) { return metrics.horizontalAdvance(ToQString(text)); });
  // Always starts at the top: the range comes from the model and the value is reset to 0.
  sb1->setRange(0, model_.ScrollMax());
  sb1->setValue(0);
  UpdateScrollBar();
}

void TViewPrint::UpdateScrollBar() {
  // The bar's arrows move two rows, its page areas a window of rows.
  sb1->setSingleStep(model_.BarSingleStep());
  sb1->setPageStep(model_.BarPageStep());
  sb1->setEnabled(model_.ScrollEnabled());
}

// The form lives on the stack, so it is destroyed when this call returns, after the result and
// step are read.
int TViewPrint::Execute(tFilteredWheel& wheel) {
  TViewPrint form(wheel, DialogOwner());
  // Its own loop, so that hiding the viewer during Test Drive does not end it.
  form.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
  form.show();
  loop.exec();
  // Accepted means the wheel's work is done. Any other close returns the step the model recorded,
  // such as the one set by Modify or Filter.
  return form.result() == QDialog::Accepted ? wsEnd : form.model_.Step();
}

void TViewPrint::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizes before the first show are skipped, because Init lays out the list once the layout has
  // run.
  if (!isVisible()) return;
  model_.Resize(QFontMetrics(pbComb->font()).height(), pbComb->height());
  UpdateScrollBar();
  pbComb->update();
}

void TViewPrint::sb1Change() {
  // When every row fits, a change of value does not shift the rows, so there is nothing to
  // repaint.
  if (model_.RowsVisible() < model_.ScrollMax()) pbComb->update();
}

// Maps the navigation keys to the model's keys. The model turns the bar's current value into a new
// one, and setting it repaints through sb1Change.
bool TViewPrint::ListKey(QKeyEvent* event) {
  tViewKey key;
  switch (event->key()) {
    case Qt::Key_Up:
      key = tViewKey::LineUp;
      break;
    case Qt::Key_Down:
      key = tViewKey::LineDown;
      break;
    case Qt::Key_PageUp:
      key = tViewKey::PageUp;
      break;
    case Qt::Key_PageDown:
      key = tViewKey::PageDown;
      break;
    case Qt::Key_Home:
      key = tViewKey::Home;
      break;
    case Qt::Key_End:
      key = tViewKey::End;
      break;
    default:
      return false;
  }
  // During a printout the key is still consumed but does not scroll.
  if (!printing_) sb1->setValue(model_.Key(key, sb1->value()));
  return true;
}

void TViewPrint::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the list only at the first show, so showing the viewer again after Test Drive
  // leaves the focus where it was.
  if (focusGiven_) return;
  focusGiven_ = true;
  pbComb->setFocus(Qt::OtherFocusReason);
}

bool TViewPrint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == pbComb && ListKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::Wheel && (watched == pbComb || watched == sb1)) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    // A nonzero vertical delta wins; otherwise the horizontal one is used.
    const int amount = delta.y() != 0 ? delta.y() : delta.x();  // Shift may turn it sideways
    if (amount != 0 && !printing_) {
      const bool shift = wheel->modifiers() & Qt::ShiftModifier;
      // The model gets the direction as a flag (true for a negative delta), whether Shift is held,
      // and the current position, and returns the new position.
      sb1->setValue(model_.MouseWheel(amount < 0, shift, sb1->value()));
    }
    // The wheel event is consumed even when it did not scroll, so the bar's own wheel handling
    // never runs.
    event->accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TViewPrint::pbCombPaint(QPainter& painter) {
  // A guard against re-entry: a paint started while one is in progress draws nothing.
  if (painting_) return;
  painting_ = true;
  const QColor face = palette().color(QPalette::Button);
  const QColor silver = ColorRefToQColor(kSilver);
  const int width = pbComb->width();
  const int rowsTop = model_.RowsTop();
  const int x1 = model_.X1(), x2 = model_.X2(), x3 = model_.X3();
  const QFontMetrics metrics(pbComb->font());
  painter.setFont(pbComb->font());

  // Clears the whole box to white, then draws the heading band, the visible rows and the focus
  // frame over it.
  painter.fillRect(QRect(0, 0, width, pbComb->height()), Qt::white);
  // Heading row.
  painter.fillRect(QRect(0, 0, width, rowsTop), face);
  painter.setPen(Qt::black);
  const QRect lineHeading(x1, 3, model_.LineColumnWidth(), metrics.height());
  painter.drawText(lineHeading, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral(" Line"));
  painter.drawText(QPoint(x2, 3 + metrics.ascent()), QStringLiteral("Combination"));
  painter.drawText(QPoint(x3, 3 + metrics.ascent()), QStringLiteral("Sum"));
  painter.drawLine(0, rowsTop - 1, width, rowsTop - 1);
  painter.setPen(silver);
  painter.drawLine(x2, 0, x2, rowsTop - 2);
  painter.drawLine(x3, 0, x3, rowsTop - 2);

  const int h = model_.RowHeight();
  // PaintRows gives the rows visible at the bar's position, each with its top, its fill and its
  // texts. Empty slots are filled with the button face colour and hold no text.
  for (const tViewRow& row : model_.PaintRows(sb1->value())) {
    const QRect slot(0, row.Top, width, h);
    if (row.Fill == tViewSlotFill::Empty) {
      painter.fillRect(slot, face);
      continue;
    }
    painter.fillRect(slot, row.Fill == tViewSlotFill::White ? ColorRefToQColor(kViewWhite)
                                                           : ColorRefToQColor(kViewLightYellow));
    // Centres the text in the row: with h = 24, a font height of 18 and an ascent of 14, the
    // baseline is the row's top + 3 + 14.
    const int baseline = row.Top + (h - metrics.height()) / 2 + metrics.ascent();
    painter.setPen(Qt::black);
    const QString line = ToQString(row.LineText);
    // Right-aligns the line number 2 pixels inside its column: with x1 = 0, a column width of 50
    // and a text width of 20, drawing starts at x = 28.
    painter.drawText(QPoint(x1 + model_.LineColumnWidth() - 2 - metrics.horizontalAdvance(line), baseline), line);
    painter.drawText(QPoint(x2, baseline), ToQString(row.Combination));
    painter.drawText(QPoint(x3 + 4, baseline), ToQString(row.SumText));
    painter.setPen(silver);
    painter.drawLine(x2 - 8, row.Top, x2 - 8, row.Top + h - 1);
    painter.drawLine(x3, row.Top, x3, row.Top + h - 1);
    painter.drawLine(0, row.Top + h - 1, width, row.Top + h - 1);
  }
  if (pbComb->hasFocus()) {
    // The list has the keyboard: a frame in the highlight colour.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(1, 1, width - 2, pbComb->height() - 2));
  }
  // Clears the guard only at the end, so every later paint draws again.
  painting_ = false;
}

void TViewPrint::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (tConfigdata* config = Configdata()) config->ShowHelp(kHelpContext);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // Escape goes through reject, which cancels a running printout instead of closing.
    reject();
    return;
  }
  // Enter presses the focused button (the buttons are no dialog defaults).
  if (PressFocusedButton(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TViewPrint::reject() {
  // Esc and the close box cancel a printout first.
  if (printing_) {
    // Only asks the printing loop to stop. The dialog stays open, and printing_ is cleared when
    // acPrintExecute unwinds.
    stopPrint_ = true;
    return;
  }
  QDialog::reject();
}

void TViewPrint::closeEvent(QCloseEvent* event) {
  if (printing_) {
    stopPrint_ = true;
    // Ignoring the event keeps the window open while the printout is stopped.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TViewPrint::SetActionsEnabled(bool on) {
  for (QPushButton* b : {btnSave, btnPrint, btnModify, btnWinInfo, btnTestDrive, btnFilter, btnClose}) b->setEnabled(on);
  // The bar is enabled again only when the model says the list can scroll.
  sb1->setEnabled(on && model_.ScrollEnabled());
}

void TViewPrint::acSaveExecute() {
  tConfigdata* config = Configdata();
  if (!config) return;
  // The model saves through this store and a save dialog. When no save-dialog hook is set, a
  // default-constructed dialog is passed.
  tConfigWheelStore store(*config);
  const windows::tSaveWheel& dialog = windows::SaveWheel();
  model_.Save(*config, store, dialog ? tSaveWheelDialog(dialog) : tSaveWheelDialog());
  // The caption comes from the model again, since saving can change it.
  setWindowTitle(ToQString(model_.Caption()));
}

void TViewPrint::acPrintExecute() {
  tConfigdata* config = Configdata();
  // A second print request during a printout is ignored.
  if (!config || printing_) return;
  tFilteredWheel& wheel = model_.Wheel();
  // The user may decline to save; printing goes on either way.
  if (!wheel.IsSaved()) acSaveExecute();

  tPrintSettings settings;
  config->LoadPrintSettings(settings);
  const std::string title = WheelPrintTitle(config->ProductCodeUpper());
  // The pages of the whole wheel, counted again for every choice made in the dialog.
  const tPageCounter counter = [config, &wheel, &title](const tPrintSettings& chosen) -> std::int64_t {
    tPrintSupport job;
    const QImage logo = PrintLogo(config, chosen);
    job.BeginPrint(CountingPrinter(), chosen, title, logo.isNull() ? nullptr : &logo, config->PrnHdgFont(),
                   config->PrnTitleFont());
    const tWheelPrintPlan plan = LayoutWheelPrint(job, wheel);
    return plan.Fits ? plan.Pages : 0;
  };
  // The first count is clamped to at least one page for the dialog: a layout that does not fit (0)
  // shows as 1 page.
  const int pages = static_cast<int>(std::clamp<std::int64_t>(counter(settings), 1, INT_MAX));
  if (!TPrintDialogForm::ShowPrintDialog(kWheelPrintout, pages, kHelpContext, WheelPrintDialogTitle(), settings, counter)) return;

  std::unique_ptr<tRunProgress> progress;
  // The progress window is optional; printing runs without one when no hook is set or it returns
  // none.
  if (const windows::tNewRunProgress& window = windows::RunProgress()) progress = window();
  if (progress) progress->SetTexts(title, "Printing Page:", "(Pages %d to %d)");
  printing_ = true;
  stopPrint_ = false;
  SetActionsEnabled(false);
  // The destructor clears printing_ and re-enables the actions on every exit from here on,
  // including an early return or an exception inside PrintWheel.
  struct tRestore {
    TViewPrint* form;
    ~tRestore() {
      form->printing_ = false;
      form->SetActionsEnabled(true);
    }
  } restore{this};
  tSystemPrintDocument document;
  // Each callback call handles pending events, so Esc and the close box can set stopPrint_, and
  // returns that flag as the request to stop.
  PrintWheel(*config, wheel, settings, SystemPrinter(), document, progress.get(), [this] {
    QApplication::processEvents();
    return stopPrint_;
  });
  // The settings chosen in the print dialog are stored only after printing returns.
  config->SavePrintSettings(settings);
}

void TViewPrint::acModifyExecute() {
  // The model records the next step before the dialog closes, so Execute returns it.
  model_.Modify();
  reject();
}

void TViewPrint::acFilterExecute() {
  // Same sequence as Modify: the model records the step and reject ends the dialog.
  model_.Filter();
  reject();
}

void TViewPrint::acCancelExecute() { reject(); }

void TViewPrint::acWinInfoExecute() {
  if (!model_.WinInfoAllowed()) return;
  // Does nothing when the model forbids it or no Win Info hook is set.
  if (const windows::tWinInfo& window = windows::WinInfo()) window(model_.Wheel().Definition());
}

void TViewPrint::acTestDriveExecute() {
  tConfigdata* config = Configdata();
  if (!config || !model_.TestDriveAllowed(*config)) return;
  const windows::tWheelWindow& window = windows::TestDrive();
  if (!window) return;
  // Shown again where it was, also when the test drive fails.
  struct tShowAgain {
    TViewPrint* form;
    QPoint at;
    ~tShowAgain() {
      form->move(at);
      form->show();
    }
  } showAgain{this, pos()};
  // Hiding does not end Execute, because its event loop quits only on finished.
  hide();
  window(model_.Wheel());
}

}  // namespace tavo
