/*
 * Runs the filter manager window over a tFilterManagerModel. It shows the filter list in a table
 * whose first model column becomes the row header and whose other columns become table columns.
 * Buttons, menus, shortcuts and row drags turn into calls on the model, and the view is rebuilt
 * after each call that reports a change. Init must run before exec: it initialises the model, sets
 * the texts and sizes, and swaps in the manager's hint pause, which OK, Cancel and closing put
 * back. Apply runs the wheel's filters under a progress window with every action off. Printing
 * lays out the model's grid with PrintFilterListPages.
 */
#include "gui/filterui/fmFilter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Format.h"
#include "engine/uWheel.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "gui/filterui/FilterDialogForm.h"
#include "gui/filterui/FilterGridModel.h"
#include "gui/filterui/FilterListPrint.h"
#include "gui/common/PageRange.h"
#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/fmPrintDlg.h"
#include "gui/filterui/fmProgress.h"
#include "gui/common/uDataGui.h"
#include "filterui/FilterKinds.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"
#include "settings/uBaseData.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The help context is used both for F1 and for the print dialog.
constexpr int kHelpContext = 10300;

const tPrintout kFilterListPrintout("filter list");
constexpr int kGridFontPoints = 10;

// Indexed by kind from 1 to 19; entry 0 is unused so that the index equals the kind.
const char* const kKindCaptions[20] = {
    "",
    "  1. Sum Range",
    "  2. Odd/Even",
    "  3. High/Low",
    "  4. Gap Between Numbers",
    "  5. Neighboring Numbers",
    "  6. Last Digits",
    "  7. Same First Digits",
    "  8. Repeated  Multiples",
    "  9. Unique  Gaps",
    "10. Spread",
    "11. Standard  Deviation",
    "12. Force Numbers",
    "13. In Past Drawings",
    "14. In Last X Drawings",
    "15. In Last Drawing",
    "16. Multi-Hit",
    "17. Keep Every Nth",
    "18. Omit Every Nth",
    "19. Random Reduce",
};

// Any alignment other than Left or Right is centred.
Qt::Alignment QtAlignment(tCellAlign align) {
  switch (align) {
    case tCellAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case tCellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignCenter;
  }
}

// A menu text shows "&" as itself.
QString MenuText(const std::string& text) { return ToQString(text).replace('&', QStringLiteral("&&")); }

// The manager's grid as the printout reads it.
class tManagerPrintGrid final : public tPrintGrid {
 public:
  // The printout reads every model column and row, including column 0 and row 0, which the item
  // model below leaves out.
  explicit tManagerPrintGrid(const tFilterManagerModel& model) : model_(model) {}
  int ColCount() const override { return tFilterManagerModel::kColumnCount; }
  int RowCount() const override { return model_.RowCount(); }
  std::string Cell(int col, int row) const override { return model_.Cell(col, row); }

 private:
  const tFilterManagerModel& model_;
};

}  // namespace

// ---- The grid's item model

TFilterGridModel::TFilterGridModel(const tFilterManagerModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model) {}

void TFilterGridModel::Reset() {
  beginResetModel();
  endResetModel();
}

int TFilterGridModel::rowCount(const QModelIndex& parent) const {
  // Model row 0 is not an item row, so item row r is model row r + 1. The max keeps a model
  // without rows at 0 item rows.
  return parent.isValid() ? 0 : std::max(0, model_.RowCount() - 1);
}

int TFilterGridModel::columnCount(const QModelIndex& parent) const {
  // Model column 0 becomes the vertical header, so item column c is model column c + 1.
  return parent.isValid() ? 0 : tFilterManagerModel::kColumnCount - 1;
}

QVariant TFilterGridModel::data(const QModelIndex& item, int role) const {
  // Item (r, c) reads model cell (c + 1, r + 1); for example, item (0, 0) shows Cell(1, 1).
  if (!item.isValid() || item.row() >= rowCount() || item.column() >= columnCount()) return {};
  const int col = item.column() + 1;
  switch (role) {
    case Qt::DisplayRole: return ToQString(model_.Cell(col, item.row() + 1));
    case Qt::TextAlignmentRole: return QVariant::fromValue(QtAlignment(tFilterManagerModel::Alignment(col)));
    default: return {};
  }
}

QVariant TFilterGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return ToQString(tFilterManagerModel::Heading(section + 1));
    return {};
  }
  // Vertical section s shows model cell (0, s + 1), which is the fixed column of that row.
  if (section < 0 || section >= rowCount()) return {};
  if (role == Qt::DisplayRole) return ToQString(model_.Cell(0, section + 1));
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(QtAlignment(tFilterManagerModel::Alignment(0)));
  return {};
}

// ---- The window

