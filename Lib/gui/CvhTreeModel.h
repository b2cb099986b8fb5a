#pragma once
// The history dialog's tree as an item model over the dialog's controller: regions,
// states or countries and files, with the controller's cell texts; favourites bold and
// blue.
#include <QAbstractItemModel>

#include "settings/CvhOpenController.h"

namespace tavo {

class TCvhTreeModel final : public QAbstractItemModel {
 public:
  TCvhTreeModel(tCvhOpenController& controller, QObject* parent);
  ~TCvhTreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The controller's node of an index (-1 for none) and the index of a node.
  int NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(int node, int column = 0) const;
  // Takes a node out of the tree.
  void RemoveNode(int node);
  // The favourites changed: bold and colour may change anywhere.
  void FavoritesChanged();

 private:
  const std::vector<int>& ChildrenOf(int node) const;

  tCvhOpenController& controller_;
};

}  // namespace tavo
