/*
 * Tests tFullWheelIndex, a grid of full-wheel combination counts. Row 0 and column 0 are headings,
 * row r shows N = r + k numbers for pick size k, and column c holds wheels with c - 1 power
 * numbers, so there are k columns. The index reads tIndexFacts through a lambda returning the
 * fixture's facts_, so tests set facts_ before calling Index. Cells are greyed when too large to
 * use or when N exceeds the loaded history's numbers, and hints explain which. Later tests cover
 * PlanIndexWidths column sizing and the main window's text helpers for keys, the lock, labels and
 * the history hint.
 */
#include "app/FullWheelIndex.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

class FullWheelIndexTest : public ::testing::Test {
 protected:
  // The lambda returns facts_ by value each time the index calls it.
  tFullWheelIndex Index(int k) {
    tFullWheelIndex index([this] { return facts_; });
    index.SetPickSize(k);
    return index;
  }
  // English formatting supplies the "," thousands separator that the expected texts rely on.
  ScopedFormatSettings english_{test::EnglishFormat()};
  tIndexFacts facts_;
};

TEST_F(FullWheelIndexTest, RowsColumnsAndHeadings) {
  tFullWheelIndex three = Index(3);
  EXPECT_EQ(three.RowCount(), 97);  // N = 4 .. 99 and the heading row
  EXPECT_EQ(three.ColCount(), 3);
  EXPECT_EQ(three.Text(0, 0), "Numbers ");
  EXPECT_EQ(three.Text(0, 1), "No Power ");
  EXPECT_EQ(three.Text(0, 2), "1 Power ");
  // Row 1 for pick 3 is N = 1 + 3 = 4, and row 96 is N = 99.
  EXPECT_EQ(three.Text(1, 0), "4#'s ");
  EXPECT_EQ(three.Text(96, 0), "99#'s ");

  tFullWheelIndex ten = Index(10);
  EXPECT_EQ(ten.RowCount(), 90);  // N = 11 .. 99
  EXPECT_EQ(ten.ColCount(), 10);
  EXPECT_EQ(ten.Text(1, 0), "11#'s ");
  EXPECT_EQ(ten.Text(89, 0), "99#'s ");
  EXPECT_EQ(ten.Text(0, 1), "No Power ");
  // Pick 10 has 10 columns, so the last power column is 10 - 2 = 8.
  EXPECT_EQ(ten.Text(0, 9), "8 Power ");
  // Both a heading row and the heading column report a count of 0.
  EXPECT_EQ(ten.CellCount(0, 3), 0);
  EXPECT_EQ(ten.CellCount(4, 0), 0);
}

TEST_F(FullWheelIndexTest, PickSizesOutsideThreeToTenChangeNothing) {
  tFullWheelIndex index = Index(7);
  for (int k : {0, 2, 11, -1}) {
    index.SetPickSize(k);
    // Pick sizes outside 3..10 are ignored, so the 7 set first stays.
    EXPECT_EQ(index.PickSize(), 7) << k;
  }
}

TEST_F(FullWheelIndexTest, CellValuesAndTexts) {
  tFullWheelIndex six = Index(6);
  // Pick 6 of 49, no power number.
  EXPECT_EQ(six.CellCount(43, 1), 13983816);
  // Cell text groups thousands and ends in a space, like the headings.
  EXPECT_EQ(six.Text(43, 1), "13,983,816 ");
  // Row 43 for pick 6 is N = 49, and C(49, 6) = 13,983,816.
  EXPECT_EQ(six.Numbers(43), 49);
  EXPECT_EQ(six.PowerNumbers(1), 0);
  // One power number: C(48, 5).
  EXPECT_EQ(six.CellCount(43, 2), 1712304);
  // Row 1 is N = 7, and C(7, 6) = 7.
  EXPECT_EQ(six.Text(1, 1), "7 ");
}

TEST_F(FullWheelIndexTest, TooLargeCellsAreGreyWithTheirCountInWords) {
  tFullWheelIndex ten = Index(10);
  // C(99, 10) exceeds kMaxUsableWheel, so the cell is greyed and its hint rounds the count to
  // "15.6 Trillion".
  EXPECT_EQ(ten.CellCount(89, 1), 15579278510796);
  EXPECT_TRUE(ten.Grey(89, 1));
  EXPECT_TRUE(ten.SelectedNavy(89, 1));
  EXPECT_EQ(ten.Hint(89, 1),
            "A pick 10 full wheel using 99 numbers would require 15.6 Trillion Combinations, which is too big to "
            "actually use. It is shown here only for information.");
  EXPECT_EQ(ten.Balloon(89, 1), "This wheel is too big to actually use. It is shown here only for information.");
  EXPECT_FALSE(ten.Grey(1, 1));
  // Headings are never grey.
  EXPECT_FALSE(ten.Grey(0, 1));
  EXPECT_FALSE(ten.Grey(89, 0));
}

