#pragma once
// Small POSIX file helpers shared by the writers that work on descriptors (locked files,
// the saved-wheels store): calls retried on EINTR, whole reads and writes at an offset,
// the folder of a path and its sync.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tavo {

// open(2) with O_CLOEXEC, retried on EINTR; -1 with errno on failure.
int OpenNoIntr(const std::string& path, int flags, mode_t mode = 0666);
// flock(2) retried on EINTR.
int FlockNoIntr(int fd, int op);
// Opens a file that a user or a folder names: anything but a regular file (a FIFO, a
// device, a folder) is refused with EINVAL without waiting for it, and the descriptor is
// then blocking as usual. -1 with errno on failure.
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0666);

// OpenRegularFile for the file Name in an open folder, never through a link in its place
// (ELOOP, a dangling link too).
int OpenRegularFileAt(int folder, const std::string& name, int flags, mode_t mode = 0666);

// OpenRegularFile for reading, as a stdio stream; nullptr with errno on failure.
std::FILE* FopenRegularFile(const std::string& path);

// A full disk, for tests: while a folder is set, writing file data under it fails with
// ENOSPC (write, pwrite, fsync), as on a file system without room; making, renaming and
// removing files still works. Empty: no full disk. Reading it is safe in a signal handler.
void SetFullDiskFolder(const std::string& folder);
// The error a write of data to Fd meets now: ENOSPC under the full-disk folder, else 0.
int FullDiskError(int fd) noexcept;
// write(2) and fsync(2) retried on EINTR, under the full-disk seam; safe in a signal
// handler.
ssize_t WriteNoIntr(int fd, const void* bytes, std::size_t count) noexcept;
int FsyncNoIntr(int fd) noexcept;

// Writes or reads all Count bytes at Offset; false (errno set, EIO for an early end) when
// not all of them could be moved.
bool PwriteAll(int fd, const char* bytes, std::size_t count, std::uint64_t offset);
bool PreadAll(int fd, char* bytes, std::size_t count, std::uint64_t offset);

// The folder part of a path: "." without a slash, "/" for a file in the root.
std::string FolderOf(const std::string& path);
// fsync of the folder that holds Path, so a rename or unlink in it is on disk.
bool SyncFolder(const std::string& path);

// Something (a link included, dangling or not) has this name.
bool PathExists(const std::string& path);
// A folder only this user can reach: a real folder (no link), owned by the user, with no
// permission for group or others. False with the reason (a sentence's end, such as
// "belongs to another user") otherwise.
bool IsPrivateFolder(const std::string& folder, std::string& why);
// Makes the folder (mode 0700) when missing, then IsPrivateFolder.
bool EnsurePrivateFolder(const std::string& folder, std::string& why);

// Reads the whole file; with NoFollow a link in its place is refused (ELOOP).
bool ReadWholeFile(const std::string& path, std::string& out, bool noFollow = false);

}  // namespace tavo
