#pragma once
// The recycle bin: the desktop's trash (freedesktop), never a silent permanent delete.
#include <string>

namespace tavo {

// Moves a file or folder to the trash; false when it cannot.
bool MoveToTrash(const std::string& path);

}  // namespace tavo
