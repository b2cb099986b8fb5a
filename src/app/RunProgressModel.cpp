/*
 * Tracks a run over drawings first..last. Start resets the state, and then Progress is called for
 * each drawing, or Pump while no drawing is reported. Time is split into running and paused
 * milliseconds, and the remaining-time estimate uses running time only. Every so often the host is
 * let through to handle events. The pause and cancel clicks arrive inside those events, and a
 * pause blocks in the host's wait until it is resumed or cancelled.
 */
#include "app/RunProgressModel.h"

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "platform/Clock.h"

namespace tavo {

std::string RunClockText(const std::string& prefix, std::int64_t ms) {
  const std::int64_t s = ms < 0 ? 0 : ms / 1000;
  // For example, 3,723,500 ms gives "1:02:03". A negative value shows 0:00:00.
  return prefix + Format("%d:%.2d:%.2d", {s / 3600, (s / 60) % 60, s % 60});
}

void tRunProgressModel::SetTexts(const std::string& caption, const std::string& positionLabel,
                                 const std::string& rangeFormat) {
  // An empty argument keeps the current text.
  if (!caption.empty()) caption_ = caption;
  if (!positionLabel.empty()) positionLabel_ = positionLabel;
  if (!rangeFormat.empty()) rangeFormat_ = rangeFormat;
  Refresh();
}

void tRunProgressModel::Start(std::int32_t first, std::int32_t last) {
  first_ = first;
  last_ = last;
  // Computed in 64 bits so that the count cannot overflow.
  total_ = static_cast<std::int64_t>(last) - first + 1;
  position_ = 0;
  cancelled_ = false;
  paused_ = false;
  lastTick_ = lastPump_ = lastRefresh_ = GetTickCount();
  runMs_ = pausedMs_ = 0;
  totalText_ = Format("of %d", {total_});
  // The range text is built only here, so a range format must be set before Start.
  rangeText_ = Format(rangeFormat_, {first, last});
  drawNrText_ = "0";
  remainingText_.clear();
  lapsedSeconds_ = remainingSeconds_ = -1;
  Refresh();
}

void tRunProgressModel::SetLotto(const std::string& name) {
  lotto_ = name;
  Refresh();
}

void tRunProgressModel::Sample() {
  const std::uint32_t now = GetTickCount();
  const std::int64_t delta = ElapsedTicks(lastTick_, now);
  lastTick_ = now;
  (waiting_ ? pausedMs_ : runMs_) += delta;
}

void tRunProgressModel::UpdateLabels() {
  drawNrText_ = std::to_string(position_);
  // With no drawing done there is no estimate, and this also keeps the division below from seeing
  // zero.
  if (position_ <= 0) {
    remainingText_.clear();
    remainingSeconds_ = -1;
    return;
  }
  // Written again only when their seconds change: a run reports thousands of drawings a
  // second.
  const std::int64_t e = runMs_;
  if (e / 1000 != lapsedSeconds_) {
    lapsedSeconds_ = e / 1000;
    lapsedText_ = RunClockText("Elapsed time: ", e);
  }
  // total x e overflows 64 bits only after centuries; the product is taken wider anyway.
  const auto t = static_cast<std::int64_t>(static_cast<__int128>(total_) * e / position_);
  // For example, a total of 1000 with 250 done after 20 s gives 80 s in all, so 60 s remain.
  const std::int64_t left = t > e ? t - e : 0;
  if (left / 1000 != remainingSeconds_) {
    remainingSeconds_ = left / 1000;
    remainingText_ = RunClockText("Estimated Remaining: ", left);
  }
}

bool tRunProgressModel::Progress(std::int32_t drawing) {
  position_ = static_cast<std::int64_t>(drawing) - first_;
  // Read before events are let through, so a cancel handled during this call is reported on the
  // next one.
  const bool cancelled = cancelled_;
  Sample();
  UpdateLabels();
  if (drawing % kRunPumpDrawings == 0 || ElapsedTicks(lastPump_, lastTick_) >= kRunPumpMs) LetEventsThrough();
  return cancelled;
}

bool tRunProgressModel::Pump() {
  if (ElapsedTicks(lastPump_, GetTickCount()) >= kRunPumpMs) {
    Sample();
    UpdateLabels();
    LetEventsThrough();
  }
  return cancelled_;
}

void tRunProgressModel::LetEventsThrough() {
  // The window paints only while events come through, and a paint a few times a second
  // shows the run: refreshed at every drawing, it cost more than the count itself.
  if (ElapsedTicks(lastRefresh_, lastTick_) >= kRunRefreshMs) {
    Refresh();
    lastRefresh_ = lastTick_;
  }
  if (host_) host_->HandleEvents();
  // Taken after the handlers, so time spent in them does not count toward the next pump.
  lastPump_ = GetTickCount();
}

void tRunProgressModel::PauseClick() {
  // Here the click comes in through the wait's own event handling, so it toggles the pause. The
  // wake makes the wait check its condition again.
  if (waiting_) {
    paused_ = !paused_;
    Refresh();
    if (host_) host_->Wake();
    return;
  }
  if (!host_) return;
  // Run time is credited up to this moment, and the time spent waiting is then counted as paused.
  Sample();
  paused_ = true;
  waiting_ = true;
  Refresh();
  host_->WaitWhile([this] { return paused_ && !cancelled_; });
  Sample();
  waiting_ = false;
  paused_ = false;
  Refresh();
}

void tRunProgressModel::Cancel() {
  cancelled_ = true;
  Refresh();
  // Wakes a paused wait so it sees the cancel and returns.
  if (host_) host_->Wake();
}

void tRunProgressModel::Refresh() {
  if (host_) host_->Refresh();
}

}  // namespace tavo
