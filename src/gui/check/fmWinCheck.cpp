/*
 * Checks a wheel's tickets against a drawing and shows how many tickets won in each prize
 * category. The drawing is either chosen by date from a history file (history mode) or typed into
 * two edits for main and bonus numbers. Every decision is asked of tWinCheckModel: tWinGridModel
 * reads its grid text, the fixed-pitch memo shows its lines, and tWinCheckHeading paints its wheel
 * and drawing numbers. The model calls SetBusy around a check and builds its progress through the
 * maker set in the constructor, which wraps the program's progress window in tWindowProgress so
 * Esc and the close box set cancelRequested_. Execute builds the window, calls Initialize and then
 * runs it modally.
 */
#include "gui/check/fmWinCheck.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "core/Format.h"
#include "engine/uWheel.h"
#include "files/uLogging.h"
#include "gui/MarkupDelegate.h"
#include "gui/check/PrintWinCheck.h"
#include "gui/WindowHelpers.h"
#include "gui/common/WindowSeams.h"
#include "gui/check/fmChkPad.h"
#include "gui/QtPrinter.h"
#include "gui/fmPrintDlg.h"
#include "platform/Locale.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The printout identity handed to the print dialog when the report is printed.
const tPrintout kWinCheckPrintout("Win Check report");

}  // namespace

namespace {

// The heading has a fixed height; the number line (date picker, or number pad with the number
// edits) sits at kNumberLineY and starts at kLeftOfLine. Only one set of those controls is visible
// at a time (see Refresh), so the picker and the pad share a position.
constexpr int kPanelHeight = 153;
constexpr int kNumberLineY = 120;
constexpr int kLeftOfLine = 100;
const QColor kPanelColor(0, 0, 128);

// Day numbers count from the epoch written here: day 0 is that date, and negative days fall before
// it. DateToDay undoes DayToDate, so DateToDay(DayToDate(10)) gives 10.
QDate DayToDate(int day) { return QDate(1899, 12, 30).addDays(day); }
int DateToDay(const QDate& date) { return static_cast<int>(QDate(1899, 12, 30).daysTo(date)); }

// The progress of a check as the window sees it: Esc and the close box cancel too, also
// with a progress window that takes no cancel from its owner.
class tWindowProgress final : public tRunProgress {
 public:
  // Registers itself in the form's progress_ so CancelCheck can reach the running progress window;
  // the destructor clears that pointer once the run's progress is freed.
  tWindowProgress(std::unique_ptr<tRunProgress> inner, const bool& cancel, tRunProgress*& active)
      : inner_(std::move(inner)), cancel_(cancel), active_(active) {
    active_ = this;
  }
  ~tWindowProgress() override { active_ = nullptr; }
  void SetTexts(const std::string& caption, const std::string& label, const std::string& range) override {
    inner_->SetTexts(caption, label, range);
  }
  void Start(std::int32_t first, std::int32_t last) override { inner_->Start(first, last); }
  void SetLotto(const std::string& name) override { inner_->SetLotto(name); }
  // The form's flag is ORed into each answer, so Esc or the close box ends the run at its next
  // Progress or Pump call even when the inner window takes no cancel from its owner.
  bool Progress(std::int32_t position) override { return inner_->Progress(position) || cancel_; }
  bool Pump() override { return inner_->Pump() || cancel_; }
  bool Cancelled() const override { return inner_->Cancelled() || cancel_; }
  // Only the inner window is told; the flag itself is set by the form in CancelCheck.
  void Cancel() override { inner_->Cancel(); }

 private:
  std::unique_ptr<tRunProgress> inner_;
  const bool& cancel_;
  tRunProgress*& active_;
};

// Text-only tool button, 28 pixels high and 110 wide unless a width is given; a null hint leaves
// it without a tooltip.
QToolButton* Button(QWidget* parent, const char* caption, const char* name, const char* hint, int width = 110) {
  auto* b = new QToolButton(parent);
  b->setText(QString::fromLatin1(caption));
  b->setObjectName(QString::fromLatin1(name));
  if (hint) b->setToolTip(QString::fromLatin1(hint));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setFixedSize(width, 28);
  return b;
}

// White text, so it reads on the heading's dark background.
QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  // Plain text: it shows a user's or a file's text, which may hold "<" and "&".
  l->setTextFormat(Qt::PlainText);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(pal);
  return l;
}

}  // namespace