TFilterForm::TFilterForm(tFilteredWheel& wheel, tFilterManagerEnv env, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      model_(wheel, std::move(env)) {
  setObjectName("FilterForm");
  BuildControls();
}

TFilterForm::~TFilterForm() = default;

TProgressForm* TFilterForm::RunWindow() const { return run_; }

int TFilterForm::Execute(tFilteredWheel& wheel) { return Execute(wheel, OpenProgramFilterManagerEnv()); }

int TFilterForm::Execute(tFilteredWheel& wheel, tFilterManagerEnv env) {
  // The form lives only for this call. The model's NextStep after exec is what the caller gets
  // back.
  TFilterForm form(wheel, std::move(env), DialogOwnerWindow());
  form.Init();
  form.exec();
  return form.Model().NextStep();
}

void TFilterForm::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  pnheader = new QWidget(this);
  pnheader->setObjectName("pnheader");
  auto* header = new QHBoxLayout(pnheader);
  header->setContentsMargins(10, 6, 10, 6);
  auto* numbers = new QVBoxLayout;
  numbers->addStretch();
  lbTitle = new QLabel(pnheader);
  lbTitle->setObjectName("lbTitle");
  QFont bold = lbTitle->font();
  bold.setBold(true);
  lbTitle->setFont(bold);
  lbYourNumbers = new QLabel(pnheader);
  lbYourNumbers->setObjectName("lbYourNumbers");
  lbLotto = new QLabel(pnheader);
  lbLotto->setObjectName("lbLotto");
  lbLotto->setTextFormat(Qt::PlainText);  // the history file's lottery name
  lbLotto->setFont(bold);
  lbLotto->hide();
  numbers->addWidget(lbTitle);
  numbers->addWidget(lbYourNumbers);
  numbers->addWidget(lbLotto);
  numbers->addStretch();
  header->addLayout(numbers, 1);
  auto* right = new QGridLayout;
  lbNetCaption = new QLabel("Net Combinations:", pnheader);
  lbNetCaption->setObjectName("lbNetCaption");
  lbCombinations = new QLabel(pnheader);
  lbCombinations->setObjectName("lbCombinations");
  lbCombinations->setFont(bold);
  btnAdd = new QPushButton("Add Filter ", pnheader);
  btnAdd->setObjectName("btnAdd");
  btnApply = new QPushButton("Apply", pnheader);
  btnApply->setObjectName("btnApply");
  right->addWidget(lbNetCaption, 0, 0, Qt::AlignRight);
  right->addWidget(lbCombinations, 0, 1, Qt::AlignLeft);
  right->addWidget(btnAdd, 1, 0);
  right->addWidget(btnApply, 1, 1);
  header->addLayout(right);
  outer->addWidget(pnheader);

  gridModel_ = new TFilterGridModel(model_, this);
  grid = new QTableView(this);
  grid->setObjectName("grid");
  // Arrows move within the grid, Tab to the next control.
  grid->setTabKeyNavigation(false);
  QFont gridFont = grid->font();
  gridFont.setPointSize(kGridFontPoints);
  grid->setFont(gridFont);
  grid->horizontalHeader()->setFont(gridFont);
  grid->verticalHeader()->setFont(gridFont);
  grid->setModel(gridModel_);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->horizontalHeader()->setSectionsClickable(false);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are moved by dragging them by the fixed column.
  grid->verticalHeader()->setSectionsMovable(true);
  // Mouse tracking on both viewports makes MouseMove arrive without a pressed button, which drives
  // the per-cell hints in eventFilter.
  grid->viewport()->setMouseTracking(true);
  grid->verticalHeader()->viewport()->setMouseTracking(true);
  grid->viewport()->installEventFilter(this);
  grid->verticalHeader()->viewport()->installEventFilter(this);
  outer->addWidget(grid, 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("pnBottom");
  auto* buttons = new QGridLayout(bottom);
  buttons->setContentsMargins(10, 8, 10, 8);
  BtnClear = new QPushButton("Clear All", bottom);
  BtnClear->setObjectName("BtnClear");
  BtnOK = new QPushButton("OK", bottom);
  BtnOK->setObjectName("BtnOK");
  BtnCancel = new QPushButton("Cancel", bottom);
  BtnCancel->setObjectName("BtnCancel");
  // Equal columns keep OK centred whatever the width.
  buttons->addWidget(BtnClear, 0, 0, Qt::AlignLeft);
  buttons->addWidget(BtnOK, 0, 1, Qt::AlignHCenter);
  buttons->addWidget(BtnCancel, 0, 2, Qt::AlignRight);
  for (int c = 0; c < 3; ++c) buttons->setColumnStretch(c, 1);
  outer->addWidget(bottom);
  // No button is default or auto-default, so Enter never presses OK implicitly; keyPressEvent
  // presses the focused button instead.
  for (QPushButton* b : {btnAdd, btnApply, BtnClear, BtnOK, BtnCancel}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  // Actions are owned by the form and carry an object name so they can be found by name.
  auto action = [this](const char* name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    return a;
  };
  acApply = action("acApply", "Apply");
  acRunAll = action("acRunAll", "All Defaults");
  acOK = action("acOK", "OK");
  acCancel = action("acCancel", "Cancel");
  acClear = action("acClear", "Clear all filters");
  acDelete = action("acDelete", "Delete Filter");
  acEdit = action("acEdit", "Edit Filter");
  acCopyNew = action("acCopyNew", "Copy to New");
  acMoveUp = action("acMoveUp", "Move Up  | (Ctrl + Up Arrow)");
  acMoveDown = action("acMoveDown", "Move Down  |(Ctrl + Down)");
  acPrint = action("PrintFilterList1", "Print Filter List");
  acDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  acMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  acMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  acPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // The captions of the moves name their keys already.
  acMoveUp->setShortcutVisibleInContextMenu(false);
  acMoveDown->setShortcutVisibleInContextMenu(false);
  // Only these four are added to the form, which gives their shortcuts effect anywhere in the
  // window; the other actions act only through menus and buttons.
  for (QAction* a : {acDelete, acMoveUp, acMoveDown, acPrint}) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }

  popAdd = new QMenu(this);
  popAdd->setObjectName("popAdd");
  popAdd->addAction(acRunAll);
  mnSpecific = popAdd->addMenu("Specific Filter");
  mnSpecific->setObjectName("mnSpecific");
  // One action per kind from 1 to 19, stored at acRunFilter[kind]; slot 0 is never set.
  for (int kind = 1; kind <= 19; ++kind) {
    QAction* a = action("acRunFilter", kKindCaptions[kind]);
    a->setObjectName(QStringLiteral("acRunFilter%1").arg(kind));
    a->setData(kind);
    connect(a, &QAction::triggered, this, [this, kind] { acRunFilterExecute(kind); });
    mnSpecific->addAction(a);
    acRunFilter[static_cast<std::size_t>(kind)] = a;
  }
  mnSaved = popAdd->addMenu("From Saved Wheel");
  mnSaved->setObjectName("mnSaved");
  // The event filter lets SavedMenuKey choose a saved item by its key while the menu is open.
  mnSaved->installEventFilter(this);
  // Filled for the screen the menu opens on.
  connect(popAdd, &QMenu::aboutToShow, this, [this] { FillSavedMenu(); });
  btnAdd->setMenu(popAdd);

  PopGrid = new QMenu(this);
  PopGrid->setObjectName("PopGrid");
  for (QAction* a : {acCopyNew, acMoveUp, acMoveDown, acEdit, acDelete, acClear, acPrint}) PopGrid->addAction(a);

  connect(acApply, &QAction::triggered, this, [this] { acApplyExecute(); });
  // The buttons trigger the actions, so a button, a menu entry and a shortcut all share one
  // handler and one enabled state.
  connect(btnApply, &QPushButton::clicked, acApply, &QAction::trigger);
  connect(acRunAll, &QAction::triggered, this, [this] { acRunAllExecute(); });
  connect(acOK, &QAction::triggered, this, [this] { acOKExecute(); });
  connect(BtnOK, &QPushButton::clicked, acOK, &QAction::trigger);
  connect(acCancel, &QAction::triggered, this, [this] { acCancelExecute(); });
  connect(BtnCancel, &QPushButton::clicked, acCancel, &QAction::trigger);
  connect(acClear, &QAction::triggered, this, [this] { acClearExecute(); });
  connect(BtnClear, &QPushButton::clicked, acClear, &QAction::trigger);
  connect(acDelete, &QAction::triggered, this, [this] { acDeleteExecute(); });
  connect(acEdit, &QAction::triggered, this, [this] { acEditExecute(); });
  connect(acCopyNew, &QAction::triggered, this, [this] { acCopyNewExecute(); });
  connect(acMoveUp, &QAction::triggered, this, [this] { acMoveUpExecute(); });
  connect(acMoveDown, &QAction::triggered, this, [this] { acMoveDownExecute(); });
  connect(acPrint, &QAction::triggered, this, [this] { PrintFilterList1Click(); });
  // The item row is turned into a model row before the edit.
  connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& item) { gridDblClickCell(item.row() + 1); });
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopGrid->exec(grid->viewport()->mapToGlobal(pos)); });
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The model keeps its current row in model numbering, which is item row + 1.
            if (current.isValid()) model_.SetCurrent(current.row() + 1);
          });
  // Handled once the header has finished the drag.
  connect(grid->verticalHeader(), &QHeaderView::sectionMoved, this,
          [this](int, int from, int to) {
            // from and to are the old and new visual positions, turned into model rows by adding
            // 1.
            QTimer::singleShot(0, this, [this, from, to] { gridRowMoved(from + 1, to + 1); });
          });
}

