#pragma once
// The full-wheel index as a Qt item model: data rows and columns 1.. of the index become
// rows and columns 0.. of the model; the index's row 0 and column 0 are the header
// sections. Every text, colour and hint is asked of the index when painted.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "app/FullWheelIndex.h"

namespace tavo {

class tIndexTableModel final : public QAbstractTableModel {
 public:
  // Data cells whose selected text is navy.
  static constexpr int kNavyRole = Qt::UserRole + 1;

  explicit tIndexTableModel(tFullWheelIndex& index, QObject* parent = nullptr);

  // Call after the index's pick size changed.
  void Rebuild();
  // The history changed: greying and hints are asked again.
  void Refresh();
  const tFullWheelIndex& Index() const { return index_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& item, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  tFullWheelIndex& index_;
};

// Draws a selected cell with navy or black text, as the index asks.
class tIndexDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& item) const override;
};

}  // namespace tavo
