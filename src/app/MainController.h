#pragma once
// What the main window does on command, without widgets: Make Wheel with its refusals,
// the wheel workflow over its three step windows, Win Info, history selection, the range
// of draws, preferences, the print action, the tab change, help and the web site, and the
// favourites and abbreviations notifications.
#include <cstdint>
#include <functional>
#include <string>

#include "app/FullWheelIndex.h"
#include "app/WheelStep.h"
#include "print/PrintDialogModel.h"
#include "print/PrintSettings.h"

namespace tavo {

class tConfigdata;
class tCvh;
class tFilteredWheel;
struct tWheelDef;

// What the controller needs of the main window.
class tMainView {
 public:
  virtual ~tMainView() = default;
  // The main window's pick size and the selected cell's N and p.
  virtual int PickSize() const = 0;
  virtual int CellNumbers() const = 0;
  virtual int CellPowerNumbers() const = 0;
  virtual void SetPickSize(int pickSize) = 0;
  virtual void SetHistoryText(const std::string& text) = 0;
  virtual void ShowHistoryHint() = 0;
  virtual void FocusIndex() = 0;
  virtual bool SavedTabActive() const = 0;
  virtual void SetHelpContext(int context) = 0;
  // Sets up the saved-wheels list for a pick size.
  virtual void InitSavedWheelList(int pickSize) = 0;
  // The pages the saved-wheels list or the full-wheel index takes with these settings; 0
  // when they leave it no room.
  virtual int IndexPageCount(bool savedList, const tPrintSettings& settings) = 0;
  // Prints the saved-wheels list or the full-wheel index.
  virtual void PrintIndex(bool savedList, const tPrintSettings& settings, const std::string& title) = 0;
  // Lets waiting window events through.
  virtual void ProcessEvents() = 0;
};

// The windows the actions open; an empty entry counts as cancelled.
struct tMainWindows {
  using tStep = std::function<int(tFilteredWheel& wheel)>;
  tStep PickNumbers;
  tStep ViewWheel;
  tStep FilterManager;
  std::function<void(const tWheelDef& definition)> WinInfo;
  // "Select History File": true when chosen; result "path;state", "" for no file.
  std::function<bool(const std::string& currentFile, const std::string& lastState, const std::string& dataDir,
                     const std::string& updaterExe, std::string& result)>
      SelectHistory;
  // The draw-range dialog: true on OK with start, end and hideBonus replaced.
  std::function<bool(tCvh& history, std::int32_t& start, std::int32_t& end, bool& hideBonus)> DrawRange;
  // Preferences: true when saved.
  std::function<bool()> Preferences;
  // The print dialog: true on Print with the settings replaced; the counter gives the pages
  // of the choices made in it.
  std::function<bool(const tPrintout& printout, int pageCount, int helpContext, const std::string& title,
                     tPrintSettings& settings, const tPageCounter& counter)>
      PrintDialog;
  // Hands a favourites change to the open history-selection dialog; false when none is
  // open.
  std::function<bool()> ForwardFavorites;
};


// Help contexts of the main window's topics.
inline constexpr int kHelpContents = 10000;
inline constexpr int kHelpQuickSteps = 10700;
inline constexpr int kHelpWhatsNew = 10950;

// Runs the workflow steps on a wheel from First until a step returns 0; a value outside
// 1..3 ends it too.
void RunWheelSteps(tFilteredWheel& wheel, int first, const tMainWindows& windows);

// The history box's text: the game's name, or "No Lotto Selected".
std::string HistoryBoxText(const tConfigdata& config);

class tMainController {
 public:
  // Own identifies this program's favourites notifications.
  tMainController(tConfigdata& config, tMainView& view, tMainWindows windows, std::uintptr_t own = 0);

  tMainWindows& Windows() { return windows_; }

  tWheelDef GetWheelDef() const;
  // Make Wheel: refuses a wheel above 2,147,483,647 combinations and one of more numbers
  // than the lottery has; otherwise the workflow from step 1. True when it ran.
  bool MakeWheel();
  // The workflow on a new wheel of the selected cell.
  void RunWheelWorkflow(int first);
  // The workflow on a wheel the caller owns (the saved-wheels tab, from step 2).
  void RunWheelWorkflow(tFilteredWheel& wheel, int first);
  void WinInfo();

  void SelectHistory();
  void ChangeRange();
  void Preferences();
  void Print();
  void TabChanged(int index);
  // A help topic, named for the message that tells there is no help file.
  void ShowHelp(int context, const std::string& topic = {});
  void OpenWebSite(const std::string& address);

  // "CorvantaFavoritesChanged" from Sender; the program's own is only logged.
  void FavoritesChanged(std::uintptr_t sender);

 private:
  void ShowHistoryText();

  tConfigdata& config_;
  tMainView& view_;
  tMainWindows windows_;
  std::uintptr_t own_;
};

}  // namespace tavo
