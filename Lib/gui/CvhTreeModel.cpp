/*
 * An item model that lays the controller's flat, numbered node array out as a tree. Each index
 * carries its node number in internalId, with -1 standing for the invisible root. Parents and
 * children come from each node's Parent and Children fields. The controller's fill hooks bracket
 * every refill with a model reset and a wait cursor. RemoveNode and FavoritesChanged are how the
 * dialog reports single changes to attached views.
 */
#include "gui/CvhTreeModel.h"

#include <QBrush>
#include <QFont>
#include <QCursor>
#include <QGuiApplication>

#include "platform/QtText.h"

namespace tavo {

TCvhTreeModel::TCvhTreeModel(tCvhOpenController& controller, QObject* parent)
    : QAbstractItemModel(parent), controller_(controller) {
  // The controller calls these around a refill, so views drop every index before the nodes change
  // and read the tree again afterwards.
  controller_.BeforeFill = [this] {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    beginResetModel();
  };
  controller_.AfterFill = [this] {
    endResetModel();
    QGuiApplication::restoreOverrideCursor();
  };
}

// The hooks capture this model, so they are cleared to keep a later fill from calling into a
// destroyed object.
TCvhTreeModel::~TCvhTreeModel() {
  controller_.BeforeFill = nullptr;
  controller_.AfterFill = nullptr;
}

// Node -1 stands for the root, whose children are the controller's root list.
const std::vector<int>& TCvhTreeModel::ChildrenOf(int node) const {
  return node < 0 ? controller_.Roots() : controller_.Node(node).Children;
}

int TCvhTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

// The row is found by a linear search of the node's siblings. A node that is out of range,
// detached or not listed among its parent's children gets an invalid index.
QModelIndex TCvhTreeModel::IndexOf(int node, int column) const {
  if (node < 0 || node >= controller_.NodeCount()) return {};
  const int parent = controller_.Node(node).Parent;
  if (parent < -1) return {};  // out of the tree
  const std::vector<int>& siblings = ChildrenOf(parent);
  for (std::size_t row = 0; row < siblings.size(); ++row)
    if (siblings[row] == node) return createIndex(static_cast<int>(row), column, static_cast<quintptr>(node));
  return {};
}

// The parent's node number picks the child list, and the row picks the child. The child's own node
// number goes into the new index.
QModelIndex TCvhTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= kCvhColumns || row < 0) return {};
  // Only column 0 has children, matching rowCount.
  if (parent.isValid() && parent.column() != 0) return {};
  const std::vector<int>& children = ChildrenOf(NodeOf(parent));
  if (row >= static_cast<int>(children.size())) return {};
  return createIndex(row, column, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex TCvhTreeModel::parent(const QModelIndex& child) const {
  const int node = NodeOf(child);
  if (node < 0) return {};
  const int parent = controller_.Node(node).Parent;
  // A root's parent is -1, which is the invisible root, shown as an invalid index.
  return parent < 0 ? QModelIndex() : IndexOf(parent);
}

int TCvhTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(ChildrenOf(NodeOf(parent)).size());
}

int TCvhTreeModel::columnCount(const QModelIndex&) const { return kCvhColumns; }

QVariant TCvhTreeModel::data(const QModelIndex& index, int role) const {
  const int node = NodeOf(index);
  if (node < 0) return {};
  switch (role) {
    case Qt::DisplayRole: return ToQString(controller_.CellText(node, index.column()));
    case Qt::ToolTipRole: return QString(kCvhNodeHint);
    case Qt::TextAlignmentRole:
      // The drawings count is right-aligned; every other column is left-aligned.
      return index.column() == kColDrawings ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
      if (controller_.IsFavoriteNode(node)) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::ForegroundRole:
      // Blue; a selected row draws in the highlighted-text colour (white).
      if (controller_.IsFavoriteNode(node)) return QBrush(Qt::blue);
      return {};
    default: return {};
  }
}

QVariant TCvhTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kTitles[] = {"Lottery", "Filename", "Drawings", "Last Draw"};
  // The section is range-checked before it indexes the four titles.
  return section >= 0 && section < kCvhColumns ? QVariant(QString(kTitles[section])) : QVariant();
}

Qt::ItemFlags TCvhTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// An unknown or already detached node does nothing. Otherwise beginRemoveRows and endRemoveRows
// bracket the detach, so views drop exactly that row.
void TCvhTreeModel::RemoveNode(int node) {
  const QModelIndex at = IndexOf(node);
  if (!at.isValid()) return;
  beginRemoveRows(at.parent(), at.row(), at.row());
  controller_.DetachNode(node);
  endRemoveRows();
}

// A recursive walk over the whole tree. At each level with children it emits one dataChanged
// covering all rows and columns, limited to the font and colour roles. It then descends through
// column 0 of each row.
void TCvhTreeModel::FavoritesChanged() {
  // Every file row may change its look.
  std::function<void(const QModelIndex&)> touch = [&](const QModelIndex& parent) {
    const int rows = rowCount(parent);
    if (rows == 0) return;
    emit dataChanged(index(0, 0, parent), index(rows - 1, kCvhColumns - 1, parent), {Qt::FontRole, Qt::ForegroundRole});
    for (int r = 0; r < rows; ++r) touch(index(r, 0, parent));
  };
  touch({});
}

}  // namespace tavo
