#pragma once
// The filter manager's grid as a Qt item model: grid rows 1.. and columns 1 to 4 become
// rows and columns 0.. of the model; the heading row and the fixed column 0 are the
// header sections. Every text is asked of the manager's model when painted.
#include <QAbstractTableModel>

#include "filterui/FilterManagerModel.h"

namespace tavo {

class TFilterGridModel final : public QAbstractTableModel {
 public:
  explicit TFilterGridModel(const tFilterManagerModel& model, QObject* parent = nullptr);

  // The list or its state changed: rows and texts are asked again.
  void Reset();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& item, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const tFilterManagerModel& model_;
};

}  // namespace tavo
