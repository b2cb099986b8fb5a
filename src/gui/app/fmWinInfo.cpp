/*
 * A tool dialog that shows a tWinInfoModel table of guaranteed matches for a wheel definition.
 * Arrow buttons step the model's pick size, number count, power number count and
 * power-numbers-right. After each step Refresh rereads every label and resets the grid model.
 * tGridModel reads its cells straight from the model, so a reset is enough to show new values.
 * Printing goes through PrintWinInfo, which shrinks the main font until the table fits the page
 * width, then draws the body rows right-aligned under the column headings.
 */
#include "gui/app/fmWinInfo.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/uWheel.h"
#include "gui/QtPrinter.h"
#include "gui/app/WheelPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/fmPrintDlg.h"
#include "gui/common/uDataGui.h"
#include "gui/uPrintSupport.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The printout key handed to the print dialog for this table.
const tPrintout kWinInfoPrintout("Guaranteed Matches");

// The model's table as a print grid.
class tWinInfoGrid final : public tPrintGrid {
 public:
  // Holds a reference to the model, which must outlive the grid; here the grid is a local of
  // PrintWinInfo.
  explicit tWinInfoGrid(const tWinInfoModel& model) : model_(model) {}
  int ColCount() const override { return model_.ColCount(); }
  int RowCount() const override { return model_.RowCount(); }
  // Cells come straight from the model, addressed column first.
  std::string Cell(int col, int row) const override { return model_.Cell(col, row); }

 private:
  const tWinInfoModel& model_;
};

}  // namespace

// The grid's cells from the model; row 0 and column 0 are the fixed headings.
class TWinInfoForm::tGridModel final : public QAbstractTableModel {
 public:
  tGridModel(const tWinInfoModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}
  // A valid parent gets 0 rows, which keeps the table flat.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : model_.RowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : model_.ColCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
        return ToQString(model_.Cell(index.column(), index.row()));
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment((tWinInfoModel::Centered(index.column()) ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter));
      case Qt::BackgroundRole:
        // The heading row and heading column are filled with the palette's button brush.
        if (index.row() == 0 || index.column() == 0) return QApplication::palette().button();
        return {};
      default:
        return {};
    }
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Enabled but not selectable or editable, matching the view's NoSelection mode.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
  }
  void Reset() {
    // The model is changed in place outside Qt, so an empty reset makes the view read every cell
    // and size again.
    beginResetModel();
    endResetModel();
  }

 private:
  const tWinInfoModel& model_;
};

