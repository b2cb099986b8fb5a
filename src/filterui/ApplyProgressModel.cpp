/*
 * Keeps the state of the apply-progress window as the engine reports in. Start resets the counts
 * and the start tick. Each Progress call stores the counts, marks the run finished when current
 * reaches total, and rebuilds the elapsed and remaining texts. A pause moves the start tick
 * forward by its length, so paused time is left out of the elapsed time. CancelClick cancels a
 * running run, or ends the final wait once the run has finished.
 */
#include "filterui/ApplyProgressModel.h"

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "platform/Clock.h"

namespace tavo {

void tApplyProgressModel::Start(std::uint32_t total) {
  total_ = total;
  tested_ = 0;
  passed_ = 0;
  startTick_ = GetTickCount();
}

bool tApplyProgressModel::Progress(std::int32_t current, std::int32_t total, std::uint32_t passed) {
  tested_ = static_cast<std::uint32_t>(current);
  // The end test reads the call's own total.
  if (current == total) finished_ = true;
  passed_ = passed;
  const bool cancel = cancelled_;
  UpdateTimes();
  return cancel;
}

void tApplyProgressModel::BeginPause() {
  paused_ = true;
  pauseStart_ = GetTickCount();
}

void tApplyProgressModel::EndPause() {
  paused_ = false;
  const std::uint64_t pause = ElapsedTicks(pauseStart_, GetTickCount());
  // The mask keeps startTick_ within 32 bits, so the cast in ElapsedMs loses nothing, and the sum
  // wraps the same way the tick counter does.
  startTick_ = (startTick_ + pause) & 0xFFFFFFFFu;
}

void tApplyProgressModel::CancelClick() {
  // Once finished, the button reads OK and only ends the wait for the user; it no longer cancels.
  if (finished_)
    done_ = true;
  else
    cancelled_ = true;
}

void tApplyProgressModel::CloseBox() {
  closing_ = true;
  CancelClick();
}

std::string tApplyProgressModel::StartingText() const { return Format("%.0n", {static_cast<double>(total_)}); }
std::string tApplyProgressModel::TestedText() const { return Format("%.0n", {static_cast<double>(tested_)}); }
std::string tApplyProgressModel::PassedText() const { return Format("%.0n", {static_cast<double>(passed_)}); }

std::string tApplyProgressModel::PauseHint() const {
  return paused_ ? "Resume the application of filters." : "Pause the application of filters.";
}

tProgressBarColour tApplyProgressModel::BarColour() const {
  const std::uint64_t t = total_;
  const std::uint64_t p = tested_;
  if (t == 0) return tProgressBarColour::Green;
  // Both products are 64-bit, so 10 * p cannot overflow for 32-bit counts. For a total of 1000,
  // 900 or more tested is red and 700 to 899 is yellow.
  if (10 * p >= 9 * t) return tProgressBarColour::Red;
  if (10 * p >= 7 * t) return tProgressBarColour::Yellow;
  return tProgressBarColour::Green;
}

std::uint64_t tApplyProgressModel::ElapsedMs() const {
  return ElapsedTicks(static_cast<std::uint32_t>(startTick_), GetTickCount());
}

std::string tApplyProgressModel::TimeText(std::uint64_t s) {
  // For 3725 seconds this gives "1:02:05".
  return Format("%d:%.2d:%.2d", {static_cast<std::int64_t>(s / 3600), static_cast<std::int64_t>((s / 60) % 60),
                                 static_cast<std::int64_t>(s % 60)});
}

void tApplyProgressModel::UpdateTimes() {
  const std::uint64_t elapsed = ElapsedMs();
  elapsedText_ = "Elapsed time: " + TimeText(elapsed / 1000);
  // Nothing tested yet: no estimate (and no division by zero).
  if (tested_ == 0) {
    remainingText_ = "Estimated Remaining: Unknown";
    return;
  }
  // The total time is extrapolated linearly. With total 1000, 250 tested and 20000 ms elapsed, the
  // estimate is 80000 ms, so 60 s are left, shown as "0:01:00".
  const std::uint64_t estimate = static_cast<std::uint64_t>(total_) * elapsed / tested_;
  const std::uint64_t left = estimate > elapsed ? (estimate - elapsed) / 1000 : 0;
  // A remaining time of 2^32 seconds or more is shown as unknown.
  if (left >= (std::uint64_t{1} << 32))
    remainingText_ = "Estimated Remaining: Unknown";
  else
    remainingText_ = "Estimated Remaining: " + TimeText(left);
}

}  // namespace tavo
