/*
 * Builds the Test Drive window over a tTestDriveModel. A painted heading shows the system and the
 * player's numbers above a row of history controls, a grid reads its rows from the model on
 * demand, and a painted panel shows the totals. A run starts when the window is activated: event
 * queues one RunNow, the model's Activate runs it and reports through the progress window made by
 * the progress maker, and SetBusy disables the controls meanwhile. Each settings action gives a
 * dialog to the model, after which AfterSettingsChange refreshes the window or closes it. While a
 * run is going, closing or Esc cancels it, and OK does nothing.
 */
#include "gui/check/fmTestDrive.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "gui/QtPrinter.h"
#include "gui/check/PrintTestDrive.h"
#include "gui/common/PageRange.h"
#include "gui/WindowHelpers.h"
#include "gui/common/WindowSeams.h"
#include "gui/fmPrintDlg.h"
#include "platform/QtText.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// Print descriptor handed to the print dialog for this report.
const tPrintout kTestDrivePrintout("Test Drive report");

// Starting client size; the window can shrink to kMinimumHeight high and 520 wide.
constexpr int kClientWidth = 758;
constexpr int kClientHeight = 662;
constexpr int kMinimumHeight = 351;
constexpr int kMargin = 8;
constexpr int kButtonHeight = 32;
constexpr int kTotalsWidth = 210;
// Height of the history row's controls and of the totals caption.
constexpr int kRowHeight = 24;

// White text on a transparent background, for the dark heading panel.
QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Plain text: it shows a user's or a file's text, which may hold "<" and "&".
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet("color: white; background: transparent;");
  return label;
}

// Fixed-size button; 96 wide unless a width is given.
QToolButton* Button(QWidget* parent, const QString& text, const char* name, int width = 96) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setFixedSize(width, kButtonHeight);
  return b;
}

