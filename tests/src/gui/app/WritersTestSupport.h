#pragma once
// What the tests of every writer start from: the settings over temporary folders, the
// saved-wheels store holding one wheel and the saved-wheels tab's controller on it.
#include <memory>

#include "AppTestSupport.h"
#include "BaseDataTestSupport.h"
#include "app/SavedWheelListModel.h"
#include "app/SavedWheelsController.h"
#include "engine/uWheel.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"

namespace tavo::test {

// A filtered wheel of 6 of the numbers 1 to 10, named "{pa} mine".
inline std::unique_ptr<tFilteredWheel> SixOfTen() {
  tWheelDef def;
  def.PickSize = 6;
  def.NumberCount = 10;
  def.MaxNumber = 49;
  def.Numbers.fill(127);
  def.Numbers[0] = 10;
  for (int i = 1; i <= 10; ++i) def.Numbers[i] = static_cast<std::uint8_t>(i);
  auto w = std::make_unique<tFilteredWheel>(def);
  w->AssignLoaded(def, {}, {});
  w->SetName("{pa} mine");
  return w;
}

class tWritersRig {
 public:
  // Without the settings object, the folders and the recording dialogs alone.
  explicit tWritersRig(bool withSettings = true) {
    if (!withSettings) return;
    config_ = std::make_unique<tConfigdata>(env_.Ini(), nullptr);
    tSavedWheelsWindows w;
    w.ExportDialog = [](tExportRules&) { return true; };
    controller_ = std::make_unique<tSavedWheelsController>(*config_, list_, view_, std::move(w), env_.dialogs);
    auto wheel = SixOfTen();
    EXPECT_TRUE(config_->SavedWheels()->SaveWheel(*wheel));
    controller_->Init(11);
  }
  std::string DataFolder() const { return ExtractFilePath(config_->SavedWheelsPath()); }

  tSettingsEnv env_;
  std::unique_ptr<tConfigdata> config_;
  tSavedWheelListModel list_;
  tNoSavedWheelsView view_{1};  // the one stored wheel
  std::unique_ptr<tSavedWheelsController> controller_;
};

}  // namespace tavo::test
