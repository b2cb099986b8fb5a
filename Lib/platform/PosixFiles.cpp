/*
 * POSIX file helpers: EINTR-retrying calls, opens that take only regular files without waiting on
 * a FIFO or device, size-limited reads, and checks for private folders. Opening by name is done in
 * two steps. LookUpName takes an O_PATH handle and its stat, and OpenLookedUp reopens that same
 * file through /proc/self/fd, refusing it when device or inode changed. When a full-disk folder is
 * set, writes and syncs of files under it fail with ENOSPC. A seam hears of each reopen, and an
 * observer hears of each refusal for size.
 */
#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tavo {

namespace {

// The full-disk folder in a fixed buffer, so a signal handler may read it.
char gFullDisk[PATH_MAX] = {};
std::atomic<bool> gFullDiskSet{false};

}  // namespace

// The flag goes false before the buffer is rewritten and true only after it, and an empty folder
// leaves it off. realpath resolves links so the path matches what /proc reports for a descriptor;
// if it fails, the name is taken as given.
void SetFullDiskFolder(const std::string& folder) {
  gFullDiskSet = false;
  if (folder.empty()) return;
  char real[PATH_MAX];
  const char* path = ::realpath(folder.c_str(), real) ? real : folder.c_str();
  std::snprintf(gFullDisk, sizeof gFullDisk, "%s", path);
  // Trailing slashes go, so "/mnt/full/" matches files under "/mnt/full".
  std::size_t n = std::strlen(gFullDisk);
  while (n > 1 && gFullDisk[n - 1] == '/') gFullDisk[--n] = '\0';
  gFullDiskSet = true;
}

// The /proc link gives the descriptor's resolved path. The prefix must end at a '/' or at the
// path's end: "/mnt/full/a" matches, "/mnt/fuller" does not. A link that cannot be read means no
// error. Only fixed buffers are used here.
int FullDiskError(int fd) noexcept {
  if (!gFullDiskSet.load()) return 0;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  const std::size_t len = std::strlen(gFullDisk);
  if (std::strncmp(path, gFullDisk, len) != 0 || (path[len] != '/' && path[len] != '\0')) return 0;
  return ENOSPC;
}

ssize_t WriteNoIntr(int fd, const void* bytes, std::size_t count) noexcept {
  // A zero-byte write skips the check and behaves as write(2) does.
  if (count > 0) {
    if (const int err = FullDiskError(fd)) {
      errno = err;
      return -1;
    }
  }
  ssize_t n;
  do n = ::write(fd, bytes, count);
  while (n < 0 && errno == EINTR);
  return n;
}

int FsyncNoIntr(int fd) noexcept {
  if (const int err = FullDiskError(fd)) {
    errno = err;
    return -1;
  }
  int r;
  do r = ::fsync(fd);
  while (r < 0 && errno == EINTR);
  return r;
}

