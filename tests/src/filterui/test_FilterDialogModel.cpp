// The frame of the filter dialogs on two small test kinds: a range kind whose share is 10 %
// per value of the range, and a pattern kind of three patterns.
#include <gtest/gtest.h>

#include "FilterUiTestSupport.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "core/Format.h"
#include "filterui/FilterDialogModel.h"
#include "filterui/PatternDialogModel.h"
#include "filterui/RangeDialogModel.h"
#include "platform/Locale.h"
#include "TestSupport.h"

namespace tavo {
namespace {

using test::EnvWith;
using test::EnvWithout;
using test::GameOf;
using test::SetOf;
using test::tTestHistory;

// Kind 10 stands in for any range kind: bounds 0..10 with the spin limits below; the
// proposal is 2..6.
class tTestRangeModel final : public tRangeDialogModel {
 public:
  using tRangeDialogModel::tRangeDialogModel;
  // Counts Propose calls, so a test can tell whether the proposal replaced the record's bounds.
  int Proposals = 0;

 protected:
  // The limits are set before ProposeIfNew and Refresh runs last, so the proposal and the shown
  // share both work within these bounds: low box 0..8, high box 1..10, typed values 0..10, share
  // box 0..10.
  void Init() override {
    tRangeLimits l;
    l.LowMin = 0;
    l.LowMax = 8;
    l.HighMin = 1;
    l.HighMax = 10;
    l.TypedMin = 0;
    l.TypedMax = 10;
    l.ShareMin = 0;
    l.ShareMax = 10;
    SetLimits(l);
    ProposeIfNew();
    Refresh();
  }
  void Propose() override {
    ++Proposals;
    Working().Low = 2;
    Working().High = 6;
  }
  // 10% for each value in the range: 2..6 holds 5 values, giving 50%. A crossed range gives 0.
  double Share() override { return High() >= Low() ? (High() - Low() + 1) * 10.0 : 0.0; }
};

// Kind 2 stands in for any pattern kind: patterns 0, 1, 2 (shares 10, 60, 30 %); a draw's
// pattern is its first number mod 3; the proposal is {1}.
class tTestPatternModel final : public tPatternDialogModel {
 public:
  using tPatternDialogModel::tPatternDialogModel;

