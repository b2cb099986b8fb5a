#include "gui/app/fmWinInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "../../app/WheelFixtures.h"
#include "GuiTest.h"
#include "WorkflowTestSupport.h"

namespace tavo {
namespace {

using test::Child;

class WinInfoWindow : public ::testing::Test {
 protected:
  test::tWorkflowEnv env;
};

TEST_F(WinInfoWindow, SpinsAndTheTable) {
  TWinInfoForm form(test::WheelDef(6, 21));
  form.show();
  auto* grid = Child<QTableView>(&form, "WinGrid");
  test::CheckModel(grid->model());
  EXPECT_EQ(form.windowTitle(), "Guaranteed Matches");
  EXPECT_EQ(Child<QLabel>(&form, "lbWheelName")->text(), "Full Wheel 66021");
  EXPECT_EQ(Child<QLabel>(&form, "lbTotalComb")->text(), "Total Combinations: 54,264 (54.3 Thousand)");
  EXPECT_FALSE(Child<QLabel>(&form, "lbPwrRight")->isVisible());
  EXPECT_EQ(grid->model()->columnCount(), 6);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "Match 6 ");
  EXPECT_EQ(grid->model()->index(1, 0).data().toString(), " 6");
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "1");
  EXPECT_EQ(grid->model()->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
            Qt::AlignRight);
  EXPECT_GT(grid->columnWidth(5), grid->columnWidth(1));  // the columns grow to the right
  test::Screenshot(&form, "WinInfo");

  Child<QToolButton>(&form, "scrbPowerNrsUp")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbPowerNrs")->text(), "1");
  EXPECT_TRUE(Child<QLabel>(&form, "lbPwrRight")->isVisible());
  EXPECT_EQ(Child<QLabel>(&form, "lbPwrRight")->text(), "1");
  Child<QToolButton>(&form, "scrbPwrRightDown")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbPwrRight")->text(), "0");
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "- ");
  Child<QToolButton>(&form, "scrBPickSizeUp")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbPickSize")->text(), "7");
  Child<QToolButton>(&form, "scrbNumbersDown")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbNumbers")->text(), "20");
  EXPECT_EQ(Child<QLabel>(&form, "lbWheelName")->text(), "Full Wheel 77020-1");
  test::Screenshot(&form, "WinInfoPower");
}

// Arrows move within the table, Tab and Shift+Tab to the next control.
TEST_F(WinInfoWindow, TabLeavesTheTable) {
  TWinInfoForm form(test::WheelDef(6, 21));
  form.show();
  auto* grid = Child<QTableView>(&form, "WinGrid");
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    ASSERT_TRUE(test::Activate(grid));
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, key);
    EXPECT_NE(QApplication::focusWidget(), grid) << key;
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1)) << key;
  }
}

TEST_F(WinInfoWindow, CtrlPOpensThePrintDialogAndACancelPrintsNothing) {
  int dialogs = 0;
  test::OnNextModal([&](QWidget* shown) {
    EXPECT_EQ(shown->objectName(), "TWinInfoForm");
    test::OnNextModal([&](QWidget* print) {
      ++dialogs;
      EXPECT_EQ(print->objectName(), "TPrintDialogForm");
      EXPECT_EQ(print->windowTitle(), "Print Win Information");
      Child<QPushButton>(print, "BtnCancel")->click();
      shown->close();
    });
    ASSERT_TRUE(test::Activate(Child<QTableView>(shown, "WinGrid")));
    QTest::keyClick(Child<QTableView>(shown, "WinGrid"), Qt::Key_P, Qt::ControlModifier);
  });
  TWinInfoForm::Execute(test::WheelDef(3, 10));
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(env.Config().SectionExists(kPrinterSection));
}

}  // namespace
}  // namespace tavo