// ---- The grid of winners

class tWinGridModel final : public QAbstractTableModel {
 public:
  // Holds no rows of its own: every call reads the Win Check model, and Reset makes the views read
  // it again after the model changes.
  tWinGridModel(tWinCheckModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid()) return 0;
    // The model's row 0 holds the column headings, so the data rows number one fewer. A count of 0
    // or 1 gives an empty grid, and a count above the int range is capped.
    return static_cast<int>(std::clamp<std::int64_t>(model_.GridRowCount() - 1, 0, std::numeric_limits<int>::max()));
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // View row r is model row r + 1, skipping the heading row.
    if (role == Qt::DisplayRole) return ToQString(model_.GridText(index.column(), index.row() + 1));
    if (role == Qt::TextAlignmentRole) {
      switch (index.column()) {
        case 0:
        case 1:
          return int(Qt::AlignRight | Qt::AlignVCenter);
        case 2:
          return int(Qt::AlignCenter);
        default:
          return int(Qt::AlignLeft | Qt::AlignVCenter);
      }
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Only the four horizontal sections have headings, also taken from the model's row 0.
    if (orientation != Qt::Horizontal || section < 0 || section > 3) return {};
    if (role == Qt::DisplayRole) return ToQString(model_.GridText(section, 0));
    if (role == Qt::TextAlignmentRole)
      return section == 3 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    return {};
  }

 private:
  tWinCheckModel& model_;
};

// ---- Heading and spin button

tWinCheckHeading::tWinCheckHeading(TWinCheck& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("PnTop");
  // Fixed height with a filled background; the labels and edits on it are placed by coordinates,
  // not by a layout.
  setFixedHeight(kPanelHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kPanelColor);
  setPalette(pal);
}

QFont tWinCheckHeading::HeadingFont(int points) const {
  QFont font = this->font();
  font.setPointSize(points);
  font.setBold(true);
  return font;
}

namespace {
int TextWidth(const std::vector<tHeadingNumber>& numbers, const QFontMetrics& fm) {
  int width = 0;
  for (const tHeadingNumber& n : numbers) width += fm.horizontalAdvance(ToQString(n.Text));
  return width;
}
}  // namespace

// Sets *left 10 pixels right of the spin button, then tries 11 down to 8 points and keeps the
// first size at which the drawing's numbers fit the width. If none fits, the loop ends at 7
// points, which is used regardless. Example: width 600, left 240, numbers 400 wide at 11 points
// (640, too wide) and 360 at 10 points (600, fits), so 10 points.
QFont tWinCheckHeading::DrawingFont(int* left) const {
  *left = form_.SpinWidget()->geometry().right() + 10;
  const std::vector<tHeadingNumber> numbers = form_.Model().HeadingDrawNumbers();
  int points = 11;
  for (; points > 7; --points)
    if (*left + TextWidth(numbers, QFontMetrics(HeadingFont(points))) <= width()) break;
  return HeadingFont(points);
}

// Returns an empty rect when there are no drawing numbers; otherwise the line is centred on the
// date picker's height, e.g. picker top 120, height 24, font height 16 gives top 124.
QRect tWinCheckHeading::DrawingLine() const {
  const std::vector<tHeadingNumber> numbers = form_.Model().HeadingDrawNumbers();
  if (numbers.empty()) return {};
  int left = 0;
  const QFontMetrics fm(DrawingFont(&left));
  const QRect picker = form_.DatePicker()->geometry();
  return {left, picker.top() + (picker.height() - fm.height()) / 2, TextWidth(numbers, fm), fm.height()};
}

