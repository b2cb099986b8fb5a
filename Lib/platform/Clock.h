#pragma once
// The program's clock (Windows' GetTickCount and the local time), injectable for tests.
#include <cstdint>

namespace tavo {

// Date-times are days since 1899-12-30 local time, the fraction being the time of day.
using tDateTime = double;

class tClock {
 public:
  virtual ~tClock() = default;
  virtual tDateTime Now() const = 0;
  // Milliseconds since an arbitrary start; wraps like the Windows tick count.
  virtual std::uint32_t TickCount() const = 0;
};

// The system's clock.
class tSystemClock final : public tClock {
 public:
  tDateTime Now() const override;
  std::uint32_t TickCount() const override;
};

// A clock that tests set by hand.
class tFixedClock final : public tClock {
 public:
  explicit tFixedClock(tDateTime now = 0, std::uint32_t ticks = 0) : now_(now), ticks_(ticks) {}
  tDateTime Now() const override { return now_; }
  std::uint32_t TickCount() const override { return ticks_; }
  void SetNow(tDateTime now) { now_ = now; }
  void SetTicks(std::uint32_t ticks) { ticks_ = ticks; }
  void Advance(std::uint32_t ms) {
    ticks_ += ms;
    now_ += ms / 86400000.0;
  }

 private:
  tDateTime now_;
  std::uint32_t ticks_;
};

// The clock in force; the system clock unless a test set another.
const tClock& Clock();
// Sets the clock in force (nullptr restores the system clock). The caller keeps ownership.
void SetClock(const tClock* clock);

inline tDateTime Now() { return Clock().Now(); }
inline std::uint32_t GetTickCount() { return Clock().TickCount(); }
// Today's day number (the whole part of Now).
int Today();

}  // namespace tavo
