#include "gui/app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/uLogging.h"
#include "platform/PosixFiles.h"
#include "platform/PrivateFolder.h"
#include "platform/QtText.h"
#include "settings/uBaseData.h"

namespace tavo {

namespace {
// What the first instance answers once it took the word.
constexpr char kAnswer[] = "ok\n";
// A peer that says nothing useful is dropped after this time (ms).
constexpr int kPeerTimeoutMs = 2000;
// The private folder made in the user's runtime or cache folder.
constexpr char kFolderName[] = "tavo";
// Takes of the lock file's name before a start gives up (each one removed what stood there,
// or met a name another start took over meanwhile).
constexpr int kLockTries = 5;

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The private folder "tavo" inside an open folder; -1 with the reason in Reasons.
int OpenOurFolder(int parent, const std::string& parentPath, std::string& path, std::string& reasons) {
  std::string reason;
  const int fd = OpenTrustedFolderAt(parent, kFolderName, tFolderTrust::Private, true, reason);
  ::close(parent);
  if (fd >= 0) {
    path = WithSlash(WithSlash(parentPath) + kFolderName);
    return fd;
  }
  reasons += "The folder " + WithSlash(parentPath) + kFolderName + " " + reason + ". ";
  return -1;
}

// What stands at a name of the open folder, for the user ("a folder stands in its place").
std::string WhatStandsThere(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISREG(st.st_mode)) return "a file";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "something that is no file";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

int OpenUserInstanceFolder(std::string& folder, std::string& why) {
  std::string reasons;
  std::string reason;
  // The runtime folder the session names, or the system's for the user; never a folder
  // made in the shared temporary folder in its place.
  const char* named = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtime =
      named && named[0] == '/' ? std::string(named) : "/run/user/" + std::to_string(static_cast<unsigned>(::geteuid()));
  const int runtimeFd = OpenTrustedFolder(runtime, tFolderTrust::Private, reason);
  if (runtimeFd >= 0) {
    const int fd = OpenOurFolder(runtimeFd, runtime, folder, reasons);
    if (fd >= 0) return fd;
  } else if (named && named[0]) {
    reasons += "The runtime folder " + runtime + " " + reason + ". ";
  }
  const std::string cache = FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
  if (!cache.empty()) {
    QDir().mkpath(ToQString(cache));
    // The user's own folder, writable by no one else, so no one else can put a folder of
    // theirs in the place of ours.
    const int cacheFd = OpenTrustedFolder(cache, tFolderTrust::Own, reason);
    if (cacheFd < 0) {
      reasons += "The folder " + cache + " " + reason + ". ";
    } else {
      const int fd = OpenOurFolder(cacheFd, cache, folder, reasons);
      if (fd >= 0) {
        why = reasons;
        return fd;
      }
    }
  } else {
    reasons += "The user has no cache folder. ";
  }
  folder.clear();
  why = reasons;
  return -1;
}

std::string UserInstanceFolder(std::string* why) {
  std::string folder, reasons;
  const int fd = OpenUserInstanceFolder(folder, reasons);
  if (fd >= 0) ::close(fd);
  if (why) *why = reasons;
  return folder;
}

tSingleInstance::tSingleInstance(const std::string& folder) {
  if (folder.empty()) {
    folderFd_ = OpenUserInstanceFolder(folder_, folderWhy_);
    refused_ = folderFd_ < 0;
    if (refused_) problem_ = folderWhy_;
    return;
  }
  folder_ = WithSlash(folder);
  std::string why;
  folderFd_ = OpenTrustedFolder(folder_, tFolderTrust::Private, why);
  if (folderFd_ < 0) {
    refused_ = true;
    problem_ = "The folder " + folder_ + " " + why + ". ";
  }
}

tSingleInstance::~tSingleInstance() {
  // Both are reached through the folder's handle, so it closes last.
  if (server_) server_->close();
  if (lockFd_ >= 0) {
    // Removed while still held, and only when the name is still this lock.
    const std::string name = FileName(InstanceLockPath(folder_));
    struct stat held{}, named{};
    if (::fstat(lockFd_, &held) == 0 && ::fstatat(folderFd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named))
      (void)::unlinkat(folderFd_, name.c_str(), 0);
    ::close(lockFd_);
  }
  if (folderFd_ >= 0) ::close(folderFd_);
}

tInstanceRole tSingleInstance::TakeLock(std::string& why) {
  const std::string name = FileName(InstanceLockPath(folder_));
  for (int tries = 0; tries < kLockTries; ++tries) {
    // Never through a link, never waiting on a FIFO or a device, only a plain file.
    const int fd = OpenRegularFileAt(folderFd_, name, O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
      const int err = errno;
      struct stat st{};
      const bool there = ::fstatat(folderFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      // A link (dangling or not) or a file that cannot be opened is no running instance's
      // lock: it goes, and the lock is made afresh.
      if (there && (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && err == EACCES)) &&
          ::unlinkat(folderFd_, name.c_str(), 0) == 0)
        continue;
      why = there && !S_ISREG(st.st_mode) ? WhatStandsThere(st) + " stands in its place. "
                                          : std::string(std::strerror(err)) + ". ";
      return tInstanceRole::Alone;
    }
    // Held only by a running instance: whatever the file holds, a lock no one holds is free.
    if (FlockNoIntr(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return tInstanceRole::Second;
      why = std::string("it cannot be locked: ") + std::strerror(err) + ". ";
      return tInstanceRole::Alone;
    }
    struct stat held{}, named{};
    const bool same = ::fstat(fd, &held) == 0 &&
                      ::fstatat(folderFd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named);
    // The name went to another start meanwhile (its holder removed it as it ended), or it
    // is a second name of a file elsewhere, which is not ours to write: again, afresh.
    if (!same || held.st_nlink != 1) {
      if (same) (void)::unlinkat(folderFd_, name.c_str(), 0);
      ::close(fd);
      continue;
    }
    // For a second start's message; the lock holds without it.
    const std::string holder = std::to_string(::getpid()) + "\nnessatavo\n";
    if (::ftruncate(fd, 0) == 0) (void)PwriteAll(fd, holder.data(), holder.size(), 0);
    lockFd_ = fd;
    return tInstanceRole::First;
  }
  why = "other starts keep taking its name. ";
  return tInstanceRole::Alone;
}

long tSingleInstance::LockHolder() const {
  const int fd = OpenRegularFileAt(folderFd_, FileName(InstanceLockPath(folder_)), O_RDONLY);
  if (fd < 0) return 0;
  char head[24] = {};
  const ssize_t n = ::pread(fd, head, sizeof head - 1, 0);
  ::close(fd);
  long pid = 0;
  for (ssize_t i = 0; i < n && head[i] >= '0' && head[i] <= '9' && pid < 100000000; ++i) pid = pid * 10 + (head[i] - '0');
  return pid < 100000000 ? pid : 0;
}

std::string tSingleInstance::SocketName() const { return InstanceSocketName(folder_, folderFd_); }

bool tSingleInstance::ClearSocketPlace(std::string& why) {
  const std::string name = FileName(InstanceSocketPath(folder_));
  struct stat st{};
  if (::fstatat(folderFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    why = std::string(std::strerror(errno)) + ". ";
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "a folder stands in its place. ";
    return false;
  }
  // The lock is ours, so what is left there belongs to a crashed instance.
  if (::unlinkat(folderFd_, name.c_str(), 0) == 0) return true;
  why = WhatStandsThere(st) + " stands in its place and cannot be removed: " + std::strerror(errno) + ". ";
  return false;
}

tInstanceRole tSingleInstance::Start() {
  if (refused_) {
    problem_ += "Tavo cannot check that it runs only once and starts without that check.";
    LogFmt("SingleInstance: %s", {problem_});
    return tInstanceRole::Alone;
  }
  std::string why;
  const tInstanceRole role = TakeLock(why);
  if (role != tInstanceRole::First) {
    if (role == tInstanceRole::Alone) {
      problem_ = folderWhy_ + "The lock file " + InstanceLockPath(folder_) + " cannot be made: " + why +
                 "Tavo cannot check that it runs only once and starts without that check.";
      LogFmt("SingleInstance: %s", {problem_});
    }
    return role;
  }
  if (ClearSocketPlace(why)) {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    listening_ = server_->listen(ToQString(SocketName()));
    if (listening_)
      connect(server_, &QLocalServer::newConnection, this, &tSingleInstance::Accept);
    else
      why = FromQString(server_->errorString()) + ". ";
  }
  if (!listening_) {
    // Told at once: otherwise a second start would blame this copy for not answering.
    problem_ = folderWhy_ + "Tavo cannot listen on " + InstanceSocketPath(folder_) + ": " + why +
               "Tavo runs, but a second start of Tavo will not find this one.";
    LogFmt("SingleInstance: %s", {problem_});
  }
  return role;
}

void tSingleInstance::Accept() {
  while (QLocalSocket* peer = server_->nextPendingConnection()) {
    auto reader = std::make_shared<tRaiseRequestReader>();
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    QTimer::singleShot(kPeerTimeoutMs, peer, [peer] { peer->abort(); });
    connect(peer, &QLocalSocket::readyRead, this, [this, peer, reader] {
      const QByteArray bytes = peer->read(64);
      if (reader->Add(bytes.toStdString())) {
        peer->write(kAnswer);
        peer->flush();
        peer->disconnectFromServer();
        if (OnRaise) OnRaise();
      } else if (reader->Refused()) {
        peer->abort();
      }
    });
  }
}

bool tSingleInstance::SignalFirst(int timeoutMs) {
  bool answered = false;
  QElapsedTimer clock;
  clock.start();
  // A first that holds the lock may not listen yet (it is starting too): it is tried again
  // for a while before the user is told.
  for (bool connected = false; !connected;) {
    QLocalSocket socket;
    socket.connectToServer(ToQString(SocketName()));
    connected = socket.waitForConnected(timeoutMs);
    if (connected) {
      socket.write(kRaiseWord);
      if (socket.waitForBytesWritten(timeoutMs)) {
        QByteArray answer;
        while (answer.size() < static_cast<int>(sizeof kAnswer) - 1) {
          if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) break;
          answer += socket.read(16);
        }
        answered = answer.startsWith(kAnswer);
      }
    } else if (clock.elapsed() + kInstanceRetryPauseMs <= kInstanceRetryMs) {
      QThread::msleep(kInstanceRetryPauseMs);
    } else {
      break;
    }
  }
  if (!answered) {
    const long pid = LockHolder();
    const std::string holder =
        (pid > 0 ? "process " + std::to_string(pid) + ", " : std::string()) + "lock file " + InstanceLockPath(folder_);
    struct stat st{};
    if (::fstatat(folderFd_, FileName(InstanceSocketPath(folder_)).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISSOCK(st.st_mode)) {
      // It runs (it holds the lock) but does not listen, and has told its user so.
      problem_ = folderWhy_ + "Tavo is running already (" + holder +
                 "), but it cannot be asked to come to the front. Switch to its window.";
    } else {
      problem_ = folderWhy_ + "Tavo seems to be running already (" + holder +
                 "), but it does not answer. Close that copy of Tavo, or end that process, and start Tavo again.";
    }
  }
  return answered;
}

void ReportInstanceProblem(const std::string& text) {
  if (!LogEnabled) InitLog(TBaseData::IniFilePath("tavo"), true);
  LogFmt("SingleInstance: %s", {text});
  QMessageBox::warning(nullptr, QStringLiteral("Tavo"), ToQString(text));
}

}  // namespace tavo
