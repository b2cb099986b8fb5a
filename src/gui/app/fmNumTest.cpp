#include "gui/app/fmNumTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/common/WindowSeams.h"
#include "gui/fmPrintDlg.h"
#include "gui/common/uDataGui.h"
#include "gui/uPrintSupport.h"
#include "history/cvhu.h"
#include "platform/QtText.h"
#include "platform/RunProgress.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The printout identity handed to the print dialog, with one page.
const tPrintout kNumberTestPrintout("Number Test");

constexpr int kFormWidth = 766;
constexpr int kFormHeight = 670;

// Stands in for the progress window when no window entry is installed.
class tQuietProgress final : public tRunProgress {
 public:
  // Used when no progress window is installed and for runs without a history. Every call does
  // nothing, and each query answers false.
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override { return false; }
  bool Pump() override { return false; }
  bool Cancelled() const override { return false; }
};

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Plain text: it shows a user's or a file's text, which may hold "<" and "&".
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The words of text in lines no wider than width on the canvas's current font.
std::vector<std::string> WrapWords(tPrintCanvas& canvas, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, rest = text, word;
  while (!rest.empty()) {
    SplitHead(rest, " ", word);
    const std::string candidate = line.empty() ? word : line + " " + word;
    // A word is always taken onto an empty line, even when it is wider than width, so a long word
    // gets a line of its own and the loop still moves on. For example, with width 100, "aa bb"
    // measuring 90 and "aa bb cc" measuring 130, the line "aa bb" is pushed and "cc" starts the
    // next line.
    if (!line.empty() && canvas.TextWidth(candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  // Flushes the last partial line; empty text yields no lines.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// ---- Results table

TNumTestResults::TNumTestResults(const tNumberTest& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("pnResults");
}

QFont TNumTestResults::TableFont() const {
  QFont font(PrintFontFamily("Tahoma"), model_.FontSize());
  return font;
}

// One pixel over the font height leaves room for the line drawn under each row.
int TNumTestResults::RowHeight() const { return 1 + QFontMetrics(TableFont()).height(); }

// Height for MainCount() rows plus two more row heights, and one pixel for the closing line.
int TNumTestResults::TableHeight() const { return (model_.MainCount() + 2) * RowHeight() + 1; }

void TNumTestResults::paintEvent(QPaintEvent*) {
  // Nothing is painted mid-run or before any results, so a stale or half-filled table never shows.
  if (model_.Running() || !model_.HasResults()) return;
  QPainter p(this);
  const QFont font = TableFont();
  const int rowH = RowHeight();
  const int w = width();
  // The columns take a half, a quarter, and the rest. With w = 601 they start at 0, 300 and 450
  // and are 300, 150 and 151 wide, so the last column absorbs the rounding.
  const int col[3] = {0, w / 2, w / 2 + w / 4};
  const int colW[3] = {w / 2, w / 4, w - w / 2 - w / 4};
  const auto rows = model_.Rows();
  const QFontMetrics fm(font);
  int countWidth = 0;
  // With a history, the widest count text sets the block width; without one, the width of the
  // sample "999.9" does.
  if (model_.HistoryLoaded()) {
    for (const auto& row : rows) countWidth = std::max(countWidth, fm.horizontalAdvance(ToQString(row.Count)));
  } else {
    countWidth = fm.horizontalAdvance("999.9");
  }
  const int pctWidth = fm.horizontalAdvance("99%");

  // Head row: white on black with white lines.
  QFont head(PrintFontFamily("Tahoma"), 9);
  p.fillRect(0, 0, w, rowH, Qt::black);
  p.setPen(Qt::white);
  p.setFont(head);
  const auto heads = tNumberTest::HeadTexts();
  for (int c = 0; c < 3; ++c) p.drawText(QRect(col[c], 0, colW[c], rowH), Qt::AlignCenter, ToQString(heads[c]));
  for (int c = 1; c < 3; ++c) p.drawLine(col[c], 0, col[c], rowH - 1);

  p.setFont(font);
  // The extra pixel covers the bottom line drawn after the last row.
  p.fillRect(0, rowH, w, static_cast<int>(rows.size()) * rowH + 1, Qt::white);
  p.setPen(Qt::black);
  int y = rowH;
  for (const auto& row : rows) {
    p.drawText(QRect(col[0], y, colW[0], rowH), Qt::AlignCenter, ToQString(row.Matched));
    // Counts are right-aligned to one edge, so their block is centred in the column. With col[1] =
    // 300, colW[1] = 150 and countWidth = 40, the right edge is 300 + 75 + 20 = 395.
    const int countRight = col[1] + colW[1] / 2 + countWidth / 2;
    p.drawText(QRect(col[1], y, countRight - col[1], rowH), Qt::AlignRight | Qt::AlignVCenter, ToQString(row.Count));
    // The shares' right edge centres a block as wide as "99%" in the third column.
    const int shareRight = col[2] + (pctWidth + colW[2]) / 2;
    p.drawText(QRect(col[2], y, shareRight - col[2], rowH), Qt::AlignRight | Qt::AlignVCenter, ToQString(row.Share));
    y += rowH;
    p.drawLine(0, y, w - 1, y);
    for (int c = 1; c < 3; ++c) p.drawLine(col[c], y - rowH, col[c], y);
  }
  p.drawLine(0, rowH, 0, y);
  p.drawLine(w - 1, rowH, w - 1, y);
}

// ---- The window

TNumberTestForm::TNumberTestForm(const tFilteredWheel& wheel, tConfigdata& config, QWidget* parent)
    : QDialog(parent), config_(config), model_(wheel, config) {
  setObjectName("TNumberTestForm");
  setWindowTitle("Number Test");
  setFixedSize(kFormWidth, kFormHeight);

  // pnMain covers the whole window and carries the styled background; every widget is placed on
  // it.
  pnMain = new QWidget(this);
  pnMain->setObjectName("pnMain");
  pnMain->setGeometry(0, 0, kFormWidth, kFormHeight);
  pnMain->setAttribute(Qt::WA_StyledBackground, true);
  pnMain->setStyleSheet("#pnMain { background: #E8EEF4; }");

  const QFont text(PrintFontFamily("Tahoma"), 10);
  QFont bold = text;
  bold.setBold(true);
  lbWheelName = NewLabel(pnMain, "lbWheelName", ToQString(model_.WheelNameText()));
  lbWheelName->setFont(QFont(PrintFontFamily("Tahoma"), 12, QFont::Bold));
  lbYourNumbers = NewLabel(pnMain, "lbYourNumbers", ToQString(model_.YourNumbersText()));
  lbYourNumbers->setFont(bold);
  lbYourList = NewLabel(pnMain, "lbYourList");
  lbYourList->setFont(QFont(PrintFontFamily("Courier New"), 10));
  lbHistory = NewLabel(pnMain, "lbHistory", "History:");
  lbHistory->setFont(bold);
  edSelectedCvh = new QLineEdit(pnMain);
  edSelectedCvh->setObjectName("edSelectedCvh");
  edSelectedCvh->setReadOnly(true);
  edSelectedCvh->setFont(text);
  BtnSelectCvh = new QToolButton(pnMain);
  BtnSelectCvh->setObjectName("BtnSelectCvh");
  BtnSelectCvh->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  for (QWidget* w : {static_cast<QWidget*>(edSelectedCvh), static_cast<QWidget*>(BtnSelectCvh)})
    w->setToolTip("Click to change to a different history file");
  lbDescribe = NewLabel(pnMain, "lbDescribe");
  lbDescribe->setFont(text);
  lbDescribe->setWordWrap(true);
  lbDescribe->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  pnResults = new TNumTestResults(model_, pnMain);
  BtnPrint = new QPushButton("Print", pnMain);
  BtnPrint->setObjectName("BtnPrint");
  // Only Close is the default button, so Enter does not trigger Print.
  BtnPrint->setAutoDefault(false);
  btnOK = new QPushButton("Close", pnMain);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);

  // Lets a click in the read-only history box open the history chooser (see eventFilter).
  edSelectedCvh->installEventFilter(this);
  connect(BtnSelectCvh, &QToolButton::clicked, this, [this] { SelectHistoryClick(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
}

TNumberTestForm::~TNumberTestForm() = default;

void TNumberTestForm::Execute(tFilteredWheel& wheel) {
  tConfigdata* config = Configdata();
  // Without a settings object no window is shown.
  if (!config) return;
  TNumberTestForm form(wheel, *config, DialogOwner());
  // SetUp runs the test before exec shows the window.
  form.SetUp();
  form.exec();
}

void TNumberTestForm::SetUp() {
  const int margin = pnMain->width() / 10;
  const int line = QFontMetrics(lbYourNumbers->font()).height();
  // adjustSize must come before each geometry read, because every widget is placed from the
  // previous widget's edges.
  lbWheelName->adjustSize();
  lbWheelName->move(margin, 24);
  lbYourNumbers->adjustSize();
  lbYourNumbers->move(margin, lbWheelName->geometry().bottom() + line);

  const QFontMetrics list(lbYourList->font());
  const int listLeft = lbYourNumbers->geometry().right() + 10;
  // Numbers per line is computed from the room right of listLeft, the width of one digit and the
  // width of "00-".
  const int perLine = tNumberTest::NumbersPerLine(pnMain->width(), listLeft, list.horizontalAdvance("0"),
                                                  list.horizontalAdvance("00-"));
  lbYourList->setText(ToQString(model_.NumbersLine(perLine)));
  lbYourList->adjustSize();
  lbYourList->move(listLeft, lbYourNumbers->y());

  const int historyTop = lbYourList->geometry().bottom() + line / 2 + 4;
  lbHistory->adjustSize();
  lbHistory->move(margin, historyTop + 3);
  edSelectedCvh->setText(ToQString(model_.HistoryText()));
  edSelectedCvh->setGeometry(lbHistory->geometry().right() + 10, historyTop, 320, line + 10);
  BtnSelectCvh->setGeometry(edSelectedCvh->geometry().right() + 6, historyTop, line + 10, line + 10);

  // Buttons are placed first; RunTest's ShowResults then places the table below edSelectedCvh.
  PlaceButtons();
  RunTest();
}

void TNumberTestForm::PlaceButtons() {
  const int margin = pnMain->width() / 10;
  // Anchored bottom-right with a margin of a tenth of the width. At 766×670 the margin is 76,
  // Close sits at x 600, y 624, and Print sits at x 500.
  btnOK->setGeometry(pnMain->width() - margin - 90, pnMain->height() - 46, 90, 30);
  BtnPrint->setGeometry(btnOK->x() - 100, btnOK->y(), 90, 30);
}

void TNumberTestForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // pnMain follows the client area, and the buttons are re-anchored to its new bottom.
  pnMain->setGeometry(rect());
  PlaceButtons();
}

void TNumberTestForm::EnableControls(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(edSelectedCvh), static_cast<QWidget*>(BtnSelectCvh),
                     static_cast<QWidget*>(BtnPrint), static_cast<QWidget*>(btnOK)})
    w->setEnabled(on);
}

void TNumberTestForm::RunTest() {
  // Hidden first, so an earlier run's results stay hidden when this run gives none.
  lbDescribe->hide();
  pnResults->hide();
  if (model_.HistoryLoaded()) {
    // Controls stay off during the run; progress_ lets closeEvent and reject cancel it.
    EnableControls(false);
    std::unique_ptr<tRunProgress> made = windows::RunProgress() ? windows::RunProgress()() : nullptr;
    tQuietProgress quiet;
    progress_ = made ? made.get() : &quiet;
    try {
      model_.Run(*progress_);
    } catch (...) {
      progress_ = nullptr;
      EnableControls(true);
      throw;
    }
    progress_ = nullptr;
    // The progress window is released before the controls come back.
    made.reset();
    EnableControls(true);
  } else {
    // A run without a history uses the silent progress, leaves the controls on, and sets no
    // progress_, so it cannot be cancelled.
    tQuietProgress quiet;
    model_.Run(quiet);
  }
  ShowResults();
}

void TNumberTestForm::ShowResults() {
  if (!model_.HasResults()) return;
  // The results take the middle 80 %. At width 766 that is 612 pixels starting at 77.
  const int width = pnMain->width() * 8 / 10;
  const int left = (pnMain->width() - width) / 2;
  const int line = QFontMetrics(lbDescribe->font()).height();
  lbDescribe->setText(ToQString(model_.Description()));
  // Height comes from heightForWidth, so the wrapped description is shown in full; the table
  // follows one row height lower.
  lbDescribe->setGeometry(left, edSelectedCvh->geometry().bottom() + line, width, lbDescribe->heightForWidth(width));
  lbDescribe->show();
  const int rowH = pnResults->RowHeight();
  pnResults->setGeometry(left, lbDescribe->geometry().bottom() + rowH, width, pnResults->TableHeight());
  pnResults->show();
  pnResults->update();
}

void TNumberTestForm::SelectHistoryClick() {
  // Ignored while running. If ChangeHistory returns false, nothing changes and the test is not
  // rerun.
  if (model_.Running()) return;
  if (!model_.ChangeHistory(windows::SelectHistory())) return;
  edSelectedCvh->setText(ToQString(model_.HistoryText()));
  RunTest();
}

void TNumberTestForm::PrintClick() {
  if (model_.Running()) return;
  if (!model_.HistoryLoaded()) {
    InfoBox("No results are available without selecting a history first.");
    return;
  }
  tPrintSettings settings;
  config_.LoadPrintSettings(settings);
  const tCvh* history = config_.Getcvh();
  const std::string title = "Number Test Results - " + history->GameName();
  QImage logo;
  // The image lives in logo for the whole of PrintClick, so the returned pointer stays valid
  // during the job; a null image yields nullptr.
  auto loadLogo = [&](const tPrintSettings& s) {
    logo = PrintLogo(&config_, s);
    return logo.isNull() ? nullptr : &logo;
  };
  // The job is set up once the dialog has chosen: a cancelled dialog leaves the printer as
  // it was.
  if (!TPrintDialogForm::ShowPrintDialog(kNumberTestPrintout, 1, 0, title, settings)) return;
  // Settings are saved only after the dialog is confirmed.
  config_.SavePrintSettings(settings);
  tPrintSupport job;
  job.BeginPrint(settings, title, loadLogo(settings), config_.PrnHdgFont(), config_.PrnTitleFont());
  const tWaitCursor wait;
  tQtPrintDevice& printer = SystemPrinter();
  // If the document cannot begin, the user is told and nothing prints.
  if (!printer.BeginDoc()) {
    ShowPrintingCannotStart(printer.CurrentPrinter());
    return;
  }
  try {
    PrintResults(job);
  } catch (...) {
    printer.Abort();
    throw;
  }
  printer.EndDoc();
}

void TNumberTestForm::PrintResults(tPrintSupport& job) {
  tPrintCanvas& canvas = job.Canvas();
  const tPrintSettings& s = job.Settings;
  const tWheelDef& def = model_.Definition();
  canvas.SetFont(s.MainFont);
  // Kept at least 1 so line steps always advance.
  const int lh = std::max(1, canvas.TextHeight(kTextHeightSample));
  const std::string title = "Number Test Results - " + model_.HistoryText();
  job.pageHdg(title, "TAVO Version: " + ExeVersionText(), model_.WheelNameText(), "(No Wheel)");

  // The numbers in a box under a heading rule, power numbers in bold.
  int y = job.mtop + job.DpiY * 3 / 4;
  canvas.SetFont(s.MainFont);
  job.HeadingRule(y, Format("Your %d Numbers", {def.NumberCount}));
  // The numbers are set a quarter inch inside each margin.
  const int left = job.mleft + job.DpiX / 4, right = job.mRight - job.DpiX / 4;
  int x = left, lineY = y + lh;
  for (int i = 1; i <= def.NumberCount; ++i) {
    // Numbers are read from index 1 to NumberCount; each one except the last gets a trailing dash.
    const std::string text = TwoDigits(def.Numbers[static_cast<std::size_t>(i)]) + (i < def.NumberCount ? "-" : "");
    tFontRec font = s.MainFont;
    // The first PowerCount numbers are the bold ones.
    font.Style = i <= def.PowerCount ? tFontRec::fsBold : 0;
    canvas.SetFont(font);
    const int w = canvas.TextWidth(text);
    // Wraps only when x > left, so a number wider than the line still prints rather than wrapping
    // forever.
    if (x + w > right && x > left) {
      x = left;
      lineY += lh;
    }
    canvas.TextOut(x, lineY, text);
    x += w;
  }
  canvas.SetFont(s.MainFont);
  canvas.SetPenColor(0x000000);
  // The box runs from the heading down to two lines below the last numbers line; the description
  // starts a sixth of an inch lower.
  job.DrawBox(y, lineY + 2 * lh);
  y = lineY + 2 * lh + job.DpiY / 6;

  // The description within the middle 80 % of the printable width.
  const int printable = job.mRight - job.mleft;
  // A tenth of the printable width is left empty on each side.
  const int tableLeft = job.mleft + printable / 10, tableRight = job.mRight - printable / 10;
  for (const std::string& line : WrapWords(canvas, model_.Description(), tableRight - tableLeft)) {
    canvas.TextOut(tableLeft, y, line);
    y += lh;
  }
  y += lh;

  // The results table across the same 80 %.
  const int tw = tableRight - tableLeft;
  const int col[3] = {tableLeft, tableLeft + tw / 2, tableLeft + tw / 2 + tw / 4};
  const int colW[3] = {tw / 2, tw / 4, tw - tw / 2 - tw / 4};
  // The padding is a sixth of a line, but at least 1, above and below each cell's text.
  const int pad = std::max(1, lh / 6);
  canvas.SetFont(s.ColHdgFont);
  const int headH = canvas.TextHeight(kTextHeightSample) + 2 * pad;
  canvas.SetBrushColor(s.ColHdgBack);
  canvas.FillRect(tableLeft, y, tableRight, y + headH);
  const auto heads = tNumberTest::HeadTexts();
  for (int c = 0; c < 3; ++c)
    canvas.TextOut(col[c] + (colW[c] - canvas.TextWidth(heads[c])) / 2, y + pad, heads[c]);
  const int tableTop = y;
  y += headH;
  canvas.SetPenColor(0x000000);
  canvas.MoveTo(tableLeft, y);
  canvas.LineTo(tableRight, y);

  canvas.SetFont(s.MainFont);
  canvas.SetBrushColor(0xFFFFFF);
  const auto rows = model_.Rows();
  int countWidth = 0;
  // The same right-edge centring as the painted table, but measured on the printer canvas.
  for (const auto& row : rows) countWidth = std::max(countWidth, canvas.TextWidth(row.Count));
  const int pctWidth = canvas.TextWidth("99%");
  const int rowH = lh + 2 * pad;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    canvas.TextOut(col[0] + (colW[0] - canvas.TextWidth(row.Matched)) / 2, y + pad, row.Matched);
    const int countRight = col[1] + colW[1] / 2 + countWidth / 2;
    canvas.TextOut(countRight - canvas.TextWidth(row.Count), y + pad, row.Count);
    const int shareRight = col[2] + (pctWidth + colW[2]) / 2;
    canvas.TextOut(shareRight - canvas.TextWidth(row.Share), y + pad, row.Share);
    y += rowH;
    // Lines are drawn only between rows; the last row's bottom comes from the outline.
    if (r + 1 < rows.size()) {
      canvas.SetPenColor(s.MainFont.Color);
      canvas.MoveTo(tableLeft, y);
      canvas.LineTo(tableRight, y);
    }
  }
  canvas.SetPenColor(s.MainFont.Color);
  // Column separators run from under the head row to the table's bottom.
  for (int c = 1; c < 3; ++c) {
    canvas.MoveTo(col[c], tableTop + headH);
    canvas.LineTo(col[c], y);
  }
  canvas.SetPenColor(0x000000);
  // A black outline closes the whole table, head row included.
  canvas.MoveTo(tableLeft, tableTop);
  canvas.LineTo(tableRight, tableTop);
  canvas.LineTo(tableRight, y);
  canvas.LineTo(tableLeft, y);
  canvas.LineTo(tableLeft, tableTop);
}

// ---- While the test runs the window's own actions are off; closing cancels the run.

bool TNumberTestForm::eventFilter(QObject* watched, QEvent* event) {
  // Only acts while the box is enabled, so clicks during a run are ignored; returning true
  // consumes the press.
  if (watched == edSelectedCvh && event->type() == QEvent::MouseButtonPress && edSelectedCvh->isEnabled()) {
    SelectHistoryClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TNumberTestForm::closeEvent(QCloseEvent* event) {
  // During a run, the close becomes a cancel request and the window stays open. For a run without
  // progress_ the close is simply ignored.
  if (model_.Running()) {
    if (progress_) progress_->Cancel();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TNumberTestForm::keyPressEvent(QKeyEvent* event) {
  // F1 opens the help topic of this window.
  if (event->key() == Qt::Key_F1) {
    config_.ShowHelp(kHelpContext);
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

void TNumberTestForm::reject() {
  // Escape during a run behaves like close: it cancels and keeps the window open.
  if (model_.Running()) {
    if (progress_) progress_->Cancel();
    return;
  }
  QDialog::reject();
}

}  // namespace tavo
