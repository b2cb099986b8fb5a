/*
 * Carries out the main window's commands between the settings object config_, the view view_ and
 * the window callbacks in windows_. Making a wheel checks its size and the lottery's highest
 * number, then runs the step windows on one tFilteredWheel until a step returns wsEnd. Choosing a
 * history, the draw range and preferences change config_, then refresh the history box and hint
 * through the view. Printing counts pages through the view and saves print settings only after a
 * print runs; own_ tells this program's own favourites messages from others.
 */
#include "app/MainController.h"

#include <algorithm>

#include "check/DrawRangeModel.h"
#include "core/Format.h"
#include "settings/CvhOpenController.h"
#include "core/QorUtilsText.h"
#include "engine/uWheel.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {

const tPrintout kFullIndexPrintout("full-wheel index");
const tPrintout kSavedListPrintout("saved-wheels list");

}  // namespace

void RunWheelSteps(tFilteredWheel& wheel, int first, const tMainWindows& windows) {
  int step = first;
  // Each window returns the next step, so any step may follow any other; the same wheel object
  // passes through all of them, keeping what earlier steps set.
  while (step != wsEnd) {
    const tMainWindows::tStep* window = nullptr;
    switch (step) {
      case wsPickNumbers:
        window = &windows.PickNumbers;
        break;
      case wsViewer:
        window = &windows.ViewWheel;
        break;
      case wsFilterManager:
        window = &windows.FilterManager;
        break;
      // An unknown step leaves window null, which ends the loop.
      default:
        break;
    }
    // A window that is not there counts as cancelled.
    step = window && *window ? (*window)(wheel) : wsEnd;
  }
}

std::string HistoryBoxText(const tConfigdata& config) {
  const tCvh* history = config.Getcvh();
  return history && history->IsLoaded() ? history->GameName() : std::string(kNoLottoSelected);
}

tMainController::tMainController(tConfigdata& config, tMainView& view, tMainWindows windows, std::uintptr_t own)
    : config_(config), view_(view), windows_(std::move(windows)), own_(own) {}

tWheelDef tMainController::GetWheelDef() const {
  tWheelDef d;
  d.PickSize = view_.PickSize();
  d.NumberCount = view_.CellNumbers();
  d.PowerCount = view_.CellPowerNumbers();
  return d;
}

bool tMainController::MakeWheel() {
  const tWheelDef d = GetWheelDef();
  // Size is checked before the history, so an oversized wheel always gets this message.
  if (WheelTotal(d) > kMaxUsableWheel) {
    tMessageRequest m;
    m.Caption = "Wheel Too Large";
    m.Text =
        "This wheel has more than 2 billion combinations and is included in the index for odds information only. It "
        "is too large to make or view.";
    UserDialogs().ShowMessage(m);
    return false;
  }
  if (config_.HistoryLoaded()) {
    const int highest = config_.HighestNumber();
    // Only with a loaded history; without one, any number count passes this test.
    if (highest < d.NumberCount) {
      InfoBox(Format(
          "This wheel uses %d numbers. Your chosen lottery file only uses %d numbers. If you really want to wheel %d "
          "numbers, choose a different lottery or select NO LOTTERY.",
          {d.NumberCount, highest, d.NumberCount}));
      return false;
    }
  }
  // True only when the workflow started; each refusal returns false after its message.
  RunWheelWorkflow(wsPickNumbers);
  return true;
}

void tMainController::RunWheelWorkflow(int first) {
  tFilteredWheel wheel(GetWheelDef());
  RunWheelWorkflow(wheel, first);
}

void tMainController::RunWheelWorkflow(tFilteredWheel& wheel, int first) {
  RunWheelSteps(wheel, first, windows_);
  // The step windows may change the loaded history, so the box is refreshed after them.
  ShowHistoryText();
}

void tMainController::ShowHistoryText() { view_.SetHistoryText(HistoryBoxText(config_)); }

void tMainController::WinInfo() {
  if (windows_.WinInfo) windows_.WinInfo(GetWheelDef());
}

void tMainController::SelectHistory() {
  std::string current = config_.OpenPickHistory();
  if (current.empty()) current = config_.HistoryDir();
  const std::string lastState = config_.LastState();
  // result starts as the current "path;state" pair; the dialog writes its choice into it.
  std::string result = current + ";" + lastState;
  const bool chosen = windows_.SelectHistory &&
                      windows_.SelectHistory(current, lastState, config_.DataDir(), config_.GetCvhUpdater(), result);
  if (!chosen) {
    // The pair stays; the box shows what the pick size's history left loaded.
    ShowHistoryText();
  } else {
    // Compared and split ignoring case; the path keeps the case it came with, since a
    // lower-cased path names no file here.
    const tHistoryChoice choice = SplitHistoryChoice(result);
    const std::string& file = choice.Path;
    const std::string state = LowerCase(choice.State);
    // An empty path means no lottery: the history is cleared and the box says so.
    if (file.empty()) {
      config_.SetHistory("");
      view_.SetHistoryText(kNoLottoSelected);
    } else {
      // The state is stored only when given and different from the last one, ignoring case.
      if (!state.empty() && !SameText(state, lastState)) config_.SetLastState(state);
      config_.SetHistory(file);
      // Setting a history can change the configured pick size, so the view follows it afterwards.
      view_.SetPickSize(config_.PickSize());
      ShowHistoryText();
    }
  }
  view_.ShowHistoryHint();
  view_.FocusIndex();
}

