/*
 * Drives the force-numbers model the way a dialog would. A fixture builds a fresh forced-number
 * record tied to the wheel from test::TwelveOf49(), in a 49-number environment whose messages are
 * recorded. Each test builds a model from that record, calls Open first, then feeds it mouse
 * events, bound-button presses and typed text. The checks cover pad geometry and hit testing, the
 * pick range and cell colours, and how picks limit At Least and At Most through c, the smaller of
 * the pick count and k. They also cover what Ok returns and copies back, and the back-test effect
 * on a history.
 */
#include <gtest/gtest.h>

#include "FilterUiTestSupport.h"
#include "RecordingDialogs.h"
#include "TestSupport.h"
#include "core/Format.h"
#include "engine/uBacktest.h"
#include "engine/uWheel.h"
#include "filterui/ForceNumbersModel.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::Members;
using tModel = tForceNumbersModel;

// The centre of a number's cell.
std::pair<int, int> Centre(int n) {
  // Integer division rounds the midpoint down: for cell 0, {4, 5, 29, 24} gives (16, 14), well
  // inside the cell on both axes.
  const tModel::tCellRect r = tModel::CellRect(n);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

class ForceNumbers : public ::testing::Test {
 protected:
  ForceNumbers() : wheel_(test::TwelveOf49()) {
    env_ = test::EnvWithout(49);
    // Pointing Dialogs at the recorder lets OkRulesAndMessages read back the text and icon of each
    // message that Ok shows.
    env_.Dialogs = &dialogs_;
  }
  tFilterRec Fresh() {
    tFilterRec f = NewFilterRec(ftForced, 6, 49, 924);
    // The record's Owner is the fixture's wheel; in these tests 3, 7, 11, 12, 19, 23 and 45 can be
    // picked and 4 cannot.
    f.Owner = &wheel_;
    return f;
  }
  void Click(tModel& m, int n) {
    const auto [x, y] = Centre(n);
    m.MouseDown(x, y);
    m.MouseUp(x, y);
  }

  // Declared first, so the English number format is in force before the other members are built
  // and until after they are destroyed; CountText and the effect share depend on it.
  ScopedFormatSettings format_{test::EnglishFormat()};
  tFilteredWheel wheel_;
  tRecordingDialogs dialogs_;
  tFilterDialogEnv env_;
};

TEST_F(ForceNumbers, PadGeometry) {
  // The expected rectangles fit a grid of 29-pixel columns and 24-pixel rows starting at (4, 5),
  // ten numbers per column. 57 is in column 5, row 7, so its left edge is 4 + 5 × 29 = 149 and its
  // top is 5 + 7 × 24 = 173; each cell is 25 by 19.
  EXPECT_EQ(tModel::CellRect(0), (tModel::tCellRect{4, 5, 29, 24}));
  EXPECT_EQ(tModel::CellRect(57), (tModel::tCellRect{149, 173, 174, 192}));
  // The text starts 5 pixels right of and 3 pixels below the cell's corner.
  EXPECT_EQ(tModel::TextX(57), 154);
  EXPECT_EQ(tModel::TextY(57), 176);
  struct tCase {
    int x, y, n;
  };
  // (3, 5) and (4, 4) are one pixel left of and above cell 0. (100, 244) lies in the gap under
  // cell 39's rectangle (221 to 240) yet still maps to 39, so hit testing uses the full 29 by 24
  // pitch. (323, 100) is the first pixel of column 11 and (100, 253) lies in row 10, both past the
  // last column 10 and row 9.
  const tCase cases[] = {{4, 5, 0},      {3, 5, -1},      {4, 4, -1},     {33, 29, 11},  {28, 23, 0},
                         {149, 173, 57}, {294, 240, 109}, {323, 100, -1}, {100, 244, 39}, {100, 253, -1}};
  for (const tCase& c : cases) EXPECT_EQ(tModel::NumberAt(c.x, c.y), c.n) << c.x << "," << c.y;
}

TEST_F(ForceNumbers, WithoutAHistoryThePadShowsLowRangeToMPlusOne) {
  tModel m(Fresh(), env_);
  m.Open();
  EXPECT_FALSE(m.HasDefault());
  EXPECT_EQ(m.RangeLow(), 1);
  EXPECT_EQ(m.RangeHigh(), 50);
  // Reaching 50 needs six columns holding 0 to 59: five 29-pixel pitches plus 32 for the last
  // column.
  EXPECT_EQ(m.PadWidth(), 29 * 5 + 32);
  // 0 is below RangeLow and 51 is above RangeHigh, so neither is shown; a hidden cell still
  // reports the teal background.
  EXPECT_FALSE(m.CellLook(0).Shown);
  EXPECT_FALSE(m.CellLook(51).Shown);
  EXPECT_EQ(m.CellLook(51).Background, padcolors::kTeal);
  for (int n = 1; n <= 50; ++n) {
    const tModel::tCellLook look = m.CellLook(n);
    EXPECT_TRUE(look.Shown);
    const bool wheel = m.Selectable(n);
    EXPECT_EQ(look.Background, wheel ? padcolors::kSelectable : padcolors::kWhite) << n;
    EXPECT_EQ(look.Text, wheel ? padcolors::kBlack : padcolors::kGrey) << n;
  }
  EXPECT_TRUE(m.Selectable(3));
  EXPECT_FALSE(m.Selectable(4));
  // A new filter: at least 0, at most k, nothing picked.
  EXPECT_EQ(m.Low(), 0);
  EXPECT_EQ(m.High(), 6);
  EXPECT_EQ(m.CountText(), "0 Selected");
  EXPECT_FALSE(m.EffectVisible());
}

TEST_F(ForceNumbers, TheRangeFollowsTheSettingsAndTheHistory) {
  env_.LowRange = 0;
  env_.HighRanges[3] = 80;  // pick 6
  tModel wide(Fresh(), env_);
  wide.Open();
  EXPECT_EQ(wide.RangeLow(), 0);
  EXPECT_EQ(wide.RangeHigh(), 80);
  env_.HighRanges[3] = 120;
  tModel capped(Fresh(), env_);
  capped.Open();
  EXPECT_EQ(capped.RangeHigh(), 99);
  // With a history: 1 to its pool size.
  tFilterDialogEnv withHistory = test::EnvWith(test::Canada649());
  // A history overrides the settings: the range runs from 1 to the history's pool size, 49 here,
  // and the effect panel becomes visible.
  tModel m(Fresh(), withHistory);
  m.Open();
  EXPECT_EQ(m.RangeLow(), 1);
  EXPECT_EQ(m.RangeHigh(), 49);
  EXPECT_TRUE(m.EffectVisible());
  EXPECT_EQ(m.LottoText(), "Effects of this filter on " + test::Canada649().Cvh().GameName() + ".");
}

TEST_F(ForceNumbers, ClicksPickAndUnpickTheWheelsNumbersOnly) {
  tModel m(Fresh(), env_);
  int changes = 0;
  m.Changed = [&] { ++changes; };
  m.Open();
  Click(m, 23);
  Click(m, 7);
  Click(m, 45);
  EXPECT_EQ(m.PickedList(), (std::vector<int>{7, 23, 45}));
  EXPECT_EQ(m.CountText(), "3 Selected");
  EXPECT_EQ(m.CellLook(7).Background, padcolors::kPicked);
  // A grey number, a number outside the range and a point beside the cells change nothing.
  const std::vector<int> before = m.PickedList();
  // 4 is in range but not on the wheel, and 0 is below the range. Both bare MouseDown calls land
  // outside every cell: (2, 2) is left of and above cell 0, and the other point is past the pad's
  // right edge.
  Click(m, 4);
  Click(m, 0);
  m.MouseDown(2, 2);
  m.MouseDown(m.PadWidth() + 10, 30);
  EXPECT_EQ(m.PickedList(), before);
  // A second click unpicks.
  Click(m, 23);
  EXPECT_EQ(m.PickedList(), (std::vector<int>{7, 45}));
  EXPECT_EQ(Members(m.Working().Choices), (std::vector<int>{7, 45}));
  EXPECT_GT(changes, 0);
  m.Clear();
  EXPECT_EQ(m.CountText(), "0 Selected");
  EXPECT_TRUE(m.Working().Choices.Empty());
  EXPECT_FALSE(m.Highlighted(45));
}

TEST_F(ForceNumbers, MouseHighlight) {
  tModel m(Fresh(), env_);
  m.Open();
  auto [x3, y3] = Centre(3);
  auto [x7, y7] = Centre(7);
  m.MouseMove(x3, y3);
  EXPECT_TRUE(m.Highlighted(3));
  EXPECT_EQ(m.CellLook(3).Background, padcolors::kSilver);
  m.MouseMove(x7, y7);
  EXPECT_FALSE(m.Highlighted(3));
  EXPECT_TRUE(m.Highlighted(7));
  m.MouseLeave();
  EXPECT_FALSE(m.Highlighted(7));
  // A click leaves its number highlighted after the mouse moves on ...
  m.MouseMove(x7, y7);
  m.MouseDown(x7, y7);
  m.MouseUp(x7, y7);
  EXPECT_EQ(m.CellLook(7).Background, padcolors::kPickedHot);
  m.MouseMove(x3, y3);
  EXPECT_TRUE(m.Highlighted(7));
  EXPECT_TRUE(m.Highlighted(3));
  // ... until the mouse passes over it again, or another number is clicked.
  m.MouseMove(x7, y7);
  m.MouseMove(x3, y3);
  EXPECT_FALSE(m.Highlighted(7));
  m.MouseDown(x3, y3);
  m.MouseUp(x3, y3);
  auto [x11, y11] = Centre(11);
  m.MouseMove(x11, y11);
  m.MouseDown(x11, y11);
  m.MouseUp(x11, y11);
  EXPECT_FALSE(m.Highlighted(3));
  EXPECT_TRUE(m.Highlighted(11));
  // Numbers outside the range are never highlighted.
  auto [x0, y0] = Centre(0);
  m.MouseMove(x0, y0);
  EXPECT_FALSE(m.Highlighted(0));
}

TEST_F(ForceNumbers, BoundButtons) {
  tModel m(Fresh(), env_);
  m.Open();
  Click(m, 3);
  Click(m, 7);
  Click(m, 11);
  // c = min(3 picked, 6) = 3.
  m.LowUp();
  EXPECT_EQ(m.Low(), 1);
  m.LowUp();
  m.LowUp();
  m.LowUp();
  EXPECT_EQ(m.Low(), 3);  // cut to c
  EXPECT_EQ(m.High(), 6);
  m.HighUp();
  EXPECT_EQ(m.High(), 3);  // cut to c
  // "At Most" down from the value of "At Least" becomes c.
  m.HighDown();
  EXPECT_EQ(m.High(), 3);
  m.LowDown();
  m.LowDown();
  EXPECT_EQ(m.Low(), 1);
  m.HighDown();
  EXPECT_EQ(m.High(), 2);
  m.LowDown();
  m.LowDown();
  EXPECT_EQ(m.Low(), 0);
  m.LowUp();
  m.LowUp();
  m.LowUp();
  EXPECT_EQ(m.High(), 3);  // raised to low
  // A typed "At Most" below "At Least" is taken as the down button takes it.
  Click(m, 12);
  // The fourth pick makes c = 4. The typed 1 is below Low 3, so High becomes c rather than 1.
  m.TypedHigh("1");
  EXPECT_EQ(m.High(), 4);
  // The typed 9 is cut to k = 6, above c, and High rises to meet it.
  m.TypedLow("9");
  EXPECT_EQ(m.Low(), 6);
  EXPECT_EQ(m.High(), 6);
}

TEST_F(ForceNumbers, OkRulesAndMessages) {
  EXPECT_EQ(tModel::TooFewMessage(5, 3),
            "The minimum is set to match 5 numbers\r\nbut you have only selected 3 numbers.\r\nPlease select more "
            "numbers or reduce\r\nthe minimum.");
  struct tCase {
    int low, count;
    const char* first;
    const char* second;
  };
  const tCase cases[] = {{3, 2, "match 3 numbers", "selected 2 numbers."},
                         {2, 1, "match 2 numbers", "selected 1 number."},
                         {1, 0, "match 1 number\r\n", "selected no numbers."}};
  for (const tCase& c : cases) {
    const std::string text = tModel::TooFewMessage(c.low, c.count);
    EXPECT_NE(text.find(c.first), std::string::npos) << text;
    EXPECT_NE(text.find(c.second), std::string::npos) << text;
  }

  tModel m(Fresh(), env_);
  m.Open();
  // Nothing picked and "At Least" 0: closes as Cancel.
  EXPECT_EQ(m.Ok(), tModel::tOkResult::Cancel);
  EXPECT_TRUE(dialogs_.Messages.empty());
  for (int n : {3, 7, 11}) Click(m, n);
  // Low 5 with only three picks: Ok shows TooFewMessage(5, 3) with the information icon and keeps
  // the dialog open.
  m.TypedLow("5");
  EXPECT_EQ(m.Ok(), tModel::tOkResult::StayOpen);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, tModel::TooFewMessage(5, 3));
  EXPECT_EQ(dialogs_.Messages[0].Icon, tDialogIcon::Information);
  for (int n : {12, 19}) Click(m, n);
  EXPECT_EQ(m.Ok(), tModel::tOkResult::Ok);
  tFilterRec out;
  m.CopyBack(out);
  EXPECT_EQ(out.Low, 5);
  EXPECT_EQ(out.High, 6);
  EXPECT_EQ(Members(out.Choices), (std::vector<int>{3, 7, 11, 12, 19}));
}

