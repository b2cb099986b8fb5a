/*
 * Holds the settings in force as one process-wide pointer, and falls back to a built-in default
 * while none is installed.
 */
#include "engine/uEngineSettings.h"

#include "history/cvhu.h"

namespace tavo {

namespace {
const tSimpleEngineSettings kDefaultSettings;
const tEngineSettings* gSettings = nullptr;
}  // namespace

bool tSimpleEngineSettings::HistoryLoaded() const {
  return history_ != nullptr && history_->IsLoaded() && history_->DrawCount() > 0;
}

const tEngineSettings& EngineSettings() { return gSettings ? *gSettings : kDefaultSettings; }

void SetEngineSettings(const tEngineSettings* settings) { gSettings = settings; }

std::uint32_t ClampedMaxWheel(std::int64_t value) {
  if (value < 1) return 1;
  // 2147483647 is the int32 maximum, so the clamped limit also fits a signed 32-bit count.
  if (value > 2147483647) return 2147483647u;
  return static_cast<std::uint32_t>(value);
}

}  // namespace tavo
