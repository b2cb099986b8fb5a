#pragma once
// Small POSIX file helpers shared by the writers that work on descriptors (locked files,
// the saved-wheels store): calls retried on EINTR, whole reads and writes at an offset,
// the folder of a path and its sync.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace tavo {

// open(2) with O_CLOEXEC, retried on EINTR; -1 with errno on failure.
int OpenNoIntr(const std::string& path, int flags, mode_t mode = 0666);
// flock(2) retried on EINTR.
int FlockNoIntr(int fd, int op);
// Opens a file that a user or a folder names: anything but a regular file (a FIFO, a
// device, a folder) is refused with EINVAL, and the descriptor is then blocking as usual.
// -1 with errno on failure. Without O_CREAT what is no regular file is never opened
// (LookUpName, OpenLookedUp); with O_NOFOLLOW a link in its place is refused (ELOOP).
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0666);

// Looks a name up once without opening what it names (an O_PATH handle: no device is
// opened, no FIFO waited on) and tells what it is in St; with NoFollow a link is not
// followed (St then says it is a link). The handle, or -1 with errno.
int LookUpName(const std::string& path, bool noFollow, struct stat& st);
// Opens for reading or writing (Flags, as for open(2), without O_CREAT) the very file a
// looked-up handle holds, never by its name again, so what takes the name meanwhile is not
// opened; without waiting, then blocking unless Flags holds O_NONBLOCK. Path names it for
// the seam below. -1 with errno on failure.
int OpenLookedUp(int handle, const struct stat& st, int flags, const std::string& path);

// Tests: runs after a name was looked at and before what it names is opened for reading or
// writing, with the name (a file swapped meanwhile). Null: none.
using tOpenSeam = void (*)(const std::string& path);
void SetOpenSeam(tOpenSeam seam);

// OpenRegularFile for the file Name in an open folder, never through a link in its place
// (ELOOP, a dangling link too).
int OpenRegularFileAt(int folder, const std::string& name, int flags, mode_t mode = 0666);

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

// ---- Reading files from outside
// The most bytes a reader takes from a file of its kind: no valid file is larger, so a
// larger one is refused (EFBIG) before it is read. Reader names the kind (logs, tests).
struct tReadLimit {
  const char* Reader;
  std::uint64_t MaxBytes;
};

// The largest valid length of a file whose first bytes are Head; 0 when no valid file
// begins so.
using tLengthOfHead = std::function<std::uint64_t(std::string_view head)>;

// Reads the whole of a plain file: anything else (a FIFO, a device, a folder) is refused
// with EINVAL unopened, a file larger than Limit with EFBIG unread. No more than the
// length the file had when opened is read, however it grows meanwhile; a file that
// shrinks meanwhile fails (EIO). With NoFollow a link in its place is refused (ELOOP).
bool ReadWholeFile(const std::string& path, std::string& out, const tReadLimit& limit, bool noFollow = false);
// The same for a file whose valid length its head tells: its first HeadBytes are read
// and a file longer than LengthOfHead gives for them is refused (EFBIG) before the rest
// is read. A file no longer than HeadBytes is read whole.
bool ReadWholeFile(const std::string& path, std::string& out, const tReadLimit& limit, std::size_t headBytes,
                   const tLengthOfHead& lengthOfHead, bool noFollow = false);

// Reads the part of a plain file that its head says is there: its first HeadBytes, then
// more up to LengthOfHead(head) bytes in all; what lies behind is no part of it and is not
// read. Refused as ReadWholeFile refuses (a file larger than Limit with EFBIG, unread).
bool ReadFilePart(const std::string& path, std::string& out, const tReadLimit& limit, std::size_t headBytes,
                  const tLengthOfHead& lengthOfHead);

// Opens a plain file to read pieces of it (Flags O_RDONLY or O_RDWR, without waiting, as
// OpenRegularFile does); a file larger than Limit is refused (EFBIG). The reader bounds
// each piece by what its format allows. -1 with errno on failure.
int OpenFileToRead(const std::string& path, const tReadLimit& limit, int flags);
// OpenFileToRead for reading, as a stdio stream; nullptr with errno on failure.
std::FILE* FopenRegularFile(const std::string& path, const tReadLimit& limit);
// The open file Fd is no larger than Limit; otherwise false with EFBIG (and the refusal
// is reported as the readers' are). Path names it in the report.
bool FitsReadLimit(int fd, const tReadLimit& limit, const std::string& path);

// Sees every file refused for its size: the limit, the path and the size found (tests).
using tReadRefusalObserver = void (*)(const tReadLimit& limit, const std::string& path, std::uint64_t size);
void SetReadRefusalObserver(tReadRefusalObserver observer);

}  // namespace tavo