void TFilterForm::Init() {
  model_.Init();
  setWindowTitle(ToQString(model_.Caption()));
  // The application's hint delay, as the manager cycles it.
  if (!pauseTaken_) foundPause_ = HintSettings().Pause;
  // pauseTaken_ makes sure the application's own pause is saved only once, so a second Init cannot
  // overwrite it with the manager's value.
  pauseTaken_ = true;
  hintPause_ = model_.HintDelay();
  HintSettings().Pause = hintPause_;
  lbTitle->setText(ToQString(model_.TitleText()));
  lbYourNumbers->setText(ToQString(model_.NumbersText()));
  lbLotto->setText(ToQString(model_.GameText()));
  lbLotto->setVisible(model_.GameVisible());
  FillSavedMenu();
  SetActionsEnabled(true);

  // At least ten grid rows on screen, and the header and buttons.
  const int rowHeight = grid->verticalHeader()->defaultSectionSize();
  // Enough height for every item row. For example, 11 model rows give 10 rows of rowHeight, plus
  // the header, both frame sides and 2 pixels.
  const int gridHeight = grid->horizontalHeader()->sizeHint().height() + (model_.RowCount() - 1) * rowHeight +
                         2 * grid->frameWidth() + 2;
  // The grid never shrinks below the header and three rows.
  grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + 3 * rowHeight);
  const int buttonsWidth = BtnClear->sizeHint().width() + BtnOK->sizeHint().width() + BtnCancel->sizeHint().width();
  // The minimum width is the three bottom buttons plus 60 pixels. The minimum height is three
  // header heights plus a button and 16 pixels.
  setMinimumSize(buttonsWidth + 60, 3 * pnheader->sizeHint().height() + BtnOK->sizeHint().height() + 16);
  // The starting width is at least 620 pixels, or the header's width if that is larger.
  resize(std::max(620, pnheader->sizeHint().width()),
         pnheader->sizeHint().height() + gridHeight + BtnOK->sizeHint().height() + 16);
  SizeColumns();
  // The window ends at the bottom of the screen at the latest.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const int frame = frameGeometry().height() - height();
    // A window taller than the available area is cut to fit, but never below its minimum height.
    if (height() + frame > area.height()) resize(width(), std::max(minimumHeight(), area.height() - frame));
  }
  // Refresh comes last, so the grid reads the model as Init has set it up.
  Refresh();
}

