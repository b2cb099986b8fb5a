#pragma once
// Lets the window system's pending messages through (the application's event loop), so a
// window stays painted and responsive while the GUI thread works. Nothing happens
// without an application object.
namespace tavo {

void ProcessMessages();

}  // namespace tavo
