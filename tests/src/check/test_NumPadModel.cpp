#include "check/NumPadModel.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(NumPadModel, CellsAndThePadsSize) {
  const tNumPadModel pad(1, 49, {}, {});
  EXPECT_EQ(pad.PadWidth(), 148);  // five columns
  EXPECT_EQ(pad.PictureWidth(), 175);
  EXPECT_EQ(tNumPadModel::CellRect(0), (tNumPadRect{4, 5, 29, 24}));
  EXPECT_EQ(tNumPadModel::CellRect(49), (tNumPadRect{120, 221, 145, 240}));
  EXPECT_EQ(pad.State(0), tPadCellState::Outside);  // the first column starts with 1
  EXPECT_EQ(pad.FillColor(0), tNumPadModel::kTeal);
  EXPECT_EQ(pad.State(1), tPadCellState::Plain);
  EXPECT_EQ(pad.State(50), tPadCellState::Outside);
  EXPECT_EQ(tNumPadModel(1, 99, {}, {}).PadWidth(), 293);
}

TEST(NumPadModel, HitTest) {
  struct {
    int x, y, number;
  } cases[] = {{4, 5, 0},     {28, 23, 0},  {33, 5, 10},  {2, 2, 0},  // before the first cell
               {30, 26, 0},   // a gap counts for the cell to its left and above
               {35, 30, 11}, {147, 240, 49}, {150, 5, 50},  // a cell outside the field
               {-1, 5, -1}, {5, 246, -1}};                   // outside the client area, row 10
  for (const auto& c : cases) EXPECT_EQ(tNumPadModel::HitTest(c.x, c.y, 295, 247), c.number) << c.x << "," << c.y;
  EXPECT_EQ(tNumPadModel::HitTest(300, 5, 295, 247), -1);
  EXPECT_EQ(tNumPadModel::HitTest(294, 5, 320, 247), 100);  // column 10 is hit, no number
  EXPECT_EQ(tNumPadModel::HitTest(323, 5, 330, 247), -1);   // column 11 is not
}

TEST(NumPadModel, ClicksSelectMoveAndUnselect) {
  tNumPadModel pad(1, 49, {}, {});
  pad.MouseDown(7, false);
  pad.MouseDown(12, true);
  EXPECT_TRUE(pad.Main().Has(7));
  EXPECT_TRUE(pad.Bonus().Has(12));
  EXPECT_EQ(pad.CountLine(), "1/1 Selected");
  // A bonus click on a main number moves it to the bonus numbers, and back.
  pad.MouseDown(7, true);
  EXPECT_FALSE(pad.Main().Has(7));
  EXPECT_TRUE(pad.Bonus().Has(7));
  pad.MouseDown(7, true);
  EXPECT_TRUE(pad.Main().Has(7));
  EXPECT_FALSE(pad.Bonus().Has(7));
  // A plain click on either unselects it.
  pad.MouseDown(7, false);
  pad.MouseDown(12, false);
  EXPECT_TRUE(pad.Main().Empty());
  EXPECT_TRUE(pad.Bonus().Empty());
  // Outside the field nothing happens.
  pad.MouseDown(0, false);
  pad.MouseDown(50, true);
  pad.MouseDown(-1, false);
  EXPECT_TRUE(pad.Main().Empty());
  EXPECT_TRUE(pad.Bonus().Empty());
  EXPECT_EQ(pad.CountLine(), "0/0 Selected");
}

TEST(NumPadModel, LimitsOfTwentyTwoAndFour) {
  tNumPadModel pad(1, 49, {}, {});
  for (int n = 1; n <= 23; ++n) pad.MouseDown(n, false);
  EXPECT_EQ(pad.Main().Count(), 22);
  EXPECT_FALSE(pad.Main().Has(23));  // the 23rd click selects nothing
  for (int n = 30; n <= 34; ++n) pad.MouseDown(n, true);
  EXPECT_EQ(pad.Bonus().Count(), 4);
  EXPECT_FALSE(pad.Bonus().Has(34));  // the 5th bonus click does nothing
  // A full main set takes no bonus number back.
  pad.MouseDown(30, true);
  EXPECT_FALSE(pad.Bonus().Has(30));
  EXPECT_FALSE(pad.Main().Has(30));
  // Counted from the sets: numbers given from outside the field count too.
  tNumberSet main;
  for (int n = 60; n < 82; ++n) main.Include(n);
  tNumPadModel given(1, 49, main, {});
  given.MouseDown(5, false);
  EXPECT_FALSE(given.Main().Has(5));
}

TEST(NumPadModel, TheTwelfthMainNumberStandsInTheSecondLine) {
  tNumPadModel pad(1, 49, {}, {});
  for (int n = 1; n <= 12; ++n) pad.MouseDown(n, false);
  pad.MouseDown(40, true);
  pad.MouseDown(41, true);
  EXPECT_EQ(pad.Line1(), "01-02-03-04-05-06-07-08-09-10-11");
  EXPECT_EQ(pad.Line1().size(), 32u);
  EXPECT_EQ(pad.Line2(), "12");
  EXPECT_EQ(pad.BonusLine(), "40-41");
  EXPECT_EQ(pad.CountLine(), "12/2 Selected");
  pad.Clear();
  EXPECT_EQ(pad.Line1(), "");
  EXPECT_EQ(pad.CountLine(), "0/0 Selected");
}

TEST(NumPadModel, HoverAndReleaseStates) {
  tNumberSet main, bonus;
  main.Include(3);
  bonus.Include(4);
  tNumPadModel pad(1, 49, main, bonus);
  EXPECT_EQ(pad.FillColor(2), 0xDCF8FFu);
  EXPECT_EQ(pad.FillColor(3), 0x3FFFFFu);
  EXPECT_EQ(pad.FillColor(4), 0x0000FFu);
  EXPECT_EQ(pad.NumberColor(4), 0xFFFFFFu);
  pad.MouseMove(2);
  EXPECT_EQ(pad.FillColor(2), 0xC0C0C0u);
  pad.MouseMove(3);
  EXPECT_EQ(pad.FillColor(2), 0xDCF8FFu);
  EXPECT_EQ(pad.FillColor(3), 0x00A5FFu);
  pad.MouseMove(4);
  EXPECT_EQ(pad.FillColor(4), 0x00FF00u);
  EXPECT_EQ(pad.NumberColor(4), 0x000000u);
  pad.MouseLeave();
  EXPECT_FALSE(pad.Hovered(4));
  // The released cell stays in its hover colours until another is released.
  pad.MouseMove(5);
  pad.MouseUp(5);
  EXPECT_EQ(pad.LastReleased(), 5);
  EXPECT_TRUE(pad.Hovered(5));
  EXPECT_EQ(pad.UnderMouse(), -1);
  pad.MouseMove(6);
  EXPECT_TRUE(pad.Hovered(5));
  EXPECT_TRUE(pad.Hovered(6));
  pad.MouseUp(6);
  EXPECT_FALSE(pad.Hovered(5));
  EXPECT_TRUE(pad.Hovered(6));
  EXPECT_EQ(pad.UnderMouse(), 5);
  // Cells outside the field are never hovered.
  pad.MouseMove(0);
  EXPECT_FALSE(pad.Hovered(0));
  EXPECT_EQ(pad.FillColor(0), tNumPadModel::kTeal);
}

}  // namespace
}  // namespace tavo
