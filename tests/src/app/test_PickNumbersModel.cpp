/*
 * Tests the model that fills a wheel's number slots: power slots are filled first and each region
 * is kept sorted. The tests also cover two-digit keyboard entry, pointer and pad hit-testing,
 * range changes, counts and caption texts, and making or testing the wheel. Each test builds a
 * tFilteredWheel from WheelDef(pick size, number count, power count, optional numbers) and a model
 * over it with the app environment's config. The model edits its own slots and writes them to the
 * wheel only in MakeWheel. Some tests load a draw history, from which the model takes its high
 * number, its game name, and per-number hits and gaps.
 */
#include "app/PickNumbersModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AppTestSupport.h"
#include "history/uNumberGroups.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

using test::tAppEnv;
using test::WheelDef;

// Slots are numbered from 1, so the loop runs from 1 to NumberCount inclusive.
std::vector<int> SlotValues(const tPickNumbersModel& m) {
  std::vector<int> v;
  for (int i = 1; i <= m.NumberCount(); ++i) v.push_back(m.Slot(i));
  return v;
}

// A short alias keeps the expected slot vectors readable.
constexpr int E = kEmptySlot;

class PickNumbersModelTest : public ::testing::Test {
 protected:
  tAppEnv app_;
};

TEST_F(PickNumbersModelTest, PowerSlotsFillFirstAndEachRegionStaysSorted) {
  tFilteredWheel wheel(WheelDef(6, 8, 2));
  tPickNumbersModel m(wheel, app_.config);
  ASSERT_EQ(m.Low(), 1);
  ASSERT_EQ(m.High(), 49);  // the stored highest number of pick 6
  for (int n : {30, 5, 12}) EXPECT_TRUE(m.Add(n));
  // 30 and then 5 fill the two power slots and sort to 5, 30. 12 goes to the first regular slot.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{5, 30, 12, E, E, E, E, E}));
  EXPECT_TRUE(m.IsPowerSlot(2));
  EXPECT_FALSE(m.IsPowerSlot(3));
  m.Remove(5);
  // Removing 5 moves 30 up to slot 1 and leaves the second power slot empty.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{30, E, 12, E, E, E, E, E}));
  EXPECT_FALSE(m.Picked(5));
  m.Add(40);  // a power slot is empty again
  EXPECT_EQ(SlotValues(m), (std::vector<int>{30, 40, 12, E, E, E, E, E}));
  for (int n : {9, 1, 20}) m.Add(n);
  // Regular numbers are inserted in sorted order: 12, then 9, 1 and 20 give 1, 9, 12, 20.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{30, 40, 1, 9, 12, 20, E, E}));
  m.Remove(9);
  EXPECT_EQ(SlotValues(m), (std::vector<int>{30, 40, 1, 12, 20, E, E, E}));
  EXPECT_EQ(m.CountText(), "5 of 8");
}

TEST_F(PickNumbersModelTest, AddIgnoresPickedNumbersAFullWheelAndNumbersOutsideTheRange) {
  tFilteredWheel wheel(WheelDef(6, 7, 0));
  tPickNumbersModel m(wheel, app_.config);
  EXPECT_FALSE(m.Add(0));
  EXPECT_FALSE(m.Add(50));
  EXPECT_TRUE(m.Add(7));
  EXPECT_FALSE(m.Add(7));
  for (int n : {1, 2, 3, 49, 4, 5}) m.Add(n);
  EXPECT_TRUE(m.Full());
  EXPECT_FALSE(m.Add(9));
  // With no power slots, all seven numbers form one sorted region.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{1, 2, 3, 4, 5, 7, 49}));
  m.Remove(40);  // not picked: nothing
  EXPECT_EQ(m.Filled(), 7);
}