void tWinCheckHeading::paintEvent(QPaintEvent*) {
  // Guards against a nested paint of this widget while one is under way.
  if (painting_) return;
  painting_ = true;
  QPainter painter(this);
  tWinCheckModel& model = form_.Model();
  auto draw = [&](const std::vector<tHeadingNumber>& numbers, const QFont& font, int x, int y, int left, bool wrap) {
    painter.setFont(font);
    const QFontMetrics fm(font);
    // Keeps room for one more number of the "99-" width before wrapping; the test comes after a
    // number is drawn, so only the next number moves to the new line.
    const int limit = width() - fm.horizontalAdvance("99-");
    for (const tHeadingNumber& n : numbers) {
      painter.setPen(n.Highlight ? Qt::yellow : Qt::white);
      const QString text = ToQString(n.Text);
      painter.drawText(x, y + fm.ascent(), text);
      x += fm.horizontalAdvance(text);
      if (wrap && x > limit) {
        x = left;
        y += fm.height();
      }
    }
  };
  QLabel* label = form_.YourNumbersLabel();
  // The wheel's numbers start 4 pixels below the "your numbers" label and wrap back to x 8.
  draw(model.HeadingWheelNumbers(), HeadingFont(11), 8, label->geometry().bottom() + 4, 8, true);
  if (model.HistoryMode()) {
    const QRect line = DrawingLine();
    int left = 0;
    // The drawing's numbers are painted only in history mode, on one unwrapped line; DrawingFont
    // is asked again so the font matches the one DrawingLine measured with.
    draw(model.HeadingDrawNumbers(), DrawingFont(&left), line.left(), line.top(), 0, false);
  }
  painting_ = false;
}

tSpinButton::tSpinButton(QWidget* parent) : QWidget(parent) {
  setObjectName("spnDrawDate");
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setObjectName("spnUp");
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setObjectName("spnDown");
  down_->setArrowType(Qt::DownArrow);
  // The arrow buttons take no focus, so keyboard focus stays on the spin widget itself.
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(18, 12);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  setFixedSize(18, 24);
}

// ---- The window

TWinCheck::TWinCheck(tFilteredWheel& wheel, QWidget* parent)
    : QDialog(parent), wheel_(wheel), model_(std::make_unique<tWinCheckModel>(wheel, *Configdata())) {
  setObjectName("TWinCheck");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  BuildControls();
  // The model calls the busy handler at the start and end of a check and the progress maker to get
  // its progress.
  model_->SetBusyHandler([this](bool on) { SetBusy(on); });
  model_->SetProgressMaker([this]() -> std::unique_ptr<tRunProgress> {
    // Without the program's progress window the check runs without one.
    const windows::tNewRunProgress& make = windows::RunProgress();
    // With no maker, or a maker that gives nothing, the null result tells the model to run without
    // progress.
    std::unique_ptr<tRunProgress> inner = make ? make() : nullptr;
    if (!inner) return nullptr;
    return std::make_unique<tWindowProgress>(std::move(inner), cancelRequested_, progress_);
  });
}

TWinCheck::~TWinCheck() {
  // The widgets read the model: they go first.
  delete calendarPopup_;
  delete body_;
}

QWidget* TWinCheck::SpinWidget() const { return spnDrawDate; }

