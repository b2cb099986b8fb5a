#pragma once
// What the wheel engine reads from the program settings: the most combinations a wheel
// keeps and the current history. The program settings object implements it; until one is
// installed a default with MaxWheel 1,000,000 and no history is in force.
#include <cstdint>

namespace tavo {

class tCvh;

class tEngineSettings {
 public:
  virtual ~tEngineSettings() = default;
  // The most results a wheel keeps (ini key MaxWheel).
  virtual std::int64_t MaxWheel() const = 0;
  // A history object exists, it is loaded and it has at least one draw.
  virtual bool HistoryLoaded() const = 0;
  // The current history; may be null.
  virtual const tCvh* History() const = 0;
};

// A plain settings holder (the default in force, and tests).
class tSimpleEngineSettings final : public tEngineSettings {
 public:
  std::int64_t MaxWheel() const override { return maxWheel_; }
  bool HistoryLoaded() const override;
  const tCvh* History() const override { return history_; }
  void SetMaxWheel(std::int64_t value) { maxWheel_ = value; }
  // The history counts as loaded when it is loaded and holds at least one draw.
  void SetHistory(const tCvh* history) { history_ = history; }

 private:
  std::int64_t maxWheel_ = 1000000;
  const tCvh* history_ = nullptr;
};

// The settings in force. Never null.
const tEngineSettings& EngineSettings();
// Installs settings (nullptr restores the default). The caller keeps ownership.
void SetEngineSettings(const tEngineSettings* settings);

// MaxWheel clamped to 1 .. 2,147,483,647.
std::uint32_t ClampedMaxWheel(std::int64_t value);

}  // namespace tavo