TEST_F(PickNumbersModelTest, CountsFollowAddsAndRemoves) {
  app_.config.SetHighRange(6, 60);
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  EXPECT_EQ(m.Split(), 30);
  EXPECT_EQ(m.LowHighHint(), "Selected Low [1-30] and High Numbers [31-60].");
  // 30 counts as low, because the split itself belongs to the low side.
  m.Add(30);
  EXPECT_EQ(m.LowHighText(), "L / H: 1 / 0");
  m.Add(31);
  m.Add(7);
  // 30 is even, and 31 and 7 are odd.
  EXPECT_EQ(m.OddEvenText(), "O / E: 2 / 1");
  EXPECT_EQ(m.LowHighText(), "L / H: 2 / 1");
  m.Remove(30);
  EXPECT_EQ(m.OddEvenText(), "O / E: 2 / 0");
  EXPECT_EQ(m.LowHighText(), "L / H: 1 / 1");
  EXPECT_EQ(m.OddEvenHint(), "Selected Odd/Even Numbers");
  m.Clear();
  EXPECT_EQ(m.OddEvenText(), "O / E: 0 / 0");
  EXPECT_EQ(m.CountText(), "0 of 8");
}

TEST_F(PickNumbersModelTest, SplitValueDependsOnTheWidthOfTheRange) {
  struct {
    int low, high, split;
  } cases[] = {{1, 59, 29}, {1, 60, 30}, {0, 39, 20}, {10, 59, 25}};
  for (const auto& c : cases) {
    tFilteredWheel wheel(WheelDef(6, 8, 0));
    tPickNumbersModel m(wheel, app_.config);
    // The callback stands in for the range dialog: it writes the new bounds through its references
    // and returns true to accept them.
    ASSERT_TRUE(m.ChangeRange([&](std::int32_t& low, std::int32_t& high, std::int32_t, std::int32_t) {
      low = c.low;
      high = c.high;
      return true;
    }));
    EXPECT_EQ(m.Split(), c.split) << c.low << ".." << c.high;
  }
}

TEST_F(PickNumbersModelTest, TypingTwoDigitsTogglesANumber) {
  app_.config.SetHighRange(6, 59);
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  // "0": 0 with the ones left from before (none) is outside the range, yet a lone 0 is a
  // start; it is previewed in the next slot.
  tKeyResult r = m.Key('0');
  EXPECT_EQ(r.Outcome, tKeyOutcome::Highlighted);
  EXPECT_EQ(r.Number, 0);
  EXPECT_EQ(r.Slot, 1);
  EXPECT_FALSE(r.MovePointer);
  EXPECT_EQ(m.TypedDigits(), 1);
  // The second digit completes 07, that is 7, which is in range, so it is toggled on and the digit
  // count resets.
  r = m.Key('7');
  EXPECT_EQ(r.Outcome, tKeyOutcome::Toggled);
  EXPECT_EQ(r.Number, 7);
  EXPECT_TRUE(r.MovePointer);
  EXPECT_TRUE(m.Picked(7));
  EXPECT_EQ(m.TypedDigits(), 0);
  EXPECT_EQ(m.HighlightedNumber(), 7);
  EXPECT_EQ(m.HighlightedSlot(), 1);
  // "7" as a first digit: neither 77 (the ones left from 07) nor 70 is in the range.
  r = m.Key('7');
  EXPECT_EQ(r.Outcome, tKeyOutcome::Cleared);
  EXPECT_EQ(m.TypedDigits(), 0);
  // "1" previews 10 (the ones went to 0 with the 70), "2" then toggles 12.
  r = m.Key('1');
  EXPECT_EQ(r.Outcome, tKeyOutcome::Highlighted);
  EXPECT_EQ(r.Number, 10);
  EXPECT_EQ(r.Slot, 2);
  // 7 holds slot 1, so the new number is previewed in slot 2.
  EXPECT_EQ(m.SlotPreview(), 10);
  r = m.Key('2');
  EXPECT_EQ(r.Outcome, tKeyOutcome::Toggled);
  EXPECT_EQ(r.Number, 12);
  EXPECT_TRUE(m.Picked(12));
  // Typing a picked number again removes it; a key that is no digit clears the state.
  r = m.Key('1');
  EXPECT_EQ(r.Number, 12);  // the ones left from 12: the picked 12, in its slot
  EXPECT_EQ(r.Slot, 2);
  // 12 already has a slot, so it is shown there and no slot preview is set.
  EXPECT_EQ(m.SlotPreview(), -1);
  EXPECT_EQ(m.TypedDigits(), 1);
  m.Key('x');
  EXPECT_EQ(m.TypedDigits(), 0);
  m.Key('0');
  m.Key('7');
  EXPECT_FALSE(m.Picked(7));
  // Removing 7 from slot 1 moves 12 down into it.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{12, E, E, E, E, E, E, E}));
}

