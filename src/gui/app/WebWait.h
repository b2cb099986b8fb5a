#pragma once
// A web request that waits for the site keeps the main window answering: once it has
// waited a moment, messages go through about every 100 ms while the main window's
// controls and menus are off (no second request, nothing closed under it; the close box
// and Esc cancel the request). Cancel in a download's progress window ends the request
// at once, also while no byte arrives.
namespace tavo {

// A request that ends within this time (ms) lets nothing through and leaves the window
// as it is.
inline constexpr int kWebWaitGuardMs = 200;

void InstallWebWait();
void RemoveWebWait();

}  // namespace tavo
