#pragma once
// Pieces of the wheel-workflow window tests: a recording document, a scripted progress
// window, the settings object installed over a temporary folder, and PDF text.
#include <QProcess>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BaseDataTestSupport.h"
#include "FakePrinter.h"
#include "gui/app/WheelPrinter.h"
#include "gui/common/WindowSeams.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"

namespace tavo::test {

class tRecordingDocument final : public tPrintDocument {
 public:
  explicit tRecordingDocument(std::vector<std::size_t>* pageStarts = nullptr, const std::vector<tDrawOp>* ops = nullptr)
      : pageStarts_(pageStarts), ops_(ops) {}
  bool BeginDoc() override {
    ++Begun;
    if (pageStarts_) pageStarts_->push_back(ops_ ? ops_->size() : 0);
    return BeginResult;
  }
  void NewPage() override {
    ++Pages;
    if (pageStarts_) pageStarts_->push_back(ops_ ? ops_->size() : 0);
  }
  void EndDoc() override { ++Ended; }
  void Abort() override { ++Aborted; }
  bool BeginResult = true;
  int Begun = 0, Pages = 0, Ended = 0, Aborted = 0;

 private:
  std::vector<std::size_t>* pageStarts_;
  const std::vector<tDrawOp>* ops_;
};

// Records the run and cancels at a chosen position; OnProgress runs at each report.
class tScriptedProgress final : public tRunProgress {
 public:
  void SetTexts(const std::string& caption, const std::string& label, const std::string& range) override {
    Texts = {caption, label, range};
  }
  void Start(std::int32_t first, std::int32_t last) override {
    Starts.push_back({first, last});
    cancelled_ = false;
  }
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t position) override {
    Positions.push_back(position);
    if (OnProgress) OnProgress(position);
    if (position == CancelAt) cancelled_ = true;
    return cancelled_;
  }
  bool Pump() override {
    ++Pumps;
    return cancelled_;
  }
  bool Cancelled() const override { return cancelled_; }

  std::vector<std::string> Texts;
  std::vector<std::pair<int, int>> Starts;
  std::vector<int> Positions;
  int Pumps = 0;
  int CancelAt = -1;
  std::function<void(int)> OnProgress;

 private:
  bool cancelled_ = false;
};

// The program's settings object over a temporary folder, with the English locale.
class tWorkflowEnv {
 public:
  tWorkflowEnv() { InitConfig(env.Ini(), nullptr); }
  ~tWorkflowEnv() {
    FreeConfigData();
    windows::RestoreDefaults();
  }
  tConfigdata& Config() { return *Configdata(); }

  tSettingsEnv env;
  ScopedFormatSettings english{EnglishFormat()};
};

inline std::string PdfText(const std::string& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

}  // namespace tavo::test