TEST_F(PickNumbersModelTest, ASecondDigitOutsideTheRangeClears) {
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);  // 1..49
  EXPECT_EQ(m.Key('4').Outcome, tKeyOutcome::Highlighted);  // 40
  EXPECT_EQ(m.Key('9').Outcome, tKeyOutcome::Toggled);      // 49
  EXPECT_EQ(m.Key('4').Outcome, tKeyOutcome::Highlighted);  // 49 again (ones kept)
  EXPECT_EQ(m.HighlightedSlot(), 1);                        // the slot that holds it
  EXPECT_EQ(m.Key('0').Outcome, tKeyOutcome::Toggled);      // 40
  EXPECT_EQ(m.Key('4').Outcome, tKeyOutcome::Highlighted);  // 40
  const tKeyResult r = m.Key('\x35');                       // "5": 45
  EXPECT_EQ(r.Outcome, tKeyOutcome::Toggled);
  // The slots come out sorted, although the numbers were entered as 49, 40, 45.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{40, 45, 49, E, E, E, E, E}));
}

TEST_F(PickNumbersModelTest, ANarrowRangeLeavesTheLowNumbersUnclickable) {
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  ASSERT_TRUE(m.ChangeRange([](std::int32_t& low, std::int32_t& high, std::int32_t maxNumber, std::int32_t minCount) {
    EXPECT_EQ(maxNumber, 99);  // no history
    // minCount equals the wheel's eight numbers.
    EXPECT_EQ(minCount, 8);
    low = 10;
    high = 59;
    return true;
  }));
  EXPECT_EQ(m.RangeCaption(), "Range 10-59");
  EXPECT_EQ(m.RangeHint(), "Number Range is set for 10 to 59. Click here to change the range.");
  EXPECT_EQ(app_.config.HighRange(6), 59);
  EXPECT_EQ(app_.config.LowRange(), 1);  // only 0 and 1 are stored
  for (int n = 0; n <= 9; ++n) {
    const tPadRect cell = NumberPadCell(n);
    // A point a few pixels inside a cell hits that cell's number, so each press lands on n itself,
    // yet nothing below the new low is picked.
    m.NumPadPress(NumberPadHit(cell.Left + 5, cell.Top + 3));
    EXPECT_FALSE(m.Picked(n)) << n;
  }
  EXPECT_EQ(m.Filled(), 0);
  m.NumPadPress(10);
  EXPECT_TRUE(m.Picked(10));
  // A cancelled range dialog changes nothing.
  EXPECT_FALSE(m.ChangeRange([](std::int32_t&, std::int32_t&, std::int32_t, std::int32_t) { return false; }));
  EXPECT_TRUE(m.Picked(10));
  // An empty callback refuses the change.
  EXPECT_FALSE(m.ChangeRange({}));
}

