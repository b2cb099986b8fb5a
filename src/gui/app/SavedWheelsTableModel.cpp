/*
 * Serves the saved-wheel list model to Qt views. List row 0 is the heading and feeds headerData;
 * list rows 1 onward are item rows 0 onward, so each cell lookup adds one to the row. Rebuild and
 * Repaint tell attached views whether the set of rows or only the texts changed.
 */
#include "gui/app/SavedWheelsTableModel.h"

#include "platform/QtText.h"

namespace tavo {

namespace {

// Always vertically centred; any value other than Left or Center falls to right alignment.
Qt::Alignment AlignmentOf(tCellAlign align) {
  switch (align) {
    case tCellAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case tCellAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignRight | Qt::AlignVCenter;
  }
}

}  // namespace

tSavedWheelsTableModel::tSavedWheelsTableModel(const tSavedWheelListModel& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

void tSavedWheelsTableModel::Rebuild() {
  // An empty reset pair is enough: views drop their cached rows and ask rowCount and data again.
  beginResetModel();
  endResetModel();
}

void tSavedWheelsTableModel::Repaint() {
  // One dataChanged covers the whole grid, e.g. 5 rows by 3 columns span (0,0) to (4,2); skipped
  // when there are no rows, where the last index would be invalid.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int tSavedWheelsTableModel::rowCount(const QModelIndex& parent) const {
  // The heading row is no item row, so a list of 4 grid rows shows 3; a child index gets 0 since
  // the table is flat.
  return parent.isValid() ? 0 : list_.RowCount() - 1;
}

int tSavedWheelsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.ColCount();
}

QVariant tSavedWheelsTableModel::data(const QModelIndex& item, int role) const {
  // Until the list is ready, every role of every cell gives an empty value.
  if (!item.isValid() || !list_.Ready()) return {};
  const int row = item.row() + 1;
  switch (role) {
    case Qt::DisplayRole: {
      const std::string text = list_.Text(row, item.column());
      return text.empty() ? QVariant() : QVariant(ToQString(text));
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(list_.Alignment(row, item.column())));
    case Qt::ToolTipRole: {
      const std::string hint = list_.Hint(row, item.column());
      return hint.empty() ? QVariant() : QVariant(ToHintText(hint));
    }
    default: return {};
  }
}

QVariant tSavedWheelsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers and columns outside 0..ColCount-1 give an empty value.
  if (orientation != Qt::Horizontal || section < 0 || section >= list_.ColCount()) return {};
  switch (role) {
    case Qt::DisplayRole: return ToQString(list_.Text(0, section));
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(list_.Alignment(0, section)));
    // The tooltip comes from the static hint for the column, not from a row-0 hint of the list.
    case Qt::ToolTipRole: return ToHintText(tSavedWheelListModel::HeadingHint(section));
    default: return {};
  }
}

}  // namespace tavo
