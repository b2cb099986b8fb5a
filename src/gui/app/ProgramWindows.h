#pragma once
// The program's windows behind the window seams: the defaults of every entry, which
// RestoreDefaults puts back. The program installs them at start (tProgramSeams), the
// window tests before their first test.

namespace tavo::windows {

void InstallProgramWindows();

}  // namespace tavo::windows
