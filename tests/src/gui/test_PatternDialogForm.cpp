// The pattern dialogs' window on a test kind with many patterns (as the kinds 5 to 8
// have): the grid scrolls beyond 13 rows while the totals row stays fixed at the bottom,
// and a short grid is as high as its rows.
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
#include "TestSupport.h"
#include "core/Format.h"
#include "gui/PatternDialogForm.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

// Kind 5 stands in for the kinds with a fixed totals row; n patterns of equal share.
class tManyPatterns final : public tPatternDialogModel {
 public:
  tManyPatterns(const tFilterRec& f, const tFilterDialogEnv& env, int n) : tPatternDialogModel(f, env), n_(n) {}
  bool FixedTotals() const override { return true; }
  std::string AllComboText() const override {
    return Format("Blue Column refers to of all possible combinations of %d Numbers.", {Working().MaxNumber});
  }

 protected:
  void BuildRows(std::vector<tPatternRow>& rows) override {
    for (int p = 0; p < n_; ++p) rows.push_back({p, Format("<b>(%d)</b> [05-06]", {p}), 100.0 / n_, 0});
  }
  std::string ColumnTitle() const override { return "  Neighbors"; }
  void Propose() override { Working().Choices.Include(0); }

 private:
  int n_;
};

class PatternForm : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
  const TPatternDialogForm::tWidths widths_ = {20, 190, 60, 60, 60};
};

TEST_F(PatternForm, ManyRowsScrollAndTheTotalsRowStays) {
  tFilterRec f = NewFilterRec(ftNeighbors, 10, 49, 1000);
  tManyPatterns model(f, test::EnvWithout(49), 26);
  TPatternDialogForm form(model, widths_, "Set recommended settings.");
  const bool ok = test::RunDialog<TPatternDialogForm>([&] { return form.Run(f); }, [&](TPatternDialogForm* w) {
    test::CheckModel(w->grid->model());
    ASSERT_NE(w->gridTotals, nullptr);
    test::CheckModel(w->gridTotals->model());
    EXPECT_EQ(w->grid->model()->rowCount(), 26);
    EXPECT_EQ(w->gridTotals->model()->rowCount(), 1);
    EXPECT_EQ(w->gridTotals->model()->index(0, 1).data().toString(), "Selected Total:  ");
    EXPECT_EQ(w->grid->model()->headerData(2, Qt::Horizontal).toString(), "All*");
    EXPECT_TRUE(w->grid->verticalScrollBar()->isVisible());
    // Heading, 11 pattern rows and the totals row: 13 rows in all.
    const int rowHeight = w->grid->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(w->grid->viewport()->height(), 11 * rowHeight);
    EXPECT_EQ(w->gridTotals->width(), w->grid->width());
    EXPECT_EQ(w->lbAllCombo->text(), "Blue Column refers to of all possible combinations of 49 Numbers.");
    // The pattern texts are left-aligned in these kinds.
    EXPECT_EQ(w->grid->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    test::Screenshot(w, "PatternDialogForm_Scrolling");
    w->grid->scrollToBottom();
    test::ClickCell(w->grid, 25, 1);
    EXPECT_EQ(w->gridTotals->model()->index(0, 2).data().toString(), "7.7% ");
    test::ClickCell(w->gridTotals, 0, 1);  // the totals row takes no click
    EXPECT_EQ(w->gridTotals->model()->index(0, 2).data().toString(), "7.7% ");
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(test::Members(f.Choices), (std::vector<int>{0, 25}));
}

TEST_F(PatternForm, AShortGridIsAsHighAsItsRows) {
  tFilterRec f = NewFilterRec(ftNeighbors, 3, 49, 1000);
  tManyPatterns model(f, test::EnvWithout(49), 3);
  TPatternDialogForm form(model, widths_, "Set recommended settings.");
  test::RunDialog<TPatternDialogForm>([&] { return form.Run(f); }, [&](TPatternDialogForm* w) {
    EXPECT_FALSE(w->grid->verticalScrollBar()->isVisible());
    const int rowHeight = w->grid->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(w->grid->viewport()->height(), 3 * rowHeight);
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
  });
}

}  // namespace
}  // namespace tavo
