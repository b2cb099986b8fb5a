#include "app/RunProgressModel.h"

#include <gtest/gtest.h>

#include <functional>

#include "FixedClock.h"
#include "ScopedSeams.h"

namespace tavo {
namespace {

// Counts the event passes; a pass may act as the user would (a click).
class tFakeHost final : public tRunProgressHost {
 public:
  void Refresh() override { ++Refreshes; }
  void HandleEvents() override {
    ++Passes;
    if (OnEvents) OnEvents();
  }
  void WaitWhile(const std::function<bool()>& keepWaiting) override {
    ++Waits;
    while (keepWaiting()) {
      ASSERT_TRUE(OnWait) << "a pause that nobody ends";
      OnWait();
    }
  }
  void Wake() override { ++Wakes; }

  int Refreshes = 0, Passes = 0, Waits = 0, Wakes = 0;
  std::function<void()> OnEvents;
  std::function<void()> OnWait;
};

class RunProgressModelTest : public ::testing::Test {
 protected:
  tFixedClock clock_{46000.0, 1000};
  test::tScopedClock clockGuard_{&clock_};
  tFakeHost host_;
  tRunProgressModel model_{&host_};
};

TEST_F(RunProgressModelTest, StartShowsTheTotalAndTheRange) {
  EXPECT_EQ(model_.Caption(), "Test Drive Progress");
  EXPECT_EQ(model_.PositionLabel(), "Testing Drawing:");
  model_.Start(804, 1737);
  EXPECT_EQ(model_.Total(), 934);
  EXPECT_EQ(model_.TotalText(), "of 934");
  EXPECT_EQ(model_.RangeText(), "(Drawings 804 to 1737)");
  EXPECT_FALSE(model_.Cancelled());
  EXPECT_EQ(model_.PauseCaption(), "Pause");
  model_.SetLotto("Canada Lotto 6/49");
  EXPECT_EQ(model_.Lotto(), "Canada Lotto 6/49");
}

TEST_F(RunProgressModelTest, OwnersSetTheCaptionAndTheFixedTexts) {
  model_.SetTexts("Number Test", "", "");
  model_.Start(1, 10);
  EXPECT_EQ(model_.Caption(), "Number Test");
  EXPECT_EQ(model_.PositionLabel(), "Testing Drawing:");
  EXPECT_EQ(model_.RangeText(), "(Drawings 1 to 10)");
  model_.SetTexts("Export", "Writing Wheel:", "(Wheels %d to %d)");
  model_.Start(3, 9);
  EXPECT_EQ(model_.PositionLabel(), "Writing Wheel:");
  EXPECT_EQ(model_.RangeText(), "(Wheels 3 to 9)");
}

TEST_F(RunProgressModelTest, ElapsedAndRemainingTimes) {
  model_.Start(1, 900);
  clock_.Advance(90000);
  model_.Progress(301);
  EXPECT_EQ(model_.Position(), 300);
  EXPECT_EQ(model_.DrawNrText(), "300");
  EXPECT_EQ(model_.LapsedText(), "Elapsed time: 0:01:30");
  EXPECT_EQ(model_.RemainingText(), "Estimated Remaining: 0:03:00");
}

TEST_F(RunProgressModelTest, PositionZeroLeavesTheRemainingTimeEmpty) {
  model_.Start(50, 60);
  clock_.Advance(5000);
  model_.Progress(50);
  EXPECT_EQ(model_.DrawNrText(), "0");
  EXPECT_EQ(model_.RemainingText(), "");
  EXPECT_EQ(model_.LapsedText(), "Elapsed time: 0:00:00");  // not touched at position 0
  // The last drawing shows total - 1: the position counts from 0.
  model_.Progress(60);
  EXPECT_EQ(model_.DrawNrText(), "10");
}

TEST_F(RunProgressModelTest, APauseAddsNothingToTheElapsedTime) {
  model_.Start(1, 1000);
  clock_.Advance(10000);
  model_.Progress(11);
  ASSERT_EQ(model_.LapsedText(), "Elapsed time: 0:00:10");
  // One minute paused; the click on "Resume" comes from the wait's event loop.
  host_.OnWait = [this] {
    EXPECT_EQ(model_.PauseCaption(), "Resume");
    clock_.Advance(60000);
    model_.PauseClick();
  };
  model_.PauseClick();
  EXPECT_EQ(host_.Waits, 1);
  EXPECT_FALSE(model_.Paused());
  EXPECT_EQ(model_.PauseCaption(), "Pause");
  EXPECT_EQ(model_.PausedMs(), 60000);
  clock_.Advance(5000);
  model_.Progress(21);
  EXPECT_EQ(model_.LapsedText(), "Elapsed time: 0:00:15");
  EXPECT_EQ(model_.ElapsedMs(), 15000);
}

TEST_F(RunProgressModelTest, ACancelDuringAPauseEndsTheWait) {
  model_.Start(1, 1000);
  host_.OnWait = [this] { model_.Cancel(); };
  model_.PauseClick();
  EXPECT_TRUE(model_.Cancelled());
  EXPECT_FALSE(model_.Waiting());
  EXPECT_TRUE(model_.Progress(2));
}

TEST_F(RunProgressModelTest, ACancelIsReportedByTheNextCallAfterItsEvents) {
  model_.Start(1, 1000);
  // Between two pump points no events are handled, so no click can arrive.
  EXPECT_FALSE(model_.Progress(150));
  EXPECT_EQ(host_.Passes, 0);
  // At 200 the events are handled and the user's cancel arrives; that call still
  // returns the flag read before, the next one reports it.
  host_.OnEvents = [this] { model_.Cancel(); };
  EXPECT_FALSE(model_.Progress(200));
  EXPECT_EQ(host_.Passes, 1);
  EXPECT_TRUE(model_.Progress(201));
  EXPECT_TRUE(model_.Cancelled());
}

TEST_F(RunProgressModelTest, EventsEveryHundredthDrawingAndAfterAHundredMilliseconds) {
  model_.Start(1, 1000);
  struct {
    std::uint32_t advance;
    std::int32_t drawing;
    int passes;
  } steps[] = {
      {10, 2, 0},     // neither
      {10, 100, 1},   // a 100th drawing
      {99, 101, 1},   // 99 ms since the last pass
      {1, 102, 2},    // 100 ms
      {50, 103, 2},
      {0, 300, 3},    // a 100th drawing, at once
  };
  for (const auto& s : steps) {
    clock_.Advance(s.advance);
    model_.Progress(s.drawing);
    EXPECT_EQ(host_.Passes, s.passes) << s.drawing;
  }
}

// The window paints only while events come through: it is refreshed then, at most every
// 50 ms, while the texts follow every report.
TEST_F(RunProgressModelTest, TheWindowIsRefreshedAFewTimesASecondAsEventsComeThrough) {
  model_.Start(1, 1000);
  const int atStart = host_.Refreshes;
  struct {
    std::uint32_t advance;
    std::int32_t drawing;
    int passes, refreshes;
  } steps[] = {
      {0, 99, 0, 0},     // no events: no refresh
      {0, 100, 1, 0},    // events, but no time since the start
      {49, 200, 2, 0},
      {1, 300, 3, 1},    // 50 ms
      {10, 350, 3, 1},
      {100, 351, 4, 2},  // events after 100 ms, 110 since the refresh
  };
  for (const auto& s : steps) {
    clock_.Advance(s.advance);
    model_.Progress(s.drawing);
    EXPECT_EQ(host_.Passes, s.passes) << s.drawing;
    EXPECT_EQ(host_.Refreshes - atStart, s.refreshes) << s.drawing;
    EXPECT_EQ(model_.DrawNrText(), std::to_string(s.drawing - 1)) << s.drawing;
  }
}

TEST_F(RunProgressModelTest, PumpLetsEventsThroughFromAnInnerLoop) {
  model_.Start(1, 10);
  EXPECT_FALSE(model_.Pump());
  EXPECT_EQ(host_.Passes, 0);
  clock_.Advance(60);
  model_.Pump();
  EXPECT_EQ(host_.Passes, 0);
  clock_.Advance(40);
  host_.OnEvents = [this] { model_.Cancel(); };
  EXPECT_TRUE(model_.Pump());  // the cancel clicked in this pass
  EXPECT_EQ(host_.Passes, 1);
  EXPECT_TRUE(model_.Pump());  // no time passed: no pass, still cancelled
  EXPECT_EQ(host_.Passes, 1);
}

TEST_F(RunProgressModelTest, TimesSurviveAWrapOfTheTickCount) {
  clock_.SetTicks(0xFFFFFFFFu - 5000u);
  model_.Start(1, 100);
  clock_.Advance(10500);  // wraps
  model_.Progress(51);
  EXPECT_EQ(model_.LapsedText(), "Elapsed time: 0:00:10");
  EXPECT_EQ(model_.RemainingText(), "Estimated Remaining: 0:00:10");
}

TEST_F(RunProgressModelTest, ARunOfManyDaysAcrossSeveralWraps) {
  model_.Start(1, 4000);
  // A report every ten days for a hundred days: the tick count wraps twice.
  const std::uint32_t tenDays = 864000000u + 500u;
  for (int i = 1; i <= 10; ++i) {
    clock_.Advance(tenDays);
    model_.Progress(1 + 200 * i);
  }
  EXPECT_EQ(model_.Position(), 2000);
  EXPECT_EQ(model_.LapsedText(), "Elapsed time: 2400:00:04");
  // The estimate doubles the elapsed time: about as much again is left.
  EXPECT_EQ(model_.RemainingText(), "Estimated Remaining: 2400:00:04");
}

TEST(RunClockText, HoursMinutesSeconds) {
  EXPECT_EQ(RunClockText("", 0), "0:00:00");
  EXPECT_EQ(RunClockText("", 999), "0:00:00");
  EXPECT_EQ(RunClockText("", 3723000), "1:02:03");
  EXPECT_EQ(RunClockText("x ", -5), "x 0:00:00");
}

}  // namespace
}  // namespace tavo
