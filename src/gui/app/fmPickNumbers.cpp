/*
 * Implements the wheel-number dialog and its two hand-painted pads, all driven by a
 * tPickNumbersModel owned by the dialog. The slot pad and the number pad read the model in
 * paintEvent and pass pointer moves, presses and leaves to it. After each such change they call
 * the form's Redraw. Redraw refreshes labels, captions and hints from the model, lays the controls
 * out again and schedules a repaint of both pads. A filter on every child sends typed characters
 * to the model's Key first. Execute returns step_: 2 once MakeWheel succeeds, otherwise 0.
 */
#include "gui/app/fmPickNumbers.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "core/Lottery.h"
#include "core/QorUtilsText.h"
#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/common/WindowSeams.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {

constexpr int kFormWidth = 740;
constexpr int kFormHeight = 660;
constexpr int kButtonWidth = 118;
constexpr int kButtonHeight = 28;

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kOrange(0xFF, 0xA5, 0x00);
const QColor kPink(0xFF, 0xC0, 0xCB);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kLightYellow(0xFF, 0xFF, 0xC1);
const QColor kCornsilk(0xFF, 0xF8, 0xDC);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kYellow(0xFF, 0xFF, 0x3F);

// The family name goes through PrintFontFamily before use.
QFont NamedFont(const char* name, int points, bool bold = false) {
  QFont font(PrintFontFamily(name), points);
  font.setBold(bold);
  return font;
}

QFont HeadingFont(int line) {
  switch (line) {
    case 0: return NamedFont("Tahoma", 14, true);
    case 1: return NamedFont("Tahoma", 10);
    default: return NamedFont("Tahoma", 12, true);
  }
}

// This is the 4-pixel top margin plus the three heading heights, the same y that paintEvent
// reaches after drawing the headings. The two must stay in step.
int HeadingHeight() {
  int h = 4;
  for (int line = 0; line < 3; ++line) h += QFontMetrics(HeadingFont(line)).height();
  return h;
}

// tPadRect's Right and Bottom lie one past the edge, while the point form of QRect is inclusive.
// For example, Left 0 and Right 10 become a QRect from 0 to 9, which is 10 pixels wide.
QRect ToQRect(const tPadRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // No button becomes the dialog default, so Enter is left to keyPressEvent.
  button->setAutoDefault(false);
  return button;
}

QLabel* NewLabel(QWidget* parent, const char* name, Qt::Alignment alignment = Qt::AlignCenter) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAlignment(alignment);
  // Plain text: it shows a user's or a file's text, which may hold "<" and "&".
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// ---- Slot pad

TSlotPad::TSlotPad(TPickNumbers& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("BoxPad");
  setMouseTracking(true);
}

// The layout is rebuilt on every call from the model's slot count, the screen's DPI and the font
// metrics. Painting, hit testing and LayoutControls all work from it.
tSlotPadLayout TSlotPad::Layout() const {
  tSlotPadLayout layout;
  layout.N = form_.Model().NumberCount();
  layout.Dpi = form_.Dpi();
  layout.HeadingHeight = HeadingHeight();
  // The slot label height is one line of 8-point Arial plus 2 pixels.
  layout.LabelHeight = QFontMetrics(NamedFont("Arial", 8)).height() + 2;
  return layout;
}

