#pragma once

namespace tavo {

// The step a window of the wheel workflow returns; 0 ends the workflow and discards the
// wheel.
enum tWheelStep : int { wsEnd = 0, wsPickNumbers = 1, wsViewer = 2, wsFilterManager = 3 };

}  // namespace tavo