TWinInfoForm::TWinInfoForm(const tWheelDef& definition, QWidget* parent) : QDialog(parent), model_(definition) {
  setObjectName("TWinInfoForm");
  setWindowTitle(QStringLiteral("Guaranteed Matches"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  auto* root = new QVBoxLayout(this);
  lbWheelName = new QLabel(this);
  lbWheelName->setObjectName("lbWheelName");
  lbWheelName->setAlignment(Qt::AlignCenter);
  QFont big = lbWheelName->font();
  big.setBold(true);
  // When the font is set in points, pixelSize() is -1 and a fixed 16 pixels is used instead.
  big.setPixelSize(big.pixelSize() > 0 ? big.pixelSize() + 4 : 16);
  lbWheelName->setFont(big);
  root->addWidget(lbWheelName);

  auto* spins = new QHBoxLayout;
  // Adds a caption, a bold value label and an up and down arrow pair for one of the model's step
  // methods.
  auto addSpin = [&](const char* caption, QLabel*& value, const char* name, void (tWinInfoModel::*up)(),
                     void (tWinInfoModel::*down)()) {
    spins->addWidget(new QLabel(QString::fromLatin1(caption), this));
    value = new QLabel(this);
    QFont f = value->font();
    f.setBold(true);
    value->setFont(f);
    spins->addWidget(value);
    auto* box = new QWidget(this);
    box->setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The arrow names add "Up" or "Down" to the box's name.
    v->addWidget(SpinButton((std::string(name) + "Up").c_str(), Qt::UpArrow, up));
    v->addWidget(SpinButton((std::string(name) + "Down").c_str(), Qt::DownArrow, down));
    spins->addWidget(box);
    spins->addSpacing(12);
  };
  addSpin("Pick", lbPickSize, "scrBPickSize", &tWinInfoModel::PickUp, &tWinInfoModel::PickDown);
  lbPickSize->setObjectName("lbPickSize");
  addSpin("Numbers", lbNumbers, "scrbNumbers", &tWinInfoModel::NumbersUp, &tWinInfoModel::NumbersDown);
  lbNumbers->setObjectName("lbNumbers");
  addSpin("Power Nrs: ", lbPowerNrs, "scrbPowerNrs", &tWinInfoModel::PowerUp, &tWinInfoModel::PowerDown);
  lbPowerNrs->setObjectName("lbPowerNrs");
  spins->addStretch(1);
  root->addLayout(spins);

  lbTotalComb = new QLabel(this);
  lbTotalComb->setObjectName("lbTotalComb");
  lbTotalComb->setAlignment(Qt::AlignCenter);
  root->addWidget(lbTotalComb);

  WinGrid = new QTableView(this);
  WinGrid->setObjectName("WinGrid");
  // Arrows move within the grid, Tab to the next control.
  WinGrid->setTabKeyNavigation(false);
  // The view is the grid model's parent, so the model is deleted with the view.
  grid_ = new tGridModel(model_, WinGrid);
  WinGrid->setModel(grid_);
  WinGrid->horizontalHeader()->hide();
  WinGrid->verticalHeader()->hide();
  // Rows are 6 pixels taller than the font.
  WinGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(WinGrid->font()).height() + 6);
  WinGrid->setSelectionMode(QAbstractItemView::NoSelection);
  WinGrid->setToolTip(QStringLiteral("To print this information, right click and choose Print or type ctrl-P."));
  // The right-click menu lists the view's actions, here the Print action only.
  WinGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* print = new QAction(QStringLiteral("Print"), WinGrid);
  print->setObjectName("miPrint");
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // The shortcut works anywhere in the dialog, not only when the grid has focus.
  print->setShortcutContext(Qt::WindowShortcut);
  connect(print, &QAction::triggered, this, [this] { PrintClick(); });
  WinGrid->addAction(print);
  root->addWidget(WinGrid, 1);

  auto* bottom = new QHBoxLayout;
  lbPwrRightCap = new QLabel(QStringLiteral("Power Nrs Right:"), this);
  lbPwrRightCap->setObjectName("lbPwrRightCap");
  lbPwrRight = new QLabel(this);
  lbPwrRight->setObjectName("lbPwrRight");
  scrbPwrRight = new QWidget(this);
  scrbPwrRight->setObjectName("scrbPwrRight");
  auto* v = new QVBoxLayout(scrbPwrRight);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(SpinButton("scrbPwrRightUp", Qt::UpArrow, &tWinInfoModel::RightUp));
  v->addWidget(SpinButton("scrbPwrRightDown", Qt::DownArrow, &tWinInfoModel::RightDown));
  bottom->addWidget(lbPwrRightCap);
  bottom->addWidget(lbPwrRight);
  bottom->addWidget(scrbPwrRight);
  bottom->addStretch(1);
  BtnPrint = new QPushButton(QStringLiteral("Print"), this);
  BtnPrint->setObjectName("BtnPrint");
  BtnPrint->setAutoDefault(false);
  connect(BtnPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName("BtnOK");
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(BtnPrint);
  bottom->addWidget(BtnOK);
  root->addLayout(bottom);

  resize(529, 344);
  Refresh();
}

TWinInfoForm::~TWinInfoForm() = default;

// Makes one arrow button that calls a model step and then refreshes. Auto-repeat makes a held
// button step again and again, refreshing each time.
QToolButton* TWinInfoForm::SpinButton(const char* name, Qt::ArrowType arrow, void (tWinInfoModel::*step)()) {
  auto* b = new QToolButton(this);
  b->setObjectName(QString::fromLatin1(name));
  b->setArrowType(arrow);
  b->setAutoRepeat(true);
  b->setFixedSize(22, 14);
  connect(b, &QToolButton::clicked, this, [this, step] {
    (model_.*step)();
    Refresh();
  });
  return b;
}

void TWinInfoForm::Execute(const tWheelDef& definition) {
  TWinInfoForm form(definition, DialogOwner());
  form.exec();
}

void TWinInfoForm::Refresh() {
  // The model recomputes first, so every label and cell below shows its new state.
  model_.Refresh();
  lbWheelName->setText(ToQString(model_.WheelName()));
  lbPickSize->setText(QString::number(model_.PickSize()));
  lbNumbers->setText(QString::number(model_.NumberCount()));
  lbPowerNrs->setText(QString::number(model_.PowerCount()));
  lbTotalComb->setText(ToQString(model_.TotalText()));
  // The power-right row shows only when the model says so. Its value is set either way.
  const bool power = model_.PowerRightVisible();
  lbPwrRightCap->setVisible(power);
  lbPwrRight->setVisible(power);
  scrbPwrRight->setVisible(power);
  lbPwrRight->setText(QString::number(model_.PowerRight()));
  grid_->Reset();
  const QFontMetrics metrics(WinGrid->font());
  for (int c = 0; c < model_.ColCount(); ++c)
    WinGrid->setColumnWidth(c, metrics.horizontalAdvance(ToQString(tWinInfoModel::ColumnWidthText(c))) + 8);
}

void TWinInfoForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (tConfigdata* config = Configdata()) config->ShowHelp(kHelpContext);
    event->accept();
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

void TWinInfoForm::PrintClick() {
  tConfigdata* config = Configdata();
  if (!config) return;
  tPrintSettings settings;
  config->LoadPrintSettings(settings);
  // The print dialog is told the printout has one page.
  if (!TPrintDialogForm::ShowPrintDialog(kWinInfoPrintout, 1, kHelpContext, "Win Information", settings)) return;
  {
    // The inner scope ends the wait cursor, the job and the document once printing is done, before
    // the settings are stored.
    const tWaitCursor busy(true);
    const std::string title = config->ProductCodeUpper() + " Win Information ";
    const QImage logo = PrintLogo(config, settings);
    tPrintSupport job;
    job.BeginPrint(SystemPrinter(), settings, title, logo.isNull() ? nullptr : &logo, config->PrnTitleFont(),
                   config->PrnTitleFont());
    tSystemPrintDocument document;
    PrintWinInfo(job, document, model_, title);
  }
  config->SavePrintSettings(settings);
}

void PrintWinInfo(tPrintSupport& job, tPrintDocument& document, const tWinInfoModel& model, const std::string& title) {
  // When the document cannot start, the failure is reported and nothing is printed or ended.
  if (!document.BeginDoc()) {
    ShowPrintingCannotStart(job.Settings.PrinterID);
    return;
  }
  job.pageHdg(title, title, model.PrintHeading(), model.TotalText());
  tPrintCanvas& canvas = job.Canvas();
  const tPrintSettings& s = job.Settings;
  // Body text starts three quarters of an inch below the top margin: at 600 DPI, 450 pixels.
  int y = job.mtop + job.DpiY * 3 / 4;
  const tWinInfoGrid grid(model);
  job.MeasureGrid(grid);
  // A table wider than the page is set smaller until it fits (the heading is printed).
  // Each cell is 2 pixels wider than TotalWidth counts.
  const auto width = [&] { return job.TotalWidth + 2 * grid.ColCount(); };
  // Stops when the table fits between the margins or the font can get no smaller, so a table that
  // is still too wide is printed at the smallest size.
  while (width() > job.mRight - job.mleft && OnePointSmaller(s.MainFont).Size != s.MainFont.Size) {
    job.Settings.MainFont = OnePointSmaller(s.MainFont);
    CapHeadingFont(job.Settings);
    job.MeasureGrid(grid);
  }
  canvas.SetFont(s.MainFont);
  const int h = canvas.TextHeight(kTextHeightSample);
  // Centres the table between the margins. The max keeps a table that is still too wide starting
  // at the left margin.
  const int x = job.mleft + std::max(0, (job.mRight - job.mleft - width()) / 2);
  const int lastRow = grid.RowCount() - 1;
  // Row 0 holds the headings, drawn here, so the body loop starts at row 1.
  job.PrintColumnHeadings(grid, 1, lastRow, x, y, h);

  auto line = [&](int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  for (int row = 1; row <= lastRow; ++row) {
    // Moves down before drawing, so the first body row lies one row below the headings.
    y += h;
    canvas.SetFont(s.MainFont);
    canvas.SetPenColor(s.MainFont.Color);
    const int textY = y + (h - canvas.TextHeight(kTextHeightSample)) / 2;
    int cellLeft = x;
    for (int col = 0; col < grid.ColCount(); ++col) {
      // Each cell spans its measured width plus padding on both sides plus 2: a width of 100 with
      // a pad of 5 gives 112.
      const int cellRight = cellLeft + job.ColWidths[static_cast<std::size_t>(col)] + 2 * job.CellPad + 2;
      const std::string text = grid.Cell(col, row);
      // Right-aligns the text one pad inside the cell's right edge.
      canvas.TextOut(cellRight - job.CellPad - canvas.TextWidth(text), textY, text);
      // Inner separators are drawn only between cells, never after the last one.
      if (s.VertLines && col + 1 < grid.ColCount()) line(cellRight, y, cellRight, y + h);
      cellLeft = cellRight;
    }
    if (s.LinesAround || s.VertLines) {
      line(x, y, x, y + h);
      line(cellLeft, y, cellLeft, y + h);
    }
    // The bottom border is drawn once, under the last row.
    if (s.LinesAround && row == lastRow) line(x, y + h, cellLeft, y + h);
    if (s.HorzLines > 0) {
      // Draws a line above and below each row, so the lines between rows are drawn twice.
      line(x, y, cellLeft, y);
      line(x, y + h, cellLeft, y + h);
    }
  }
  document.EndDoc();
}

}  // namespace tavo