TEST_F(ForceNumbers, OkNeverStoresAnEmptyRange) {
  tModel m(Fresh(), env_);
  m.Open();
  Click(m, 3);
  // The typed Low 3 stays 3 with a single pick, above c = 1.
  m.TypedLow("3");
  // Down from 6 to 2, below "At Least": c, the one number picked so far.
  for (int i = 0; i < 4; ++i) m.HighDown();
  EXPECT_EQ(m.High(), 1);
  // More numbers picked afterwards: OK takes c again for "At Most".
  for (int n : {7, 11, 12}) Click(m, n);
  EXPECT_EQ(m.Ok(), tModel::tOkResult::Ok);
  EXPECT_GE(m.High(), m.Low());
  EXPECT_EQ(m.High(), 4);
}

TEST_F(ForceNumbers, AnEditedFilterOpensWithItsNumbers) {
  tFilterRec f = Fresh();
  f.Choices = test::SetOf({45, 3, 27});
  f.Low = 1;
  f.High = 2;
  tModel m(f, env_);
  m.Open();
  // Choices given as 45, 3, 27 come back ascending, and Low 1 and High 2 are kept rather than
  // reset to 0 and 6.
  EXPECT_EQ(m.PickedList(), (std::vector<int>{3, 27, 45}));
  EXPECT_EQ(m.CountText(), "3 Selected");
  EXPECT_EQ(m.Low(), 1);
  EXPECT_EQ(m.High(), 2);
}

TEST_F(ForceNumbers, EffectOnTheHistory) {
  const test::tTestHistory& h = test::Canada649();
  tFilterDialogEnv env = test::EnvWith(h);
  tModel m(Fresh(), env);
  m.Open();
  for (int n : {3, 7, 11, 12}) Click(m, n);
  m.TypedLow("2");
  m.TypedHigh("4");
  // The same as the filter on its own.
  tFilterRec f = Fresh();
  f.Choices = test::SetOf({3, 7, 11, 12});
  f.Low = 2;
  f.High = 4;
  // Back-testing a separate record with the same picks and bounds gives the reference omit count
  // that the model's working record must match.
  BacktestFilter(f, h.Cvh());
  EXPECT_EQ(m.Working().HistOmitted, f.HistOmitted);
  EXPECT_EQ(m.Working().HistTested, h.Cvh().DrawsInRange());
  const std::string share = Format("%.1n", {f.HistOmitted * 100.0 / f.HistTested});
  EXPECT_EQ(m.EffectsText(), "Omits " + share + "% of the " + std::to_string(f.HistTested) + " drawings.");
}

}  // namespace
}  // namespace tavo
