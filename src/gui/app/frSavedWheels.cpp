/*
 * Builds the Saved Wheels tab: a strip of pick-size labels, a read-only single-row grid over
 * tSavedWheelsTableModel, three buttons and a popup menu. The grid model and the print grid both
 * read list_. Every button, menu item, double click, Enter and Del goes through Run to a member of
 * tSavedWheelsController. Init creates that controller once, with this tab as its view and
 * forwarding windows that look up windows_ only when an action runs. The controller calls back
 * through the view methods to read and set the selected row, rebuild the grid, nest the wait
 * cursor and reach host_ for the main window's pick size and printing. Resizing lays out the
 * header again and recomputes the column widths.
 */
#include "gui/app/frSavedWheels.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <vector>

#include "core/Format.h"
#include "engine/uWheel.h"
#include "gui/app/MainWindows.h"
#include "gui/app/PickSizeStrip.h"
#include "gui/app/SavedWheelsTableModel.h"
#include "gui/app/WebWait.h"
#include "gui/common/WindowSeams.h"
#include "gui/app/fmExport.h"
#include "platform/QtText.h"
#include "platform/RunProgress.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// Height of both the top strip and the bottom button panel; LayoutHeader centres the header labels
// vertically in it.
constexpr int kPanelHeight = 44;

// The texts whose widths make the columns (column 8 takes the rest).
constexpr const char* kColumnTemplates[kSavedWheelColumns] = {
    "mm/dd/yyyy hh:mm a.m.", "BS%", "Nr%", "PW%", "PS%", "F###", "R##", "#########", "", "999,999,999,999"};
// This column gets whatever width the others leave, but never less than the width of "Description
// ".
constexpr int kRestColumn = 8;

std::string SavedPickLabelHint(int pick) {
  return pick == kAllPickSizes ? "Click to select ALL saved wheels."
                               : Format("Click to select pick-%d saved wheels.", {pick});
}

}  // namespace