void TSlotPad::paintEvent(QPaintEvent*) {
  const tPickNumbersModel& m = form_.Model();
  const tSlotPadLayout layout = Layout();
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(rect().adjusted(1, 1, -1, -1));

  const std::string headings[3] = {m.HeadingTitle(), m.HeadingCombinations(), m.HeadingNumbers()};
  int y = 4;
  for (int line = 0; line < 3; ++line) {
    const QFont font = HeadingFont(line);
    const int h = QFontMetrics(font).height();
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, y, width(), h), Qt::AlignCenter, ToQString(headings[line]));
    y += h;
  }

  const QFont labelFont = NamedFont("Arial", 8);
  QFont labelBold = labelFont;
  labelBold.setBold(true);
  const QFont numberFont = NamedFont("Tahoma", 11);
  QFont numberBold = numberFont;
  numberBold.setBold(true);
  // Slots are numbered from 1 to N inclusive.
  for (int i = 1; i <= layout.N; ++i) {
    const bool power = m.IsPowerSlot(i);
    const bool lit = m.HighlightedSlot() == i;
    int value = m.Slot(i);
    // While a slot is highlighted, a preview value of 0 or more is drawn in place of the stored
    // one; a negative preview means there is none.
    if (lit && m.SlotPreview() >= 0) value = m.SlotPreview();
    const bool empty = value == kEmptySlot;

    const QRect label = ToQRect(layout.LabelRect(i));
    p.fillRect(label, power ? QColor(Qt::red) : QColor(Qt::black));
    p.setPen(Qt::white);
    p.setFont(power ? labelBold : labelFont);
    p.drawText(label, Qt::AlignCenter, ToQString(NumberToLetters(i)));

    // A power slot is maroon with white text, or pink with black when lit. An empty slot is white,
    // or orange when lit. A filled slot is light yellow, or orange when lit.
    QColor back, text = Qt::black;
    if (power) {
      back = lit ? kPink : kMaroon;
      text = lit ? QColor(Qt::black) : QColor(Qt::white);
    } else if (empty) {
      back = lit ? kOrange : QColor(Qt::white);
    } else {
      back = lit ? kOrange : kLightYellow;
    }
    const QRect box = ToQRect(layout.BoxRect(i));
    p.fillRect(box, back);
    p.setPen(Qt::black);
    // Shrinking by one pixel keeps the 1-pixel outline inside the filled box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (!empty) {
      p.setPen(text);
      p.setFont(power ? numberBold : numberFont);
      p.drawText(box, Qt::AlignCenter, ToQString(TwoDigits(value)));
    }
  }
}

void TSlotPad::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Every move is passed on with whatever Hit returns for the point, and the whole form is
  // redrawn.
  form_.Model().SlotPadMove(Layout().Hit(pos.x(), pos.y()));
  form_.Redraw();
}

void TSlotPad::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  form_.Model().SlotPadPress(Layout().Hit(pos.x(), pos.y()));
  form_.Redraw();
}

void TSlotPad::leaveEvent(QEvent*) {
  form_.Model().SlotPadLeave();
  form_.Redraw();
}

// ---- Number pad

TNumberPad::TNumberPad(TPickNumbers& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("NumPad");
  setMouseTracking(true);
}

QPoint TNumberPad::CellCentre(int n) const { return ToQRect(NumberPadCell(n)).center(); }

void TNumberPad::paintEvent(QPaintEvent*) {
  const tPickNumbersModel& m = form_.Model();
  QPainter p(this);
  p.fillRect(rect(), kTeal);
  p.setFont(NamedFont("Tahoma", 9));
  // Candidates run from 0 up to the model's High, capped at 99. Numbers the model says are out of
  // range leave their cell unpainted, so it shows the teal background.
  for (int n = 0; n <= std::min(m.High(), 99); ++n) {
    if (!m.InRange(n)) continue;
    const bool lit = m.HighlightedNumber() == n;
    QColor back, text = Qt::black;
    // An unpicked number is cornsilk, or silver when lit. A number picked into a power slot is
    // maroon with white text, or pink with black when lit. Any other picked number is yellow, or
    // orange when lit.
    if (!m.Picked(n)) {
      back = lit ? kSilver : kCornsilk;
    } else if (m.IsPowerSlot(m.SlotOf(n))) {
      back = lit ? kPink : kMaroon;
      text = lit ? QColor(Qt::black) : QColor(Qt::white);
    } else {
      back = lit ? kOrange : kYellow;
    }
    const tPadRect cell = NumberPadCell(n);
    p.fillRect(ToQRect(cell), back);
    p.setPen(text);
    const int ascent = p.fontMetrics().ascent();
    // The text's baseline sits 5 pixels in from the left of the cell and 3 pixels plus the ascent
    // down from its top.
    p.drawText(cell.Left + 5, cell.Top + 3 + ascent, ToQString(TwoDigits(n)));
  }
}