 protected:
  void BuildRows(std::vector<tPatternRow>& rows) override {
    std::uint32_t draws[3] = {};
    // Draws are counted only when CountDraws() allows it. A draw's pattern is its first main
    // number mod 3, and each row carries the pattern, a bold label, its share and its draw count.
    if (CountDraws()) ForEachDraw([&](const std::uint8_t* main, int) { ++draws[main[0] % 3]; });
    const double shares[3] = {10, 60, 30};
    for (int p = 0; p < 3; ++p) rows.push_back({p, Format("<b>%d</b>", {p}), shares[p], draws[p]});
  }
  std::string ColumnTitle() const override { return "  Test"; }
  void Propose() override { Working().Choices = SetOf({1}); }
};

tFilterRec RangeRec(int low = 0, int high = 0) {
  // A pick-3 spread record on a 1-to-10 field; 120 is C(10, 3).
  tFilterRec f = NewFilterRec(ftSpread, 3, 10, 120);
  f.Low = static_cast<std::uint16_t>(low);
  f.High = static_cast<std::uint16_t>(high);
  return f;
}

tFilterRec PatternRec(tNumberSet choices = {}) {
  tFilterRec f = NewFilterRec(ftOdd, 3, 10, 120);
  f.Choices = choices;
  return f;
}

// Draws of 3 numbers of 1..10: first numbers 1, 2, 3, 4, 6 give patterns 1, 2, 0, 1, 0.
test::tCvhGame Game3(int mainCount = 3) {
  std::vector<std::vector<int>> draws = {{1, 5, 9}, {2, 5, 9}, {3, 5, 9}, {4, 5, 9}, {6, 7, 9}};
  // Any other main count appends 10 to each draw, giving 4-number draws that a pick-3 record
  // cannot use.
  if (mainCount != 3)
    for (auto& d : draws) d.push_back(10);
  return GameOf(mainCount, 10, draws, "Small Game");
}

class FilterFrame : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
  tRecordingDialogs dialogs_;
  // Installs the recording dialogs as the global ones for each test; declaration order makes the
  // recorder exist before the seam points at it.
  test::tScopedDialogs scopedDialogs_{&dialogs_};
};

// ---- Opening and the working copy

TEST_F(FilterFrame, NewRangeRecordGetsTheProposal) {
  // A High of 0 marks the record as new, so Open proposes once; 2..6 then shows 5 × 10 = 50.0.
  tTestRangeModel m(RangeRec(), EnvWithout(10));
  m.Open();
  EXPECT_EQ(m.Proposals, 1);
  EXPECT_EQ(m.Low(), 2);
  EXPECT_EQ(m.High(), 6);
  EXPECT_EQ(m.ShareText(), "50.0");
}

TEST_F(FilterFrame, EditedRangeRecordWithHighZeroGetsTheProposal) {
  // A High of 0 makes the record new even with Low set.
  tTestRangeModel m(RangeRec(5, 0), EnvWithout(10));
  m.Open();
  EXPECT_EQ(m.Low(), 2);
  EXPECT_EQ(m.High(), 6);
}

TEST_F(FilterFrame, EditedRangeRecordKeepsItsBounds) {
  tTestRangeModel m(RangeRec(4, 9), EnvWithout(10));
  m.Open();
  EXPECT_EQ(m.Proposals, 0);
  EXPECT_EQ(m.Low(), 4);
  EXPECT_EQ(m.High(), 9);
}

TEST_F(FilterFrame, FieldWithoutCombinationsGetsNoProposal) {
  tFilterRec f = RangeRec();
  f.MaxNumber = 2;  // fewer numbers than the pick size: C(2, 3) = 0
  tTestRangeModel m(f, EnvWithout(10));
  m.Open();
  EXPECT_EQ(m.Proposals, 0);
  // Default does not propose either when the field has no combinations, so High stays 0.
  m.Default();
  EXPECT_EQ(m.Proposals, 0);
  EXPECT_EQ(m.High(), 0);
}

TEST_F(FilterFrame, WorkingCopyReachesTheCallerOnlyByCopyBack) {
  const tFilterRec caller = RangeRec(4, 9);
  tFilterRec record = caller;
  tTestRangeModel m(record, EnvWithout(10));
  m.Open();
  // Low goes 4→5 and High 9→8 only in the working copy; the caller's record changes only at
  // CopyBack.
  m.LowUp();
  m.HighDown();
  EXPECT_EQ(record, caller);  // Cancel, Escape and the close box end here
  m.CopyBack(record);
  EXPECT_EQ(record.Low, 5);
  EXPECT_EQ(record.High, 8);
}

TEST_F(FilterFrame, DefaultReplacesTheBoundsAndRefreshes) {
  tTestRangeModel m(RangeRec(4, 9), EnvWithout(10));
  m.Open();
  int writes = 0;
  // Default writes both bound boxes once.
  m.WriteBounds = [&] { ++writes; };
  m.Default();
  EXPECT_EQ(m.Low(), 2);
  EXPECT_EQ(m.High(), 6);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(m.ShareText(), "50.0");
}

TEST_F(FilterFrame, CaptionAndHelpContextOfEveryKind) {
  for (int kind = 1; kind <= 19; ++kind) {
    const tFilterRec f = NewFilterRec(static_cast<tFiltType>(kind), 6, 49, 0);
    // Kind k gets 10600 + 5 × (k − 1), so kind 10 gets 10645; kind 0 gets 0.
    EXPECT_EQ(FilterHelpContext(kind), 10600 + 5 * (kind - 1)) << kind;
    EXPECT_EQ(FilterDialogCaption(f), FilterTypeName(kind) + " Filter") << kind;
  }
  EXPECT_EQ(FilterHelpContext(17), 10680);
  EXPECT_EQ(FilterHelpContext(18), 10685);
  EXPECT_EQ(FilterHelpContext(19), 10690);
  EXPECT_EQ(FilterHelpContext(0), 0);
  EXPECT_EQ(FilterDialogCaption(NewFilterRec(ftSums, 6, 49, 0)), "1. Sum of Numbers Filter");
}

TEST_F(FilterFrame, HelpOpensTheKindsContext) {
  tFilterDialogEnv env = EnvWithout(10);
  std::vector<int> asked;
  env.Help = [&](int context) { asked.push_back(context); };
  tTestRangeModel m(RangeRec(), env);
  m.Open();
  m.ShowHelp();
  // The spread record opens 10645, the context the formula gives kind 10.
  EXPECT_EQ(asked, std::vector<int>{10645});
}

TEST_F(FilterFrame, NewRecordTestByKind) {
  struct tCase {
    tFiltType kind;
    int high;
    bool choices;
    int x;
    bool isNew;
  };
  // Per these cases, some kinds are new when High is 0 whatever their choices (sums, gap), some
  // are new when their choice set is empty whatever High is (odd, low, last digit), and the
  // thinning kinds are new when xback is 0.
  const tCase cases[] = {
      {ftSums, 0, true, 0, true},        {ftSums, 5, false, 0, false},     {ftOdd, 0, false, 0, true},
      {ftOdd, 5, true, 0, false},        {ftLow, 7, false, 0, true},       {ftNeighbors, 0, false, 0, true},
      {ftNeighbors, 3, false, 0, false}, {ftLastDig, 0, true, 0, false},   {ftGap, 0, true, 0, true},
      {ftStdDev, 4, false, 0, false},    {ftInPast, 0, false, 0, true},    {ftKeepEveryNth, 0, false, 0, true},
      {ftRandomPct, 0, false, 30, false},
  };
  for (const tCase& c : cases) {
    tFilterRec f = NewFilterRec(c.kind, 6, 49, 0);
    f.High = static_cast<std::uint16_t>(c.high);
    if (c.choices) f.Choices.Include(2);
    f.xback = static_cast<std::uint8_t>(c.x);
    EXPECT_EQ(IsNewFilterRecord(f), c.isNew) << int(c.kind) << " high " << c.high;
  }
}

// ---- History usable, another main count, none

TEST_F(FilterFrame, RangeEffectWithAUsableHistory) {
  const tTestHistory h(Game3());
  tTestRangeModel m(RangeRec(1, 10), EnvWith(h, 10));
  m.Open();
  ASSERT_TRUE(m.HistoryUsable());
  EXPECT_TRUE(m.EffectVisible());
  EXPECT_EQ(m.EffectOnText(), "Effect of this range on Small Game:");
  // Spread of the draws: 9, 8, 7, 6, 4; a range of 1..6 omits the first three.
  m.HighDown();
  m.HighDown();
  m.HighDown();
  m.HighDown();
  EXPECT_EQ(m.High(), 6);
  EXPECT_EQ(m.Working().HistTested, 5);
  EXPECT_EQ(m.Working().HistOmitted, 3);
  EXPECT_EQ(m.WouldOmitText(), "Would omit 60.0% of actual drawings.");
}

TEST_F(FilterFrame, RangeEffectHiddenWithAnotherMainCountOrNone) {
  const tTestHistory four(Game3(4));
  // Both a 4-number history and no history at all leave the effect hidden and both counts at zero.
  for (const tFilterDialogEnv& env : {EnvWith(four, 10), EnvWithout(10)}) {
    tTestRangeModel m(RangeRec(1, 6), env);
    m.Open();
    EXPECT_FALSE(m.HistoryUsable());
    EXPECT_FALSE(m.EffectVisible());
    EXPECT_EQ(m.Working().HistTested, 0);
    EXPECT_EQ(m.Working().HistOmitted, 0);
  }
}

TEST_F(FilterFrame, AHistoryObjectWithoutDrawsIsNoHistory) {
  // A history object that holds no draws counts as not loaded, so the draw columns read n/a.
  tCvh empty;
  tSimpleEngineSettings settings;
  settings.SetHistory(&empty);
  tFilterDialogEnv env = EnvWithout(10);
  env.Settings = &settings;
  tTestPatternModel m(PatternRec(), env);
  m.Open();
  EXPECT_FALSE(m.HistoryLoaded());
  EXPECT_EQ(m.CellText(1, 3), "n/a ");
}

TEST_F(FilterFrame, PatternDrawColumnsUsable) {
  const tTestHistory h(Game3());
  tTestPatternModel m(PatternRec(), EnvWith(h, 10));
  m.Open();
  EXPECT_TRUE(m.FooterVisible());
  EXPECT_EQ(m.FooterText(), "Green columns refer to 5 drawings of Small Game");
  EXPECT_EQ(m.Working().HistTested, 5);
  // Row 0 is the heading, rows 1..3 are patterns 0..2 and row 4 is the totals row.
  ASSERT_EQ(m.GridRowCount(), 5);
  // Patterns 0, 1, 2 have 2, 2, 1 draws.
  EXPECT_EQ(m.CellText(1, 1), "<b>0</b>");
  EXPECT_EQ(m.CellText(1, 2), "10.0% ");
  // Pattern 0 has 2 of the 5 draws (40.0%), and pattern 2 has 1 (20.0%).
  EXPECT_EQ(m.CellText(1, 3), "2  ");
  EXPECT_EQ(m.CellText(1, 4), "40.0% ");
  EXPECT_EQ(m.CellText(3, 3), "1  ");
  EXPECT_EQ(m.CellText(3, 4), "20.0% ");
}

TEST_F(FilterFrame, PatternDrawColumnsZeroWithAnotherMainCount) {
  const tTestHistory four(Game3(4));
  tTestPatternModel m(PatternRec(), EnvWith(four, 10));
  m.Open();
  // With another main count the draw columns show zeros instead of n/a.
  EXPECT_FALSE(m.FooterVisible());
  EXPECT_EQ(m.Working().HistTested, 0);
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(m.CellText(row, 3), "0  ") << row;
    EXPECT_EQ(m.CellText(row, 4), "0.0% ") << row;
  }
}

