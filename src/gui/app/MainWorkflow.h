#pragma once
// The main window's actions over the window-free controller: Make Wheel and the wheel
// workflow, Win Info, the history box's actions, preferences, the print action, the tab
// change, and the File and Help menus.
#include <cstdint>

#include "app/MainController.h"
#include "gui/app/MainActions.h"

namespace tavo {

class TTavMainForm;

// The main window as the controller sees it.
class tMainFormView final : public tMainView {
 public:
  explicit tMainFormView(TTavMainForm& form) : form_(form) {}
  int PickSize() const override;
  int CellNumbers() const override;
  int CellPowerNumbers() const override;
  void SetPickSize(int pickSize) override;
  void SetHistoryText(const std::string& text) override;
  void ShowHistoryHint() override;
  void FocusIndex() override;
  bool SavedTabActive() const override;
  void SetHelpContext(int context) override;
  void InitSavedWheelList(int pickSize) override;
  int IndexPageCount(bool savedList, const tPrintSettings& settings) override;
  void PrintIndex(bool savedList, const tPrintSettings& settings, const std::string& title) override;
  void ProcessEvents() override;

 private:
  TTavMainForm& form_;
};

// This program's identity in the favourites notification.
std::uintptr_t OwnProgramId();

// Runs one controller call for the main window (nothing without a settings object).
void WithMainController(TTavMainForm& form, const std::function<void(tMainController&)>& call);

// The actions above, the defaults of MainActions().
tMainActions WorkflowMainActions();

// A favourites change from a program; the main window's own is ignored.
void MainFavoritesChanged(std::uintptr_t sender);

}  // namespace tavo