void TWinCheck::BuildControls() {
  resize(758, 662);
  setMinimumSize(560, 400);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  body_ = new QWidget(this);
  body_->setObjectName("body");
  outer->addWidget(body_);
  auto* layout = new QVBoxLayout(body_);
  // Everything but the outer layout lives in body_, so SetBusy can disable the whole window in one
  // call.
  layout->setContentsMargins(0, 0, 0, 6);

  PnTop = new tWinCheckHeading(*this, body_);
  layout->addWidget(PnTop);
  lbYourNumbers = PanelLabel(PnTop, "lbYourNumbers", {});
  QFont bold = lbYourNumbers->font();
  bold.setBold(true);
  lbYourNumbers->setFont(bold);
  lbYourNumbers->move(8, 6);
  lbSavedRef = PanelLabel(PnTop, "lbSavedRef", {});
  lbWinningNrs = PanelLabel(PnTop, "lbWinningNrs", "Winning Nrs: ");
  lbWinningNrs->setFont(bold);
  lbWinningNrs->move(8, kNumberLineY + 4);

  const char* cvhHint = "Click to change to a different history file";
  edSelectedCvh = new QLineEdit(PnTop);
  edSelectedCvh->setObjectName("edSelectedCvh");
  edSelectedCvh->setReadOnly(true);
  edSelectedCvh->setToolTip(cvhHint);
  edSelectedCvh->setFixedSize(250, 24);
  // The filter turns a click on this read-only edit into choosing a history file.
  edSelectedCvh->installEventFilter(this);
  BtnSelectCvh = new QToolButton(PnTop);
  BtnSelectCvh->setObjectName("BtnSelectCvh");
  BtnSelectCvh->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  BtnSelectCvh->setToolTip(cvhHint);
  BtnSelectCvh->setFixedSize(24, 24);
  BtnSelectCvh->setAutoRaise(true);

  dpDrawDate = new QDateEdit(PnTop);
  dpDrawDate->setObjectName("dpDrawDate");
  // No built-in arrows: the separate spin widget steps through drawings, and the filter turns
  // clicks and most keys into the calendar popup.
  dpDrawDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
  dpDrawDate->setDisplayFormat(ToQString(PickerDateFormat(FormatSettings().ShortDateFormat, FormatSettings().DateSeparator)));
  dpDrawDate->setGeometry(kLeftOfLine, kNumberLineY, 110, 24);
  dpDrawDate->installEventFilter(this);
  // The picker's inner line edit gets the keys and clicks first, so it is filtered too.
  if (QLineEdit* line = dpDrawDate->findChild<QLineEdit*>()) line->installEventFilter(this);
  spnDrawDate = new tSpinButton(PnTop);
  spnDrawDate->move(dpDrawDate->geometry().right() + 3, kNumberLineY);

  btnNumPad = new QToolButton(PnTop);
  btnNumPad->setObjectName("btnNumPad");
  btnNumPad->setText("#");
  btnNumPad->setToolTip("Click to use Mouse Number Pad");
  btnNumPad->setGeometry(kLeftOfLine, kNumberLineY, 28, 24);
  edCheckNrs = new QLineEdit(PnTop);
  edCheckNrs->setObjectName("edCheckNrs");
  edCheckNrs->setProperty("Tag", 0);
  edCheckNrs->installEventFilter(this);
  edBonusNrs = new QLineEdit(PnTop);
  edBonusNrs->setObjectName("edBonusNrs");
  edBonusNrs->setProperty("Tag", 1);
  edBonusNrs->installEventFilter(this);
  edBonusNrs->setFixedSize(110, 24);
  lbBonusNrs = PanelLabel(PnTop, "lbBonusNrs", "Bonus Numbers");
  lbNumCount = PanelLabel(PnTop, "lbNumCount", "0/0");
  lbNumCount->setToolTip("How many winning numbers you have entered, and Bonus numbers after the slash.");
  lbNumCount->setFixedWidth(60);
  BtnCheckNow = Button(PnTop, "Check Now", "BtnCheckNow", "Check Your numbers now", 90);
  // The main edit's width at the base client width; PlaceNumberLine scales it by the window's
  // current width.
  baseMainWidth_ = 330;

  Splitter1 = new QSplitter(Qt::Horizontal, body_);
  Splitter1->setObjectName("Splitter1");
  layout->addWidget(Splitter1, 1);
  grid = new QTableView(Splitter1);
  grid->setObjectName("grid");
  // Arrows move within the grid, Tab to the next control.
  grid->setTabKeyNavigation(false);
  // The grid model is owned by the grid and reads *model_ directly.
  gridModel_ = new tWinGridModel(*model_, grid);
  grid->setModel(gridModel_);
  grid->setItemDelegateForColumn(3, new TMarkupDelegate(grid));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->setWordWrap(false);
  QFont gridFont = grid->font();
  gridFont.setPointSize(10);
  grid->setFont(gridFont);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are fixed at the font's height plus 6 pixels.
  grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(gridFont).height() + 6);
  grid->horizontalHeader()->setStretchLastSection(true);
  Memo1 = new QPlainTextEdit(Splitter1);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  QFont courier("Courier New");
  courier.setStyleHint(QFont::TypeWriter);
  courier.setFixedPitch(true);
  // Falls back to the system's fixed font when "Courier New" does not resolve to a fixed-pitch
  // font.
  if (!QFontInfo(courier).fixedPitch()) courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Memo1->setFont(courier);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Splitter1->addWidget(grid);
  Splitter1->addWidget(Memo1);
  // On resize the grid takes the extra width and the memo keeps its own.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({518, 240});

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 0, 8, 0);
  btnPrint = Button(body_, "Print", "btnPrint", "Print the winCheck results.");
  btnPrizeSettings = Button(body_, "Prize Settings", "btnPrizeSettings", "Choose prizes to show in results.");
  btnEnterNumbers = Button(body_, "Check Your Numberrs", "btnEnterNumbers", nullptr, 150);
  BtnClose = Button(body_, "OK", "BtnClose", nullptr, 90);
  buttons->addWidget(btnPrint);
  buttons->addStretch(1);
  buttons->addWidget(btnPrizeSettings);
  buttons->addWidget(btnEnterNumbers);
  buttons->addStretch(1);
  buttons->addWidget(BtnClose);
  layout->addLayout(buttons);

  connect(BtnSelectCvh, &QToolButton::clicked, this, [this] { SelectHistoryClicked(); });
  // The results are shown again only when the model reports that the spin moved to another
  // drawing.
  connect(spnDrawDate->Up(), &QToolButton::clicked, this, [this] {
    if (model_->SpinUp()) ShowResults();
  });
  connect(spnDrawDate->Down(), &QToolButton::clicked, this, [this] {
    if (model_->SpinDown()) ShowResults();
  });
  connect(btnNumPad, &QToolButton::clicked, this, [this] { NumPadClicked(); });
  connect(BtnCheckNow, &QToolButton::clicked, this, [this] { CheckNowClicked(); });
  for (QLineEdit* edit : {edCheckNrs, edBonusNrs}) {
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
      // Paste, cut and delete end in the parse.
      model_->EditChanged(edit == edCheckNrs ? kMainEdit : kBonusEdit, FromQString(text));
      // RefreshEdits may set the text, which moves the caret to the end, so the caret is put back
      // afterwards.
      const int caret = edit->cursorPosition();
      RefreshEdits();
      edit->setCursorPosition(caret);
    });
  }
  connect(btnPrint, &QToolButton::clicked, this, [this] { PrintClicked(); });
  connect(btnPrizeSettings, &QToolButton::clicked, this, [this] { PrizeSettingsClicked(); });
  connect(btnEnterNumbers, &QToolButton::clicked, this, [this] { EnterNumbersClicked(); });
  connect(BtnClose, &QToolButton::clicked, this, [this] { accept(); });
  auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
  connect(print, &QShortcut::activated, this, [this] { PrintClicked(); });
}

