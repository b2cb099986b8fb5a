#pragma once
// The progress of a long run over drawings as its window shows it: the range, the
// position, the elapsed time without the pauses, the estimate of the time left, the
// paused and cancelled flags and the label texts. The window is the model's host: it
// shows the texts, lets waiting events through and waits while the run is paused.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/RunProgress.h"

namespace tavo {

class tRunProgressHost {
 public:
  virtual ~tRunProgressHost() = default;
  // Texts or flags changed; a run tells it a few times a second, as it lets events
  // through.
  virtual void Refresh() = 0;
  // Handles the events that are waiting.
  virtual void HandleEvents() = 0;
  // Handles events until keepWaiting() is false; Wake makes it look again.
  virtual void WaitWhile(const std::function<bool()>& keepWaiting) = 0;
  virtual void Wake() = 0;
};

inline constexpr const char* kRunProgressCaption = "Test Drive Progress";
inline constexpr const char* kRunPositionLabel = "Testing Drawing:";
inline constexpr const char* kRunRangeFormat = "(Drawings %d to %d)";
// Events are let through at every drawing divisible by this, and whenever this many
// milliseconds have passed since the last time.
inline constexpr std::int32_t kRunPumpDrawings = 100;
inline constexpr std::uint32_t kRunPumpMs = 100;
// The window is refreshed when events are let through and this many milliseconds have
// passed since its last refresh.
inline constexpr std::uint32_t kRunRefreshMs = 50;

// "h:mm:ss" of a count of milliseconds, after the prefix ("Elapsed time: ").
std::string RunClockText(const std::string& prefix, std::int64_t ms);

class tRunProgressModel final : public tRunProgress {
 public:
  explicit tRunProgressModel(tRunProgressHost* host = nullptr) : host_(host) {}
  void SetHost(tRunProgressHost* host) { host_ = host; }

  // Caption and fixed texts; empty keeps the default.
  void SetTexts(const std::string& caption, const std::string& positionLabel,
                const std::string& rangeFormat) override;
  void Start(std::int32_t first, std::int32_t last) override;
  void SetLotto(const std::string& name) override;
  // Drawing first..last: the position becomes drawing - first. Returns the cancelled
  // flag as it was before the events were handled, so a cancel clicked now is reported
  // by the next call.
  bool Progress(std::int32_t drawing) override;
  // Lets events through when kRunPumpMs have passed; the cancelled flag afterwards.
  bool Pump() override;
  bool Cancelled() const override { return cancelled_; }

  // "Pause": pauses and waits (letting events through) until "Resume" or a cancel; the
  // paused time does not count as elapsed. Clicked during the pause, it only resumes.
  void PauseClick();
  // "Cancel" and the close box: the run stops at its next report.
  void Cancel() override;
  bool Paused() const { return paused_; }
  bool Waiting() const { return waiting_; }

  std::int32_t First() const { return first_; }
  std::int32_t Last() const { return last_; }
  std::int64_t Total() const { return total_; }
  std::int64_t Position() const { return position_; }
  // Milliseconds of the run without the pauses, as of the last report.
  std::int64_t ElapsedMs() const { return runMs_; }
  std::int64_t PausedMs() const { return pausedMs_; }

  const std::string& Caption() const { return caption_; }
  const std::string& PositionLabel() const { return positionLabel_; }
  const std::string& Lotto() const { return lotto_; }
  const std::string& TotalText() const { return totalText_; }
  const std::string& RangeText() const { return rangeText_; }
  const std::string& DrawNrText() const { return drawNrText_; }
  const std::string& LapsedText() const { return lapsedText_; }
  // Empty at position 0 and below.
  const std::string& RemainingText() const { return remainingText_; }
  std::string PauseCaption() const { return paused_ ? "Resume" : "Pause"; }

 private:
  // Adds the ticks since the last sample to the run time, or to the paused time while a
  // pause waits.
  void Sample();
  void UpdateLabels();
  void LetEventsThrough();
  void Refresh();

  tRunProgressHost* host_;
  std::string caption_ = kRunProgressCaption;
  std::string positionLabel_ = kRunPositionLabel;
  std::string rangeFormat_ = kRunRangeFormat;
  std::string lotto_;
  std::int32_t first_ = 0;
  std::int32_t last_ = 0;
  std::int64_t total_ = 0;
  std::int64_t position_ = 0;
  std::uint32_t lastTick_ = 0;
  std::uint32_t lastPump_ = 0;
  std::uint32_t lastRefresh_ = 0;
  std::int64_t runMs_ = 0;
  std::int64_t pausedMs_ = 0;
  bool paused_ = false;
  bool waiting_ = false;
  bool cancelled_ = false;
  std::string totalText_, rangeText_, drawNrText_;
  std::string lapsedText_ = "Elapsed time: 0:00:00";
  std::string remainingText_;
  std::int64_t lapsedSeconds_ = -1, remainingSeconds_ = -1;  // of the texts
};

}  // namespace tavo