TEST_F(FilterFrame, PatternDrawColumnsNotAvailableWithoutHistory) {
  tTestPatternModel m(PatternRec(), EnvWithout(10));
  m.Open();
  EXPECT_FALSE(m.FooterVisible());
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(m.CellText(row, 3), "n/a ") << row;
    EXPECT_EQ(m.CellText(row, 4), "n/a ") << row;
  }
  // The totals row shows the share of the proposed set {1}: 60%.
  EXPECT_EQ(m.CellText(4, 2), "60.0% ");  // the proposal {1}
}

// ---- Spin rules

TEST_F(FilterFrame, SpinRules) {
  enum tAction { LowUp, LowDown, HighUp, HighDown, ShareDown, ShareUp };
  struct tCase {
    int low, high;
    tAction action;
    int wantLow, wantHigh;
  };
  // Limits: low box 0..8, high box 1..10, share box 0..10.
  const tCase cases[] = {
      {3, 5, LowUp, 4, 5},    {5, 5, LowUp, 6, 6},     {8, 8, LowUp, 8, 8},        // low up drags high
      {3, 5, LowDown, 2, 5},  {0, 5, LowDown, 0, 5},                               // low down stops at 0
      {3, 5, HighUp, 3, 6},   {3, 10, HighUp, 3, 10},                              // high up stops at 10
      {3, 5, HighDown, 3, 4}, {3, 3, HighDown, 2, 2},  {1, 1, HighDown, 1, 1},     // high down drags low
      {3, 7, ShareDown, 4, 6}, {4, 5, ShareDown, 4, 4}, {4, 4, ShareDown, 3, 3},   // narrows, never crosses
      {0, 10, ShareDown, 1, 9}, {10, 10, ShareDown, 9, 9},
      {3, 7, ShareUp, 2, 8},  {0, 7, ShareUp, 0, 8},   {0, 10, ShareUp, 0, 10},    // widens within 0..10
  };
  for (const tCase& c : cases) {
    // A High of 0 would make the record new and bring in the proposal, so 0 is replaced by 1 for
    // the opening. The case's bounds are then set directly on the working copy.
    tTestRangeModel m(RangeRec(c.low, c.high == 0 ? 1 : c.high), EnvWithout(10));
    m.Open();
    m.Working().Low = static_cast<std::uint16_t>(c.low);
    m.Working().High = static_cast<std::uint16_t>(c.high);
    switch (c.action) {
      case LowUp: m.LowUp(); break;
      case LowDown: m.LowDown(); break;
      case HighUp: m.HighUp(); break;
      case HighDown: m.HighDown(); break;
      case ShareDown: m.ShareDown(); break;
      case ShareUp: m.ShareUp(); break;
    }
    EXPECT_EQ(m.Low(), c.wantLow) << c.low << ".." << c.high << " action " << c.action;
    EXPECT_EQ(m.High(), c.wantHigh) << c.low << ".." << c.high << " action " << c.action;
  }
}

