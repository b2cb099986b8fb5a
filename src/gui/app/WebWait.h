#pragma once
// While a run holds the main window (a web request that waits for the site, a long run of
// the saved-wheels tab), nothing of the window acts but Esc and its close box: no action,
// shortcut, key, click or menu of it, on either tab; its controls and menus are greyed.
// Esc cancels the run (Esc meant for the start-up splash closes the splash instead); the
// close box cancels it too. Other windows (a download's progress window, a box) answer as
// they always do.
//
// A web request that waits for the site keeps the window painted: once it has waited a
// moment, messages go through about every 100 ms while the window is held and says what
// it waits for. The close box then ends the request and closes the window once the
// operation has ended. While a download's progress window shows, the window is held the
// same way from the start, says what comes in, and its close box ends the download so;
// the progress window belongs to it and stays above it. Cancel, Esc or the
// close box of a download's progress window end the request at once, also while no byte
// arrives.
#include <functional>
#include <memory>
#include <string>

#include "platform/RunProgress.h"

class QMainWindow;

namespace tavo {

// A request that ends within this time (ms) lets nothing through and leaves the window
// as it is.
inline constexpr int kWebWaitGuardMs = 200;

// What the held window says while a web request waits for the site at host.
std::string WebWaitText(const std::string& host);
// What it says while a download's window shows the file that comes in from host.
std::string WebDownloadText(const std::string& fileName, const std::string& host);

struct tHoldOptions {
  // Shown over the held window; nothing when empty.
  std::string Text;
  // The close box cancels the run and then closes the window, once the run has unwound
  // (no hold, no modal window, no nested event loop left); otherwise it only cancels.
  bool CloseAfter = false;
  // Called when Esc or the close box cancels the run (a paused download ends its pause).
  std::function<void()> OnCancel;
};

// Holds the main window while the run's window (its progress) lives; the run sees the
// hold's cancel through Progress, Pump and Cancelled. Null when window is null; without a
// main window nothing is held.
std::unique_ptr<tRunProgress> GuardedRunProgress(std::unique_ptr<tRunProgress> window, QMainWindow* main,
                                                 tHoldOptions options = {});

// Makes the web requests wait this way: the window that heldWindow gives (the main window,
// or none) is held, and downloads show their download windows.
void InstallWebWait(std::function<QMainWindow*()> heldWindow);
void RemoveWebWait();

}  // namespace tavo
