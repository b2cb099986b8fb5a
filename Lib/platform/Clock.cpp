#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/DateUtils.h"

namespace tavo {

tDateTime tSystemClock::Now() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}

std::uint32_t tSystemClock::TickCount() const {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {
const tClock* g_clock = nullptr;
}

const tClock& Clock() {
  static const tSystemClock system;
  return g_clock ? *g_clock : system;
}

void SetClock(const tClock* clock) { g_clock = clock; }

int Today() { return static_cast<int>(std::floor(Now())); }

}  // namespace tavo
