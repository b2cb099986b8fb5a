/*
 * Serves the full-wheel index to a Qt view by shifting every position by one, so the index's row 0
 * and column 0 act only as header sections. Every role is answered by asking the index at the
 * moment the role is read; the model keeps no copy of the cells. Rebuild resets the whole model
 * when the index's shape changes, while Refresh only announces that the existing cells and headers
 * changed. The delegate reads the navy role back to choose the colour of selected text.
 */
#include "gui/app/IndexTableModel.h"

#include <QColor>

#include "platform/QtText.h"

namespace tavo {

tIndexTableModel::tIndexTableModel(tFullWheelIndex& index, QObject* parent) : QAbstractTableModel(parent), index_(index) {}

void tIndexTableModel::Rebuild() {
  // An empty reset pair is enough because nothing is cached: after the reset the view reads the
  // row and column counts from the index again.
  beginResetModel();
  endResetModel();
}

void tIndexTableModel::Refresh() {
  // Skipped when there are no data cells, because index(0, 0) would then be invalid; the header
  // signals below are still sent.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int tIndexTableModel::rowCount(const QModelIndex& parent) const {
  // One less for the heading row: an index of 5 rows gives 4 model rows, and an index with only
  // its heading row gives 0.
  return parent.isValid() ? 0 : index_.RowCount() - 1;
}

int tIndexTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : index_.ColCount() - 1;
}

QVariant tIndexTableModel::data(const QModelIndex& item, int role) const {
  if (!item.isValid() || item.row() >= rowCount() || item.column() >= columnCount()) return {};
  // Model cell (0, 0) is index cell (1, 1).
  const int row = item.row() + 1;
  const int col = item.column() + 1;
  switch (role) {
    case Qt::DisplayRole: return ToQString(index_.Text(row, col));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (index_.Grey(row, col)) return QColor(Qt::gray);
      return {};
    case Qt::ToolTipRole: return ToQString(index_.Hint(row, col));
    case kNavyRole: return index_.SelectedNavy(row, col);
    default: return {};
  }
}

QVariant tIndexTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const bool across = orientation == Qt::Horizontal;
  // Horizontal section 2 reads index row 0, column 3; vertical section 2 reads index row 3, column
  // 0.
  const int row = across ? 0 : section + 1;
  const int col = across ? section + 1 : 0;
  if (section < 0 || (across && col >= index_.ColCount()) || (!across && row >= index_.RowCount())) return {};
  switch (role) {
    case Qt::DisplayRole: return ToQString(index_.Text(row, col));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole: return ToQString(index_.Hint(row, col));
    default: return {};
  }
}

void tIndexDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& item) const {
  QStyledItemDelegate::initStyleOption(option, item);
  // Red 0, green 0, blue 0x80 is navy; cells without the flag get black selected text.
  const QColor selected = item.data(tIndexTableModel::kNavyRole).toBool() ? QColor(0x00, 0x00, 0x80) : QColor(Qt::black);
  option->palette.setColor(QPalette::HighlightedText, selected);
}

}  // namespace tavo