// A hint's "\r" line breaks as rich text, and its <font size="N"> as N points (rich text
// would take N as an HTML size step and draw it huge).
QString RichHint(const std::string& hint) {
  // Example: <font size="10">x</font> becomes <span style="font-size:10pt">x</span>. The match is
  // non-greedy, so each font element is handled on its own, and it may span line breaks.
  QString text = ToQString(hint);
  text.replace('\r', "<br>");
  static const QRegularExpression fontSize(QStringLiteral("<font size=\"(\\d+)\">(.*?)</font>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
  text.replace(fontSize, QStringLiteral("<span style=\"font-size:\\1pt\">\\2</span>"));
  return text;
}

}  // namespace

// ---- The grid's rows, answered from the model.

class tDriveGridModel final : public QAbstractTableModel {
 public:
  // Holds only a reference to the form's model, which therefore must outlive this table model.
  tDriveGridModel(tTestDriveModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid()) return 0;
    // The model's row count is capped at 2^30 so it fits the int that Qt uses.
    return static_cast<int>(std::min<std::int64_t>(model_.GridRowCount(), 1 << 30));
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // The model numbers its rows from 1, so view row 0 is model row 1.
    const std::int64_t row = index.row() + 1;
    switch (role) {
      case Qt::DisplayRole:
        return ToQString(model_.GridText(index.column(), row));
      case Qt::TextAlignmentRole:
        // Column 0 is right-aligned, column 1 centred, column 2 left-aligned.
        return QVariant::fromValue(Qt::Alignment(
            (index.column() == 0 ? Qt::AlignRight : index.column() == 1 ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignVCenter));
      case Qt::ToolTipRole: {
        const std::string hint = model_.GridHint(index.column(), row);
        // An empty hint gives no tooltip at all.
        return hint.empty() ? QVariant() : QVariant(RichHint(hint));
      }
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
      return QString(kGridHeadings[section]);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }
  // Tells the view that everything changed, so every row is asked for again; the view also forgets
  // its current index.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  tTestDriveModel& model_;
};

// ---- Heading and totals panels

tDriveHeading::tDriveHeading(TTestDriveForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("Panel1");
}

namespace {
// Bold 11-point heading font. paintEvent, HeadingLines and LayOut all use it, so their wrapping
// agrees.
QFont HeadingFont(const QFont& base) {
  QFont font = base;
  font.setPointSize(11);
  font.setBold(true);
  return font;
}
}  // namespace

// Fills the panel with a vertical gradient, then flows the heading numbers left to right below
// lbYourNumbers, starting a new line when one would pass the right margin. Power numbers are drawn
// yellow, the rest white.
void tDriveHeading::paintEvent(QPaintEvent*) {
  if (painting_) return;
  painting_ = true;
  QPainter painter(this);
  QLinearGradient back(0, 0, 0, height());
  back.setColorAt(0, QColor(0x1C, 0x3F, 0x7A));
  back.setColorAt(1, QColor(0x0B, 0x1F, 0x45));
  painter.fillRect(rect(), back);
  const QFont font = HeadingFont(painter.font());
  painter.setFont(font);
  const QFontMetrics fm(font);
  const int left = kMargin;
  int x = left;
  int y = form_.YourNumbersLabel()->geometry().bottom() + 4;
  for (const tDriveHeadingNumber& n : form_.Model().HeadingNumbers()) {
    const QString text = ToQString(n.Text);
    const int w = fm.horizontalAdvance(text);
    // A number wraps only when it is not first on its line, so one wider than the panel still gets
    // a line of its own and leaves no empty lines.
    if (x > left && x + w > width() - kMargin) {
      x = left;
      y += fm.height();
    }
    painter.setPen(n.Power ? Qt::yellow : Qt::white);
    painter.drawText(x, y + fm.ascent(), text);
    x += w;
  }
  painting_ = false;
}

// Counts lines with the same wrapping as tDriveHeading::paintEvent, using the form's width; LayOut
// makes the panel as wide as the form, so the counts agree.
int TTestDriveForm::HeadingLines() const {
  const QFontMetrics fm(HeadingFont(font()));
  const int limit = width() - kMargin;
  int x = kMargin, lines = 1;
  for (const tDriveHeadingNumber& n : model_->HeadingNumbers()) {
    const int w = fm.horizontalAdvance(ToQString(n.Text));
    if (x > kMargin && x + w > limit) {
      x = kMargin;
      ++lines;
    }
    x += w;
  }
  return lines;
}

tDriveTotalsPanel::tDriveTotalsPanel(TTestDriveForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("panTotal");
  Panel3 = new QLabel(this);
  Panel3->setObjectName("Panel3");
  Panel3->setAlignment(Qt::AlignCenter);
  Panel3->setStyleSheet("background: #1C3F7A; color: white; font-weight: bold;");
}

// The caption spans the top of the panel at row height; rows are painted below it.
void tDriveTotalsPanel::resizeEvent(QResizeEvent*) { Panel3->setGeometry(0, 0, width(), kRowHeight); }

void tDriveTotalsPanel::paintEvent(QPaintEvent*) {
  if (painting_) return;
  painting_ = true;
  QPainter painter(this);
  // Rows start one pixel below the caption.
  PaintDriveTotals(painter, rect(), Panel3->geometry().bottom() + 1, form_.Model().TotalRows(), palette());
  painting_ = false;
}

// Fills the area white, draws a header row, then one category and total per row with grey rules
// between them. The first row that would cross the area's bottom ends the drawing, and a border
// closes the area.
void PaintDriveTotals(QPainter& painter, const QRect& area, int top, const std::vector<tDriveTotalRow>& rows,
                      const QPalette& palette) {
  const int width = area.width();
  painter.fillRect(area, Qt::white);
  QFont font = painter.font();
  font.setPointSize(8);
  painter.setFont(font);
  const QFontMetrics fm(font);
  // Each row is one text line plus 2 pixels high.
  const int h = fm.height() + 2;
  const int half = width / 2;
  int y = top;
  painter.fillRect(0, y, width, h, palette.color(QPalette::Button));
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, y, half, h), Qt::AlignCenter, "Match");
  painter.drawText(QRect(half, y, half, h), Qt::AlignCenter, "Times");
  // Categories are drawn from a block as wide as "9 + b", centred in the left half, so their left
  // edges line up.
  const int categoryWidth = fm.horizontalAdvance("9 + b");
  // Aligned by the width of "9,999,999", wider when a total needs it: totals show in full.
  int totalWidth = fm.horizontalAdvance("9,999,999");
  for (const tDriveTotalRow& row : rows) totalWidth = std::max(totalWidth, fm.horizontalAdvance(ToQString(row.Total)));
  // Totals never get more than the right half less 2 pixels.
  totalWidth = std::min(totalWidth, width - half - 2);
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawLine(0, y + h, width, y + h);
  painter.drawLine(half, y, half, area.height());
  y += h;
  for (const tDriveTotalRow& row : rows) {
    if (y + h > area.height()) break;
    painter.setPen(Qt::black);
    const int cx = std::max(0, (half - categoryWidth) / 2);
    painter.drawText(QRect(cx, y, half - cx, h), Qt::AlignLeft | Qt::AlignVCenter, ToQString(row.Category));
    // Right edge of the centred totals column. With width 210, half 105 and totalWidth 60: (105 -
    // 60) / 2 = 22, so right = min(208, 105 + 22 + 60) = 187, and totals are right-aligned in
    // pixels 127 to 187.
    const int right = std::min(width - 2, half + std::max(0, (half - totalWidth) / 2) + totalWidth);
    painter.drawText(QRect(right - totalWidth, y, totalWidth, h), Qt::AlignRight | Qt::AlignVCenter,
                     ToQString(row.Total));
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(0, y + h, width, y + h);
    y += h;
  }
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawRect(0, 0, width - 1, area.height() - 1);
}