TEST_F(FullWheelIndexTest, AHistoryGreysTheRowsItCannotUse) {
  // The facts describe a loaded history of 49 numbers named "Lotto 6/49", so every row past N = 49
  // is greyed in every column.
  facts_ = {6, 49, true, "Lotto 6/49"};
  tFullWheelIndex six = Index(6);
  EXPECT_FALSE(six.Grey(43, 1));  // N = 49
  for (int row = 44; row < six.RowCount(); ++row) {
    EXPECT_TRUE(six.Grey(row, 1)) << row;
    EXPECT_TRUE(six.Grey(row, 5)) << row;
  }
  EXPECT_EQ(six.Hint(44, 1), "This wheel uses more numbers than can be used with your selected lottery Lotto 6/49.");
  EXPECT_EQ(six.Hint(50, 3), "This wheel uses more numbers than can be used with your selected lottery Lotto 6/49.");

  // The same with the lock open and another pick size shown: N > H still decides.
  facts_.ConfigPick = 6;
  tFullWheelIndex four = Index(4);
  // For pick 4 row 45 is N = 49, and for pick 9 row 40 is N = 49. Greying depends on N, not on the
  // pick size shown.
  EXPECT_FALSE(four.Grey(45, 1));  // N = 49
  EXPECT_TRUE(four.Grey(46, 1));   // N = 50
  tFullWheelIndex nine = Index(9);
  EXPECT_FALSE(nine.Grey(40, 1));  // N = 49
  EXPECT_TRUE(nine.Grey(41, 1));   // N = 50

  // Without a history only the too-large cells are grey.
  facts_ = {8, 49, false, ""};
  tFullWheelIndex none = Index(8);
  int grey = 0;
  for (int row = 1; row < none.RowCount(); ++row)
    for (int col = 1; col < none.ColCount(); ++col) {
      // Without a history, a cell is grey exactly when its count exceeds kMaxUsableWheel.
      EXPECT_EQ(none.Grey(row, col), none.CellCount(row, col) > kMaxUsableWheel) << row << "," << col;
      grey += none.Grey(row, col);
    }
  EXPECT_GT(grey, 0);
  // rfind at position 0 tests a prefix. Row 50 for pick 8 is N = 58.
  EXPECT_EQ(none.Hint(50, 1).rfind("Click here to make a Pick 8 full wheel using 58 numbers", 0), 0u);
}

TEST_F(FullWheelIndexTest, Hints) {
  tFullWheelIndex six = Index(6);
  EXPECT_EQ(six.Hint(0, 0), "This column shows how many numbers will be used in your wheel.");
  EXPECT_EQ(six.Hint(4, 0), "This row shows full wheels using 10 numbers.");
  EXPECT_EQ(six.Hint(0, 1), "This column shows wheels with NO Power Numbers.");
  EXPECT_EQ(six.Hint(0, 2), "This column shows wheels with 1 Power Number.");
  EXPECT_EQ(six.Hint(0, 3), "This column shows wheels with 2 Power Numbers.");
  // Below 1,000,000 in plain decimal, above in words; p = 1 and p = 2.
  EXPECT_EQ(six.Hint(4, 2), "Click here to make a Pick 6 full wheel using 10 numbers with 1 power number in 126 combinations.");
  EXPECT_EQ(six.Hint(4, 3), "Click here to make a Pick 6 full wheel using 10 numbers with 2 power numbers in 70 combinations.");
  // C(40, 6) = 3,838,380 reads "3.8 Million", while C(29, 6) = 475020 stays plain decimal without
  // separators.
  EXPECT_EQ(six.Hint(34, 1), "Click here to make a Pick 6 full wheel using 40 numbers in 3.8 Million combinations.");
  EXPECT_EQ(six.Hint(43, 1), "Click here to make a Pick 6 full wheel using 49 numbers in 14.0 Million combinations.");
  EXPECT_EQ(six.Hint(23, 1), "Click here to make a Pick 6 full wheel using 29 numbers in 475020 combinations.");
  // For a usable cell the balloon is the hint itself.
  EXPECT_EQ(six.Balloon(4, 2), six.Hint(4, 2));
}

