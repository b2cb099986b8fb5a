#pragma once
// The pattern dialogs (kinds 2, 3, 5 to 8): one grid row per pattern with its share of
// all combinations and its count in the past draws, a totals row over the ticked
// patterns, clicks that tick and untick rows, and the OK check of the set.
//
// A kind derives from tPatternDialogModel and implements, besides Propose() and
// CalcDefaults of the frame (FilterDialogModel.h):
//   - BuildRows(): the kind's statistics and one tPatternRow per shown pattern, in grid
//     order, with its pattern (the member of Choices it stands for), text (markup
//     allowed), share of all combinations in percent and, when CountDraws() is true, its
//     count of draws (ForEachDraw visits the main numbers of every draw of the range);
//   - ColumnTitle(): the heading of column 1.
// Kinds 5 to 8 also override FixedTotals() and AllComboText().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/NumberSet.h"
#include "filterui/FilterDialogModel.h"

namespace tavo {

struct tPatternRow {
  int Pattern = 0;
  std::string Text;
  double AllShare = 0;  // percent of all combinations
  std::uint32_t Draws = 0;
};

class tPatternDialogModel : public tFilterDialogModel {
 public:
  static constexpr int kColumnCount = 5;
  using tFilterDialogModel::tFilterDialogModel;

  int PatternCount() const { return static_cast<int>(rows_.size()); }
  const tPatternRow& Row(int i) const { return rows_.at(static_cast<std::size_t>(i)); }
  bool Ticked(int i) const { return Working().Choices.Has(Row(i).Pattern); }
  // A click on pattern row i: ticks or unticks it and recounts HistOmitted.
  void Toggle(int i);
  // The set of every shown pattern (the reference of the OK check).
  const tNumberSet& AllPatterns() const { return all_; }

  // Grid rows: 0 heading, 1..PatternCount patterns, PatternCount + 1 totals.
  int GridRowCount() const { return PatternCount() + 2; }
  bool IsPatternRow(int gridRow) const { return gridRow >= 1 && gridRow <= PatternCount(); }
  bool IsTotalsRow(int gridRow) const { return gridRow == PatternCount() + 1; }
  std::string HeadingText(int column) const;
  // Columns 1 to 4 of a pattern row or of the totals row.
  std::string CellText(int gridRow, int column) const;

  // Sums over the ticked patterns.
  double TickedShare() const;
  std::uint32_t TickedDraws() const;

  // "Blue Column refers to ..."
  virtual std::string AllComboText() const;
  // The footer is shown only when the history is usable.
  bool FooterVisible() const { return HistoryUsable(); }
  std::string FooterText() const;
  // The totals row stays at the bottom while the pattern rows scroll (kinds 5 to 8).
  virtual bool FixedTotals() const { return false; }
  // Column 1 of the pattern rows is centred (kinds 2, 3) or left-aligned.
  virtual bool CentrePatternText() const { return !FixedTotals(); }

  // OK: refuses an empty set and the set of every shown pattern with a message;
  // otherwise sets HistOmitted.
  bool CheckOk() override;
  // Repaints the grid after a change of the set (Default and clicks).
  std::function<void()> SetChanged;

 protected:
  void Init() override;
  void Refresh() override;
  virtual void BuildRows(std::vector<tPatternRow>& rows) = 0;
  virtual std::string ColumnTitle() const = 0;
  // Draws are counted only when the history is usable.
  bool CountDraws() const { return HistoryUsable(); }
  // The main numbers of every draw of the history's range, first to last.
  void ForEachDraw(const std::function<void(const std::uint8_t* main, int count)>& visit) const;

 private:
  void RecountHistOmitted();
  std::string DrawShareText(std::uint32_t draws) const;

  std::vector<tPatternRow> rows_;
  tNumberSet all_;
};

}  // namespace tavo