// ---- The window

TTestDriveForm::TTestDriveForm(tFilteredWheel& wheel, QWidget* parent)
    : QDialog(parent), wheel_(wheel), model_(std::make_unique<tTestDriveModel>(wheel, *Configdata())) {
  setObjectName("TTestDriveForm");
  setWindowTitle("Test Drive");
  model_->SetBusyHandler([this](bool on) { SetBusy(on); });
  // Makes the run's progress window through the windows seam, parents it to this window, and wraps
  // it so progress_ points at it for CancelRun. When the seam has no factory, or it makes nothing,
  // the model gets no progress window.
  model_->SetProgressMaker([this]() -> std::unique_ptr<tRunProgress> {
    const windows::tNewRunProgress& make = windows::RunProgress();
    std::unique_ptr<tRunProgress> made = make ? make() : nullptr;
    // Parented here, so its buttons take clicks while this window is modal.
    if (auto* widget = dynamic_cast<QWidget*>(made.get()); widget && widget->parentWidget() != this)
      widget->setParent(this, widget->windowFlags());
    // Forgets the run's progress window when it goes.
    struct tForget final : tRunProgress {
      tForget(std::unique_ptr<tRunProgress> inner, tRunProgress*& slot) : inner_(std::move(inner)), slot_(slot) {}
      ~tForget() override { slot_ = nullptr; }
      void SetTexts(const std::string& c, const std::string& p, const std::string& r) override { inner_->SetTexts(c, p, r); }
      void Start(std::int32_t first, std::int32_t last) override {
        inner_->Start(first, last);
        // Raised after starting, so it shows above this window.
        if (auto* w = dynamic_cast<QWidget*>(inner_.get())) w->raise();
      }
      void SetLotto(const std::string& name) override { inner_->SetLotto(name); }
      bool Progress(std::int32_t position) override { return inner_->Progress(position); }
      bool Pump() override { return inner_->Pump(); }
      bool Cancelled() const override { return inner_->Cancelled(); }
      void Cancel() override { inner_->Cancel(); }
      std::unique_ptr<tRunProgress> inner_;
      tRunProgress*& slot_;
    };
    if (!made) return nullptr;
    auto wrapped = std::make_unique<tForget>(std::move(made), progress_);
    progress_ = wrapped.get();
    return wrapped;
  });
  BuildControls();
}

TTestDriveForm::~TTestDriveForm() {
  // The widgets read the model while they go.
  delete grid;
  grid = nullptr;
}

