/*
 * Tests the progress model shown while filters are applied. They cover the count and time texts
 * under the English format, the Cancel/OK and Pause/Resume captions, the pause and cancel
 * handshakes, the wait for OK after the end, and the bar's colour and position. A fixed clock,
 * installed through a scoped seam, is the only time source, so elapsed times change only through
 * Advance and SetTicks. Progress returns true when the engine should stop.
 */
#include <gtest/gtest.h>

#include "FixedClock.h"
#include "ScopedSeams.h"
#include "filterui/ApplyProgressModel.h"
#include "platform/Locale.h"
#include "TestSupport.h"

namespace tavo {
namespace {

class ApplyProgress : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
  tFixedClock clock_{0, 5000};
  // Members are built in declaration order and destroyed in reverse, so the clock seam is in place
  // before m_ exists and is removed only after m_ is gone.
  test::tScopedClock scopedClock_{&clock_};
  tApplyProgressModel m_;
};

TEST_F(ApplyProgress, StartShowsTheTotal) {
  m_.Start(13983816);
  EXPECT_EQ(m_.StartingText(), "13,983,816");
  EXPECT_EQ(m_.TestedText(), "0");
  EXPECT_EQ(m_.PassedText(), "0");
  EXPECT_EQ(m_.CancelCaption(), "Cancel");
  EXPECT_EQ(m_.CancelHint(), "Cancel applying filters.");
  EXPECT_EQ(m_.PauseCaption(), "Pause");
  EXPECT_EQ(m_.PauseHint(), "Pause the application of filters.");
  EXPECT_TRUE(m_.PauseVisible());
  EXPECT_EQ(m_.ElapsedText(), "Elapsed time:  0");
  EXPECT_EQ(m_.RemainingText(), "Estimated Remaining: 0");
}

TEST_F(ApplyProgress, ARunThatEndsAtOnceShowsOnlyTheEndStateAndWaits) {
  m_.Start(10);
  // Tested equals the total on the first call, so the model moves straight to its end state and
  // returns false; the engine is not told to stop.
  EXPECT_FALSE(m_.Progress(10, 10, 7));
  EXPECT_EQ(m_.TestedText(), m_.StartingText());
  EXPECT_EQ(m_.PassedText(), "7");
  EXPECT_EQ(m_.CancelCaption(), "OK");
  EXPECT_EQ(m_.CancelHint(), "Close Progress Window");
  EXPECT_FALSE(m_.PauseVisible());
  EXPECT_TRUE(m_.KeepWaitingForOk());
  // OK is the same button as Cancel; clicking it after the end ends the wait and counts as done,
  // not as cancelled.
  m_.CancelClick();
  EXPECT_FALSE(m_.KeepWaitingForOk());
  EXPECT_TRUE(m_.Done());
  EXPECT_FALSE(m_.Cancelled());
  EXPECT_TRUE(m_.ShouldHide());
}

TEST_F(ApplyProgress, AQuarterDoneAfterOneMinuteLeavesThreeMinutes) {
  m_.Start(4000000);
  clock_.Advance(60000);
  // A quarter done in 60 s leaves three quarters, at 60 s each: 3 minutes.
  m_.Progress(1000000, 4000000, 300000);
  EXPECT_EQ(m_.ElapsedText(), "Elapsed time: 0:01:00");
  EXPECT_EQ(m_.RemainingText(), "Estimated Remaining: 0:03:00");
}

TEST_F(ApplyProgress, NothingTestedYetGivesNoEstimate) {
  m_.Start(1000);
  clock_.Advance(1500);
  // With nothing tested there is no rate, so no estimate. The 1.5 s elapsed shows as whole
  // seconds, 0:00:01.
  m_.Progress(0, 1000, 0);
  EXPECT_EQ(m_.ElapsedText(), "Elapsed time: 0:00:01");
  EXPECT_EQ(m_.RemainingText(), "Estimated Remaining: Unknown");
}

TEST_F(ApplyProgress, RemainingNeverBelowZero) {
  m_.Start(1000);
  clock_.Advance(10000);
  // Everything is tested after 10 s, so the estimate is zero rather than negative.
  m_.Progress(1000, 1000, 10);
  EXPECT_EQ(m_.RemainingText(), "Estimated Remaining: 0:00:00");
}

TEST_F(ApplyProgress, LongRunsInHoursAndAcrossTheTickWrap) {
  // Starts just before the 32-bit tick counter wraps, so elapsed time must be measured across the
  // wrap. TimeText keeps counting hours past 24 instead of adding days.
  clock_.SetTicks(0xFFFFFFFFu - 1000);
  m_.Start(100);
  clock_.SetTicks(3600000u * 2 + 61000 - 1001);  // 2:01:01 later, across the wrap
  m_.Progress(50, 100, 1);
  EXPECT_EQ(m_.ElapsedText(), "Elapsed time: 2:01:00");
  EXPECT_EQ(tApplyProgressModel::TimeText(3600 * 25 + 59), "25:00:59");
}

TEST_F(ApplyProgress, APauseAddsNothingToTheElapsedTime) {
  m_.Start(1000);
  clock_.Advance(10000);
  m_.Progress(100, 1000, 10);
  m_.BeginPause();
  EXPECT_EQ(m_.PauseCaption(), "Resume");
  EXPECT_EQ(m_.PauseHint(), "Resume the application of filters.");
  EXPECT_TRUE(m_.KeepPausing());
  // The 30 s spent paused is left out of the elapsed time, which stays at 10000 ms.
  clock_.Advance(30000);
  m_.Resume();
  EXPECT_FALSE(m_.KeepPausing());
  m_.EndPause();
  EXPECT_EQ(m_.PauseCaption(), "Pause");
  EXPECT_FALSE(m_.Progress(100, 1000, 10));
  EXPECT_EQ(m_.ElapsedText(), "Elapsed time: 0:00:10");
  EXPECT_EQ(m_.ElapsedMs(), 10000u);
}

TEST_F(ApplyProgress, CancelWhilePausedEndsThePauseAndReachesTheEngine) {
  m_.Start(1000);
  m_.Progress(100, 1000, 10);
  m_.BeginPause();
  // Cancel during a pause releases the pause loop, and the next Progress returns true so the
  // engine stops.
  m_.CancelClick();
  EXPECT_FALSE(m_.KeepPausing());
  m_.EndPause();
  EXPECT_TRUE(m_.Cancelled());
  EXPECT_TRUE(m_.Progress(150, 1000, 12));
}

TEST_F(ApplyProgress, CloseBoxBeforeTheEndCancels) {
  m_.Start(1000);
  m_.Progress(100, 1000, 10);
  // The close box before the end counts as a cancel, and the run is not done.
  m_.CloseBox();
  EXPECT_TRUE(m_.Closing());
  EXPECT_TRUE(m_.Cancelled());
  EXPECT_FALSE(m_.Done());
  EXPECT_TRUE(m_.Progress(200, 1000, 20));
}

TEST_F(ApplyProgress, CloseBoxAfterTheEndEndsTheWaitAsOkDoes) {
  m_.Start(1000);
  m_.Progress(1000, 1000, 10);
  // After the end, the close box acts as OK; no hide is needed because the window is already
  // closed.
  m_.CloseBox();
  EXPECT_TRUE(m_.Done());
  EXPECT_FALSE(m_.Cancelled());
  EXPECT_FALSE(m_.KeepWaitingForOk());
  EXPECT_FALSE(m_.ShouldHide());  // the close box already closed it
}

TEST_F(ApplyProgress, TheEndFollowsTheCallsOwnTotal) {
  m_.Start(1000);
  // Progress passes its own total of 500, and that total, not the 1000 given to Start, decides the
  // end.
  m_.Progress(500, 500, 10);
  EXPECT_TRUE(m_.Finished());
  EXPECT_EQ(m_.CancelCaption(), "OK");
}

TEST_F(ApplyProgress, BarColours) {
  struct tCase {
    std::uint32_t tested;
    tProgressBarColour want;
  };
  // Out of 1000: below 700 is green, 700..899 yellow, 900 and up red, and the bar position equals
  // the tested count.
  const tCase cases[] = {{0, tProgressBarColour::Green},   {699, tProgressBarColour::Green},
                         {700, tProgressBarColour::Yellow}, {899, tProgressBarColour::Yellow},
                         {900, tProgressBarColour::Red},    {1000, tProgressBarColour::Red}};
  for (const tCase& c : cases) {
    tApplyProgressModel m;
    m.Start(1000);
    m.Progress(static_cast<std::int32_t>(c.tested), 1000, 0);
    EXPECT_EQ(m.BarColour(), c.want) << c.tested;
    EXPECT_EQ(m.BarPosition(), c.tested);
  }
}

}  // namespace
}  // namespace tavo