// Sets the fixed column and the four item columns from the header font. When the columns need more
// room than the grid has, it grows the window once. For example, if Grow is 40 and openingGrowth_
// is 0, the window grows by up to 40 pixels. When this runs again from showEvent, base subtracts
// those 40, so Grow is again 40 and no further growth follows.
void TFilterForm::SizeColumns() {
  const QFontMetrics fm(grid->horizontalHeader()->font());
  // The width of "%%" is the smallest fixed-column width, and it is passed to ColumnWidths.
  const int percent = fm.horizontalAdvance("%%");
  // Activating the layout makes the grid's current geometry valid before its width is read.
  layout()->activate();
  // The fixed column holds at least the row numbers.
  const int col0 = std::max(percent, fm.horizontalAdvance("99 ") + 8);
  // The widths go from the grid's width before the window grew for them, so sizing again
  // once the window is on screen gives the same widths and no further growth.
  const int base = GridClientWidth(col0) - openingGrowth_;
  // ColumnWidths receives the widths of the two headings and the room available, and returns the
  // per-column widths plus how far the window must grow.
  const tFilterGridWidths w = tFilterManagerModel::ColumnWidths(
      percent, fm.horizontalAdvance(ToQString(tFilterManagerModel::Heading(1))),
      fm.horizontalAdvance(ToQString(tFilterManagerModel::Heading(2))), base + percent);
  grid->verticalHeader()->setFixedWidth(col0);
  // Model column c goes to view column c - 1.
  for (int c = 1; c < tFilterManagerModel::kColumnCount; ++c) grid->setColumnWidth(c - 1, w.Columns[c]);
  nameWidths_ = {w.Columns[1], w.Columns[2]};
  effectWidth_ = w.Columns[3];
  // Wider columns than the grid: the window grows by what its client area falls short.
  if (w.Grow > openingGrowth_) openingGrowth_ += GrowWindow(w.Grow - openingGrowth_);
  FitColumns();
}

int TFilterForm::GridClientWidth(int col0) const {
  // Room for the vertical scroll bar once the rows are taller than the grid.
  const int rowsHeight = grid->verticalHeader()->length();
  // The room for rows is the grid's height minus both frame sides and the header.
  const int room = grid->height() - 2 * grid->frameWidth() - grid->horizontalHeader()->height();
  // The scroll bar's width is subtracted only when the rows are taller than that room.
  const int bar = rowsHeight > room ? grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid) : 0;
  return grid->width() - 2 * grid->frameWidth() - col0 - bar;
}