void TWinCheck::Initialize(std::int32_t drawNumber) {
  // The model is initialized first because the caption, the labels and the grid headings below all
  // come from it; Start runs only after the column widths are set, and Refresh then shows the
  // result.
  model_->Initialize(drawNumber);
  setWindowTitle(ToQString(model_->Caption()));
  lbYourNumbers->setText(ToQString(model_->YourNumbersText()));
  lbYourNumbers->adjustSize();
  lbSavedRef->setText(ToQString(model_->SavedRefText()));
  lbSavedRef->adjustSize();
  lbSavedRef->move(lbYourNumbers->geometry().right() + 16, 6);
  // Column widths: the heading and "%", the ticket count and "#", the rest.
  const QFontMetrics fm(grid->font());
  // Columns 0 to 2 fit their heading plus "%" with 12 pixels to spare; column 1 is then widened if
  // the ticket count with "#" is wider than its heading.
  for (int col = 0; col < 3; ++col)
    grid->setColumnWidth(col, fm.horizontalAdvance(ToQString(model_->GridText(col, 0) + "%")) + 12);
  const QString tickets = ToQString(Format("%.0n#", {model_->TicketCount()}));
  grid->setColumnWidth(1, std::max(grid->columnWidth(1), fm.horizontalAdvance(tickets) + 12));
  model_->Start();
  Refresh();
}