void TTestDriveForm::BuildControls() {
  resize(kClientWidth, kClientHeight);
  setMinimumHeight(kMinimumHeight);
  setMinimumWidth(520);

  Panel1 = new tDriveHeading(*this, this);
  lbSystem = PanelLabel(Panel1, "lbSystem", {});
  QFont bold = font();
  bold.setBold(true);
  lbSystem->setFont(bold);
  lbSystem->move(kMargin, 6);
  lbYourNumbers = PanelLabel(Panel1, "lbYourNumbers", {});
  lbYourNumbers->setFont(bold);
  lbYourNumbers->move(kMargin, 28);
  lbSavedRef = PanelLabel(Panel1, "lbSavedRef", {});

  // Both the line edit and the button carry this hint; the eventFilter makes a click on the line
  // edit change the history too.
  const char* cvhHint = "Click to change to a different history file";
  lbHistory = PanelLabel(Panel1, "lbHistory", "History:");
  lbHistory->setFont(bold);
  edSelectedCvh = new QLineEdit(Panel1);
  edSelectedCvh->setObjectName("edSelectedCvh");
  edSelectedCvh->setReadOnly(true);
  edSelectedCvh->setToolTip(cvhHint);
  edSelectedCvh->setFixedSize(230, kRowHeight);
  edSelectedCvh->installEventFilter(this);
  BtnSelectCvh = new QToolButton(Panel1);
  BtnSelectCvh->setObjectName("BtnSelectCvh");
  BtnSelectCvh->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  BtnSelectCvh->setToolTip(cvhHint);
  BtnSelectCvh->setFixedSize(kRowHeight, kRowHeight);
  BtnSelectCvh->setAutoRaise(true);
  btnRange = new QToolButton(Panel1);
  btnRange->setObjectName("btnRange");
  btnRange->setText("Range");
  btnRange->setFixedSize(60, kRowHeight);
  btnBonus = new QToolButton(Panel1);
  btnBonus->setObjectName("btnBonus");
  btnBonus->setFixedSize(36, kRowHeight);
  btnBonus->setStyleSheet("QToolButton { color: #B08000; font-weight: bold; background: #FFFF80; }");
  ckOnlyWinners = new QCheckBox("Show only winning draws", Panel1);
  ckOnlyWinners->setObjectName("ckOnlyWinners");
  // Starts checked; Refresh then sets it from the model.
  ckOnlyWinners->setChecked(true);
  // White text so the check box reads on the dark heading.
  QPalette onDark = ckOnlyWinners->palette();
  onDark.setColor(QPalette::WindowText, Qt::white);
  ckOnlyWinners->setPalette(onDark);

  grid = new QTableView(this);
  grid->setObjectName("grid");
  // Arrows move within the grid, Tab to the next control.
  grid->setTabKeyNavigation(false);
  // The table model is a child of the grid and is destroyed with it.
  gridModel_ = new tDriveGridModel(*model_, grid);
  grid->setModel(gridModel_);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  // Rows are one text line plus 6 pixels high.
  grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 6);
  // "Results" takes the client width less the other two columns.
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setColumnWidth(0, 64);
  grid->setColumnWidth(1, 96);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->setWordWrap(false);

  panTotal = new tDriveTotalsPanel(*this, this);

  BtnPrint = Button(this, "Print", "BtnPrint");
  btnSetPrizes = Button(this, "Prize Settings", "btnSetPrizes", 120);
  btnOK = Button(this, "OK", "btnOK");

  // Each action is added to the window so its shortcut works anywhere in it.
  auto action = [this](QAction*& a, const char* name, const QString& text) {
    a = new QAction(text, this);
    a->setObjectName(name);
    addAction(a);
  };
  action(acShowWinners, "acShowWinners", "Show Winners");
  action(acBonus, "acBonus", "B-");
  action(acSetPrizes, "acSetPrizes", "Change Prize Settings");
  action(acRange, "acRange", "Change Range Settings");
  action(acSelectCvh, "acSelectCvh", "Change History File");
  action(acFindMatch, "acFindMatch", "Find Match");
  acFindMatch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  acFindMatch->setShortcutContext(Qt::WindowShortcut);
  action(acFindNextMatch, "acFindNextMatch", "Find Next Match");
  acFindNextMatch->setShortcut(QKeySequence(Qt::Key_F3));
  acFindNextMatch->setShortcutContext(Qt::WindowShortcut);
  action(acPrint, "acPrint", "Print");
  action(acClose, "acClose", "OK");
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PopupMenu1->addAction(acShowWinners);
  PopupMenu1->addAction(acBonus);
  PopupMenu1->addAction(acSetPrizes);
  PopupMenu1->addAction(acRange);
  PopupMenu1->addAction(acSelectCvh);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(acFindMatch);
  PopupMenu1->addAction(acFindNextMatch);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(acPrint);

  // Show Winners acts on the row stored by PreparePopup: 0 from the header, otherwise a 1-based
  // grid row.
  connect(acShowWinners, &QAction::triggered, this, [this] { ShowWinners(static_cast<int>(popupRow_)); });
  connect(acBonus, &QAction::triggered, this, &TTestDriveForm::ToggleBonus);
  connect(acSetPrizes, &QAction::triggered, this, &TTestDriveForm::SetPrizes);
  connect(acRange, &QAction::triggered, this, &TTestDriveForm::ChangeRange);
  connect(acSelectCvh, &QAction::triggered, this, &TTestDriveForm::ChangeHistory);
  connect(acFindMatch, &QAction::triggered, this, &TTestDriveForm::FindMatch);
  connect(acFindNextMatch, &QAction::triggered, this, &TTestDriveForm::FindNextMatch);
  connect(acPrint, &QAction::triggered, this, &TTestDriveForm::PrintClicked);
  // OK and the OK button do nothing while a run is going.
  connect(acClose, &QAction::triggered, this, [this] {
    if (!Running()) accept();
  });
  connect(BtnSelectCvh, &QToolButton::clicked, this, &TTestDriveForm::ChangeHistory);
  connect(btnRange, &QToolButton::clicked, this, &TTestDriveForm::ChangeRange);
  connect(btnBonus, &QToolButton::clicked, this, &TTestDriveForm::ToggleBonus);
  connect(ckOnlyWinners, &QCheckBox::clicked, this, &TTestDriveForm::OnlyWinnersClicked);
  connect(BtnPrint, &QToolButton::clicked, this, &TTestDriveForm::PrintClicked);
  connect(btnSetPrizes, &QToolButton::clicked, this, &TTestDriveForm::SetPrizes);
  connect(btnOK, &QToolButton::clicked, acClose, &QAction::trigger);
  connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double click shows the winners of that 1-based row.
    if (index.isValid()) ShowWinners(index.row() + 1);
  });
  // The menu opens only when the model allows it. A clicked row becomes current first; a click
  // below the rows uses the current row, or 0 when there is none.
  connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (!model_->PopupAllowed()) return;
    const QModelIndex index = grid->indexAt(at);
    if (index.isValid()) grid->setCurrentIndex(index);
    PreparePopup(index.isValid() ? index.row() + 1 : CurrentRow());
    PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
  });
  connect(grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (!model_->PopupAllowed()) return;
    // From the header the menu refers to row 0.
    PreparePopup(0);
    PopupMenu1->popup(grid->horizontalHeader()->mapToGlobal(at));
  });
  grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Execute calls this once before showing the window. The model is initialized first, because the