// Returns the pixels actually gained. This is 0 when the screen's available width leaves no room,
// and the window then stays as it is. A visible window that now reaches past the right edge is
// moved left, but never past the area's left edge.
int TFilterForm::GrowWindow(int by) {
  int wanted = width() + by;
  const QScreen* screen = QApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  // The frame's extra width is counted so that the framed window fits the available area.
  if (screen) wanted = std::min(wanted, area.width() - (frameGeometry().width() - width()));
  if (wanted <= width()) return 0;
  const int grown = wanted - width();
  resize(wanted, height());
  // The grid follows at once (a hidden window is laid out only when shown).
  layout()->activate();
  // A window grown past the screen's right edge moves left.
  if (screen && isVisible() && frameGeometry().right() > area.right())
    move(std::max(area.left(), area.right() + 1 - frameGeometry().width()), y());
  return grown;
}

void TFilterForm::FitColumns() {
  // sizeHintForColumn is called through the base class, where it is public; the call still
  // dispatches to the table's own override.
  auto* view = static_cast<QAbstractItemView*>(grid);
  // The name and parameter columns want their whole texts, at least their width from
  // the opening; the effect columns their width from the opening, at least their texts
  // and headings. All fit the grid as it is: the window keeps its size.
  std::array<int, 4> wanted{}, least{};
  // For the two name columns, the least is their opening width and the wanted is their full text,
  // but never less than that opening width.
  for (int c = 0; c < 2; ++c) {
    const int opening = nameWidths_[static_cast<std::size_t>(c)];
    least[static_cast<std::size_t>(c)] = opening;
    wanted[static_cast<std::size_t>(c)] = std::max(opening, view->sizeHintForColumn(c));
  }
  // For the two effect columns, the wanted is the opening effect width and the least is their
  // widest text or heading.
  for (int c = 2; c < 4; ++c) {
    wanted[static_cast<std::size_t>(c)] = effectWidth_;
    least[static_cast<std::size_t>(c)] =
        std::max(view->sizeHintForColumn(c), grid->horizontalHeader()->sectionSizeHint(c));
  }
  // FitColumnWidths shares out the grid's current client width between the wanted and least
  // widths; the window is not resized.
  const std::array<int, 4> w =
      tFilterManagerModel::FitColumnWidths(wanted, least, GridClientWidth(grid->verticalHeader()->width()));
  for (int c = 0; c < 4; ++c) grid->setColumnWidth(c, w[static_cast<std::size_t>(c)]);
}

void TFilterForm::FillSavedMenu() {
  // clear() deletes the menu's actions, so acSavedList is nulled before the menu is rebuilt.
  mnSaved->clear();
  acSavedList = nullptr;
  const std::vector<tSavedWheelItem>& items = model_.SavedItems();
  // The plan says how many items fit on screen and whether a list entry follows them. savedShown_
  // limits which keys SavedMenuKey accepts.
  const tSavedMenuPlan plan = PlanSavedMenu(static_cast<int>(items.size()), SavedMenuRows());
  savedShown_ = plan.Items;
  for (int m = 0; m < plan.Items; ++m) {
    const tSavedWheelItem& item = items[static_cast<std::size_t>(m)];
    QAction* a = mnSaved->addAction(MenuText(item.Caption));
    a->setData(item.Tag);
    const int tag = item.Tag;
    // The tag is copied into the lambda so the action does not depend on the items vector staying
    // unchanged.
    connect(a, &QAction::triggered, this, [this, tag] { acImportSavedExecute(tag); });
  }
  if (plan.List) {
    // The list entry names the count of all saved wheels, not only the ones shown.
    acSavedList = mnSaved->addAction(QStringLiteral("All %1 Saved Wheels ...").arg(items.size()));
    acSavedList->setObjectName("acSavedList");
    connect(acSavedList, &QAction::triggered, this, [this] { PickSavedFromList(); });
  }
}

int TFilterForm::SavedMenuRows() const {
  // Rows are measured against the screen of the Add button, falling back to the primary screen.
  // Without any screen, kSavedItemKeys rows are assumed.
  const QScreen* screen = btnAdd->screen() ? btnAdd->screen() : QGuiApplication::primaryScreen();
  if (!screen) return kSavedItemKeys;
  // A row's height and the menu's frame as the style draws them in the menu's font.
  QMenu probe;
  // A throwaway menu in the same font measures one row; the frame is the menu's height minus that
  // row. For example, a 30-pixel menu with a 22-pixel row gives a frame of 8; with 1040 pixels
  // available, (1040 - 8) / 22 = 46 rows.
  probe.setFont(mnSaved->font());
  QAction* row = probe.addAction(QStringLiteral("0. x"));
  const int rowHeight = std::max(1, probe.actionGeometry(row).height());
  const int frame = std::max(0, probe.sizeHint().height() - rowHeight);
  return std::max(1, (screen->availableGeometry().height() - frame) / rowHeight);
}

