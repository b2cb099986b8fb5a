/*
 * A tRunProgress that shows nothing. Text and range calls are ignored, and Progress and Pump
 * process pending events and then ask the predicate. ProcessMessages does nothing when no
 * application object exists.
 */
#include "platform/MessagePump.h"

#include <QCoreApplication>

namespace tavo {

void ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

namespace {
class tMessagePump final : public tRunProgress {
 public:
  explicit tMessagePump(std::function<bool()> cancelled) : cancelled_(std::move(cancelled)) {}
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override { return Pump(); }
  bool Pump() override {
    ProcessMessages();
    return Cancelled();
  }
  // An empty predicate means the wait is never cancelled.
  bool Cancelled() const override { return cancelled_ && cancelled_(); }

 private:
  std::function<bool()> cancelled_;
};
}  // namespace

std::unique_ptr<tRunProgress> NewMessagePump(std::function<bool()> cancelled) {
  return std::make_unique<tMessagePump>(std::move(cancelled));
}

}  // namespace tavo