TEST_F(FilterFrame, EverySpinRefreshesTheBoxesAndTheShare) {
  tTestRangeModel m(RangeRec(2, 6), EnvWithout(10));
  m.Open();
  std::vector<std::string> written;
  m.WriteBounds = [&] { written.push_back(m.LowText() + ".." + m.HighText()); };
  m.LowUp();
  m.ShareUp();
  // Each spin writes the boxes once. ShareUp widens 3..6 to 2..7, six values, which gives 60.0.
  EXPECT_EQ(written, (std::vector<std::string>{"3..6", "2..7"}));
  EXPECT_EQ(m.ShareText(), "60.0");
}

// ---- Typed entry and the updating flag

TEST_F(FilterFrame, TypedBounds) {
  struct tCase {
    bool lowBox;
    const char* text;
    int wantLow, wantHigh;
  };
  // Starting at 3..6; typed values are clamped to 0..10.
  const tCase cases[] = {
      {true, "5", 5, 6},   {true, "8", 8, 8},   {true, "99", 10, 10}, {true, "", 0, 6},
      {false, "9", 3, 9},  {false, "2", 2, 2},  {false, "0", 0, 0},   {false, "1,000", 3, 10},
  };
  for (const tCase& c : cases) {
    tTestRangeModel m(RangeRec(3, 6), EnvWithout(10));
    m.Open();
    if (c.lowBox)
      m.TypedLow(c.text);
    else
      m.TypedHigh(c.text);
    EXPECT_EQ(m.Low(), c.wantLow) << c.text;
    EXPECT_EQ(m.High(), c.wantHigh) << c.text;
  }
}

