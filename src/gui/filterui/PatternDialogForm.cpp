/*
 * Adapts a tPatternDialogModel to Qt. tPatternGridModel exposes the dialog's grid rows 1 to
 * patterns + 1 as item rows; the totals row is last, column 0 holds a check box, and columns 2 to
 * 4 have fixed colours. TPatternDialogForm shows all rows in one table. When the model asks for
 * fixed totals, it shows the patterns in one table and the totals in a second, headerless one-row
 * table beneath it. A click on a pattern row toggles it in the model. The model's SetChanged
 * callback repaints both tables, and ShowModel resets them, resizes the grid and updates the two
 * labels.
 */
#include "gui/filterui/PatternDialogForm.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/MarkupDelegate.h"
#include "platform/QtText.h"

namespace tavo {

namespace {
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
}  // namespace

// ---- tPatternGridModel

tPatternGridModel::tPatternGridModel(const tPatternDialogModel& model, tPart part, QObject* parent)
    : QAbstractTableModel(parent), model_(model), part_(part) {}

int tPatternGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // With 4 patterns: PatternsAndTotals has 5 rows, Patterns has 4, and Totals has 1.
  switch (part_) {
    case tPart::PatternsAndTotals:
      return model_.PatternCount() + 1;
    case tPart::Patterns:
      return model_.PatternCount();
    case tPart::Totals:
      return 1;
  }
  // Not reached for the three enumerators; it keeps every path returning a value.
  return 0;
}

int tPatternGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : tPatternDialogModel::kColumnCount;
}

// Item row r maps to grid row r + 1. The single row of the Totals part maps to patterns + 1, which
// is 5 with 4 patterns.
int tPatternGridModel::GridRow(int row) const { return part_ == tPart::Totals ? model_.PatternCount() + 1 : row + 1; }

