#pragma once
// Lets the window system's pending messages through (the application's event loop), so a
// window stays painted and responsive while the GUI thread works. Nothing happens
// without an application object.
#include <functional>
#include <memory>

#include "platform/RunProgress.h"

namespace tavo {

void ProcessMessages();

// The progress of a wait that shows nothing of its own (a web request waiting for the
// site): Pump lets the messages through and reports cancelled as the predicate says
// (never without one).
std::unique_ptr<tRunProgress> NewMessagePump(std::function<bool()> cancelled = {});

}  // namespace tavo