// labels read its texts; lbSavedRef is then placed 16 pixels right of lbYourNumbers.
void TTestDriveForm::Initialize() {
  model_->Initialize();
  lbSystem->setText(ToQString(model_->SystemText()));
  lbSystem->adjustSize();
  lbYourNumbers->setText(ToQString(model_->YourNumbersText()));
  lbYourNumbers->adjustSize();
  lbSavedRef->setText(ToQString(model_->SavedRefText()));
  lbSavedRef->adjustSize();
  lbSavedRef->move(lbYourNumbers->geometry().right() + 16, 28);
  Refresh();
  LayOut();
}

// Sets the captions for the row the menu will act on. The bonus item is disabled when it is a
// separator or a run is going.
void TTestDriveForm::PreparePopup(int row) {
  popupRow_ = row;
  acShowWinners->setText(ToQString(model_->ShowWinnersCaption(row)));
  // A caption of "-" makes the item a separator.
  const std::string bonus = model_->BonusMenuCaption();
  acBonus->setSeparator(bonus == "-");
  acBonus->setText(ToQString(bonus));
  acBonus->setEnabled(bonus != "-" && !Running());
}

// The current row numbered from 1, or 0 when there is none.
int TTestDriveForm::CurrentRow() const {
  const QModelIndex index = grid->currentIndex();
  return index.isValid() ? index.row() + 1 : 0;
}

