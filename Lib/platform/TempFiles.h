#pragma once
// The temporaries of the safe writers: every rewrite first writes ".<name>.tmp-<pid>-<n>"
// beside the file it replaces and renames it over the file. The name says whose process
// made it, so a temporary left by a process that was killed is recognised and removed by
// the next write of the same file, or at the next start.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tavo {

// Writes Folder + "." + Name + ".tmp-<pid>-<n>" of Target's folder and name into Out
// (NUL-terminated); false when it does not fit. Safe in a signal handler.
bool FormatTemporaryName(char* out, std::size_t size, const char* target, long pid, unsigned n) noexcept;
std::string TemporaryNameFor(const std::string& target, long pid, unsigned n);

// The process that made a temporary of the file named Base (a file name, no folder), or
// 0 when FileName is none. Also knows the earlier form ".<name>.<pid>.<n>.tmp".
long TemporaryOwner(std::string_view fileName, std::string_view base);

// Creates a fresh temporary beside Target (O_EXCL, never through a link) with Mode; the
// descriptor, or -1 with errno. Name receives its path.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& name);

// Removes the temporaries of Target whose process is gone; a process that still runs
// (or a process id taken again by another process) keeps its file. Nothing is removed
// when the process list cannot be read. The count removed.
int RemoveStaleTemporaries(const std::string& target);

}  // namespace tavo