void TWinCheck::Refresh() {
  const bool history = model_->HistoryMode();
  // History mode shows the history file and the date controls; entry mode shows the number edits,
  // the pad, the counter and "Check Now".
  for (QWidget* w : std::initializer_list<QWidget*>{edSelectedCvh, BtnSelectCvh, dpDrawDate, spnDrawDate})
    w->setVisible(history);
  for (QWidget* w :
       std::initializer_list<QWidget*>{edCheckNrs, edBonusNrs, lbBonusNrs, BtnCheckNow, btnNumPad, lbNumCount})
    w->setVisible(!history);
  btnEnterNumbers->setText(ToQString(model_->EnterNumbersCaption()));
  btnEnterNumbers->setToolTip(ToQString(model_->EnterNumbersHint()));
  btnEnterNumbers->setVisible(model_->EnterNumbersVisible());
  edSelectedCvh->setText(ToQString(model_->HistoryText()));
  PlaceNumberLine();
  RefreshEdits();
  ShowResults();
}

void TWinCheck::RefreshEdits() {
  const tTypedEntry& e = model_->Entry();
  const QString main = ToQString(e.Text[kMainEdit]), bonus = ToQString(e.Text[kBonusEdit]);
  // Text is set only when it differs, so the caret and the edit's undo are left alone when nothing
  // changed.
  if (edCheckNrs->text() != main) edCheckNrs->setText(main);
  if (edBonusNrs->text() != bonus) edBonusNrs->setText(bonus);
  lbNumCount->setText(ToQString(model_->NumCountText()));
}

void TWinCheck::ShowResults() {
  gridModel_->Reset();
  grid->scrollToTop();
  QStringList lines;
  for (const std::string& line : model_->MemoLines()) lines << ToQString(line);
  Memo1->setPlainText(lines.join('\n'));
  if (model_->HistoryMode()) {
    dpDrawDate->blockSignals(true);
    // The range is set before the date so the date is not clamped to the old range; signals are
    // blocked so neither step raises a change signal.
    dpDrawDate->setDateRange(DayToDate(model_->MinDate()), DayToDate(model_->MaxDate()));
    dpDrawDate->setDate(DayToDate(model_->CurrentDate()));
    dpDrawDate->blockSignals(false);
  }
  PnTop->update();
}

void TWinCheck::PlaceNumberLine() {
  const int w = PnTop->width();
  // The history file edit sits 290 pixels left of the heading's right edge, with its button just
  // after it.
  edSelectedCvh->move(w - 290, 4);
  BtnSelectCvh->move(edSelectedCvh->geometry().right() + 3, 4);
  BtnCheckNow->move(w - 20 - BtnCheckNow->width(), kNumberLineY - 2);
  lbNumCount->move(BtnCheckNow->x(), kNumberLineY - 20);
  // The main edit keeps its share of the width; the bonus edit follows 10 pixels on and
  // keeps 10 to 40 pixels from "Check Now".
  const int mainX = btnNumPad->geometry().right() + 3;
  // Example: with a base width of 330 and the window at twice the base client width, the main edit
  // gets 660. If the bonus edit would then end 50 pixels past "Check Now" at x 600, the gap of -50
  // is clamped to 10, so bonusX is 600 - 10 - 110 = 480 and the main edit shrinks to end 10 pixels
  // before it, but to no less than 40 pixels.
  const int mainWidth = baseMainWidth_ * std::max(width(), 1) / baseClientWidth_;
  int bonusX = mainX + mainWidth + 10;
  const int gap = BtnCheckNow->x() - (bonusX + edBonusNrs->width());
  if (gap < 10 || gap > 40) bonusX = BtnCheckNow->x() - std::clamp(gap, 10, 40) - edBonusNrs->width();
  edCheckNrs->setGeometry(mainX, kNumberLineY, std::max(40, bonusX - 10 - mainX), 24);
  edBonusNrs->move(bonusX, kNumberLineY);
  lbBonusNrs->adjustSize();
  lbBonusNrs->move(bonusX, kNumberLineY - 18);
}

void TWinCheck::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceNumberLine();
}