// Rewrites the history text, button visibility, captions and check box from the model, resets the
// grid and lays the window out again.
void TTestDriveForm::Refresh() {
  edSelectedCvh->setText(ToQString(model_->HistoryText()));
  btnRange->setVisible(model_->RangeVisible());
  btnRange->setToolTip(ToQString(model_->RangeHint()));
  btnBonus->setVisible(model_->BonusVisible());
  btnBonus->setText(ToQString(model_->BonusCaption()));
  btnBonus->setToolTip(ToQString(model_->BonusHint()));
  panTotal->Panel3->setText(ToQString(model_->TotalCaption()));
  ckOnlyWinners->setChecked(model_->OnlyWinners());
  // The reset forgets the current row; Find and F3 go on from it.
  const int row = CurrentRow();
  gridModel_->Reset();
  // The row is restored only if it still exists after the reset.
  if (row >= 1 && row <= gridModel_->rowCount()) grid->setCurrentIndex(gridModel_->index(row - 1, 0));
  LayOut();
  panTotal->update();
  Panel1->update();
}

// After a reset the first row becomes current. Nothing is selected when no history is loaded or
// there are no rows.
void TTestDriveForm::ApplyRows() {
  gridModel_->Reset();
  if (!model_->HistoryLoaded() || gridModel_->rowCount() == 0) return;
  grid->setCurrentIndex(gridModel_->index(0, 0));
  // When not all rows fit, the last one is made current and shown.
  if (grid->verticalScrollBar()->maximum() > 0) {
    const QModelIndex last = gridModel_->index(gridModel_->rowCount() - 1, 0);
    grid->setCurrentIndex(last);
    grid->scrollTo(last);
  }
}

// Rows are numbered from 1; a row outside 1 to the row count is ignored.
void TTestDriveForm::GoToRow(std::int64_t row) {
  if (row < 1 || row > gridModel_->rowCount()) return;
  const QModelIndex index = gridModel_->index(static_cast<int>(row - 1), 0);
  grid->setCurrentIndex(index);
  grid->scrollTo(index);
}

