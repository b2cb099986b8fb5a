#include "platform/FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PosixFiles.h"
#include "platform/TempFiles.h"

namespace tavo {

namespace {

// No write permission for anyone: the read-only attribute (root would open it anyway).
bool IsReadOnly(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0; }

}  // namespace

std::optional<mode_t> KeptFileMode(const std::string& fileName) {
  struct stat st{};
  if (fileName.empty() || ::lstat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Another user's file (a second name of it here) lends no mode; nor do the set-id and
  // sticky bits of any.
  if (st.st_uid != ::geteuid()) return std::nullopt;
  return st.st_mode & 0777;
}

bool FileIsLocked(const std::string& fileName) {
  struct stat st{};
  if (fileName.empty()) return false;
  const int handle = LookUpName(fileName, false, st);
  if (handle < 0) return false;
  // A folder cannot be opened to write; a FIFO or a device is not opened at all.
  bool locked = IsReadOnly(st) || S_ISDIR(st.st_mode);
  if (!locked && S_ISREG(st.st_mode)) {
    const int fd = OpenLookedUp(handle, st, O_RDWR, fileName);
    locked = fd < 0 || FlockNoIntr(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
  }
  ::close(handle);
  return locked;
}

std::unique_ptr<tLockedFile> tLockedFile::Open(const std::string& fileName, tMode mode, tShare share, int* error) {
  int flags = 0;
  switch (mode) {
    case tMode::Create: flags = O_RDWR | O_CREAT; break;
    case tMode::OpenRead: flags = O_RDONLY; break;
    case tMode::OpenWrite: flags = O_WRONLY; break;
    case tMode::OpenReadWrite: flags = O_RDWR; break;
    case tMode::Append: flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW; break;
    case tMode::Lock: flags = O_RDWR | O_CREAT | O_NOFOLLOW; break;
  }
  if (error) *error = 0;
  // Only a plain file: a FIFO or a device in its place must not hang us.
  const int fd = OpenRegularFile(fileName, flags, mode == tMode::Lock ? 0600 : 0666);
  if (fd < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  int lockOp = 0;
  if (share == tShare::Exclusive) lockOp = LOCK_EX;
  else if (share == tShare::DenyWrite) lockOp = LOCK_SH;
  // A reader that allows all others still respects an exclusive writer.
  else lockOp = (mode == tMode::OpenRead) ? 0 : LOCK_SH;
  if (lockOp != 0 && FlockNoIntr(fd, lockOp | LOCK_NB) != 0) {
    if (error) *error = errno;
    ::close(fd);
    return nullptr;
  }
  // Truncate only once the lock is ours.
  if (mode == tMode::Create && ::ftruncate(fd, 0) != 0) {
    if (error) *error = errno;
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<tLockedFile>(new tLockedFile(fd));
}

tLockedFile::~tLockedFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool tLockedFile::Write(std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = WriteNoIntr(fd_, p, left);
    if (n < 0) {
      lastError_ = errno;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::int64_t tLockedFile::Read(char* buffer, std::int64_t count) {
  std::int64_t total = 0;
  while (total < count) {
    const ssize_t n = ::read(fd_, buffer + total, static_cast<size_t>(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      lastError_ = errno;
      return -1;
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

bool tLockedFile::SeekEnd() { return ::lseek(fd_, 0, SEEK_END) >= 0; }
bool tLockedFile::Seek(std::int64_t position) { return ::lseek(fd_, position, SEEK_SET) >= 0; }

std::int64_t tLockedFile::Size() const {
  struct stat st{};
  return ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

tReplaceResult ReplaceFileAtomically(const std::string& fileName, std::string_view bytes) {
  tAtomicFileWriter writer;
  if (writer.Begin(fileName) && writer.Write(bytes)) writer.Commit();
  return writer.Result();
}

tAtomicFileWriter::~tAtomicFileWriter() { Abandon(); }

bool tAtomicFileWriter::Fail(tReplaceResult::tStage stage, int error) {
  Abandon();
  result_.Ok = false;
  result_.Stage = stage;
  result_.Error = error;
  return false;
}

void tAtomicFileWriter::CloseTarget() {
  if (targetFd_ >= 0) ::close(targetFd_);
  targetFd_ = -1;
}

void tAtomicFileWriter::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
  }
  CloseTarget();
}

bool tAtomicFileWriter::Begin(const std::string& fileName) {
  Abandon();
  result_ = tReplaceResult{};
  fileName_ = fileName;
  if (fileName.empty()) return Fail(tReplaceResult::tStage::CreateTemp, ENOENT);

  // Hold the old file's lock while it is replaced; a file another writer holds, or one
  // we may not write, stays as it is.
  struct stat old{};
  if (const int handle = LookUpName(fileName, false, old); handle >= 0) {
    // A device or a FIFO that a link points to is not opened: that could wait, or act.
    int err = IsReadOnly(old) ? EACCES : S_ISDIR(old.st_mode) ? EISDIR : 0;
    if (err == 0 && S_ISREG(old.st_mode)) {
      targetFd_ = OpenLookedUp(handle, old, O_RDWR, fileName);
      if (targetFd_ < 0) err = errno;
    }
    ::close(handle);
    if (err != 0) return Fail(tReplaceResult::tStage::Locked, err);
    if (targetFd_ >= 0 && FlockNoIntr(targetFd_, LOCK_EX | LOCK_NB) != 0) return Fail(tReplaceResult::tStage::Locked, errno);
  }
  const std::optional<mode_t> mode = KeptFileMode(fileName);

  folder_ = FolderOf(fileName);
  // What a killed writer of this file left goes first.
  RemoveStaleTemporaries(fileName);
  const int fd = CreateTemporaryBeside(fileName, 0666, temp_);
  if (fd < 0) return Fail(tReplaceResult::tStage::CreateTemp, errno);
  fd_ = fd;
  if (mode) (void)::fchmod(fd_, *mode);
  return true;
}

bool tAtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = WriteNoIntr(fd_, p, left);
    if (n < 0) {
      return Fail(tReplaceResult::tStage::Write, errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool tAtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  if (FsyncNoIntr(fd_) != 0) return Fail(tReplaceResult::tStage::Sync, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    return Fail(tReplaceResult::tStage::Sync, err);
  }
  if (::rename(temp_.c_str(), fileName_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    return Fail(tReplaceResult::tStage::Rename, err);
  }
  const int dirFd = OpenNoIntr(folder_, O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  CloseTarget();
  result_ = tReplaceResult{};
  result_.Ok = true;
  return true;
}

std::string ReplaceFailureText(const tReplaceResult& r) {
  const char* what = "the file could not be written";
  switch (r.Stage) {
    case tReplaceResult::tStage::Locked: what = "the file is read-only or in use"; break;
    case tReplaceResult::tStage::CreateTemp: what = "no file can be made in that folder"; break;
    case tReplaceResult::tStage::Write: what = "writing failed"; break;
    case tReplaceResult::tStage::Sync: what = "the file could not be saved"; break;
    case tReplaceResult::tStage::Rename: what = "the new file could not take the old one's place"; break;
    case tReplaceResult::tStage::None: break;
  }
  return r.Error != 0 ? std::string(what) + " (" + std::strerror(r.Error) + ")" : std::string(what);
}

}  // namespace tavo