void TWinCheck::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Placed again here because the widths used for the number line are known only once the window
  // is shown.
  PlaceNumberLine();
  grid->setFocus();
}

void TWinCheck::SetBusy(bool on) {
  running_ = on;
  if (on) {
    // The flag is cleared at the start of each run, so an Esc from an earlier run does not stop
    // this one; the override cursor is pushed on start and popped on end, so the model must pair
    // its calls.
    cancelRequested_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  body_->setEnabled(!on);
}

void TWinCheck::CheckNowClicked() {
  // Each action returns while a check runs, since clicks and keys can still arrive while the run
  // pumps events.
  if (running_) return;
  model_->CheckNow(edCheckNrs->cursorPosition());
  RefreshEdits();
  ShowResults();
}

void TWinCheck::EnterNumbersClicked() {
  if (running_) return;
  model_->ToggleMode();
  Refresh();
  if (!model_->HistoryMode()) edCheckNrs->setFocus();
}

void TWinCheck::PrizeSettingsClicked() {
  if (running_) return;
  model_->PrizeSettings(windows::PrizeSettings());
  Refresh();
}

void TWinCheck::NumPadClicked() {
  if (running_) return;
  // The model hands the current main and bonus sets to the pad dialog and takes them back from it.
  model_->NumberPad([this](tNumberSet& main, tNumberSet& bonus) { return tWCNumPad::Execute(wheel_, main, bonus); });
  RefreshEdits();
}

void TWinCheck::SelectHistoryClicked() {
  if (running_) return;
  model_->ChangeHistory(windows::SelectHistory());
  Refresh();
  if (!model_->HistoryMode()) edCheckNrs->setFocus();
}

void TWinCheck::PrintClicked() {
  // Printing needs the configuration data for its print settings.
  if (running_ || !Configdata()) return;
  tPrintSettings settings;
  Configdata()->LoadPrintSettings(settings);
  const tWinReportData data = model_->ReportData();
  // The pages of the whole report, counted again for every choice made in the dialog.
  const tPageCounter counter = [&data](const tPrintSettings& chosen) { return WinReportPages(data, chosen); };
  // A report that counts 0 pages is still offered as 1 page, and a huge count is capped at the int
  // range.
  const int pages = static_cast<int>(std::clamp<std::int64_t>(counter(settings), 1, 2147483647));
  if (!TPrintDialogForm::ShowPrintDialog(kWinCheckPrintout, pages, 0, "Win-Check Results", settings, counter)) return;
  // Settings are saved only when the dialog is confirmed.
  Configdata()->SavePrintSettings(settings);
  if (!PrintWinReport(data, settings)) ShowPrintingCannotStart(SystemPrinter().CurrentPrinter());
}

void TWinCheck::OpenCalendar() {
  // The calendar opens only in history mode while no check runs.
  if (running_ || !model_->HistoryMode()) return;
  // The popup is built on first use and kept for later ones; the destructor frees it.
  if (!calendarPopup_) {
    calendarPopup_ = new QWidget(this, Qt::Popup);
    calendarPopup_->setObjectName("calendarPopup");
    auto* layout = new QVBoxLayout(calendarPopup_);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(calendarPopup_);
    calendar_->setObjectName("calendar");
    layout->addWidget(calendar_);
    // Both a click and activation (Enter or double click) choose the date.
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& d) { CalendarChosen(d); });
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& d) { CalendarChosen(d); });
  }
  calendar_->setDateRange(DayToDate(model_->MinDate()), DayToDate(model_->MaxDate()));
  calendar_->setSelectedDate(DayToDate(model_->CurrentDate()));
  calendarPopup_->adjustSize();
  // Shown just below the date picker.
  calendarPopup_->move(dpDrawDate->mapToGlobal(QPoint(0, dpDrawDate->height())));
  calendarPopup_->show();
}

void TWinCheck::CalendarChosen(const QDate& date) {
  if (calendarPopup_) calendarPopup_->hide();
  // A date outside the range's drawings is ignored.
  if (model_->TakeCalendarDate(DateToDay(date))) {
    ShowResults();
    spnDrawDate->setFocus();
  } else {
    ShowResults();
  }
}