TEST_F(FullWheelIndexTest, WidthsFollowTheFont) {
  // One pixel per character: widths are character counts.
  auto chars = [](const std::string& s) { return static_cast<int>(s.size()); };
  // Col0 is 7, the width of "Numbers". Total adds one unit after each data column to Col0, as the
  // loop below recomputes.
  const tIndexWidths ten = PlanIndexWidths(10, chars, 12, 1);
  EXPECT_EQ(ten.RowHeight, 14);
  EXPECT_EQ(ten.Col0, 7);
  ASSERT_EQ(ten.Cols.size(), 9u);
  EXPECT_EQ(ten.Cols[0], 19);  // "15,579,278,510,796#"
  EXPECT_EQ(ten.Cols[8], 7);   // "8 Power" is wider than "99#"
  int total = ten.Col0;
  for (int w : ten.Cols) total += w + 1;
  EXPECT_EQ(ten.Total, total);

  // A narrow index is as wide as seven columns, its columns shared out evenly.
  const tIndexWidths three = PlanIndexWidths(3, chars, 12, 1);
  ASSERT_EQ(three.Cols.size(), 2u);
  EXPECT_GT(three.Total, three.Col0 + three.Cols[0] + three.Cols[1] + 2);
  // Each of the two columns gets an equal share of Total less Col0 and 3.
  EXPECT_EQ(three.Cols[0], (three.Total - three.Col0 - 3) / 2);
  EXPECT_EQ(three.Cols[1], three.Cols[0]);
}

TEST(MainWindowTexts, KeysLockAndLabels) {
  // Key '1' means pick 10, '3' to '9' mean themselves, and any other key gives 0.
  EXPECT_EQ(PickSizeForKey('1'), 10);
  EXPECT_EQ(PickSizeForKey('3'), 3);
  EXPECT_EQ(PickSizeForKey('9'), 9);
  EXPECT_EQ(PickSizeForKey('0'), 0);
  EXPECT_EQ(PickSizeForKey('2'), 0);
  EXPECT_EQ(PickSizeForKey('a'), 0);
  // Returns the third argument when the second is true and it differs from the first, clamped to
  // 10 (20 gives 10). Otherwise it returns 0.
  EXPECT_EQ(PickSizeOnLock(5, true, 6), 6);
  EXPECT_EQ(PickSizeOnLock(6, true, 6), 0);
  EXPECT_EQ(PickSizeOnLock(6, false, 5), 0);
  EXPECT_EQ(PickSizeOnLock(6, true, 20), 10);
  EXPECT_EQ(PickLabelHint(7), "Click to select pick-7 full wheels.");
  EXPECT_EQ(WheelNameText(5), "Pick 5 Full Wheels");
  EXPECT_EQ(VersionHint("Tavo", "1.0.0.1"),
            "This is Tavo build 1.0.0.1. Use Help - Check for Update to see if a newer version is available.");
}

TEST(MainWindowTexts, HistoryHint) {
  tHistoryHintFacts f;
  // Default facts, with nothing loaded, give the plain pick-a-history hint.
  EXPECT_EQ(HistoryHint(f), "Click to pick a history file.");
  f.Loaded = true;
  f.FileName = "/data/can0649.cvh";
  f.First = 11;
  f.Last = 4210;
  EXPECT_EQ(HistoryHint(f),
            "Click to pick a different history.\nRight click to change the range of drawings used or to turn on or off "
            "bonus numbers.\n\nSelected history: /data/can0649.cvh\nUsing: 4200 drawings from 11 to 4210.");
  f.BonusCount = 1;
  f.BonusUsed = 1;
  EXPECT_EQ(HistoryHint(f).substr(HistoryHint(f).find("Using:")), "Using: 4200 drawings from 11 to 4210 -- 1 bonus number included.");
  f.BonusCount = f.BonusUsed = 2;
  // The bonus count is singular for 1 and plural for 2. A BonusUsed of 0 says the bonus numbers
  // are excluded.
  EXPECT_EQ(HistoryHint(f).substr(HistoryHint(f).find("Using:")), "Using: 4200 drawings from 11 to 4210 -- 2 bonus numbers included.");
  f.BonusUsed = 0;
  EXPECT_EQ(HistoryHint(f).substr(HistoryHint(f).find("Using:")), "Using: 4200 drawings from 11 to 4210 -- bonus numbers excluded.");
  // Bonus numbers of their own pool: neither the choice nor the count.
  f.SeparateBonus = true;
  f.BonusCount = 1;
  f.BonusUsed = 0;
  EXPECT_EQ(HistoryHint(f),
            "Click to pick a different history.\nRight click to change the range of drawings used.\n\n"
            "Selected history: /data/can0649.cvh\nUsing: 4200 drawings from 11 to 4210.");
}

}  // namespace
}  // namespace tavo