bool TFilterForm::SavedMenuKey(const QKeyEvent* key) {
  // Keys with Ctrl, Alt or Meta are left for shortcuts.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  // Only a single ASCII character can map to an item.
  if (text.size() != 1 || text[0].unicode() > 127) return false;
  const int m = SavedItemOfKey(static_cast<char>(text[0].unicode()));
  const QList<QAction*> actions = mnSaved->actions();
  // Keys with no item, or beyond the items shown or the menu's actions, fall through to the menu.
  if (m < 0 || m >= savedShown_ || m >= actions.size()) return false;
  // Chosen as Enter chooses it: the menus close, then the item acts.
  mnSaved->setActiveAction(actions[m]);
  // A synthetic Return makes the menu close and trigger the item as if Enter had been pressed.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(mnSaved, &enter);
  return true;
}

void TFilterForm::PickSavedFromList() {
  QDialog picker(this);
  picker.setObjectName("SavedWheelPicker");
  picker.setWindowTitle("From Saved Wheel");
  auto* layout = new QVBoxLayout(&picker);
  auto* list = new QListWidget(&picker);
  list->setObjectName("lstSaved");
  for (const tSavedWheelItem& item : model_.SavedItems()) {
    auto* row = new QListWidgetItem(ToQString(item.Caption), list);
    row->setData(Qt::UserRole, item.Tag);
  }
  // The first caption starts as current. An empty list has no current item, so the check after
  // exec returns without importing.
  list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &picker);
  connect(buttons, &QDialogButtonBox::accepted, &picker, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &picker, &QDialog::reject);
  connect(list, &QListWidget::itemActivated, &picker, &QDialog::accept);
  layout->addWidget(list, 1);
  layout->addWidget(buttons);
  // As wide as the captions and as high as the screen allows.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // Without any screen, a fixed area is assumed for the caps below.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 600);
  const int width = list->sizeHintForColumn(0) + 2 * list->frameWidth() + 40;
  const int height =
      list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth() + buttons->sizeHint().height() + 40;
  // The picker is capped at nine tenths of the width and four fifths of the height of the
  // available area.
  picker.resize(std::min(width, area.width() * 9 / 10), std::min(height, area.height() * 4 / 5));
  // The picker is centred on the manager window.
  picker.move(frameGeometry().center() - QPoint(picker.width() / 2, picker.height() / 2));
  if (picker.exec() != QDialog::Accepted || !list->currentItem()) return;
  // The tag stored in UserRole is what the import receives.
  acImportSavedExecute(list->currentItem()->data(Qt::UserRole).toInt());
}

void TFilterForm::SetActionsEnabled(bool on) {
  for (QAction* a : {acApply, acRunAll, acOK, acCancel, acClear, acDelete, acEdit, acCopyNew, acMoveUp, acMoveDown,
                     acPrint})
    a->setEnabled(on);
  // A kind's action also needs the model to allow that kind and a dialog to exist for it.
  for (int kind = 1; kind <= 19; ++kind)
    acRunFilter[static_cast<std::size_t>(kind)]->setEnabled(on && model_.KindEnabled(kind) && HasFilterDialog(kind));
  // The saved menu is disabled when no saved wheels exist.
  mnSaved->setEnabled(on && !model_.SavedItems().empty());
  for (QPushButton* b : {btnAdd, btnApply, BtnClear, BtnOK, BtnCancel}) b->setEnabled(on);
}

void TFilterForm::Refresh() {
  gridModel_->Reset();
  // Columns are refitted after the reset because the new texts may be wider or narrower.
  FitColumns();
  // Clearing the hovered cell makes the next mouse move recompute its hint.
  hoveredRow_ = hoveredCol_ = -1;
  // The model's current row minus 1 is the item row. If that index is invalid, the selection and
  // scroll position are left alone.
  const QModelIndex current = gridModel_->index(model_.Current() - 1, 0);
  if (current.isValid()) {
    grid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(current);
  }
  lbCombinations->setText(ToQString(model_.NetText()));
  // The caption can change with the list, so it is set again.
  setWindowTitle(ToQString(model_.Caption()));
}

// ---- Hints

void TFilterForm::CellHint(QWidget* host, int row, int col) {
  // While the mouse stays on the same cell, its tooltip is kept and the hint delay is not cycled.
  if (row == hoveredRow_ && col == hoveredCol_) return;
  hoveredRow_ = row;
  hoveredCol_ = col;
  // This hint waits as long as the hints before it decided; it decides for the next one.
  HintSettings().Pause = hintPause_;
  // Column 0 asks the model for the hint of the fixed column.
  host->setToolTip(ToQString(model_.Hint(row, col)));
  hintPause_ = model_.HintDelay();
}

