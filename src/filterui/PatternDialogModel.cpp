/*
 * Turns the rows that a kind's BuildRows produces into grid cell texts, row toggles and the OK
 * check. Init must run first, because it fills rows_ and all_, which the other methods read.
 * Toggle and CheckOk set HistOmitted to HistTested minus the draws of the ticked rows. The totals
 * row sums the shares and the draws over the ticked rows. A scoped helper installs the dialog's
 * own message dialogs only for the duration of the CheckPatternSet call.
 */
#include "filterui/PatternDialogModel.h"

#include "core/Format.h"
#include "history/cvhu.h"
#include "platform/UserDialogs.h"

namespace tavo {

namespace {

// CheckPatternSet speaks through the dialogs in force; the dialog's own are put there for
// the call.
class tDialogsForCall {
 public:
  // The installed dialogs are recorded in every case, but they are replaced only for a non-null
  // pointer. A null pointer therefore leaves the installed dialogs in force and nothing is
  // restored.
  explicit tDialogsForCall(tUserDialogs* dialogs) : previous_(InstalledUserDialogs()), swap_(dialogs != nullptr) {
    if (swap_) SetUserDialogs(dialogs);
  }
  ~tDialogsForCall() {
    if (swap_) SetUserDialogs(previous_);
  }
  tDialogsForCall(const tDialogsForCall&) = delete;
  tDialogsForCall& operator=(const tDialogsForCall&) = delete;

 private:
  tUserDialogs* previous_;
  bool swap_;
};

}  // namespace

void tPatternDialogModel::Init() {
  // The rows are cleared first so that a repeated Init does not append a second copy of them.
  rows_.clear();
  BuildRows(rows_);
  all_.Clear();
  for (const tPatternRow& r : rows_) all_.Include(r.Pattern);
  // HistTested is set before ProposeIfNew.
  if (HistoryUsable()) Working().HistTested = Env().DrawsInRange();
  ProposeIfNew();
}

void tPatternDialogModel::Refresh() {
  if (SetChanged) SetChanged();
}

void tPatternDialogModel::Toggle(int i) {
  // i indexes the pattern rows from 0. Row uses at(), so an index out of range throws
  // std::out_of_range.
  const int p = Row(i).Pattern;
  if (Working().Choices.Has(p))
    Working().Choices.Exclude(p);
  else
    Working().Choices.Include(p);
  RecountHistOmitted();
  Refresh();
}

void tPatternDialogModel::RecountHistOmitted() {
  // For example, 500 tested draws with 420 in ticked patterns give HistOmitted 80.
  Working().HistOmitted = Working().HistTested - static_cast<std::int32_t>(TickedDraws());
}

double tPatternDialogModel::TickedShare() const {
  double s = 0;
  for (int i = 0; i < PatternCount(); ++i)
    if (Ticked(i)) s += rows_[static_cast<std::size_t>(i)].AllShare;
  return s;
}

std::uint32_t tPatternDialogModel::TickedDraws() const {
  std::uint32_t s = 0;
  for (int i = 0; i < PatternCount(); ++i)
    if (Ticked(i)) s += rows_[static_cast<std::size_t>(i)].Draws;
  return s;
}

std::string tPatternDialogModel::HeadingText(int column) const {
  switch (column) {
    case 1:
      return ColumnTitle();
    case 2:
      return FixedTotals() ? "All*" : "All";
    case 3:
      return "Draws";
    case 4:
      return "- % -";
    default:
      return {};
  }
}

std::string tPatternDialogModel::DrawShareText(std::uint32_t draws) const {
  const std::int32_t inRange = Env().DrawsInRange();
  // Without a loaded history, or with no draws in the range, the text is "n/a", which also avoids
  // dividing by zero.
  if (!HistoryLoaded() || inRange <= 0) return "n/a ";
  return Format("%.1n%% ", {draws * 100.0 / inRange});
}

std::string tPatternDialogModel::CellText(int gridRow, int column) const {
  // With 7 patterns, grid row 0 is the heading, rows 1 to 7 map to rows_[0..6], and row 8 is the
  // totals row.
  if (gridRow == 0) return HeadingText(column);
  const bool totals = IsTotalsRow(gridRow);
  // Rows past the totals row get empty cells.
  if (!totals && !IsPatternRow(gridRow)) return {};
  const double share = totals ? TickedShare() : Row(gridRow - 1).AllShare;
  const std::uint32_t draws = totals ? TickedDraws() : Row(gridRow - 1).Draws;
  switch (column) {
    case 1:
      return totals ? "Selected Total:  " : Row(gridRow - 1).Text;
    case 2:
      return Format("%.1n%% ", {share});
    case 3:
      return HistoryLoaded() ? Format("%d  ", {draws}) : "n/a ";
    case 4:
      return DrawShareText(draws);
    default:
      return {};
  }
}

std::string tPatternDialogModel::AllComboText() const {
  return Format("Blue Column refers to all possible combinations of %d Numbers.", {Working().MaxNumber});
}

std::string tPatternDialogModel::FooterText() const {
  return Format("Green columns refer to %d drawings of %s", {Env().DrawsInRange(), GameName()});
}

bool tPatternDialogModel::CheckOk() {
  {
    tDialogsForCall dialogs(Env().Dialogs);
    // The inner block restores the previous dialogs before the recount, whether the check passes
    // or refuses.
    if (!CheckPatternSet(Working().Choices, all_)) return false;
  }
  RecountHistOmitted();
  return true;
}

void tPatternDialogModel::ForEachDraw(const std::function<void(const std::uint8_t*, int)>& visit) const {
  const tCvh* h = History();
  if (h == nullptr) return;
  const tDrawsView d = DrawsOf(*h);
  if (d.Empty()) return;
  // The range is inclusive at both ends, from d.first to d.last.
  for (int i = d.first; i <= d.last; ++i) visit(d.Main(i), d.mainCount);
}

}  // namespace tavo
