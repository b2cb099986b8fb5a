// The frame's windows on test kinds: a pattern dialog with many patterns (as the kinds 5
// to 8 have), whose grid scrolls beyond 13 rows while the totals row stays fixed at the
// bottom, a short grid as high as its rows, and a dialog with a button of its own.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "FilterDialogTestSupport.h"
#include "FilterUiTestSupport.h"
#include "GuiTest.h"
#include "TestSupport.h"
#include "core/Format.h"
#include "filterui/CutFilterModel.h"
#include "gui/filterui/PatternDialogForm.h"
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

// A dialog of the frame with a button of its own and no reaction to Escape, as the
// force-numbers dialog has.
class tOwnButtonForm final : public TFilterDialogForm {
 public:
  explicit tOwnButtonForm(tFilterDialogModel& model) : TFilterDialogForm(model) {
    btnClear = new QPushButton("Clear");
    Body()->addWidget(new QLabel("Accept ONLY combinations that contain", this));
    FinishLayout(QString(), btnClear);
    UseRedPanels();
  }
  QPushButton* btnClear;

 protected:
  void ShowModel() override {}
  bool EscapeCancels() const override { return false; }
};

TEST_F(PatternForm, OwnButtonAndEscapeIgnored) {
  tFilterRec f = NewFilterRec(ftKeepEveryNth, 6, 49, 1000);
  tCutFilterModel model(f, test::EnvWithout(49));
  tOwnButtonForm form(model);
  const bool ok = test::RunDialog<TFilterDialogForm>([&] { return form.Run(f); }, [&](TFilterDialogForm* base) {
    auto* w = static_cast<tOwnButtonForm*>(base);
    EXPECT_EQ(w->btnDefault, nullptr);
    EXPECT_TRUE(w->btnClear->isVisible());
    EXPECT_LT(w->btnClear->x(), w->btnOK->x());
    QTest::keyClick(w->btnOK, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    test::Screenshot(w, "FilterDialogForm_OwnButton");
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace tavo