TEST_F(FilterFrame, TypedTextIsIgnoredWhileTheDialogWritesTheBoxes) {
  tTestRangeModel m(RangeRec(3, 6), EnvWithout(10));
  m.Open();
  bool updatingSeen = false;
  // Writing a box makes it report its text, as a box that loses the focus would.
  m.WriteBounds = [&] {
    updatingSeen = m.Updating();
    // While the dialog writes the boxes, Updating is true and their reported text is ignored, so
    // the bounds stay at LowUp's 4..6.
    m.TypedLow("9");
    m.TypedHigh("1");
  };
  m.LowUp();
  EXPECT_TRUE(updatingSeen);
  EXPECT_FALSE(m.Updating());
  EXPECT_EQ(m.Low(), 4);
  EXPECT_EQ(m.High(), 6);
}

TEST_F(FilterFrame, BoundBoxesAcceptDigitsOnly) {
  tTestRangeModel m(RangeRec(3, 6), EnvWithout(10));
  // Only digits are accepted; signs, spaces, separators and control keys such as backspace are
  // refused.
  for (char c : std::string("0123456789")) EXPECT_TRUE(m.AcceptsChar(c)) << c;
  for (char c : std::string("-+ a.,\b\t\x7f")) EXPECT_FALSE(m.AcceptsChar(c)) << int(c);
}

// ---- Pattern clicks, totals and the OK check

