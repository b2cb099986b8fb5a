/*
 * Reads the system clock as a local day number with the time of day as its fraction, plus a
 * millisecond tick count, and lets tests swap in another tClock through SetClock.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/Lasting.h"

namespace tavo {

tDateTime tSystemClock::Now() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  // Only the millisecond part of the current second.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  // Days since 1899-12-30 (the Unix epoch is day 25,569), the time of day as the fraction.
  const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                            day{static_cast<unsigned>(local.tm_mday)}};
  // sys_days counts days since 1970-01-01.
  const double dayNumber = static_cast<double>(sys_days(date).time_since_epoch().count()) + 25569.0;
  const double timeOfDay = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 + ms;
  // Noon adds 43,200,000 / 86,400,000 = 0.5 to the day number.
  return dayNumber + timeOfDay / 86400000.0;
}

std::uint32_t tSystemClock::TickCount() const {
  using namespace std::chrono;
  // Truncated to 32 bits, so the count wraps about every 49.7 days.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {
const tClock* g_clock = nullptr;
}

const tClock& Clock() {
  static const tLasting<tSystemClock> system;
  // A clock set by SetClock wins over the system clock.
  return g_clock ? *g_clock : *system;
}

void SetClock(const tClock* clock) { g_clock = clock; }

int Today() { return static_cast<int>(std::floor(Now())); }

}  // namespace tavo
