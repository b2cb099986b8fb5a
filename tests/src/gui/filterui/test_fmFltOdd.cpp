// The odd/even and low/high dialogs driven as a user would: the proposal ticked on
// opening, clicks on pattern rows and on the totals row, the OK check's message, Escape.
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
#include "gui/filterui/fmFltLow.h"
#include "gui/filterui/fmFltOdd.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::Members;
using test::RunDialog;

// Reads the model's display text, not the painted view; several texts end in spaces, and the
// expected strings must include them.
QString Cell(QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

// Check boxes live in column 0, so a row counts as ticked when that cell's check state is Checked.
bool Ticked(QTableView* view, int row) {
  return view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// scoped_ is given the address of dialogs_, so it is declared after it. The environment carries a
// draw history over 49 numbers.
class OddForm : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
  tRecordingDialogs dialogs_;
  test::tScopedDialogs scoped_{&dialogs_};
  tFilterDialogEnv env_ = test::EnvWith(test::Canada649(), 49);
};

TEST_F(OddForm, FreshRecordOpensWithTheProposalTicked) {
  tFilterRec f = NewFilterRec(ftOdd, 6, 49, 13983816);
  const bool ok = RunDialog<TOddFilterForm>([&] { return TOddFilterForm::Execute(f, env_); }, [&](TOddFilterForm* form) {
    test::CheckModel(form->grid->model());
    EXPECT_EQ(form->windowTitle(), "2. Odd/Even Numbers Filter");
    EXPECT_EQ(form->grid->model()->rowCount(), 8);  // patterns 0 to 6 and the totals row
    EXPECT_EQ(form->grid->model()->headerData(1, Qt::Horizontal).toString(), "  Odd/Even Pattern");
    EXPECT_EQ(form->grid->model()->headerData(2, Qt::Horizontal).toString(), "All");
    for (int row = 0; row < 7; ++row) EXPECT_EQ(Ticked(form->grid, row), row >= 2 && row <= 4) << row;
    EXPECT_EQ(Cell(form->grid, 7, 1), "Selected Total:  ");
    // The patterns with 2, 3 or 4 odd numbers hold C(25,2)C(24,4) + C(25,3)C(24,3) +
    // C(25,4)C(24,2) = 11,334,400 of the 13,983,816 combinations, which rounds to 81.1%.
    EXPECT_EQ(Cell(form->grid, 7, 2), "81.1% ");
    EXPECT_EQ(form->lbAllCombo->text(), "Blue Column refers to all possible combinations of 49 Numbers.");
    EXPECT_TRUE(form->lbFooter->isVisible());
    EXPECT_TRUE(form->lbFooter->text().startsWith("Green columns refer to "));
    EXPECT_EQ(form->btnDefault->toolTip(), "Set recommended settings.");
    // As high as its rows: no scroll bar for 9 rows.
    EXPECT_FALSE(form->grid->verticalScrollBar()->isVisible());
    test::Screenshot(form, "fmFltOdd");
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Members(f.Choices), (std::vector<int>{2, 3, 4}));
  // When OK is accepted with a history, the dialog stores how many draws it tested and how many
  // the patterns omit.
  EXPECT_EQ(f.HistTested, test::Canada649().Cvh().DrawsInRange());
  EXPECT_GT(f.HistOmitted, 0);
}

TEST_F(OddForm, ClicksTickPatternRowsOnly) {
  tFilterRec f = NewFilterRec(ftOdd, 6, 49, 1000);
  f.Choices.Include(3);
  const bool ok = RunDialog<TOddFilterForm>([&] { return TOddFilterForm::Execute(f, env_); }, [&](TOddFilterForm* form) {
    // Column 3 is a draw column; its total changes when the ticked patterns change.
    const QString total = Cell(form->grid, 7, 3);
    test::ClickCell(form->grid, 5, 2);  // pattern 5, on its share
    EXPECT_TRUE(Ticked(form->grid, 5));
    EXPECT_NE(Cell(form->grid, 7, 3), total);
    test::ClickCell(form->grid, 3, 0);  // pattern 3, on its check box
    EXPECT_FALSE(Ticked(form->grid, 3));
    const QString before = Cell(form->grid, 7, 2);
    test::ClickCell(form->grid, 7, 1);  // the totals row does nothing
    EXPECT_EQ(Cell(form->grid, 7, 2), before);
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  // Pattern 3 was unticked and 5 ticked, so only 5 is stored.
  EXPECT_EQ(Members(f.Choices), (std::vector<int>{5}));
}

TEST_F(OddForm, OkWithNoPatternTickedTellsTheUserAndStaysOpen) {
  tFilterRec f = NewFilterRec(ftOdd, 6, 49, 1000);
  f.Choices.Include(3);
  const bool ok = RunDialog<TOddFilterForm>([&] { return TOddFilterForm::Execute(f, env_); }, [&](TOddFilterForm* form) {
    // A click anywhere on a pattern row toggles its tick, so this unticks the only pattern.
    test::ClickCell(form->grid, 3, 1);
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(dialogs_.Messages.size(), 1u);
    EXPECT_EQ(dialogs_.Messages[0].Text,
              "With no patterns checked, this filter will eliminate all combinations. Please select at least one "
              "pattern.");
    // Default restores the proposal, patterns 2 to 4, which lets the next OK pass.
    QTest::mouseClick(form->btnDefault, Qt::LeftButton);
    EXPECT_TRUE(Ticked(form->grid, 2));
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Members(f.Choices), (std::vector<int>{2, 3, 4}));
}

TEST_F(OddForm, WithoutHistoryTheDrawColumnsAreNotAvailable) {
  env_ = test::EnvWithout(49);
  tFilterRec f = NewFilterRec(ftOdd, 6, 49, 1000);
  RunDialog<TOddFilterForm>([&] { return TOddFilterForm::Execute(f, env_); }, [&](TOddFilterForm* form) {
    // Without a history the draw columns 3 and 4 show n/a in every pattern row.
    EXPECT_EQ(Cell(form->grid, 0, 3), "n/a ");
    EXPECT_EQ(Cell(form->grid, 0, 4), "n/a ");
    EXPECT_FALSE(form->lbFooter->isVisible());
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
  });
}

TEST_F(OddForm, LowDialogTitleHelpAndEscape) {
  std::vector<int> help;
  env_.Help = [&](int context) { help.push_back(context); };
  tFilterRec f = NewFilterRec(ftLow, 6, 49, 1000);
  const tFilterRec before = f;
  const bool ok = RunDialog<TLowFilterForm>([&] { return TLowFilterForm::Execute(f, env_); }, [&](TLowFilterForm* form) {
    EXPECT_EQ(form->windowTitle(), "3. Low/High Numbers Filter");
    EXPECT_EQ(form->grid->model()->headerData(1, Qt::Horizontal).toString(), "  Pattern (Low = 01-25)");
    EXPECT_EQ(form->btnDefault->toolTip(), "Set recommended Settings.");
    test::Screenshot(form, "fmFltLow");
    // F1 on the form records the low/high help context, 10610.
    QTest::keyClick(form, Qt::Key_F1);
    test::ClickCell(form->grid, 0, 1);
    // Escape cancels even after the click on row 0, so f stays as it was.
    QTest::keyClick(form->btnOK, Qt::Key_Escape);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(f, before);
  EXPECT_EQ(help, std::vector<int>{10610});
}

}  // namespace
}  // namespace tavo
