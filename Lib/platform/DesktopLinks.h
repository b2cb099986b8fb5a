#pragma once
// Shell links: freedesktop .desktop files, read for Exec, Path, Comment and Icon.
#include <string>

namespace tavo {

struct tDesktopEntry {
  std::string Program;    // first word of Exec
  std::string Arguments;  // the rest of Exec, field codes removed
  std::string Path;       // working folder
  std::string Comment;
  std::string Icon;
};

// Reads the [Desktop Entry] group of a .desktop file; false when it cannot be read or
// holds no such group.
bool ReadDesktopEntry(const std::string& fileName, tDesktopEntry& entry);

}  // namespace tavo
