#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavo {

namespace {

// The full-disk folder in a fixed buffer, so a signal handler may read it.
char gFullDisk[PATH_MAX] = {};
std::atomic<bool> gFullDiskSet{false};

}  // namespace

void SetFullDiskFolder(const std::string& folder) {
  gFullDiskSet = false;
  if (folder.empty()) return;
  char real[PATH_MAX];
  const char* path = ::realpath(folder.c_str(), real) ? real : folder.c_str();
  std::snprintf(gFullDisk, sizeof gFullDisk, "%s", path);
  std::size_t n = std::strlen(gFullDisk);
  while (n > 1 && gFullDisk[n - 1] == '/') gFullDisk[--n] = '\0';
  gFullDiskSet = true;
}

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

std::FILE* FopenRegularFile(const std::string& path) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    const int err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
}

namespace {

// Keeps Fd when it is a regular file (blocking again unless the caller asked otherwise);
// otherwise closes it and gives -1 with EINVAL.
int KeepRegular(int fd, int flags) {
  if (fd < 0) return -1;
  struct stat st{};
  const bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    const int err = stated ? EINVAL : errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  if (!(flags & O_NONBLOCK)) {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  return fd;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  return KeepRegular(OpenNoIntr(path, flags | O_NONBLOCK, mode), flags);
}

int OpenRegularFileAt(int folder, const std::string& name, int flags, mode_t mode) {
  int fd;
  do fd = ::openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return KeepRegular(fd, flags);
}

int OpenNoIntr(const std::string& path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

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

std::string FolderOf(const std::string& path) {
  const auto pos = path.find_last_of('/');
  if (pos == std::string::npos) return ".";
  if (pos == 0) return "/";
  return path.substr(0, pos);
}

bool SyncFolder(const std::string& path) {
  const int fd = OpenNoIntr(FolderOf(path), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool PathExists(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0;
}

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
  if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = std::string("cannot be made: ") + std::strerror(errno);
    return false;
  }
  return IsPrivateFolder(folder, why);
}

bool ReadWholeFile(const std::string& path, std::string& out, bool noFollow) {
  const int fd = OpenRegularFile(path, O_RDONLY | (noFollow ? O_NOFOLLOW : 0));
  if (fd < 0) return false;
  struct stat st{};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    ok = PreadAll(fd, out.data(), out.size(), 0);
  }
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

}  // namespace tavo