TEST_F(PickNumbersModelTest, ReopeningShowsTheNumbersInTheirSlotsWithTheirCounts) {
  tFilteredWheel wheel(WheelDef(6, 8, 2, {5, 30, 3, 12, 17, 22, 40, 41}));
  tPickNumbersModel m(wheel, app_.config);
  EXPECT_EQ(SlotValues(m), (std::vector<int>{5, 30, 3, 12, 17, 22, 40, 41}));
  EXPECT_EQ(m.OddEvenText(), "O / E: 4 / 4");
  // 5, 3, 17 and 41 are odd and 30, 12, 22 and 40 are even. With 1..49 the split is 49 halved,
  // which is 24, so 5, 3, 12, 17 and 22 are low and 30, 40 and 41 are high.
  EXPECT_EQ(m.LowHighText(), "L / H: 5 / 3");  // split 24
  EXPECT_FALSE(m.NumbersChanged());
}

TEST_F(PickNumbersModelTest, APowerNumberOutsideTheRangeLeavesItsSlotEmpty) {
  app_.config.SetHighRange(6, 40);
  tFilteredWheel wheel(WheelDef(6, 8, 2, {5, 45, 3, 12, 17, 22, 33, 38}));
  tPickNumbersModel m(wheel, app_.config);
  // 45 is skipped; 3 stays a regular number instead of sliding into the power slot.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{5, E, 3, 12, 17, 22, 33, 38}));
  EXPECT_EQ(m.Filled(), 7);
  // Of the remaining seven, 5, 3, 17 and 33 are odd and 12, 22 and 38 are even.
  EXPECT_EQ(m.OddEvenText(), "O / E: 4 / 3");
  m.Add(1);
  // 1 fills the empty power slot, and the power region sorts to 1, 5.
  EXPECT_EQ(SlotValues(m), (std::vector<int>{1, 5, 3, 12, 17, 22, 33, 38}));
}

TEST_F(PickNumbersModelTest, MakeWheelKeepsOrResetsTheWheelsResults) {
  const tWheelDef def = WheelDef(6, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8});
  struct {
    bool change;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    tFilteredWheel wheel(def);
    // The wheel starts with three results and saved index 5, so the test can see whether MakeWheel
    // keeps them or resets them.
    wheel.AssignLoaded(def, {}, {1, 2, 3});
    wheel.SetSavedIndex(5);
    tPickNumbersModel m(wheel, app_.config);
    if (c.change) {
      m.Remove(8);
      m.Add(9);
    }
    EXPECT_EQ(m.NumbersChanged(), c.change);
    ASSERT_TRUE(m.MakeWheel());
    EXPECT_EQ(wheel.Definition().MaxNumber, 49);
    // Numbers[0] holds the count of numbers, here 8, and the numbers follow from index 1.
    // Numbers[8] is therefore the last one, 9 when 8 was swapped for 9.
    EXPECT_EQ(wheel.Definition().Numbers[0], 8);
    EXPECT_EQ(wheel.Definition().Numbers[8], c.change ? 9 : 8);
    EXPECT_EQ(wheel.SavedIndex(), c.change ? 0 : 5) << c.change;
    EXPECT_EQ(wheel.Results().size(), c.change ? 0u : 3u) << c.change;
  }
  EXPECT_TRUE(app_.Messages().empty());
}