void TNumberPad::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int n = NumberPadHit(pos.x(), pos.y());
  // Moving inside the same cell leaves the model alone and does not repaint.
  if (n == form_.Model().HighlightedNumber()) return;
  form_.Model().NumPadMove(n);
  form_.Redraw();
}

void TNumberPad::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  const int n = NumberPadHit(pos.x(), pos.y());
  // A negative hit means the press missed every cell and is ignored.
  if (n < 0) return;
  form_.Model().NumPadPress(n);
  form_.Redraw();
}

void TNumberPad::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  // The release is forwarded even when it lands outside every cell, with whatever NumberPadHit
  // returns there.
  form_.Model().NumPadRelease(NumberPadHit(pos.x(), pos.y()));
  form_.Redraw();
}

void TNumberPad::leaveEvent(QEvent*) {
  form_.Model().NumPadLeave();
  form_.Redraw();
}

// ---- The dialog

TPickNumbers::TPickNumbers(tFilteredWheel& wheel, tConfigdata& config, QWidget* parent)
    : QDialog(parent), config_(config), model_(std::make_unique<tPickNumbersModel>(wheel, config)) {
  setObjectName("TPickNumbers");
  setWindowTitle("Enter Your Numbers to Wheel");
  setFixedSize(kFormWidth, kFormHeight);
  // Without this attribute the style-sheet background is not painted on the dialog. The
  // "#TPickNumbers" selector matches the object name set above, so only the dialog gets the
  // colour.
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet("#TPickNumbers { background: #E8EEF4; }");

  BoxPad = new TSlotPad(*this, this);
  NumPad = new TNumberPad(*this, this);
  QFont countFont = NamedFont("Tahoma", 10, true);
  lbOddEven = NewLabel(this, "lbOddEven", Qt::AlignLeft | Qt::AlignVCenter);
  lbCount = NewLabel(this, "lbCount");
  lbLowHigh = NewLabel(this, "lbLowHigh", Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* label : {lbOddEven, lbCount, lbLowHigh}) label->setFont(countFont);
  lbInstruction = NewLabel(this, "lbInstruction");
  lbInstruction->setFont(NamedFont("Tahoma", 11, true));
  lbGameName = NewLabel(this, "lbGameName");
  lbGameName->setFont(NamedFont("Tahoma", 10));

  btnFill = NewButton(this, "btnFill", "Fill  With ...");
  btnClear = NewButton(this, "btnClear", "Clear");
  btnRange = NewButton(this, "btnRange", "");
  btnTest = NewButton(this, "btnTest", "Test Numbers");
  btnMake = NewButton(this, "btnMake", "Make Wheel");
  btnCancel = NewButton(this, "btnCancel", "Cancel");
  pmFill = new QMenu(this);
  pmFill->setObjectName("pmFill");
  pmFill->setToolTipsVisible(true);
  // The menu is filled before it is attached to the button.
  BuildFillMenu();
  btnFill->setMenu(pmFill);

  connect(btnMake, &QPushButton::clicked, this, [this] { btnMakeClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(btnRange, &QPushButton::clicked, this, [this] { btnRangeClick(); });
  connect(btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });

  // Typed digits reach the dialog before any control.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  const std::string game = model_->GameName();
  lbGameName->setText(ToQString(game));
  // When the game has no name the label is hidden, and LayoutControls gives it zero height.
  lbGameName->setVisible(!game.empty());
  lbOddEven->setToolTip(ToQString(tPickNumbersModel::OddEvenHint()));
  // This first Redraw runs before the dialog is shown; showEvent repeats it on the first show.
  Redraw();
}

TPickNumbers::~TPickNumbers() = default;

int TPickNumbers::Execute(tFilteredWheel& wheel) {
  tConfigdata* config = Configdata();
  // With no configuration the dialog is never shown and the result is 0, the same as Cancel.
  if (!config) return 0;
  TPickNumbers form(wheel, *config, DialogOwner());
  form.exec();
  // step_ keeps its initial 0 when the dialog closes by Escape or the window's close button.
  return form.Step();
}

int TPickNumbers::Dpi() const {
  const QScreen* s = screen();
  // Falls back to 96 when the dialog has no screen or the screen reports a DPI of zero or less.
  const int dpi = s ? static_cast<int>(s->logicalDotsPerInch()) : 96;
  return dpi > 0 ? dpi : 96;
}

void TPickNumbers::BuildFillMenu() {
  pmFill->clear();
  for (const tFillItem& item : kFillItems) {
    if (!model_->FillVisible(item.Tag)) continue;
    QAction* action = pmFill->addAction(ToQString(item.Caption));
    action->setData(item.Tag);
    // A hint is set only when its first character is not the terminator, so empty hints add no
    // tooltip.
    if (*item.Hint) action->setToolTip(ToQString(item.Hint));
    // The tag is copied so that each action's lambda keeps its own value.
    const int tag = item.Tag;
    connect(action, &QAction::triggered, this, [this, tag] { FillClick(tag); });
  }
}

void TPickNumbers::LayoutControls() {
  const tSlotPadLayout pad = BoxPad->Layout();
  const int padWidth = NumberPadWidth(model_->High());
  const int countHeight = 22;
  const int instructionHeight = lbInstruction->fontMetrics().height() + 4;
  const int gameHeight = !lbGameName->isHidden() ? lbGameName->fontMetrics().height() + 4 : 0;
  // Stacks, top to bottom: the slot pad, a 6-pixel gap, the 22-pixel count row, an 8-pixel gap,
  // the number pad, an 8-pixel gap, the instruction line and the game line.
  const int content = pad.Height() + 6 + countHeight + 8 + kNumberPadHeight + 8 + instructionHeight + gameHeight;
  // The whole content is centred vertically, the slot pad at least 3 pixels from the top.
  const int top = std::max(3, (height() - content) / 2);
  const int centre = width() / 2;

  BoxPad->setGeometry(centre - pad.Width() / 2, top, pad.Width(), pad.Height());
  const int countTop = top + pad.Height() + 6;
  lbCount->setGeometry(centre - 60, countTop, 120, countHeight);
  // lbCount is 120 pixels wide and centred. The odd/even label ends 10 pixels left of it, and the
  // low/high label starts 10 pixels right of it.
  lbOddEven->setGeometry(centre - 60 - 170, countTop, 160, countHeight);
  lbLowHigh->setGeometry(centre + 70, countTop, 160, countHeight);

  const int padTop = countTop + countHeight + 8;
  NumPad->setGeometry(centre - padWidth / 2, padTop, padWidth, kNumberPadHeight);
  // The left button column ends 12 pixels before centre - 148, and the right column starts 12
  // pixels after centre + 148. Buttons step down 38 pixels each: 28 of height and 10 of gap.
  const int leftButtons = centre - 148 - 12 - kButtonWidth;
  int y = padTop;
  for (QPushButton* b : {btnFill, btnClear, btnRange, btnTest}) {
    b->setGeometry(leftButtons, y, kButtonWidth, kButtonHeight);
    y += kButtonHeight + 10;
  }
  const int rightButtons = centre + 148 + 12;
  btnMake->setGeometry(rightButtons, padTop, kButtonWidth, kButtonHeight);
  btnCancel->setGeometry(rightButtons, padTop + kButtonHeight + 10, kButtonWidth, kButtonHeight);

  const int below = padTop + kNumberPadHeight + 8;
  lbInstruction->setGeometry(0, below, width(), instructionHeight);
  lbGameName->setGeometry(0, below + instructionHeight, width(), gameHeight);
}

void TPickNumbers::Redraw() {
  const tPickNumbersModel& m = *model_;
  lbCount->setText(ToQString(m.CountText()));
  lbOddEven->setText(ToQString(m.OddEvenText()));
  lbLowHigh->setText(ToQString(m.LowHighText()));
  lbLowHigh->setToolTip(ToQString(m.LowHighHint()));
  btnRange->setText(ToQString(m.RangeCaption()));
  btnRange->setToolTip(ToQString(m.RangeHint()));
  btnTest->setToolTip(ToQString(m.TestHint()));
  lbInstruction->setText(ToQString(m.Instruction()));
  LayoutControls();
  BoxPad->update();
  NumPad->update();
  const bool full = m.Full();
  // Focus moves only when the slots go from not full to full, so later redraws do not pull the
  // focus back to Make Wheel.
  if (full && !wasFull_) btnMake->setFocus(Qt::OtherFocusReason);
  wasFull_ = full;
}

void TPickNumbers::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show redraws and posts the opening message.
  if (shown_) return;
  shown_ = true;
  Redraw();
  const std::string message = model_->OpeningMessage();
  // The zero-delay timer opens the message box after the dialog is on screen. The text is captured
  // by value.
  if (!message.empty()) QTimer::singleShot(0, this, [message] { InfoBox(message); });
}

