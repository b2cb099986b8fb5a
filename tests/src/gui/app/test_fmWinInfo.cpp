/*
 * Tests the Guaranteed Matches window for a wheel definition. The tests check that its labels and
 * table model follow the spin buttons for pick size, numbers and power numbers, and that Tab
 * leaves the table without moving its current cell. They lay out the printed table on a fake
 * device at several fonts and widths and check that it stays between the margins. They also check
 * that Ctrl+P opens the print dialog and that a cancel leaves the config unchanged.
 */
#include "gui/app/fmWinInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "../../app/WheelFixtures.h"
#include "FakePrinter.h"
#include "app/WinInfoModel.h"
#include "gui/common/PrintDocument.h"
#include "gui/uPrintSupport.h"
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
  // 54,264 is the number of ways to pick 6 of 21.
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

  // Raising the power count from 0 reveals the second power label.
  Child<QToolButton>(&form, "scrbPowerNrsUp")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbPowerNrs")->text(), "1");
  EXPECT_TRUE(Child<QLabel>(&form, "lbPwrRight")->isVisible());
  EXPECT_EQ(Child<QLabel>(&form, "lbPwrRight")->text(), "1");
  Child<QToolButton>(&form, "scrbPwrRightDown")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbPwrRight")->text(), "0");
  // Six of the 20 others can be drawn; no ticket then matches all six.
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "0");
  EXPECT_EQ(grid->model()->index(1, 2).data().toString(), "6");
  Child<QToolButton>(&form, "scrBPickSizeUp")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbPickSize")->text(), "7");
  Child<QToolButton>(&form, "scrbNumbersDown")->click();
  EXPECT_EQ(Child<QLabel>(&form, "lbNumbers")->text(), "20");
  // The name follows the spins: pick 7, 20 numbers, and the power count as a suffix.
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
    // Tab takes focus to another control but must not move the table's current cell.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1)) << key;
  }
}

// Prints to nothing. It counts EndDoc so the test can check the job finished exactly once.
class tCountingDocument final : public tPrintDocument {
 public:
  bool BeginDoc() override { return true; }
  void NewPage() override {}
  void EndDoc() override { ++ended; }
  void Abort() override {}
  int ended = 0;
};

// The printed table stays between the margins: in a large font or on narrow paper it is
// set smaller until it fits, every cell whole.
TEST_F(WinInfoWindow, ThePrintedTableStaysOnThePaper) {
  const tWinInfoModel model(test::WheelDef(6, 49));
  struct tCase {
    int font, width;
  };
  // Two fonts on wide paper and two on narrow paper. The narrow width with the large font forces
  // the most shrinking.
  for (const auto [font, width] : {tCase{9, 5100}, tCase{30, 5100}, tCase{16, 2000}, tCase{30, 2000}}) {
    test::tFakePrintDevice device;
    device.Width = width;
    tPrintSettings settings;
    settings.MainFont.Size = font;
    settings.ColHdgFont.Size = font;
    tPrintSupport job;
    job.BeginPrint(device, settings, "Guaranteed Matches", nullptr, settings.MainFont, settings.MainFont);
    tCountingDocument document;
    PrintWinInfo(job, document, model, "Guaranteed Matches");
    EXPECT_EQ(document.ended, 1);
    // Skips the heading area above the body. With DpiY 600, for example, the body starts 450 units
    // below the top margin.
    const int bodyTop = job.mtop + job.DpiY * 3 / 4;
    std::vector<std::string> texts;
    for (const test::tDrawOp& op : device.Paper.Ops) {
      if (op.Y1 < bodyTop || op.Kind == test::tDrawOp::kImage) continue;
      int right = op.X2;
      if (op.Kind == test::tDrawOp::kText) {
        device.Paper.SetFont(op.Font);
        // A text op holds only its start point, so its right edge is measured with the op's own
        // font.
        right = op.X1 + device.Paper.TextWidth(op.Text);
        texts.push_back(op.Text);
      }
      EXPECT_GE(std::min(op.X1, op.X2), job.mleft) << font << "/" << width << " " << op.Text;
      EXPECT_LE(std::max(op.X1, right), job.mRight) << font << "/" << width << " " << op.Text;
    }
    // Shrinking must not drop or cut any cell: every cell's text appears among the drawn texts.
    for (int row = 0; row < model.RowCount(); ++row)
      for (int col = 0; col < model.ColCount(); ++col)
        EXPECT_NE(std::find(texts.begin(), texts.end(), model.Cell(col, row)), texts.end())
            << font << " " << model.Cell(col, row);
  }
}

TEST_F(WinInfoWindow, CtrlPOpensThePrintDialogAndACancelPrintsNothing) {
  int dialogs = 0;
  test::OnNextModal([&](QWidget* shown) {
    EXPECT_EQ(shown->objectName(), "TWinInfoForm");
    // Queued before Ctrl+P, inside the form's action, so it catches the print dialog. Closing the
    // form afterwards ends Execute.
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
  // A cancelled dialog leaves no printer section in the config.
  EXPECT_FALSE(env.Config().SectionExists(kPrinterSection));
}

}  // namespace
}  // namespace tavo
