/*
 * A clock whose time and tick count change only when a test calls SetNow, SetTicks or Advance.
 */
#pragma once
// A clock that tests set by hand.
#include <cstdint>

#include "platform/Clock.h"

namespace tavo {

class tFixedClock final : public tClock {
 public:
  explicit tFixedClock(tDateTime now = 0, std::uint32_t ticks = 0) : now_(now), ticks_(ticks) {}
  tDateTime Now() const override { return now_; }
  std::uint32_t TickCount() const override { return ticks_; }
  void SetNow(tDateTime now) { now_ = now; }
  void SetTicks(std::uint32_t ticks) { ticks_ = ticks; }
  // Moves ticks and Now together at 86,400,000 ms per day, so Advance(43200000) adds 0.5 to Now.
  // Ticks wrap as unsigned 32-bit values.
  void Advance(std::uint32_t ms) {
    ticks_ += ms;
    now_ += ms / 86400000.0;
  }

 private:
  tDateTime now_;
  std::uint32_t ticks_;
};

}  // namespace tavo
