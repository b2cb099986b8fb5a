#include "gui/app/WebWait.h"

#include <chrono>
#include <memory>

#include "gui/app/fmMain.h"
#include "gui/app/frSavedWheels.h"
#include "platform/MessagePump.h"
#include "web/uCVvers.h"
#include "web/uWWW.h"

namespace tavo {

namespace {

class tMainWindowWebWait final : public tRunProgress {
 public:
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override { return Pump(); }
  bool Pump() override {
    if (!guard_) {
      const auto waited = std::chrono::steady_clock::now() - start_;
      if (waited < std::chrono::milliseconds(kWebWaitGuardMs)) return false;
      guard_ = GuardedRunProgress(NewMessagePump([] {
                                    const tDownloadProgress* window = DownloadProgressWindow();
                                    return window && window->IsCancelled();
                                  }),
                                  TavMainForm());
    }
    return guard_->Pump();
  }
  bool Cancelled() const override { return guard_ && guard_->Cancelled(); }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::unique_ptr<tRunProgress> guard_;
};

}  // namespace

void InstallWebWait() {
  SetWebWaitFactory([]() -> std::unique_ptr<tRunProgress> { return std::make_unique<tMainWindowWebWait>(); });
}

void RemoveWebWait() { SetWebWaitFactory(nullptr); }

}  // namespace tavo