TSavedWheelList::TSavedWheelList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TSavedWheelList"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  pnlTop = NewPickSizeStrip(QStringLiteral("pnlSavedTop"), kPanelHeight);
  const QFont labelFont = StripLabelFont(*pnlTop);
  lbPickSize = new QLabel(QStringLiteral("Pick Size:"), pnlTop);
  lbPickSize->setObjectName(QStringLiteral("lbSavedPickSize"));
  lbPickSize->setFont(labelFont);
  lbPickSize->adjustSize();
  // Label i stands for pick i + 3, so the nine labels cover 3 to 11. The one equal to
  // kAllPickSizes reads "All", is 36 pixels wide instead of 24 and is named lbAll.
  for (std::size_t i = 0; i < lbNr.size(); ++i) {
    const int pick = static_cast<int>(i) + 3;
    const bool all = pick == kAllPickSizes;
    QLabel* label = NewPickSizeLabel(pnlTop, all ? QStringLiteral("All") : QString::number(pick),
                                     all ? QStringLiteral("lbAll") : QStringLiteral("lbSaved%1").arg(pick), pick,
                                     all ? 36 : 24);
    label->setToolTip(ToQString(SavedPickLabelHint(pick)));
    // The filter gives these labels their click and hover behaviour, because a QLabel has no
    // clicked signal.
    label->installEventFilter(this);
    lbNr[i] = label;
  }
  lbTitle = new QLabel(QStringLiteral("Saved Wheels"), pnlTop);
  lbTitle->setObjectName(QStringLiteral("lbSavedTitle"));
  lbTitle->setFont(labelFont);
  lbTitle->adjustSize();
  page->addWidget(pnlTop);

  grid = new QTableView;
  grid->setObjectName(QStringLiteral("sgSavedWheels"));
  // Arrows move within the grid, Tab to the next control.
  grid->setTabKeyNavigation(false);
  QFont gridFont = grid->font();
  gridFont.setPixelSize(15);
  grid->setFont(gridFont);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  grid->setAlternatingRowColors(true);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->setCornerButtonEnabled(false);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette gridPalette = grid->palette();
  gridPalette.setColor(QPalette::Highlight, QColor(0xFF, 0xF2, 0xA8));
  gridPalette.setColor(QPalette::HighlightedText, Qt::black);
  gridPalette.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF2, 0xFA));
  grid->setPalette(gridPalette);
  // The grid model and the print grid read the same list_, so the screen and the printout show the
  // same rows.
  model_ = new tSavedWheelsTableModel(list_, this);
  grid->setModel(model_);
  printGrid_ = std::make_unique<tSavedWheelsPrintGrid>(list_);
  // Row height 7/6 of the text height, the heading row the same.
  const int rowHeight = QFontMetrics(gridFont).height() * 7 / 6;
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->horizontalHeader()->setFixedHeight(rowHeight);
  // The viewport filter catches resizes for SizeColumns; the grid filter catches Del and Enter.
  grid->viewport()->installEventFilter(this);
  grid->installEventFilter(this);
  page->addWidget(grid, 1);

  pnlBottom = new QWidget;
  pnlBottom->setObjectName(QStringLiteral("pnlSavedBottom"));
  pnlBottom->setFixedHeight(kPanelHeight);
  auto* buttons = new QHBoxLayout(pnlBottom);
  buttons->setContentsMargins(12, 8, 12, 8);
  buttons->setSpacing(12);
  btnOpen = new QPushButton(QStringLiteral("Open"));
  btnOpen->setObjectName(QStringLiteral("btnOpen"));
  btnDelete = new QPushButton(QStringLiteral("Delete"));
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnWinCheck = new QPushButton(QStringLiteral("Win Check"));
  btnWinCheck->setObjectName(QStringLiteral("btnWinCheck"));
  for (QPushButton* b : {btnOpen, btnDelete, btnWinCheck}) {
    b->setFixedSize(110, 28);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  page->addWidget(pnlBottom);

  BuildMenu();
  connect(btnOpen, &QPushButton::clicked, this, [this] { Run(&tSavedWheelsController::Open); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Run(&tSavedWheelsController::Delete); });
  connect(btnWinCheck, &QPushButton::clicked, this, [this] { Run(&tSavedWheelsController::WinCheck); });
  connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { Run(&tSavedWheelsController::Open); });
  // A right click first selects the row under the pointer, so the menu's actions apply to that
  // row; on empty space the current selection stays.
  connect(grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex item = grid->indexAt(at);
    if (item.isValid()) grid->selectRow(item.row());
    pmSavedWheels->exec(grid->viewport()->mapToGlobal(at));
  });

  // The wheel workflow; the main window gives its own (it shows the history box afterwards).
  windows_.RunWorkflow = [](tFilteredWheel& wheel, int step) { RunWheelSteps(wheel, step, MainWindowsFromSeams()); };
  // Win Check does nothing while no window is registered under windows::WinCheck.
  windows_.WinCheck = [](tFilteredWheel& wheel, std::int32_t draw) {
    if (windows::WinCheck()) windows::WinCheck()(wheel, draw);
  };
  windows_.ExportDialog = [](tExportRules& rules) { return TExportForm::Execute(rules); };
  // Wraps the registered progress window, or null, with GuardedRunProgress; qobject_cast gives
  // null when the tab's top window is not a QMainWindow.
  windows_.NewProgress = [this] {
    return GuardedRunProgress(windows::RunProgress() ? windows::RunProgress()() : nullptr,
                              qobject_cast<QMainWindow*>(window()));
  };
}

// Each SetBusy(true) pushed an override cursor, so this pops every one still pending; otherwise
// the application would keep the wait cursor.
TSavedWheelList::~TSavedWheelList() {
  while (busy_ > 0) SetBusy(false);
}

