// The neighbour, last-digit, first-digit and multiples dialogs driven as a user would:
// each opens on a new record with its proposal ticked, its grid has U rows and the fixed
// totals row (395 pixels wide, 415 with a scroll bar), clicks tick rows, Default ticks the
// proposal again, and F1 opens the kind's help topic.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "gui/filterui/fmFlt1stDig.h"
#include "gui/filterui/fmFltMultiples.h"
#include "gui/filterui/fmFltNeighbor.h"
#include "gui/filterui/fmfltLastDig.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::Members;
using test::RunDialog;

// Reads the check state of column 0, where each pattern row keeps its tick; only Qt::Checked
// counts, so a partial state reads as unticked.
bool Ticked(QTableView* view, int row) {
  return view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Opens the kind's own window for the record.
bool Execute(tFilterRec& f, const tFilterDialogEnv& env, std::function<void(TGroupPatternForm*)> act) {
  // Each kind has its own form class and static Execute; any kind other than the first three falls
  // through to the multiples form.
  switch (f.FilterType) {
    case ftNeighbors:
      return RunDialog<TNhbFilterForm>([&] { return TNhbFilterForm::Execute(f, env); }, act);
    case ftLastDig:
      return RunDialog<tLastDigitForm>([&] { return tLastDigitForm::Execute(f, env); }, act);
    case ftFirstDig:
      return RunDialog<TFirstDigitForm>([&] { return TFirstDigitForm::Execute(f, env); }, act);
    default:
      return RunDialog<tMultiplesForm>([&] { return tMultiplesForm::Execute(f, env); }, act);
  }
}

class GroupForms : public ::testing::Test {
 protected:
  // Records every help context the forms request, so a test can check that F1 asked for exactly
  // the kind's topic once.
  GroupForms() { env_.Help = [this](int context) { help_.push_back(context); }; }

  ScopedFormatSettings format_{test::EnglishFormat()};
  tRecordingDialogs dialogs_;
  test::tScopedDialogs scoped_{&dialogs_};
  tFilterDialogEnv env_ = test::EnvWith(test::Canada649(), 49);
  std::vector<int> help_;
};

TEST_F(GroupForms, EachOpensWithItsProposalTicked) {
  struct tCase {
    tFiltType kind;
    const char* title;
    const char* column;
    const char* hint;
    int help;
    const char* shot;
  };
  // Each row gives the title, the heading of grid column 1, the Default button's tooltip, the help
  // context F1 must request, and the screenshot name.
  const tCase cases[] = {
      {ftNeighbors, "5. Neighboring Numbers Filter", "  Neighbors", "Set recommended settings.", 10620,
       "fmFltNeighbor"},
      {ftLastDig, "6. Last Digits Filter", " Last Digits", "Set Recomended Settings", 10625, "fmfltLastDig"},
      {ftFirstDig, "7. First Digits Filter", " First Digits", "Set recommended settings.", 10630, "fmFlt1stDig"},
      {ftMultiples, "8. Multiple Numbers Filter", " Repeated Multiples", "Set recommended settings.", 10635,
       "fmFltMultiples"},
  };
  for (const tCase& c : cases) {
    // help_ is shared by every pass of the loop, so it is emptied before each kind.
    help_.clear();
    tFilterRec f = NewFilterRec(c.kind, 6, 49, 13983816);
    tNumberSet proposed;
    // The proposal is computed inside the script from the form's own sampled counts and is later
    // compared with the record that OK saved.
    const bool ok = Execute(f, env_, [&](TGroupPatternForm* w) {
      test::CheckModel(w->grid->model());
      test::CheckModel(w->gridTotals->model());
      EXPECT_EQ(w->windowTitle(), c.title);
      EXPECT_EQ(w->grid->model()->headerData(1, Qt::Horizontal).toString(), c.column);
      EXPECT_EQ(w->grid->model()->headerData(2, Qt::Horizontal).toString(), "All*");
      EXPECT_EQ(w->btnDefault->toolTip(), c.hint);
      // Pick 6: 11 pattern rows, the heading and the totals row: 13 rows, no scroll bar.
      EXPECT_EQ(w->grid->model()->rowCount(), 11);
      EXPECT_FALSE(w->grid->verticalScrollBar()->isVisible());
      EXPECT_EQ(w->grid->width(), 395);
      EXPECT_TRUE(w->lbFooter->isVisible());
      EXPECT_EQ(w->lbAllCombo->text(), "Blue Column refers to of all possible combinations of 49 Numbers.");
      const tGroupPatternFilterModel& m = w->GroupModel();
      proposed = GroupPatternProposal(m.Data()->SampledCounts());
      EXPECT_FALSE(proposed.Empty());
      // A row is ticked exactly when its pattern is in the proposal, so a new record opens with
      // only the proposal ticked.
      for (int row = 0; row < 11; ++row) EXPECT_EQ(Ticked(w->grid, row), proposed.Has(m.Row(row).Pattern)) << row;
      test::Screenshot(w, c.shot);
      // F1 should reach env_.Help with the kind's context; help_ is checked after the dialog
      // closes.
      QTest::keyClick(w, Qt::Key_F1);
      QTest::mouseClick(w->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(ok) << c.title;
    // OK stores the ticked patterns as the record's choices and sets HistTested to the number of
    // draws in the history's range.
    EXPECT_EQ(f.Choices, proposed);
    EXPECT_EQ(f.HistTested, test::Canada649().Cvh().DrawsInRange());
    EXPECT_EQ(help_, std::vector<int>{c.help});
  }
}

TEST_F(GroupForms, GridsOfPicksThreeAndTen) {
  for (tFiltType kind : {ftNeighbors, ftLastDig, ftFirstDig, ftMultiples}) {
    tFilterRec three = NewFilterRec(kind, 3, 49, 18424);
    // EnvWithout(49) opens the forms with no history; these scripts only check the layout and then
    // cancel.
    Execute(three, test::EnvWithout(49), [&](TGroupPatternForm* w) {
      EXPECT_EQ(w->grid->model()->rowCount(), 3);
      EXPECT_EQ(w->gridTotals->model()->rowCount(), 1);
      EXPECT_TRUE(w->gridTotals->isVisible());
      EXPECT_FALSE(w->grid->verticalScrollBar()->isVisible());
      EXPECT_EQ(w->grid->width(), 395);
      EXPECT_EQ(w->gridTotals->width(), 395);
      const int rowHeight = w->grid->verticalHeader()->defaultSectionSize();
      // With three pattern rows the viewport is exactly three default rows tall, so nothing
      // scrolls and the grid keeps its 395-pixel width.
      EXPECT_EQ(w->grid->viewport()->height(), 3 * rowHeight);
      EXPECT_EQ(w->grid->columnWidth(1), 190);
      // The footer is hidden at pick 3, while the pick-6 test expects it shown.
      EXPECT_FALSE(w->lbFooter->isVisible());
      if (kind == ftNeighbors) test::Screenshot(w, "fmFltNeighbor_Pick3");
      QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    });
    tFilterRec ten = NewFilterRec(kind, 10, 49, 1000);
    Execute(ten, test::EnvWithout(49), [&](TGroupPatternForm* w) {
      // Pick 10 gives 41 pattern rows, too many to fit, so a vertical scroll bar appears and both
      // grids widen from 395 to 415 pixels.
      EXPECT_EQ(w->grid->model()->rowCount(), 41);
      EXPECT_TRUE(w->grid->verticalScrollBar()->isVisible());
      EXPECT_EQ(w->grid->width(), 415);
      EXPECT_EQ(w->gridTotals->width(), 415);
      // The totals row stays visible below the scrolling rows.
      EXPECT_TRUE(w->gridTotals->isVisible());
      // The totals grid must start at or below the bottom edge of the scrolling grid, so the two
      // never overlap.
      EXPECT_GE(w->gridTotals->y(), w->grid->y() + w->grid->height());
      EXPECT_EQ(w->gridTotals->model()->index(0, 1).data().toString(), "Selected Total:  ");
      // The last row, index 40, shows its pattern as bold HTML with the surrounding padding kept.
      EXPECT_EQ(w->grid->model()->index(40, 1).data().toString(), "  <b>(3+3+2+2)</b> ");
      if (kind == ftNeighbors) test::Screenshot(w, "fmFltNeighbor_Pick10");
      QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    });
  }
}

TEST_F(GroupForms, ClicksAndDefault) {
  tFilterRec f = NewFilterRec(ftFirstDig, 6, 49, 1000);
  // kPatternRowToIndex maps grid row 9, the tenth row, to the pattern value stored in Choices.
  const int row10 = kPatternRowToIndex[9];
  f.Choices.Include(row10);  // an edited filter: no proposal when it opens
  tNumberSet proposed;
  const bool ok = Execute(f, env_, [&](TGroupPatternForm* w) {
    // Because the record already holds a choice, the form shows that choice instead of the
    // proposal.
    EXPECT_TRUE(Ticked(w->grid, 9));
    // Column 2 of the totals row is saved so the test can show that the next click changes it.
    const QString total = w->gridTotals->model()->index(0, 2).data().toString();
    // A click on column 1 of a row also ticks it, not only a click on the check column.
    test::ClickCell(w->grid, 1, 1);
    EXPECT_TRUE(Ticked(w->grid, 1));
    EXPECT_NE(w->gridTotals->model()->index(0, 2).data().toString(), total);
    // A click on the check column of a ticked row unticks it.
    test::ClickCell(w->grid, 9, 0);
    EXPECT_FALSE(Ticked(w->grid, 9));
    // Default discards the user's edits and ticks exactly the proposal again.
    QTest::mouseClick(w->btnDefault, Qt::LeftButton);
    proposed = GroupPatternProposal(w->GroupModel().Data()->SampledCounts());
    for (int row = 0; row < 11; ++row)
      EXPECT_EQ(Ticked(w->grid, row), proposed.Has(w->GroupModel().Row(row).Pattern)) << row;
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  // The choices hold only the proposal, so the edits to rows 1 and 9 did not survive Default.
  EXPECT_EQ(f.Choices, proposed);
}

}  // namespace
}  // namespace tavo
