#pragma once
// A long run's progress as its logic sees it (the Test Drive progress window and the
// other runs that show it: Number Test, Win Check of big wheels, text export, long
// printouts). The window handles events at the points the run reports, so pause and
// cancel reach the run; tests use a fake.
#include <cstdint>
#include <string>

namespace tavo {

class tRunProgress {
 public:
  virtual ~tRunProgress() = default;
  // The window's caption and its two fixed texts ("Testing Drawing:" and
  // "(Drawings %d to %d)" by default); set before Start.
  virtual void SetTexts(const std::string& caption, const std::string& positionLabel,
                        const std::string& rangeFormat) = 0;
  // A run over first .. last; clears the paused and cancelled flags and starts the clock.
  // The window shows itself here.
  virtual void Start(std::int32_t first, std::int32_t last) = 0;
  virtual void SetLotto(const std::string& name) = 0;
  // Reports the current position (first .. last; shown as position - first); handles
  // waiting events at every position divisible by 100 and whenever about 100 ms have
  // passed. True when the run was cancelled before this call's events were handled, so a
  // cancel clicked now is reported by the next call.
  virtual bool Progress(std::int32_t position) = 0;
  // From a long inner loop between two positions: handles events when about 100 ms
  // have passed. True when the run is cancelled.
  virtual bool Pump() = 0;
  virtual bool Cancelled() const = 0;
  // Cancels the run from its owner's side (the owner's close box or Esc while the run
  // goes on); the run sees it at its next report. Does nothing unless implemented.
  virtual void Cancel() {}
};

}  // namespace tavo