QVariant tPatternGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int gridRow = GridRow(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      // Column 0 carries only the check box and no text.
      return column == 0 ? QVariant() : QVariant(ToQString(model_.CellText(gridRow, column)));
    case Qt::CheckStateRole:
      // Only pattern rows get a check state; the totals row's column 0 stays blank. Ticked counts
      // patterns from 0, hence gridRow - 1.
      if (column == 0 && model_.IsPatternRow(gridRow))
        return model_.Ticked(gridRow - 1) ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::ForegroundRole:
      if (column == 2) return kBlue;
      if (column == 3 || column == 4) return kGreen;
      return {};
    case Qt::TextAlignmentRole:
      if (column >= 2) return int(Qt::AlignRight | Qt::AlignVCenter);
      // Columns 2 to 4 are right-aligned. Column 1 is left-aligned unless the model asks for
      // centred pattern text. Everything else is centred.
      if (column == 1 && !model_.CentrePatternText()) return int(Qt::AlignLeft | Qt::AlignVCenter);
      return int(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant tPatternGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers inside the column range have data; vertical headers are hidden in both
  // tables.
  if (orientation != Qt::Horizontal || section < 0 || section >= tPatternDialogModel::kColumnCount) return {};
  if (role == Qt::DisplayRole) return ToQString(model_.HeadingText(section));
  if (role == Qt::TextAlignmentRole)
    return int((section == 1 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags tPatternGridModel::flags(const QModelIndex& index) const {
  // Cells are enabled but not checkable, selectable or editable. Ticking therefore happens only
  // through the clicked handler, never through Qt's own check-state editing.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void tPatternGridModel::Reset() {
  // An empty begin/end pair tells the views to reread every row after the model rebuilt its
  // patterns.
  beginResetModel();
  endResetModel();
}

void tPatternGridModel::Changed() {
  // The guard matters because the Patterns part can have zero rows, and index(-1, …) would be
  // invalid.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---- TPatternDialogForm

namespace {

// The table shows cells but takes no selection, focus or editing. Column 1 is drawn by
// TMarkupDelegate, and the columns keep the fixed widths given.
QTableView* MakeGrid(QWidget* parent, tPatternGridModel* model, const TPatternDialogForm::tWidths& widths) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->setItemDelegateForColumn(1, new TMarkupDelegate(view));
  view->verticalHeader()->hide();
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setFocusPolicy(Qt::NoFocus);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setHighlightSections(false);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // widths has exactly kColumnCount entries, so every column gets one width.
  for (int c = 0; c < tPatternDialogModel::kColumnCount; ++c) view->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  return view;
}

}  // namespace

TPatternDialogForm::TPatternDialogForm(tPatternDialogModel& model, const tWidths& widths, const QString& defaultHint,
                                       QWidget* parent)
    : TFilterDialogForm(model, parent), pattern_(model), widths_(widths) {
  auto* heading = new QLabel("Include Combinations matching checked patterns:", this);
  heading->setObjectName("lbHeading");
  Body()->addWidget(heading);
  // With fixed totals, the main table holds only the patterns and a separate table keeps the
  // totals row in view while the patterns scroll.
  const bool fixedTotals = model.FixedTotals();
  gridModel_ = new tPatternGridModel(
      model, fixedTotals ? tPatternGridModel::tPart::Patterns : tPatternGridModel::tPart::PatternsAndTotals, this);
  grid = MakeGrid(this, gridModel_, widths);
  grid->setObjectName("grid");
  Body()->addWidget(grid, 0, Qt::AlignHCenter);
  if (fixedTotals) {
    totalsModel_ = new tPatternGridModel(model, tPatternGridModel::tPart::Totals, this);
    gridTotals = MakeGrid(this, totalsModel_, widths);
    gridTotals->setObjectName("gridTotals");
    gridTotals->horizontalHeader()->hide();
    gridTotals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Spacing 0 lets the totals table sit flush under the grid; it applies to the whole body
    // layout, not only between the two tables.
    Body()->setSpacing(0);
    Body()->addWidget(gridTotals, 0, Qt::AlignHCenter);
  }
  // Only the main grid is connected, so clicks on the separate totals table never toggle anything.
  connect(grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Clicked(i); });
  lbAllCombo = CentredLabel(QString(), this);
  lbAllCombo->setObjectName("lbAllCombo");
  lbFooter = CentredLabel(QString(), this);
  lbFooter->setObjectName("lbFooter");
  Body()->addSpacing(6);
  Body()->addWidget(lbAllCombo);
  Body()->addWidget(lbFooter);
  // SetChanged only repaints cells and does not reset them, so the scroll position and row count
  // stay as they are.
  model.SetChanged = [this] {
    gridModel_->Changed();
    if (totalsModel_) totalsModel_->Changed();
  };
  FinishLayout(defaultHint);
}

void TPatternDialogForm::Clicked(const QModelIndex& index) {
  if (!index.isValid()) return;
  const int gridRow = gridModel_->GridRow(index.row());
  // The totals row is not a pattern row and ignores clicks.
  if (!pattern_.IsPatternRow(gridRow)) return;
  pattern_.Toggle(gridRow - 1);
}

// Sizes the grid so the heading, the pattern rows and the totals row together show at most
// kMaxVisibleRows rows. For example, with a fixed totals table, visible is min(rows, 11); with 20
// patterns that gives 11 visible rows and the grid scrolls. The width then sums the five column
// widths, both frame sides and the scroll bar when shown, and GridWidth may override it.
void TPatternDialogForm::SizeGrid() {
  int width = 0;
  for (int w : widths_) width += w;
  const int rowHeight = grid->verticalHeader()->defaultSectionSize();
  const int frame = 2 * grid->frameWidth();
  const int headerHeight = grid->horizontalHeader()->sizeHint().height();
  const int bodyRows = gridModel_->rowCount();
  // Heading, pattern rows and the totals row together take at most 13 rows.
  const int visible = std::min(bodyRows, kMaxVisibleRows - 1 - (gridTotals ? 1 : 0));
  const bool scrolls = visible < bodyRows;
  const int scrollWidth = scrolls ? grid->verticalScrollBar()->sizeHint().width() : 0;
  grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int gridWidth = GridWidth(width + frame + scrollWidth);
  // The height is the header, plus the visible rows at the default row height, plus the frame.
  grid->setFixedSize(gridWidth, headerHeight + visible * rowHeight + frame);
  // The totals table gets one row and the same width as the grid so their columns line up.
  if (gridTotals) gridTotals->setFixedSize(gridWidth, rowHeight + frame);
}

void TPatternDialogForm::ShowModel() {
  // Reset comes before SizeGrid so that rowCount() already reflects the current number of
  // patterns.
  gridModel_->Reset();
  if (totalsModel_) totalsModel_->Reset();
  SizeGrid();
  lbAllCombo->setText(ToQString(pattern_.AllComboText()));
  lbFooter->setVisible(pattern_.FooterVisible());
  lbFooter->setText(ToQString(pattern_.FooterText()));
}

}  // namespace tavo
