/*
 * Builds the controller's window table from lambdas that look up each window entry point when they
 * are called, not when the table is built, so an entry replaced later is the one used. An empty
 * entry gives the cancelled result: 0 for the wheel steps, false for the dialogs that return a
 * flag, and nothing at all for Win Info.
 */
#include "gui/app/MainWindows.h"

#include <QMetaObject>
#include <QPointer>

#include "engine/uWheel.h"
#include "gui/common/WindowSeams.h"
#include "gui/fmOpencvh.h"
#include "gui/fmPrintDlg.h"

namespace tavo {

tMainWindows MainWindowsFromSeams() {
  tMainWindows w;
  // An entry that is empty when it is needed counts as cancelled.
  auto step = [](windows::tWheelStep& (*entry)()) {
    // The entry is looked up twice, once to test that it is set and once to call it.
    return [entry](tFilteredWheel& wheel) { return entry() ? entry()(wheel) : 0; };
  };
  w.PickNumbers = step(&windows::PickNumbers);
  w.ViewWheel = step(&windows::ViewWheel);
  w.FilterManager = step(&windows::FilterManager);
  w.WinInfo = [](const tWheelDef& definition) {
    if (windows::WinInfo()) windows::WinInfo()(definition);
  };
  w.SelectHistory = [](const std::string& file, const std::string& state, const std::string& dataDir,
                       const std::string& updater, std::string& result) {
    return windows::SelectHistory() && windows::SelectHistory()(file, state, dataDir, updater, result);
  };
  w.DrawRange = [](tCvh& history, std::int32_t& start, std::int32_t& end, bool& hideBonus) {
    return windows::DrawRange() && windows::DrawRange()(history, start, end, hideBonus);
  };
  w.Preferences = [] { return windows::Preferences() && windows::Preferences()(); };
  w.PrintDialog = [](const tPrintout& printout, int pages, int help, const std::string& title,
                      tPrintSettings& settings, const tPageCounter& counter) {
    return TPrintDialogForm::ShowPrintDialog(printout, pages, help, title, settings, counter);
  };
  // The open history-selection dialog reads the favourites again once the notice is
  // handled, as a posted message would.
  w.ForwardFavorites = [] {
    TCvhOpenForm* dialog = TCvhOpenForm::Active();
    if (!dialog) return false;
    QPointer<TCvhOpenForm> guard(dialog);
    // Queued, so the favourites are read again only after the current notice has been handled; the
    // QPointer guard drops the call if the dialog closed in the meantime.
    QMetaObject::invokeMethod(
        dialog, [guard] { if (guard) guard->OtherProgramChangedFavorites(); }, Qt::QueuedConnection);
    // True means an open dialog took the notice, not that it has already read the favourites.
    return true;
  };
  return w;
}

}  // namespace tavo