bool TWinCheck::EditKey(QLineEdit* edit, int which, QKeyEvent* event) {
  // Backspace, Enter and printable ASCII typed without Ctrl, Alt or Meta (Shift is allowed) go to
  // the model; any other key returns false so the edit handles it itself.
  char key = 0;
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (event->key() == Qt::Key_Backspace)
    key = kKeyBackspace;
  else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    key = kKeyEnter;
  else if (plain && event->text().size() == 1 && event->text()[0].unicode() >= 0x20 && event->text()[0].unicode() < 0x7F)
    key = static_cast<char>(event->text()[0].unicode());
  else
    return false;  // caret keys, Delete, Tab, Esc and the edit's shortcuts
  // With text selected, the selection is deleted and the model told of the new text; for Backspace
  // that deletion is the whole effect, while any other key then goes on to the model as typed.
  if (edit->hasSelectedText()) {
    // A typed key replaces the selection, as the edit would.
    edit->del();
    model_->EditChanged(which, FromQString(edit->text()));
    if (key == kKeyBackspace) {
      const int caret = edit->cursorPosition();
      RefreshEdits();
      edit->setCursorPosition(caret);
      return true;
    }
  }
  // The model decides the new text, caret and where focus goes; the caret is taken from the
  // model's entry after the refresh.
  const tTypedKeyResult result = model_->Key(which, key, edit->cursorPosition());
  RefreshEdits();
  edit->setCursorPosition(model_->Entry().Caret);
  if (result.Focus == tEntryFocus::NextEdit) {
    edBonusNrs->setFocus();
  } else if (result.Focus == tEntryFocus::CheckNow) {
    Memo1->setFocus();
    CheckNowClicked();
  }
  return true;
}

bool TWinCheck::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Every key press in the two number edits goes through EditKey; a true result keeps the edit
  // from seeing the key.
  if (type == QEvent::KeyPress && (watched == edCheckNrs || watched == edBonusNrs)) {
    auto* edit = static_cast<QLineEdit*>(watched);
    return EditKey(edit, watched == edCheckNrs ? kMainEdit : kBonusEdit, static_cast<QKeyEvent*>(event));
  }
  if (watched == edSelectedCvh && type == QEvent::MouseButtonPress) {
    SelectHistoryClicked();
    return true;
  }
  // The picker itself or any of its children, such as its inner line edit.
  const bool picker = watched == dpDrawDate || (dpDrawDate && watched->parent() == dpDrawDate);
  if (picker) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      OpenCalendar();
      return true;
    }
    if (type == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Tab, Backtab and Esc pass through so focus can move and Esc still reaches reject.
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) return false;
      // Any other key opens the calendar and is dropped.
      OpenCalendar();
      return true;
    }
    // Wheel events on the picker are swallowed so scrolling cannot change the date.
    if (type == QEvent::Wheel) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TWinCheck::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    Configdata()->ShowHelp(HelpContext());
    return;
  }
  // Enter on a focused button presses it instead of reaching the dialog's default handling.
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

// Sets the flag that tWindowProgress reads and, when a progress window is registered, cancels it
// as well.
void TWinCheck::CancelCheck() {
  cancelRequested_ = true;
  if (progress_) progress_->Cancel();
}

void TWinCheck::reject() {
  // Esc cancels a running check instead of closing the window.
  if (running_) {
    CancelCheck();
    return;
  }
  QDialog::reject();
}

void TWinCheck::closeEvent(QCloseEvent* event) {
  // A close during a check only cancels it; the window stays open.
  if (running_) {
    CancelCheck();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TWinCheck::Execute(tFilteredWheel& wheel, std::int32_t drawNumber) {
  // Without configuration data the window is not shown at all. It lives on the stack, is centred
  // on its owner when there is one, and is freed when exec returns.
  if (!Configdata()) return;
  TWinCheck form(wheel, DialogOwner());
  if (form.parentWidget()) {
    const QRect p = form.parentWidget()->geometry();
    form.move(p.center() - QPoint(form.width() / 2, form.height() / 2));
  }
  form.Initialize(drawNumber);
  form.exec();
}

}  // namespace tavo
