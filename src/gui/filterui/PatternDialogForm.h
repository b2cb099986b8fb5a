#pragma once
// The window of the pattern dialogs (kinds 2, 3, 5 to 8): the heading, a grid with a
// check box per pattern row, the share of all combinations in blue and the past draws in
// green, the totals row (kept at the bottom while the rows scroll when the model asks for
// it), and the two labels below; a thin view over a tPatternDialogModel.
//
// A kind's window passes the five column widths and its Default hint.
#include <QAbstractTableModel>
#include <array>

#include "filterui/PatternDialogModel.h"
#include "gui/filterui/FilterDialogForm.h"

class QLabel;
class QTableView;

namespace tavo {

// The grid's rows as an item model: the pattern rows, the totals row, or both.
class tPatternGridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class tPart { PatternsAndTotals, Patterns, Totals };
  tPatternGridModel(const tPatternDialogModel& model, tPart part, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The dialog's grid row (1 .. patterns + 1) of an item row.
  int GridRow(int row) const;
  // Repaints every cell.
  void Changed();
  // The rows were built anew (the dialog opened).
  void Reset();

 private:
  const tPatternDialogModel& model_;
  tPart part_;
};

class TPatternDialogForm : public TFilterDialogForm {
  Q_OBJECT

 public:
  static constexpr int kMaxVisibleRows = 13;
  using tWidths = std::array<int, tPatternDialogModel::kColumnCount>;

  TPatternDialogForm(tPatternDialogModel& model, const tWidths& widths, const QString& defaultHint,
                     QWidget* parent = nullptr);

  tPatternDialogModel& PatternModel() const { return pattern_; }
  QTableView* grid = nullptr;
  QTableView* gridTotals = nullptr;  // the fixed totals row, or null
  QLabel* lbAllCombo = nullptr;
  QLabel* lbFooter = nullptr;
  tPatternGridModel* GridModel() const { return gridModel_; }

 protected:
  void ShowModel() override;
  // The grid's width in pixels, given the width its columns, frame and scroll bar need;
  // a kind may fix it.
  virtual int GridWidth(int needed) const { return needed; }

 private:
  void Clicked(const QModelIndex& index);
  void SizeGrid();

  tPatternDialogModel& pattern_;
  tWidths widths_;
  tPatternGridModel* gridModel_ = nullptr;
  tPatternGridModel* totalsModel_ = nullptr;
};

}  // namespace tavo
