#pragma once
// The windows the main window's actions open, taken from the window entry points at the
// moment each is opened (so a test or a later window that replaces an entry is used).
#include "app/MainController.h"

namespace tavo {

tMainWindows MainWindowsFromSeams();

}  // namespace tavo