void TSavedWheelList::BuildMenu() {
  pmSavedWheels = new QMenu(this);
  pmSavedWheels->setObjectName(QStringLiteral("pmSavedWheels"));
  // Every item goes through Run, so it does nothing until Init has created the controller.
  auto add = [this](const char* caption, const char* name, void (tSavedWheelsController::*action)()) {
    QAction* a = pmSavedWheels->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, action] { Run(action); });
    return a;
  };
  acOpen = add("Open", "acOpen", &tSavedWheelsController::Open);
  acWinCheck = add("Win Check", "acWinCheck", &tSavedWheelsController::WinCheck);
  acRetrievable = add("Retrievable Filters", "acRetrievable", &tSavedWheelsController::ToggleRetrievable);
  acRetrievable->setCheckable(true);
  acEditDescription = add("Edit Description", "acEditDescription", &tSavedWheelsController::EditDescription);
  acChangeHistory = add("Change History", "acChangeHistory", &tSavedWheelsController::ChangeHistory);
  acExport = add("Export", "acExport", &tSavedWheelsController::Export);
  acExportBinary = add("Export Binary Saved Wheel", "acExportBinary", &tSavedWheelsController::ExportBinary);
  acViewBinary = add("View Saved Binary Wheel", "acViewBinary", &tSavedWheelsController::ViewBinary);
  acDelete = add("Delete", "acDelete", &tSavedWheelsController::Delete);
  // The menu names the key; Del on the grid itself is handled by the grid's key filter.
  acDelete->setShortcut(QKeySequence::Delete);
  acDelete->setShortcutContext(Qt::WidgetShortcut);
  pmSavedWheels->addSeparator();
  acBackup = add("Backup Saved Wheels File", "acBackup", &tSavedWheelsController::Backup);
  acRestore = add("Restore Saved Wheels from Backup", "acRestore", &tSavedWheelsController::Restore);
  pmSavedWheels->addSeparator();
  acPrint = add("Print List of Saved Wheels", "acPrintSaved", &tSavedWheelsController::Print);
  // Ctrl+P itself belongs to the main window's print command, which prints this list
  // while the tab is shown; here it is only named.
  acPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  acPrint->setShortcutContext(Qt::WidgetShortcut);
  // The Retrievable item's state is read from the controller just before the menu opens; with no
  // controller it is disabled and unchecked.
  connect(pmSavedWheels, &QMenu::aboutToShow, this, [this] {
    acRetrievable->setEnabled(controller_ && controller_->RetrievableEnabled());
    acRetrievable->setChecked(controller_ && controller_->RetrievableChecked());
  });
}

// Does nothing without a settings object. The controller is created on the first call only; later
// calls just re-list for the pick and resize the columns.
void TSavedWheelList::Init(int pick) {
  tConfigdata* config = Configdata();
  if (!config) return;
  if (!controller_) {
    // The windows are looked up when an action runs, so tests and later windows can
    // replace them.
    tSavedWheelsWindows forwarding;
    forwarding.RunWorkflow = [this](tFilteredWheel& w, int s) {
      if (windows_.RunWorkflow) windows_.RunWorkflow(w, s);
    };
    forwarding.WinCheck = [this](tFilteredWheel& w, std::int32_t d) {
      if (windows_.WinCheck) windows_.WinCheck(w, d);
    };
    forwarding.ExportDialog = [this](tExportRules& r) { return windows_.ExportDialog && windows_.ExportDialog(r); };
    forwarding.NewProgress = [this]() -> std::unique_ptr<tRunProgress> {
      return windows_.NewProgress ? windows_.NewProgress() : nullptr;
    };
    // The tab is passed to the controller as its view, which is how the controller calls back into
    // the private view methods below.
    controller_ = std::make_unique<tSavedWheelsController>(*config, list_, static_cast<tSavedWheelsView&>(*this),
                                                           std::move(forwarding), UserDialogs());
  }
  controller_->Init(pick);
  SizeColumns();
}

void TSavedWheelList::ShowPickSize(int pick) {
  if (controller_) controller_->ShowPickSize(pick);
}

const tPrintGrid& TSavedWheelList::PrintGrid() const { return *printGrid_; }

void TSavedWheelList::Run(void (tSavedWheelsController::*action)()) {
  if (controller_) (controller_.get()->*action)();
}

int TSavedWheelList::SelectedRow() const {
  const QModelIndex current = grid->currentIndex();
  // Rows are 1-based for the controller and 0 means no current row: grid row 0 is reported as 1.
  return current.isValid() ? current.row() + 1 : 0;
}

void TSavedWheelList::SelectRow(int row) {
  // Out-of-range rows are ignored; for example, row 5 after a delete leaves four rows selects
  // nothing.
  if (row >= 1 && row <= model_->rowCount()) grid->selectRow(row - 1);
}

