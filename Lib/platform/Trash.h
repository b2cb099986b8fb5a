#pragma once
// The recycle bin: the desktop's trash (freedesktop), never a silent permanent delete.
#include <string>

namespace tavo {

// Moves a file or folder to the trash (the per-user one is made when missing); false
// when it cannot, the file then stays where it was.
bool MoveToTrash(const std::string& path);

}  // namespace tavo
