#pragma once
// Shell links: freedesktop .desktop files, read for Exec, Path, Comment and Icon.
#include <string>

#include "platform/PosixFiles.h"

namespace tavo {

struct tDesktopEntry {
  std::string Program;    // first word of Exec
  std::string Arguments;  // the rest of Exec, field codes removed
  std::string Path;       // working folder
  std::string Comment;
  std::string Icon;
};

// A launcher file is a few lines; larger ones are not launchers.
inline constexpr tReadLimit kDesktopEntryLimit{"desktop entry", 1u << 20};
// Reads the [Desktop Entry] group of a .desktop file; false when it cannot be read, is
// larger than kDesktopEntryLimit or holds no such group.
bool ReadDesktopEntry(const std::string& fileName, tDesktopEntry& entry);

}  // namespace tavo
