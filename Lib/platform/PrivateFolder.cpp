#include "platform/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavo {

namespace {

std::string OpenFailure(int error) {
  switch (error) {
    case ENOENT: return "cannot be found";
    case ELOOP: return "is a link";
    case ENOTDIR: return "is not a folder";
    default: return std::string("cannot be opened: ") + std::strerror(error);
  }
}

// Checks the open folder; closes it and gives -1 when it is not to be trusted. A failed
// open is told apart by what stands at the name (a link refused by O_NOFOLLOW gives ELOOP,
// or ENOTDIR together with O_DIRECTORY).
int Checked(int fd, int parent, const std::string& name, tFolderTrust trust, std::string& why) {
  if (fd < 0) {
    const int error = errno;
    struct stat st{};
    if ((error == ELOOP || error == ENOTDIR) && ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
      why = "is a link";
    else
      why = OpenFailure(error);
    return -1;
  }
  struct stat st{};
  char text[64];
  if (::fstat(fd, &st) != 0) {
    why = OpenFailure(errno);
  } else if (!S_ISDIR(st.st_mode)) {
    why = "is not a folder";
  } else if (st.st_uid != ::geteuid()) {
    std::snprintf(text, sizeof text, "belongs to another user (uid %u)", static_cast<unsigned>(st.st_uid));
    why = text;
  } else if ((st.st_mode & (trust == tFolderTrust::Private ? 077 : 022)) != 0) {
    std::snprintf(text, sizeof text, "can be used by other users (mode %04o)", static_cast<unsigned>(st.st_mode & 07777));
    why = text;
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

int OpenTrustedFolder(const std::string& path, tFolderTrust trust, std::string& why) {
  // "folder/" would be opened through a link in its place.
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    why = "cannot be found";
    return -1;
  }
  int fd;
  do fd = ::open(folder.c_str(), kFolderFlags);
  while (fd < 0 && errno == EINTR);
  return Checked(fd, AT_FDCWD, folder, trust, why);
}

int OpenTrustedFolderAt(int parent, const std::string& name, tFolderTrust trust, bool create, std::string& why) {
  if (create && ::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
    why = std::string("cannot be made: ") + std::strerror(errno);
    return -1;
  }
  int fd;
  do fd = ::openat(parent, name.c_str(), kFolderFlags);
  while (fd < 0 && errno == EINTR);
  return Checked(fd, parent, name, trust, why);
}

std::string PathThrough(int folder, const std::string& name) {
  return "/proc/self/fd/" + std::to_string(folder) + "/" + name;
}

}  // namespace tavo