void TSavedWheelList::Refresh() {
  // The selection is kept by position across the rebuild. The labels are repainted because the
  // pick size may have changed.
  const int row = SelectedRow();
  model_->Rebuild();
  if (row > 0) SelectRow(row);
  for (QLabel* label : lbNr) PaintPickLabel(label, false);
}

void TSavedWheelList::SetMainPickSize(int pick) {
  if (host_.SetPickSize) host_.SetPickSize(pick);
}

// busy_ counts the nested cursors, so the calls must pair up; a SetBusy(false) with nothing
// pending is ignored.
void TSavedWheelList::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_;
  } else if (busy_ > 0) {
    QApplication::restoreOverrideCursor();
    --busy_;
  }
}

void TSavedWheelList::PrintList() {
  if (host_.Print) host_.Print();
}

void TSavedWheelList::PaintPickLabel(QLabel* label, bool pointed) {
  // Highlights the label whose tag equals the list's current pick size.
  PaintPickSizeLabel(label, pointed, label->property("tag").toInt() == list_.PickSize());
}

void TSavedWheelList::SizeColumns() {
  const QFontMetrics fm(grid->font());
  // A cell's text keeps a few pixels of room on each side.
  const int pad = 8;
  int used = 0;
  // Each fixed column is its template's width plus pad. Example: in a 900-pixel viewport with the
  // other columns taking 700, column 8 gets 200.
  for (int col = 0; col < kSavedWheelColumns; ++col) {
    if (col == kRestColumn) continue;
    const int width = fm.horizontalAdvance(QString::fromLatin1(kColumnTemplates[col])) + pad;
    grid->setColumnWidth(col, width);
    used += width;
  }
  const int rest = grid->viewport()->width() - used;
  grid->setColumnWidth(kRestColumn, std::max(rest, fm.horizontalAdvance(QStringLiteral("Description ")) + pad));
}

void TSavedWheelList::LayoutHeader() {
  // Pick labels are placed as 26 pixels high: (44 - 26) / 2 = 9.
  const int y = (kPanelHeight - 26) / 2;
  lbPickSize->move(8, (kPanelHeight - lbPickSize->height()) / 2);
  int x = lbPickSize->x() + lbPickSize->width() + 6;
  for (QLabel* label : lbNr) {
    label->move(x, y);
    x += label->width() + 2;
  }
  // The title stays centred; it gives way to the labels on a narrow frame.
  const int centred = (width() - lbTitle->width()) / 2;
  // Example: 600 wide with a 100-pixel title gives a centre position of 250; if the labels end at
  // x = 300, the title moves to 312.
  lbTitle->move(std::max(centred, x + 12), (kPanelHeight - lbTitle->height()) / 2);
}

void TSavedWheelList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutHeader();
  SizeColumns();
}

bool TSavedWheelList::eventFilter(QObject* watched, QEvent* event) {
  // Del on the grid itself runs Delete here, because the menu item's shortcut only acts within the
  // menu.
  if (watched == grid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
    Run(&tSavedWheelsController::Delete);
    return true;
  }
  if (watched == grid && event->type() == QEvent::KeyPress) {
    // Enter on a row opens it, as a double click does.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only Enter with no modifier other than the keypad flag opens a row; Shift+Enter and similar
    // keys go on to the grid.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
      Run(&tSavedWheelsController::Open);
      return true;
    }
  }
  if (watched == grid->viewport() && event->type() == QEvent::Resize) {
    SizeColumns();
    // Returns false so the viewport still handles its own resize.
    return false;
  }
  // Only the pick labels on pnlTop have a "tag" property, which holds their pick. Opening happens
  // on release, so a press is not swallowed.
  if (auto* label = qobject_cast<QLabel*>(watched); label && label->parent() == pnlTop && label->property("tag").isValid()) {
    switch (event->type()) {
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          ShowPickSize(label->property("tag").toInt());
          return true;
        }
        break;
      case QEvent::Enter: PaintPickLabel(label, true); break;
      case QEvent::Leave: PaintPickLabel(label, false); break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavo
