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

// The clock in force; the system clock unless a test set another.
const tClock& Clock();
// Sets the clock in force (nullptr restores the system clock). The caller keeps ownership.
void SetClock(const tClock* clock);

inline tDateTime Now() { return Clock().Now(); }
inline std::uint32_t GetTickCount() { return Clock().TickCount(); }
// Today's day number (the whole part of Now).
int Today();

}  // namespace tavo
