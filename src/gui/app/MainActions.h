#pragma once
// The main window's actions that the wheel workflow, the history actions and the menus
// fill in (MainWorkflow). An empty entry is not available: the main window then does
// nothing.
#include <functional>

namespace tavo {

class TTavMainForm;
class tFilteredWheel;

struct tMainActions {
  using tAction = std::function<void(TTavMainForm&)>;
  // "Make Wheel": the button, the grid's menu, a double click on a cell, Enter in the grid.
  tAction MakeWheel;
  // "Win Info": the button and the grid's menu.
  tAction WinInfo;
  // "Select History File": a click on the history box or the history button, the history
  // box's menu.
  tAction SelectHistory;
  // The range button and the history box's menu item "Change Range".
  tAction ChangeRange;
  // Ctrl+P, "&Print Index" and "Print Full Wheel Index".
  tAction Print;
  // The active tab changed: 0 "Full Wheels ", 1 "Saved Wheels  ".
  std::function<void(TTavMainForm&, int tab)> TabChanged;
  // The wheel workflow from a step, for a wheel the saved-wheels tab opened (2: the viewer).
  std::function<void(TTavMainForm&, tFilteredWheel& wheel, int firstStep)> RunWorkflow;
  // Fills the menus once the main window is made (its File and Help menus exist, with
  // "&Print Index", "E&xit" and "About Tavo").
  tAction Menus;
};

// The actions in force, at first the wheel workflow's (defined in MainWorkflow.cpp).
tMainActions& MainActions();
// Puts back the defaults (tests).
void RestoreMainActions();

}  // namespace tavo
