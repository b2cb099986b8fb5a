#pragma once
// The saved-wheels list as a Qt item model: grid rows 1.. of the list model become rows
// 0.. of the item model, its heading row the header; and as the print grid of the
// saved-wheels printout.
#include <QAbstractTableModel>

#include "app/SavedWheelListModel.h"
#include "gui/uPrintSupport.h"

namespace tavo {

class tSavedWheelsTableModel final : public QAbstractTableModel {
 public:
  explicit tSavedWheelsTableModel(const tSavedWheelListModel& list, QObject* parent = nullptr);

  // The list was rebuilt (rows may have come or gone).
  void Rebuild();
  // Texts changed in place.
  void Repaint();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& item, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const tSavedWheelListModel& list_;
};

// The heading row and the listed wheels, for printing.
class tSavedWheelsPrintGrid final : public tPrintGrid {
 public:
  explicit tSavedWheelsPrintGrid(const tSavedWheelListModel& list) : list_(list) {}
  int ColCount() const override { return list_.ColCount(); }
  int RowCount() const override { return list_.ListedCount() + 1; }
  std::string Cell(int col, int row) const override { return list_.Text(row, col); }

 private:
  const tSavedWheelListModel& list_;
};

}  // namespace tavo
