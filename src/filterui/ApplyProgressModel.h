#pragma once
// The apply progress window without widgets: the counts, the bar, the elapsed and
// remaining times from the injected clock, pause (which moves the start tick on by its
// length), cancel, and the end state that waits for the user's OK.
#include <cstdint>
#include <string>

namespace tavo {

enum class tProgressBarColour { Green, Yellow, Red };

class tApplyProgressModel {
 public:
  // A run over total combinations; the clock starts now.
  void Start(std::uint32_t total);
  // The engine's call: shows the counts and times; at current = total the run is
  // finished and waits for OK. Returns the cancel flag for the engine.
  bool Progress(std::int32_t current, std::int32_t total, std::uint32_t passed);

  // Pause: the window waits (letting messages through) while KeepPausing().
  void BeginPause();
  void Resume() { paused_ = false; }
  // After the pause's wait: moves the start tick on by the pause's length.
  void EndPause();
  bool KeepPausing() const { return paused_ && !cancelled_; }
  // The final wait lasts until the user closed the finished window.
  bool KeepWaitingForOk() const { return finished_ && !done_; }

  // The Cancel button (reads "OK" once finished), Escape and, with closing set, the
  // close box.
  void CancelClick();
  void CloseBox();

  std::uint32_t Total() const { return total_; }
  std::uint32_t Tested() const { return tested_; }
  std::uint32_t Passed() const { return passed_; }
  bool Paused() const { return paused_; }
  bool Cancelled() const { return cancelled_; }
  bool Finished() const { return finished_; }
  bool Done() const { return done_; }
  bool Closing() const { return closing_; }
  // The window hides itself once done unless the close box already closed it.
  bool ShouldHide() const { return done_ && !closing_; }

  std::string StartingText() const;
  std::string TestedText() const;
  std::string PassedText() const;
  std::string ElapsedText() const { return elapsedText_; }
  std::string RemainingText() const { return remainingText_; }
  std::string CancelCaption() const { return finished_ ? "OK" : "Cancel"; }
  std::string CancelHint() const { return finished_ ? "Close Progress Window" : "Cancel applying filters."; }
  std::string PauseCaption() const { return paused_ ? "Resume" : "Pause"; }
  std::string PauseHint() const;
  bool PauseVisible() const { return !finished_; }
  std::uint32_t BarPosition() const { return tested_; }
  // Green; yellow from 70 %, red from 90 % of the total.
  tProgressBarColour BarColour() const;

  // Milliseconds counted as run time so far.
  std::uint64_t ElapsedMs() const;
  // The time text of a count of seconds: "%d:%.2d:%.2d".
  static std::string TimeText(std::uint64_t seconds);

 private:
  void UpdateTimes();

  std::uint32_t total_ = 0;
  std::uint32_t tested_ = 0;
  std::uint32_t passed_ = 0;
  bool paused_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
  bool done_ = false;
  bool closing_ = false;
  // Tick count at which the run counts as started; its high half stays 0.
  std::uint64_t startTick_ = 0;
  std::uint32_t pauseStart_ = 0;
  std::string elapsedText_ = "Elapsed time:  0";
  std::string remainingText_ = "Estimated Remaining: 0";
};

}  // namespace tavo