TEST_F(FilterFrame, PatternClicksTickRowsAndRecountTheOmittedDraws) {
  const tTestHistory h(Game3());
  tTestPatternModel m(PatternRec(), EnvWith(h, 10));
  int repaints = 0;
  // Open does not call SetChanged; only the two toggles below do.
  m.SetChanged = [&] { ++repaints; };
  m.Open();
  ASSERT_TRUE(m.Ticked(1));
  EXPECT_FALSE(m.IsPatternRow(0));
  EXPECT_TRUE(m.IsPatternRow(3));
  EXPECT_FALSE(m.IsPatternRow(4));
  EXPECT_TRUE(m.IsTotalsRow(4));
  EXPECT_EQ(m.CellText(4, 1), "Selected Total:  ");
  EXPECT_EQ(m.CellText(4, 3), "2  ");
  m.Toggle(2);  // pattern 2: 1 draw
  EXPECT_TRUE(m.Ticked(2));
  // With {1, 2} ticked, 3 draws are kept and 2 omitted, and the share is 60 + 30 = 90%.
  EXPECT_EQ(m.Working().HistOmitted, 5 - 3);
  EXPECT_EQ(m.CellText(4, 2), "90.0% ");
  EXPECT_EQ(m.CellText(4, 3), "3  ");
  EXPECT_EQ(m.CellText(4, 4), "60.0% ");
  m.Toggle(1);
  EXPECT_FALSE(m.Ticked(1));
  // With only {2} ticked, 1 draw is kept and 4 are omitted.
  EXPECT_EQ(m.Working().HistOmitted, 5 - 1);
  EXPECT_EQ(repaints, 2);
}

TEST_F(FilterFrame, PatternHeadingsAndFooterTexts) {
  tTestPatternModel m(PatternRec(), EnvWithout(10));
  m.Open();
  EXPECT_EQ(m.HeadingText(0), "");
  EXPECT_EQ(m.HeadingText(1), "  Test");
  EXPECT_EQ(m.HeadingText(2), "All");
  EXPECT_EQ(m.HeadingText(3), "Draws");
  EXPECT_EQ(m.HeadingText(4), "- % -");
  EXPECT_EQ(m.AllComboText(), "Blue Column refers to all possible combinations of 10 Numbers.");
  EXPECT_FALSE(m.FixedTotals());
  EXPECT_TRUE(m.CentrePatternText());
}

TEST_F(FilterFrame, PatternOkRefusesAnEmptyAndAFullSet) {
  const tTestHistory h(Game3());
  tRecordingDialogs own;
  tFilterDialogEnv env = EnvWith(h, 10);
  // Messages go to the environment's own dialogs when it supplies them.
  env.Dialogs = &own;
  tTestPatternModel m(PatternRec(SetOf({1})), env);
  m.Open();
  m.Toggle(1);
  EXPECT_FALSE(m.CheckOk());
  m.Toggle(0);
  m.Toggle(1);
  m.Toggle(2);
  EXPECT_FALSE(m.CheckOk());
  EXPECT_EQ(own.MessageTexts(),
            (std::vector<std::string>{
                "With no patterns checked, this filter will eliminate all combinations. Please select at least one "
                "pattern.",
                "If you select every possible pattern, no combinations can be filtered. Please omit at least one "
                "pattern."}));
  EXPECT_TRUE(dialogs_.Messages.empty());  // the dialog's own dialogs, not the global ones
  m.Toggle(0);  // {1, 2}: 3 of the 5 draws
  // HistOmitted is zeroed first, to show that CheckOk recounts the omitted draws for {1, 2}, which
  // gives 2.
  m.Working().HistOmitted = 0;
  EXPECT_TRUE(m.CheckOk());
  EXPECT_EQ(m.Working().HistOmitted, 2);
}

TEST_F(FilterFrame, PatternDefaultReplacesTheSet) {
  tTestPatternModel m(PatternRec(SetOf({0, 2})), EnvWithout(10));
  int repaints = 0;
  m.SetChanged = [&] { ++repaints; };
  m.Open();
  EXPECT_EQ(test::Members(m.Working().Choices), (std::vector<int>{0, 2}));
  // Default replaces {0, 2} with the proposal {1} and repaints once.
  m.Default();
  EXPECT_EQ(test::Members(m.Working().Choices), (std::vector<int>{1}));
  EXPECT_EQ(repaints, 1);
}

}  // namespace
}  // namespace tavo