bool TFilterForm::eventFilter(QObject* watched, QEvent* event) {
  // A key in the saved menu is consumed only when SavedMenuKey chose an item with it.
  if (watched == mnSaved && event->type() == QEvent::KeyPress && SavedMenuKey(static_cast<QKeyEvent*>(event)))
    return true;
  const bool cells = watched == grid->viewport();
  const bool fixed = watched == grid->verticalHeader()->viewport();
  if ((cells || fixed) && event->type() == QEvent::MouseMove) {
    const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
    auto* host = static_cast<QWidget*>(watched);
    int row = -1, col = 0;
    if (cells) {
      const QModelIndex item = grid->indexAt(pos);
      // The cell is turned into model numbering.
      if (item.isValid()) row = item.row() + 1, col = item.column() + 1;
    } else {
      const int section = grid->verticalHeader()->logicalIndexAt(pos);
      // The logical section, not the visual one, names the model row.
      if (section >= 0) row = section + 1;
    }
    if (row < 0) {
      hoveredRow_ = hoveredCol_ = -1;
      // Outside any row the tooltip is cleared.
      host->setToolTip({});
    } else {
      CellHint(host, row, col);
    }
  } else if ((cells || fixed) && event->type() == QEvent::Leave) {
    // Leaving the grid forgets the hovered cell, so returning to the same cell computes its hint
    // again.
    hoveredRow_ = hoveredCol_ = -1;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Closing

void TFilterForm::CancelRun() {
  // Cancel before the end of the run, OK once the result is shown.
  if (run_) run_->reject();
}

void TFilterForm::RestoreHintPause() {
  if (pauseTaken_) HintSettings().Pause = foundPause_;
}

void TFilterForm::closeEvent(QCloseEvent* event) {
  // During a run the close is refused and the run is cancelled instead; the window stays open.
  if (model_.Applying()) {
    CancelRun();
    event->ignore();
    return;
  }
  // Closing acts as Cancel on the model; unlike acCancelExecute, the result of Cancel is not
  // checked.
  model_.Cancel();
  RestoreHintPause();
  QDialog::closeEvent(event);
}

// sized_ stays false until the first show, so resizes made before it, by Init for example, do not
// refit the columns.
void TFilterForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The columns follow the size the user gives the window.
  if (sized_) FitColumns();
}

void TFilterForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The grid's width is final once the window is laid out on screen.
  if (!sized_) {
    sized_ = true;
    SizeColumns();
  }
}

void TFilterForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // A stray Escape does not discard the wheel; during a run it cancels the run.
    if (model_.Applying()) CancelRun();
    // Escape is always consumed, so it never closes the dialog.
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    // F1 calls the help handler only when the environment provides one.
    if (model_.Env().Dialog.Help) model_.Env().Dialog.Help(kHelpContext);
    event->accept();
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

// ---- Actions

void TFilterForm::acRunFilterExecute(int kind) {
  // Each model action returns true when the list changed, and only then is the view rebuilt.
  if (model_.AddSpecific(kind)) Refresh();
}

void TFilterForm::acRunAllExecute() {
  if (model_.AddAllDefaults()) Refresh();
}

void TFilterForm::acOKExecute() {
  // OK closes only when the model accepts, and puts back the application's hint pause first.
  if (!model_.Ok()) return;
  RestoreHintPause();
  accept();
}

void TFilterForm::acCancelExecute() {
  if (!model_.Cancel()) return;
  RestoreHintPause();
  reject();
}

void TFilterForm::acClearExecute() {
  if (model_.Clear()) Refresh();
}

void TFilterForm::acDeleteExecute() {
  // Selected item rows become model rows. The set collapses duplicates and keeps them in ascending
  // order.
  std::set<int> rows;
  for (const QModelIndex& item : grid->selectionModel()->selectedRows()) rows.insert(item.row() + 1);
  if (model_.Delete(rows)) Refresh();
}

// Edit works on the model's current row through the same path as a double-click.
void TFilterForm::acEditExecute() { gridDblClickCell(model_.Current()); }

void TFilterForm::gridDblClickCell(int row) {
  if (model_.Edit(row)) Refresh();
}

void TFilterForm::acCopyNewExecute() {
  if (model_.CopyToNew(model_.Current())) Refresh();
}

void TFilterForm::acMoveUpExecute() {
  if (model_.MoveUp()) Refresh();
}

void TFilterForm::acMoveDownExecute() {
  if (model_.MoveDown()) Refresh();
}

void TFilterForm::gridRowMoved(int from, int to) {
  QHeaderView* header = grid->verticalHeader();
  // The list is reordered instead of the header's sections.
  header->blockSignals(true);
  // The header's visual order is put back to logical order with its signals blocked, so
  // sectionMoved does not fire again. The model then moves the row, and the refresh shows the new
  // order.
  for (int logical = 0; logical < header->count(); ++logical) {
    const int v = header->visualIndex(logical);
    if (v != logical) header->moveSection(v, logical);
  }
  header->blockSignals(false);
  model_.MoveRow(from, to);
  Refresh();
}

void TFilterForm::acImportSavedExecute(int tag) {
  if (model_.Import(tag)) Refresh();
}