// Lays out from the top down. The number of heading lines fixes the history row's height, the grid
// and totals fill the space between it and the buttons, and the totals panel keeps a fixed width
// at the right.
void TTestDriveForm::LayOut() {
  const int w = width(), h = height();
  const QFontMetrics fm(HeadingFont(font()));
  const int numbersTop = lbYourNumbers->geometry().bottom() + 4;
  const int lastLine = numbersTop + (HeadingLines() - 1) * fm.height();
  // Example: numbersTop 50, two lines, 18-pixel text: lastLine = 50 + 18 = 68, so wanted = 68 + 45
  // = 113; a historyRowY_ from 113 to 131 stays where it is.
  const int wanted = lastLine + fm.height() * 5 / 2;
  // Moved only when it would stand above its place or more than a text height below.
  if (historyRowY_ < 0 || historyRowY_ < wanted || historyRowY_ > wanted + fm.height()) historyRowY_ = wanted;
  const int y = historyRowY_;
  lbHistory->adjustSize();
  lbHistory->move(kMargin, y + (kRowHeight - lbHistory->height()) / 2);
  int x = lbHistory->geometry().right() + 6;
  edSelectedCvh->move(x, y);
  x += edSelectedCvh->width() + 2;
  BtnSelectCvh->move(x, y);
  x += BtnSelectCvh->width() + 8;
  btnRange->move(x, y);
  // Hidden buttons take no space in the row.
  if (btnRange->isVisibleTo(this)) x += btnRange->width() + 6;
  btnBonus->move(x, y);
  if (btnBonus->isVisibleTo(this)) x += btnBonus->width() + 12;
  ckOnlyWinners->adjustSize();
  ckOnlyWinners->move(x, y + (kRowHeight - ckOnlyWinners->height()) / 2);
  const int gridTop = y + kRowHeight + 12;
  Panel1->setGeometry(0, 0, w, gridTop - 4);

  const int buttonsY = h - kMargin - kButtonHeight;
  BtnPrint->move(kMargin, buttonsY);
  btnSetPrizes->move((w - btnSetPrizes->width()) / 2, buttonsY);
  btnOK->move(w - kMargin - btnOK->width(), buttonsY);
  // The grid and totals end half a button height above the buttons; each is at least 40 high, and
  // the grid at least 100 wide.
  const int bottom = buttonsY - kButtonHeight / 2;
  const int panelLeft = w - kMargin - kTotalsWidth;
  panTotal->setGeometry(panelLeft, gridTop, kTotalsWidth, std::max(40, bottom - gridTop));
  grid->setGeometry(kMargin, gridTop, std::max(100, panelLeft - 10 - kMargin), std::max(40, bottom - gridTop));
}

void TTestDriveForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

// The model calls this when a run starts and ends.
void TTestDriveForm::SetBusy(bool on) {
  // Everything but the progress window waits for the run.
  for (QWidget* widget : std::initializer_list<QWidget*>{edSelectedCvh, BtnSelectCvh, btnRange, btnBonus,
                                                         ckOnlyWinners, grid, BtnPrint, btnSetPrizes, btnOK})
    widget->setEnabled(!on);
  for (QAction* a : {acShowWinners, acBonus, acSetPrizes, acRange, acSelectCvh, acFindMatch, acFindNextMatch, acPrint,
                     acClose})
    a->setEnabled(!on);
  if (on) {
    panTotal->update();
  } else {
    // At the end of a run the totals caption is read again and the grid repainted.
    panTotal->Panel3->setText(ToQString(model_->TotalCaption()));
    panTotal->update();
    grid->viewport()->update();
  }
}

// Skipped during a run or once closing. Activate tells whether a run happened; if the model asks
// to close, the window accepts without refreshing. Rows are re-selected only after a real run.
void TTestDriveForm::RunNow() {
  if (Running() || closing_) return;
  const bool ran = model_->Activate();
  if (model_->CloseRequested()) {
    closing_ = true;
    accept();
    return;
  }
  Refresh();
  if (ran) ApplyRows();
}

bool TTestDriveForm::event(QEvent* event) {
  // Each activation queues at most one RunNow, after the current event has been handled.
  // runQueued_ drops repeats until it runs, and the window must still be visible then.
  if (event->type() == QEvent::WindowActivate && !Running() && !runQueued_ && !closing_) {
    runQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      runQueued_ = false;
      if (isVisible()) RunNow();
    });
  }
  return QDialog::event(event);
}

bool TTestDriveForm::eventFilter(QObject* watched, QEvent* event) {
  // A click on the read-only history text opens the history change and is consumed.
  if (watched == edSelectedCvh && event->type() == QEvent::MouseButtonRelease && !Running()) {
    ChangeHistory();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TTestDriveForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (Configdata()) Configdata()->ShowHelp(model_->HelpContext());
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);  // Esc: reject
}

void TTestDriveForm::CancelRun() {
  if (progress_) progress_->Cancel();
}