namespace {

std::atomic<tOpenSeam> gOpenSeam{nullptr};

// Fd, opened without waiting, made blocking again unless Flags asked for O_NONBLOCK.
int BlockingUnlessAsked(int fd, int flags) {
  // O_NONBLOCK is cleared only when the caller did not ask for it. If F_GETFL fails, the
  // descriptor is left as it is.
  if (!(flags & O_NONBLOCK)) {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  return fd;
}

// Keeps Fd when it is a regular file (blocking again unless the caller asked otherwise);
// otherwise closes it and gives -1 with EINVAL.
int KeepRegular(int fd, int flags) {
  if (fd < 0) return -1;
  struct stat st{};
  // A failed fstat keeps its own errno, and a non-regular file gives EINVAL. errno is saved across
  // close.
  const bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    const int err = stated ? EINVAL : errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return BlockingUnlessAsked(fd, flags);
}

// An O_PATH descriptor opens nothing for I/O, so a FIFO or device cannot block here, and fstat of
// it gives type and identity. With noFollow, a link in the last place is itself the result and its
// stat shows S_ISLNK. The caller owns the handle.
int LookUpAt(int folder, const char* name, bool noFollow, struct stat& st) {
  int fd;
  do fd = ::openat(folder, name, O_PATH | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
  while (fd < 0 && errno == EINTR);
  if (fd >= 0 && ::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// A looked-up regular file opened for Flags; a link (not followed) is refused with ELOOP,
// anything else that is no regular file with EINVAL, unopened.
int OpenRegularLookedUp(int handle, const struct stat& st, int flags, const std::string& path) {
  // The handle is closed on every path, and errno survives the close.
  if (handle < 0) return -1;
  int fd = -1;
  // ELOOP can only arise when the lookup did not follow links.
  if (S_ISLNK(st.st_mode)) errno = ELOOP;
  else if (!S_ISREG(st.st_mode)) errno = EINVAL;
  else fd = OpenLookedUp(handle, st, flags, path);
  const int err = errno;
  ::close(handle);
  errno = err;
  return fd;
}

}  // namespace

// A null seam turns the hook off.
void SetOpenSeam(tOpenSeam seam) { gOpenSeam = seam; }

int LookUpName(const std::string& path, bool noFollow, struct stat& st) {
  return LookUpAt(AT_FDCWD, path.c_str(), noFollow, st);
}

int OpenLookedUp(int handle, const struct stat& st, int flags, const std::string& path) {
  // The seam runs between lookup and reopen, so any change it makes to the name is caught by the
  // identity check below.
  if (const tOpenSeam seam = gOpenSeam.load()) seam(path);
  // The file already exists and the handle fixes which one, so creation and lookup flags are
  // dropped and O_NONBLOCK is added: O_RDWR|O_CREAT|O_NOFOLLOW becomes O_RDWR|O_NONBLOCK.
  const int io = (flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW | O_DIRECTORY | O_PATH)) | O_NONBLOCK;
  // The handle's entry in /proc is the file itself, whatever has the name now.
  int fd = OpenNoIntr("/proc/self/fd/" + std::to_string(handle), io);
  // By name the open may reach a different file. The device and inode comparison catches that.
  if (fd < 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
    fd = OpenNoIntr(path, io | (flags & O_NOFOLLOW));  // no /proc: by its name, checked below
  if (fd < 0) return -1;
  struct stat now{};
  // A different file gives EAGAIN.
  if (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
    ::close(fd);
    errno = EAGAIN;
    return -1;
  }
  return BlockingUnlessAsked(fd, flags);
}

// With O_CREAT there may be nothing to look up yet, so the file is opened by name and then refused
// if it is not regular. Otherwise O_NOFOLLOW in Flags decides how the lookup treats a link.
int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  // Created when missing: a plain open that refuses afterwards what it got.
  if (flags & O_CREAT) return KeepRegular(OpenNoIntr(path, flags | O_NONBLOCK, mode), flags);
  struct stat st{};
  return OpenRegularLookedUp(LookUpName(path, (flags & O_NOFOLLOW) != 0, st), st, flags, path);
}

int OpenRegularFileAt(int folder, const std::string& name, int flags, mode_t mode) {
  // O_NOFOLLOW is always applied here, in the create branch and in the lookup.
  if (flags & O_CREAT) {
    int fd;
    do fd = ::openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return KeepRegular(fd, flags);
  }
  struct stat st{};
  return OpenRegularLookedUp(LookUpAt(folder, name.c_str(), true, st), st, flags, name);
}

// O_CLOEXEC is always added.
int OpenNoIntr(const std::string& path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// With LOCK_NB, a lock held elsewhere fails with EWOULDBLOCK at once; only EINTR is retried.
int FlockNoIntr(int fd, int op) {
  int r;
  do r = ::flock(fd, op);
  while (r < 0 && errno == EINTR);
  return r;
}

bool PwriteAll(int fd, const char* p, std::size_t n, std::uint64_t offset) {
  if (n > 0) {
    if (const int err = FullDiskError(fd)) {
      errno = err;
      return false;
    }
  }
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(offset));
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A zero-byte pwrite counts as EIO, so the loop cannot spin.
    if (w == 0) {
      errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    offset += static_cast<std::uint64_t>(w);
  }
  return true;
}

bool PreadAll(int fd, char* p, std::size_t n, std::uint64_t offset) {
  while (n > 0) {
    const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(offset));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A file shorter than asked ends in EIO, with the bytes read so far left in the buffer.
    if (r == 0) {
      errno = EIO;
      return false;
    }
    p += r;
    n -= static_cast<std::size_t>(r);
    offset += static_cast<std::uint64_t>(r);
  }
  return true;
}

// "a/b/c" gives "a/b", "/x" gives "/", "x" gives ".", and "a/b/" gives "a/b".
std::string FolderOf(const std::string& path) {
  const auto pos = path.find_last_of('/');
  if (pos == std::string::npos) return ".";
  if (pos == 0) return "/";
  return path.substr(0, pos);
}

// The folder that holds Path is synced, which is what makes a rename or creation in it last.
bool SyncFolder(const std::string& path) {
  const int fd = OpenNoIntr(FolderOf(path), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// lstat counts a dangling link as existing.
bool PathExists(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0;
}

// Checks run in order: link, not a folder, owner, then permissions. Mode 0755 has 0755&077 = 055,
// so it is refused with "mode 0755".
bool IsPrivateFolder(const std::string& path, std::string& why) {
  // "folder/" would be looked at through a link in its place.
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat st{};
  if (folder.empty() || ::lstat(folder.c_str(), &st) != 0) {
    why = "cannot be found";
    return false;
  }
  char text[64];
  if (S_ISLNK(st.st_mode)) why = "is a link";
  else if (!S_ISDIR(st.st_mode)) why = "is not a folder";
  else if (st.st_uid != ::geteuid()) {
    std::snprintf(text, sizeof text, "belongs to another user (uid %u)", static_cast<unsigned>(st.st_uid));
    why = text;
  } else if ((st.st_mode & 077) != 0) {
    std::snprintf(text, sizeof text, "can be used by other users (mode %04o)", static_cast<unsigned>(st.st_mode & 07777));
    why = text;
  } else
    return true;
  return false;
}

bool EnsurePrivateFolder(const std::string& folder, std::string& why) {
  // An existing folder is accepted here and judged by IsPrivateFolder, and its mode is not
  // changed. An empty name skips mkdir and fails with "cannot be found".
  if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = std::string("cannot be made: ") + std::strerror(errno);
    return false;
  }
  return IsPrivateFolder(folder, why);
}

// ---- Reading files from outside

namespace {

std::atomic<tReadRefusalObserver> gReadRefusal{nullptr};

void RefuseForSize(const tReadLimit& limit, const std::string& path, std::uint64_t size) {
  if (const tReadRefusalObserver observer = gReadRefusal.load()) observer(limit, path, size);
  // errno is set after the observer returns, so the observer cannot replace EFBIG.
  errno = EFBIG;
}

// Only the plain file the name holds is opened; what is no plain file is never opened.
int OpenPlainToRead(const std::string& path, int flags, bool noFollow) {
  // Flags carry no O_CREAT here, so this always takes the lookup-and-reopen route.
  return OpenRegularFile(path, flags | (noFollow ? O_NOFOLLOW : 0));
}

}  // namespace

void SetReadRefusalObserver(tReadRefusalObserver observer) { gReadRefusal = observer; }

bool FitsReadLimit(int fd, const tReadLimit& limit, const std::string& path) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return false;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // A size equal to MaxBytes still fits.
  if (size <= limit.MaxBytes) return true;
  RefuseForSize(limit, path, size);
  return false;
}

int OpenFileToRead(const std::string& path, const tReadLimit& limit, int flags) {
  const int fd = OpenPlainToRead(path, flags, false);
  if (fd < 0) return -1;
  if (!FitsReadLimit(fd, limit, path)) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

std::FILE* FopenRegularFile(const std::string& path, const tReadLimit& limit) {
  const int fd = OpenFileToRead(path, limit, O_RDONLY);
  if (fd < 0) return nullptr;
  // On success the FILE owns the descriptor; on failure the descriptor is closed with errno kept.
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    const int err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
}

namespace {

// What lies behind the length a head gives: refused, or no part of the file.
enum class tBeyondHead { Refuse, Ignore };

// out is cleared first and replaced only on success. The limit is checked by fstat size first. If
// a head function is given and the file is larger than headBytes, the head is read and its stated
// length decides. Example with headBytes 16 and a stated 100: a 150-byte file is refused (Refuse)
// or read to 100 bytes (Ignore). An 80-byte file is read whole. A file of at most 16 bytes never
// reaches the head function.
bool ReadFile(const std::string& path, std::string& out, const tReadLimit& limit, std::size_t headBytes,
              const tLengthOfHead& lengthOfHead, bool noFollow, tBeyondHead beyond) {
  out.clear();
  const int fd = OpenPlainToRead(path, O_RDONLY, noFollow);
  if (fd < 0) return false;
  struct stat st{};
  bool ok = ::fstat(fd, &st) == 0;
  std::uint64_t size = ok ? static_cast<std::uint64_t>(st.st_size) : 0;
  std::string bytes;
  if (ok && size > limit.MaxBytes) {
    RefuseForSize(limit, path, size);
    ok = false;
  }
  try {
    if (ok && lengthOfHead && size > headBytes) {
      bytes.resize(headBytes);
      ok = PreadAll(fd, bytes.data(), headBytes, 0);
      // The stated length is raised to at least headBytes; a failed head read gives 0 with ok
      // false.
      const std::uint64_t length = ok ? std::max<std::uint64_t>(lengthOfHead(bytes), headBytes) : 0;
      if (ok && size > length) {
        if (beyond == tBeyondHead::Ignore) {
          size = length;
        } else {
          RefuseForSize(limit, path, size);
          ok = false;
        }
      }
    }
    if (ok) {
      const std::size_t have = bytes.size();
      // A huge size can make resize throw; that becomes ENOMEM.
      bytes.resize(static_cast<std::size_t>(size));
      // Reading starts at offset have, after the head already held. A file that shrank since fstat
      // ends in EIO.
      ok = PreadAll(fd, bytes.data() + have, bytes.size() - have, have);
    }
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    ok = false;
  }
  const int err = errno;
  ::close(fd);
  errno = err;
  if (ok) out = std::move(bytes);
  return ok;
}

}  // namespace

// Links are followed unless noFollow is set, and no head check is made.
bool ReadWholeFile(const std::string& path, std::string& out, const tReadLimit& limit, bool noFollow) {
  return ReadFile(path, out, limit, 0, {}, noFollow, tBeyondHead::Refuse);
}

bool ReadWholeFile(const std::string& path, std::string& out, const tReadLimit& limit, std::size_t headBytes,
                   const tLengthOfHead& lengthOfHead, bool noFollow) {
  return ReadFile(path, out, limit, headBytes, lengthOfHead, noFollow, tBeyondHead::Refuse);
}

// Links are always followed. Bytes beyond the head's stated length are dropped rather than
// refused.
bool ReadFilePart(const std::string& path, std::string& out, const tReadLimit& limit, std::size_t headBytes,
                  const tLengthOfHead& lengthOfHead) {
  return ReadFile(path, out, limit, headBytes, lengthOfHead, false, tBeyondHead::Ignore);
}

}  // namespace tavo