void TFilterForm::acApplyExecute() {
  // An Apply while a run is going is ignored.
  if (model_.Applying()) return;
  tFilteredWheel& wheel = model_.Wheel();
  // The palette is copied so the run can change it and have it restored afterwards.
  const QPalette palette = grid->palette();
  // tRestore's destructor undoes the run's changes when the lambda is left, whether by return or
  // by exception: it clears run_, restores the palette and turns the actions back on.
  model_.Apply([&] {
    // While the engine walks, the grid paints with its effect columns blank, without
    // the selection highlight, and every action is off.
    struct tRestore {
      TFilterForm& form;
      const QPalette& palette;
      ~tRestore() {
        form.run_ = nullptr;
        form.grid->setPalette(palette);
        form.SetActionsEnabled(true);
      }
    } restore{*this, palette};
    QPalette plain = palette;
    // Highlight colours set to the normal colours hide the selection during the run.
    plain.setColor(QPalette::Highlight, palette.color(QPalette::Base));
    plain.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
    grid->setPalette(plain);
    SetActionsEnabled(false);
    // The reset makes the grid reread the model now that it is applying.
    gridModel_->Reset();
    lbCombinations->setText(ToQString(model_.NetText()));
    // The progress window lives only inside the lambda, and run_ points at it only for that time.
    TProgressForm window;
    run_ = &window;
    window.Start(model_.ApplyTotal());
    window.ShowRun();
    // The QPointer becomes null if the window is destroyed, so the progress callback then stops
    // calling it.
    QPointer<TProgressForm> opened(&window);
    wheel.ApplyFilters([opened](std::int32_t current, std::int32_t total, std::uint32_t passed, bool& cancel) {
      if (opened) opened->Progress(current, total, passed, cancel);
    });
  });
  // The view is refreshed after every run, whatever its outcome.
  Refresh();
}

// ---- Printing

void TFilterForm::PrintFilterList1Click() {
  tConfigdata* config = Configdata();
  tPrintSettings settings;
  if (config) config->LoadPrintSettings(settings);
  const std::string product = config ? config->ProductCodeUpper() : std::string("TAVO");
  // The pages of the whole list, counted again for every choice made in the dialog.
  const tPageCounter counter = [this](const tPrintSettings& chosen) {
    // Each choice in the dialog recounts the pages on a counting printer through the same closure
    // that prints.
    return CountPrintoutPages(CountingPrinter(), WholeList(chosen));
  };
  // The count is clamped between 1 and the largest int before it is handed to the dialog.
  const int pages = static_cast<int>(std::clamp<std::int64_t>(counter(settings), 1, 2147483647));
  if (!TPrintDialogForm::ShowPrintDialog(kFilterListPrintout, pages, kHelpContext, product + " Filter List", settings,
                                         counter))
    return;
  // Settings are saved only when the dialog was accepted, and only after the list has printed.
  PrintList(settings);
  if (config) config->SavePrintSettings(settings);
}

std::function<bool(tPrintDevice&, tPrintDocument&)> TFilterForm::WholeList(const tPrintSettings& settings) {
  // The settings are copied into the closure, so it can run after the caller's settings object is
  // gone.
  return [this, settings](tPrintDevice& device, tPrintDocument& document) {
    tConfigdata* config = Configdata();
    const std::string product = config ? config->ProductCodeUpper() : std::string("TAVO");
    tFilterListPrintTexts texts;
    texts.JobTitle = product + " Filter List";
    texts.VersionLine = product + " " + ExeVersionText();
    texts.Heading = Format("Filtered Combinations: %.0n", {model_.Wheel().CombinationCount()});
    texts.SubHeading = model_.Caption();
    const QImage logo = PrintLogo(config, settings);
    const tFontRec headingFont = config ? config->PrnHdgFont() : DefaultPrnHdgFont;
    tPrintSupport job;
    // A null logo is passed as nullptr, so the job prints without one.
    job.BeginPrint(device, settings, texts.JobTitle, logo.isNull() ? nullptr : &logo, headingFont, headingFont);
    // The print grid reads the model as it is at the time of printing.
    const tManagerPrintGrid printGrid(model_);
    return PrintFilterListPages(job, document, printGrid, model_.Wheel().Definition(), texts);
  };
}

void TFilterForm::PrintList(const tPrintSettings& settings, tPrintDevice* device, tPrintDocument* document) {
  tWaitCursor wait;
  // Without a given device the system printer is used, and without a given document a local system
  // document is used.
  tPrintDevice& printer = device ? *device : static_cast<tPrintDevice&>(SystemPrinter());
  tSystemPrintDocument systemDocument;
  // When the pages cannot start, the message names the printer that was chosen.
  if (!PrintPrintoutPages(printer, document ? *document : systemDocument, settings, WholeList(settings)))
    ShowPrintingCannotStart(printer.CurrentPrinter());
}

}  // namespace tavo