void tMainController::ChangeRange() {
  tCvh* history = config_.Getcvh();
  // A loaded history with no drawings gets this message instead of the range dialog.
  if (history && history->IsLoaded() && history->DrawCount() == 0) {
    InfoBox(kNoDrawingsText);
    return;
  }
  if (!history || !config_.HistoryLoaded()) return;
  std::int32_t start = history->FirstDraw();
  std::int32_t end = history->LastDraw();
  const bool wasHidden = history->BonusUsed() == 0;
  bool hide = wasHidden;
  if (windows_.DrawRange && windows_.DrawRange(*history, start, end, hide) &&
      ((start != 0 && end != 0) || hide != wasHidden)) {
    ClampDrawRange(history->DrawCount(), start, end);
    history->SetFirstDraw(start);
    history->SetLastDraw(end);
    // Hiding sets the bonus numbers used to 0, showing uses all BonusCount; the saved range
    // records whether bonus numbers are included.
    history->SetBonusUsed(hide ? 0 : history->BonusCount());
    config_.SaveCvhRange(history->FileName(), start, !hide);
  }
  view_.ShowHistoryHint();
}

void tMainController::Preferences() {
  if (!windows_.Preferences || !windows_.Preferences()) return;
  // Reopened from the history folder and kind now in force; with none loaded (the other
  // kind had no such file), the pick size's history is looked for again. The box names
  // what is loaded then.
  const tCvh* history = config_.Getcvh();
  if (history && history->IsLoaded()) {
    config_.SetHistory(history->GetBaseName());
  } else {
    config_.OpenPickHistory();
  }
  config_.SetModified(true);
  ShowHistoryText();
  view_.ShowHistoryHint();
}

void tMainController::Print() {
  tPrintSettings settings;
  config_.LoadPrintSettings(settings);
  const bool savedList = view_.SavedTabActive();
  const std::string title = savedList ? "Saved Wheel Index" : "Full Wheel Index";
  // The dialog proposes every page and counts them again for every choice made in it, so
  // printing the whole list prints all of it.
  const tPageCounter counter = [this, savedList](const tPrintSettings& chosen) {
    return std::int64_t{view_.IndexPageCount(savedList, chosen)};
  };
  // At least one page is proposed, even for an empty index.
  const int pages = std::max(1, view_.IndexPageCount(savedList, settings));
  const tPrintout& printout = savedList ? kSavedListPrintout : kFullIndexPrintout;
  // A cancelled or missing dialog prints nothing and saves no settings.
  if (!windows_.PrintDialog || !windows_.PrintDialog(printout, pages, 0, title, settings, counter)) return;
  view_.PrintIndex(savedList, settings, title);
  config_.SavePrintSettings(settings);
}

void tMainController::TabChanged(int index) {
  // Tab 0 needs only its help context; any other tab opens the saved wheels and fills their list
  // for the current pick size.
  if (index == 0) {
    view_.SetHelpContext(10001);
    return;
  }
  view_.SetHelpContext(10400);
  config_.OpenSavedWheels();
  view_.InitSavedWheelList(view_.PickSize());
}

void tMainController::ShowHelp(int context, const std::string& topic) { config_.ShowHelp(context, topic); }

void tMainController::OpenWebSite(const std::string& address) {
  // Pending events are handled before the document opens; a failure is only logged.
  view_.ProcessEvents();
  if (!UserDialogs().OpenDocument(address)) Log("ShellExecute to Corvanta Web site failed");
}

void tMainController::FavoritesChanged(std::uintptr_t sender) {
  const bool own = sender == own_;
  LogFmt("TAVO.Main FavoritesChanged message from %s.", {own ? "TAVO - ignored" : "External program"});
  // A message this program sent itself, matched by own_, is logged and dropped.
  if (own) return;
  // Forwarded to the open history window when there is one; the log records which case happened.
  if (windows_.ForwardFavorites && windows_.ForwardFavorites())
    Log("TAVO.Main FavoritesChanged received ==> sent to fmOpenCvhform");
  else
    Log("TAVO.Main cvhOpenform not open - message ignored.");
}

}  // namespace tavo