bool TPickNumbers::TypedKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    config_.ShowHelp(kHelpContext);
    return true;
  }
  const QString text = event->text();
  // For keys without a single printable character, only Escape is passed to the model, as '\x1b'.
  // False is still returned, so normal dialog handling of Escape follows.
  if (text.size() != 1 || !text[0].isPrint()) {
    if (event->key() == Qt::Key_Escape) model_->Key('\x1b');
    return false;
  }
  const std::string typed = FromQString(text);
  const tKeyResult result = model_->Key(typed[0]);
  // When the model asks for it, the mouse pointer jumps to a point four fifths across and down the
  // number's cell. For example, a cell from 0 to 30 gives x = 24.
  if (result.MovePointer && result.Number >= 0) {
    const tPadRect cell = NumberPadCell(result.Number);
    const QPoint inside(cell.Left + (cell.Right - cell.Left) * 4 / 5, cell.Top + (cell.Bottom - cell.Top) * 4 / 5);
    QCursor::setPos(NumPad->mapToGlobal(inside));
  }
  Redraw();
  // Only digits are consumed. Any other printable key has already reached the model and still goes
  // on to the control.
  return typed[0] >= '0' && typed[0] <= '9';
}

bool TPickNumbers::eventFilter(QObject* watched, QEvent* event) {
  // Keys typed while the fill menu has them are left to the menu.
  if (event->type() == QEvent::KeyPress && watched != pmFill)
    if (TypedKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TPickNumbers::keyPressEvent(QKeyEvent* event) {
  if (TypedKey(event)) return;
  // Enter presses the focused button (the buttons are no dialog defaults).
  if (PressFocusedButton(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TPickNumbers::btnMakeClick() {
  // When MakeWheel fails the dialog stays open and step_ is unchanged.
  if (!model_->MakeWheel()) return;
  step_ = 2;
  accept();
}

void TPickNumbers::btnCancelClick() {
  step_ = 0;
  reject();
}

void TPickNumbers::btnClearClick() {
  model_->Clear();
  Redraw();
}

void TPickNumbers::btnRangeClick() {
  // The range dialog comes from the windows::NumberRange seam, and only a reported change causes a
  // redraw.
  if (model_->ChangeRange(windows::NumberRange())) Redraw();
}

void TPickNumbers::btnTestClick() {
  model_->TestNumbers([](tFilteredWheel& wheel) {
    // The test window is opened only when windows::NumberTest provides one.
    if (windows::NumberTest()) windows::NumberTest()(wheel);
  });
  Redraw();
}

void TPickNumbers::FillClick(int tag) {
  model_->Fill(tag);
  Redraw();
}

}  // namespace tavo