// While running, the close request is refused and the run cancelled.
void TTestDriveForm::closeEvent(QCloseEvent* event) {
  if (Running()) {
    // The close box cancels the run; the cancelled run closes the window.
    CancelRun();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Esc and every other reject only cancel a run while one is going.
void TTestDriveForm::reject() {
  if (Running()) {
    CancelRun();
    return;
  }
  QDialog::reject();
}

// ---- Actions

void TTestDriveForm::OnlyWinnersClicked(bool checked) {
  if (Running()) return;
  model_->SetOnlyWinners(checked);
  ApplyRows();
  grid->viewport()->update();
}

void TTestDriveForm::ShowWinners(int row) {
  if (Running()) return;
  // The model gets the Win Check launcher and uses it for that row.
  model_->ShowWinners(row, windows::WinCheck());
  // Win Check may have changed the history: the next activation decides on a run.
  Refresh();
}

// Shared ending of every settings action: closes when the model asks, otherwise refreshes and
// re-selects rows.
void TTestDriveForm::AfterSettingsChange() {
  if (model_->CloseRequested()) {
    closing_ = true;
    accept();
    return;
  }
  Refresh();
  ApplyRows();
}

void TTestDriveForm::ToggleBonus() {
  if (Running()) return;
  model_->ToggleBonus();
  AfterSettingsChange();
}

void TTestDriveForm::ChangeRange() {
  if (Running()) return;
  // The model gets the range dialog's launcher and decides what follows.
  model_->ChangeRange(windows::DrawRange());
  AfterSettingsChange();
}

void TTestDriveForm::ChangeHistory() {
  if (Running()) return;
  model_->ChangeHistory(windows::SelectHistory());
  AfterSettingsChange();
}

void TTestDriveForm::SetPrizes() {
  if (Running()) return;
  model_->PrizeSettings(windows::PrizeSettings());
  AfterSettingsChange();
}

void TTestDriveForm::FindMatch() {
  if (Running()) return;
  // The search starts from the current row; a row found becomes current and is scrolled into view.
  if (const auto row = model_->FindMatch(CurrentRow())) GoToRow(*row);
}

void TTestDriveForm::FindNextMatch() {
  if (Running()) return;
  if (const auto row = model_->FindNext(CurrentRow())) GoToRow(*row);
}

void TTestDriveForm::PrintClicked() {
  if (Running() || !Configdata()) return;
  if (!model_->PrintAllowed()) return;
  tConfigdata& config = *Configdata();
  // Print data is taken once, and print settings start from the saved ones.
  const tDrivePrintData data = model_->PrintData();
  tPrintSettings settings;
  config.LoadPrintSettings(settings);
  // The pages of the whole report, counted again for every choice made in the dialog.
  const tPageCounter counter = [&data](const tPrintSettings& chosen) -> std::int64_t {
    tPageRangePrint counting(CountingPrinter());
    const tPrintTestDrive layout(data, chosen, counting, counting);
    // A layout that does not fit the chosen page counts as 0 pages.
    return layout.Plan().Fits ? layout.Pages() : 0;
  };
  const std::int64_t pages = counter(settings);
  ApplyRows();
  // The dialog is given at least 1 page, so a layout that does not fit still shows 1; the count is
  // capped at the int limit.
  const int dialogPages = static_cast<int>(std::clamp<std::int64_t>(pages, 1, 2147483647));
  if (!TPrintDialogForm::ShowPrintDialog(kTestDrivePrintout, dialogPages, kTestDriveHelpContext, data.Title, settings, counter)) return;
  tPrintTestDrive report(data, settings);
  report.Print();
  // The settings are saved only after a print that the dialog allowed.
  config.SavePrintSettings(settings);
}

void TTestDriveForm::Execute(tFilteredWheel& wheel) {
  // Without a configuration nothing is shown.
  if (!Configdata()) return;
  TTestDriveForm form(wheel, DialogOwner());
  form.Initialize();
  // Centred on the main window (the viewer that opens it has hidden itself).
  QWidget* main = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TavMainForm" && w->isVisible()) main = w;
  // Without a visible main window, the owner's window is used; without either, the form keeps its
  // default place.
  if (!main) main = form.parentWidget() ? form.parentWidget()->window() : nullptr;
  if (main) form.move(main->frameGeometry().center() - QPoint(form.width() / 2, form.height() / 2));
  form.exec();
}

}  // namespace tavo