// A saved wheel's record counts the filters that made its combinations: after Modify
// and a changed number the wheel is the full wheel, its filter kept but not applied.
TEST_F(PickNumbersModelTest, AWheelSavedAfterItsNumbersChangedCountsNoUnappliedFilter) {
  app_.config.OpenSavedWheels();
  tSavedWheels& store = *app_.config.SavedWheels();
  tWheelDef def = WheelDef(6, 11, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  def.MaxNumber = 49;
  {
    tFilteredWheel wheel(def);
    tFilterRec spread = NewFilterRec(ftSpread, 6, 49, 462);
    spread.Low = 6;
    spread.High = 10;
    wheel.AddFilter(spread);
    // The spread filter leaves fewer than the 462 ways to choose 6 of the 11 numbers.
    wheel.ApplyFilters({}, CurrentFilterContext(), 1000000);
    ASSERT_LT(wheel.CombinationCount(), 462);
    wheel.SetRetrievable(true);
    ASSERT_TRUE(store.SaveWheel(wheel));
  }
  const int kept = store.CombinationCount(0);
  EXPECT_EQ(store.FilterCount(0), 1);
  // Reopened from the tab, Modify, one number changed, Make Wheel, Save.
  tFilteredWheel wheel(tWheelDef{});
  ASSERT_TRUE(store.LoadWheel(wheel, 0));
  wheel.SetFiltered(true);
  tPickNumbersModel m(wheel, app_.config);
  m.Remove(11);
  m.Add(12);
  ASSERT_TRUE(m.MakeWheel());
  ASSERT_TRUE(store.SaveWheel(wheel));
  // After the numbers change, MakeWheel gives the full wheel back: all 462 combinations, with no
  // filter counted as applied.
  EXPECT_EQ(store.CombinationCount(1), 462);
  EXPECT_EQ(store.FilterCount(1), 0);
  EXPECT_TRUE(store.HasFilters(1));  // its filter settings are still offered to import
  // The filter stays with the wheel as a setting to apply; the first record is as it was.
  tFilteredWheel again(tWheelDef{});
  ASSERT_TRUE(store.LoadWheel(again, 1));
  EXPECT_EQ(again.FilterCount(), 1);
  EXPECT_EQ(again.CombinationCount(), 462);
  EXPECT_EQ(store.CombinationCount(0), kept);
  EXPECT_EQ(store.FilterCount(0), 1);
}

TEST_F(PickNumbersModelTest, MakeWheelAndTestRefuseTooFewNumbers) {
  tFilteredWheel wheel(WheelDef(6, 8, 0, {1, 2, 3}));
  wheel.SetSavedIndex(3);
  tPickNumbersModel m(wheel, app_.config);
  EXPECT_EQ(m.TestHint(), "You haven't selected enough numbers to use this option.");
  EXPECT_FALSE(m.MakeWheel());
  bool tested = false;
  m.TestNumbers([&](tFilteredWheel&) { tested = true; });
  EXPECT_FALSE(tested);
  // MakeWheel and TestNumbers each report with their own text, and the wheel's numbers and saved
  // index stay untouched.
  EXPECT_EQ(app_.Messages(),
            (std::vector<std::string>{"You haven't selected enough Numbers.", "You have not picked enough numbers."}));
  EXPECT_EQ(wheel.Definition().Numbers[0], 3);
  EXPECT_EQ(wheel.SavedIndex(), 3);
}

TEST_F(PickNumbersModelTest, TestNumbersRunsOnATemporaryWheelOfTheSlots) {
  tFilteredWheel wheel(WheelDef(6, 8, 1));
  tPickNumbersModel m(wheel, app_.config);
  for (int n : {11, 3, 9, 17, 5, 21, 30, 44}) m.Add(n);
  EXPECT_EQ(m.TestHint(), "Click here to test your set of numbers against past drawings.");
  int calls = 0;
  // The callback gets a separate temporary wheel built from the slots, with the same pick size and
  // power count and a max number taken from the range.
  m.TestNumbers([&](tFilteredWheel& temp) {
    ++calls;
    EXPECT_NE(&temp, &wheel);
    EXPECT_EQ(temp.Definition().PickSize, 6);
    EXPECT_EQ(temp.Definition().PowerCount, 1);
    EXPECT_EQ(temp.Definition().MaxNumber, 49);
    EXPECT_EQ(temp.Definition().Numbers, m.Slots());
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(wheel.Definition().Numbers[0], 0);  // the wheel changes only on Make Wheel
}

TEST_F(PickNumbersModelTest, TextsOfTheHeadingAndTheInstruction) {
  tFilteredWheel small(WheelDef(6, 8, 2));
  tPickNumbersModel a(small, app_.config);
  EXPECT_EQ(a.HeadingTitle(), "Pick 6 Win 6 with 6 Right " + WheelCode(6, 8, 2));
  EXPECT_EQ(a.HeadingCombinations(), "15 Combinations");
  EXPECT_EQ(a.HeadingNumbers(), "Your 8 Numbers to Wheel");
  EXPECT_EQ(a.Instruction(), "Click your 8 numbers");
  // The low bound is shown with two digits.
  EXPECT_EQ(a.RangeCaption(), "Range 01-49");
  EXPECT_EQ(a.GameName(), "");
  EXPECT_EQ(a.OpeningMessage(), "");
  tFilteredWheel big(WheelDef(6, 30, 0));
  tPickNumbersModel b(big, app_.config);
  // C(30,6) is 593,775, shown with separators and rounded to 593.8 thousand.
  EXPECT_EQ(b.HeadingCombinations(), "593,775 Combinations (593.8 Thousand)");
}

TEST_F(PickNumbersModelTest, OpeningWithAHistoryTakesItsFieldAndStatistics) {
  app_.LoadCanada();
  tCvh& h = app_.History();
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  EXPECT_EQ(m.High(), 49);
  EXPECT_EQ(m.GameName(), h.GameName());
  // Hits and gaps as counted afresh over the range.
  std::array<int, 50> hits{}, last{};
  // Hits count every place up to LastCountedPlace, while the last-seen draw uses only the main and
  // used bonus places. A number never seen keeps 0, so its gap is LastDraw.
  for (int d = h.FirstDraw(); d <= h.LastDraw(); ++d) {
    const std::uint8_t* rec = h.DrawRecord(d) + kDrawNumbersOffset;
    for (int i = 0; i < h.LastCountedPlace(); ++i) {
      ++hits[rec[i]];
      if (i < h.MainCount() + h.BonusUsed()) last[rec[i]] = d;
    }
  }
  for (int n = 1; n <= 49; ++n) {
    EXPECT_EQ(m.Hits()[static_cast<std::size_t>(n)], hits[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(m.Gaps()[static_cast<std::size_t>(n)], h.LastDraw() - last[static_cast<std::size_t>(n)]) << n;
  }
  // A wheel of more numbers than the game has can only change its range.
  tFilteredWheel wide(WheelDef(6, 60, 0));
  tPickNumbersModel w(wide, app_.config);
  // A wheel of 60 numbers opens with a message, and High stays at the game's 49, which also caps
  // the range dialog's max number.
  EXPECT_NE(w.OpeningMessage(), "");
  EXPECT_EQ(w.High(), 49);
  int maxSeen = 0;
  w.ChangeRange([&](std::int32_t&, std::int32_t&, std::int32_t maxNumber, std::int32_t) {
    maxSeen = maxNumber;
    return false;
  });
  EXPECT_EQ(maxSeen, 49);
}

TEST_F(PickNumbersModelTest, ABonusOfItsOwnPoolIsLeftOutOfTheStatistics) {
  app_.LoadHistory("pb.cvh", test::EncodeCvh(test::PowerballGame(test::TestDataDir()), {}));
  tCvh& h = app_.History();
  ASSERT_TRUE(h.HasSeparateBonus());
  h.SetBonusUsed(1);
  tFilteredWheel wheel(WheelDef(5, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  // Building the model resets the separate bonus to unused, and High follows the main pool size.
  EXPECT_EQ(h.BonusUsed(), 0);
  EXPECT_EQ(m.High(), h.PoolSize());
}

TEST(PickPads, NumberPadCellsAndHits) {
  // Cells are inclusive rectangles. The points tested below are all consistent with columns 29
  // pixels apart, one per tens digit, and rows 24 pixels apart, one per ones digit: 37 sits in
  // column 3 at x 4+3*29=91 and row 7 at y 5+7*24=173.
  EXPECT_EQ(NumberPadCell(0), (tPadRect{4, 5, 29, 24}));
  EXPECT_EQ(NumberPadCell(37), (tPadRect{91, 173, 116, 192}));
  struct {
    int x, y, n;
  } hits[] = {{4, 5, 0},   {29, 24, 0},  {33, 5, 10},  {91, 173, 37}, {265, 221, 99},
              {294, 5, -1}, {4, 245, -1}, {-30, 5, -1}, {4, -20, -1}};
  for (const auto& h : hits) EXPECT_EQ(NumberPadHit(h.x, h.y), h.n) << h.x << "," << h.y;
  // 0..49 needs five columns and 0..99 needs ten.
  EXPECT_EQ(NumberPadWidth(49), 148);
  EXPECT_EQ(NumberPadWidth(99), 293);
}

TEST(PickPads, SlotPadHits) {
  tSlotPadLayout small{8, 96, 60, 14};
  EXPECT_EQ(small.Pitch(), 34);
  EXPECT_EQ(small.SlotWidth(), 32);
  EXPECT_EQ(small.Width(), 700);
  const int left = small.SlotsLeft(), top = small.SlotsTop();
  // The slots are centred: 8 pitches minus the 2-pixel gap after the last slot, subtracted from
  // the width and halved.
  EXPECT_EQ(left, (700 - (8 * 34 - 2)) / 2);
  EXPECT_EQ(small.Hit(left, top), 1);
  EXPECT_EQ(small.Hit(left + 34, top + 10), 2);
  EXPECT_EQ(small.Hit(left + 7 * 34 + 5, top + small.LabelHeight + small.BoxHeight() - 1), 8);
  // Hit returns a slot number from 1, or 0 outside every slot.
  EXPECT_EQ(small.Hit(left + 8 * 34, top), 0);
  EXPECT_EQ(small.Hit(left - 1, top), 0);
  EXPECT_EQ(small.Hit(left, top - 1), 0);

  tSlotPadLayout rows{25, 120, 60, 16};
  EXPECT_EQ(rows.Pitch(), 42);
  EXPECT_EQ(rows.SlotsLeft(), 10);
  EXPECT_EQ(rows.Rows(), 2);
  // The first row holds slots 1 to 20, so slot 20 is at column 19.
  EXPECT_EQ(rows.Hit(10 + 19 * 42, rows.SlotsTop()), 20);
  EXPECT_EQ(rows.Hit(10, rows.SlotsTop() + rows.RowPitch()), 21);
  // Column 5 of the second row would be slot 26, but there are only 25 slots.
  EXPECT_EQ(rows.Hit(10 + 5 * 42, rows.SlotsTop() + rows.RowPitch()), 0);
  EXPECT_EQ(rows.BoxRect(21).Top, rows.LabelRect(21).Bottom);
  EXPECT_EQ(rows.LabelRect(21).Left, 10);
}

TEST_F(PickNumbersModelTest, PointerHighlightsANumberAndItsSlot) {
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  m.NumPadMove(12);
  EXPECT_EQ(m.HighlightedNumber(), 12);
  // A number that is not picked has no slot, so 0 is highlighted.
  EXPECT_EQ(m.HighlightedSlot(), 0);
  m.NumPadPress(12);
  m.NumPadRelease(12);
  EXPECT_EQ(m.LastClicked(), 12);
  EXPECT_EQ(m.HighlightedSlot(), 1);
  m.NumPadLeave();
  EXPECT_EQ(m.HighlightedNumber(), -1);
  EXPECT_EQ(m.HighlightedSlot(), 0);
  m.NumPadPress(30);
  m.SlotPadMove(2);
  // Slot 2 holds 30, so hovering over it highlights that number.
  EXPECT_EQ(m.HighlightedNumber(), 30);
  m.SlotPadPress(1);  // removes 12; 30 moves to slot 1
  EXPECT_FALSE(m.Picked(12));
  EXPECT_EQ(m.Slot(1), 30);
  m.SlotPadPress(5);  // empty: nothing
  EXPECT_EQ(m.Filled(), 1);
  m.SlotPadLeave();
  EXPECT_EQ(m.HighlightedSlot(), 0);
  m.NumPadMove(60);  // outside the range: nothing highlighted
  EXPECT_EQ(m.HighlightedNumber(), -1);
}

}  // namespace
}  // namespace tavo
