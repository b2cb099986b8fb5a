#include "gui/app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/uLogging.h"
#include "platform/PosixFiles.h"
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

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The folder the user's own folder holds ours in: owned by the user and writable by no
// one else, so no one else can put a folder of theirs in its place.
bool IsUsersOwn(const std::string& folder, std::string& why) {
  if (IsPrivateFolder(folder, why)) return true;
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 022) != 0)
    return false;
  why.clear();
  return true;
}
}  // namespace

std::string UserInstanceFolder(std::string* why) {
  std::string reasons;
  std::string reason;
  // The runtime folder the session names, or the system's for the user; never a folder
  // made in the shared temporary folder in its place.
  const char* named = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtime =
      named && named[0] == '/' ? std::string(named) : "/run/user/" + std::to_string(static_cast<unsigned>(::geteuid()));
  if (IsPrivateFolder(runtime, reason)) {
    const std::string folder = WithSlash(runtime) + kFolderName;
    if (EnsurePrivateFolder(folder, reason)) return WithSlash(folder);
    reasons += "The folder " + folder + " " + reason + ". ";
  } else if (named && named[0]) {
    reasons += "The runtime folder " + runtime + " " + reason + ". ";
  }
  const std::string cache = FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
  if (!cache.empty()) {
    QDir().mkpath(ToQString(cache));
    const std::string folder = WithSlash(cache) + kFolderName;
    if (!IsUsersOwn(cache, reason))
      reasons += "The folder " + cache + " " + reason + ". ";
    else if (EnsurePrivateFolder(folder, reason))
      return WithSlash(folder);
    else
      reasons += "The folder " + folder + " " + reason + ". ";
  } else {
    reasons += "The user has no cache folder. ";
  }
  if (why) *why = reasons;
  return {};
}

tSingleInstance::tSingleInstance(const std::string& folder) {
  if (folder.empty()) {
    folder_ = UserInstanceFolder(&problem_);
    refused_ = folder_.empty();
    return;
  }
  folder_ = WithSlash(folder);
  std::string why;
  if (!IsPrivateFolder(folder_, why)) {
    refused_ = true;
    problem_ = "The folder " + folder_ + " " + why + ". ";
  }
}

tSingleInstance::~tSingleInstance() {
  if (server_) server_->close();
  if (lock_) lock_->unlock();
  if (folderFd_ >= 0) ::close(folderFd_);
}

std::string tSingleInstance::SocketName() {
  const std::string direct = InstanceSocketName(folder_, -1);
  if (!direct.empty()) return direct;
  // Too long for a socket's name: reached through the folder's descriptor, which must
  // still be the private folder checked before.
  if (folderFd_ < 0) {
    folderFd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st{};
    if (folderFd_ >= 0 && (::fstat(folderFd_, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)) {
      ::close(folderFd_);
      folderFd_ = -1;
      errno = EPERM;
    }
    if (folderFd_ < 0) {
      problem_ = "The folder " + folder_ + " cannot be opened for its socket: " + std::strerror(errno) + ". ";
      return {};
    }
  }
  return InstanceSocketName(folder_, folderFd_);
}

tInstanceRole tSingleInstance::Start() {
  if (refused_) {
    problem_ += "Tavo cannot check that it runs only once and starts without that check.";
    LogFmt("SingleInstance: %s", {problem_});
    return tInstanceRole::Alone;
  }
  lock_ = std::make_unique<QLockFile>(ToQString(InstanceLockPath(folder_)));
  // Never stale by age: only a lock whose process is gone is taken over.
  lock_->setStaleLockTime(0);
  const bool taken = lock_->tryLock(0);
  const tInstanceRole role = InstanceRole(taken, !taken && lock_->error() == QLockFile::LockFailedError);
  if (role != tInstanceRole::First) {
    if (role == tInstanceRole::Alone) {
      problem_ = "The lock file " + InstanceLockPath(folder_) +
                 " cannot be made. Tavo cannot check that it runs only once and starts without that check.";
      LogFmt("SingleInstance: %s", {problem_});
    }
    lock_.reset();
    return role;
  }
  // The lock is ours, so a socket left behind belongs to a crashed instance.
  const std::string name = SocketName();
  std::string why = problem_;
  if (!name.empty()) {
    const QString socket = ToQString(name);
    QLocalServer::removeServer(socket);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    listening_ = server_->listen(socket);
    if (listening_)
      connect(server_, &QLocalServer::newConnection, this, &tSingleInstance::Accept);
    else
      why = FromQString(server_->errorString()) + ". ";
  }
  if (!listening_) {
    // Told at once: otherwise a second start would blame this copy for not answering.
    problem_ = "Tavo cannot listen on " + InstanceSocketPath(folder_) + ": " + why +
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
  QLocalSocket socket;
  const std::string name = SocketName();
  bool answered = false;
  if (!name.empty()) socket.connectToServer(ToQString(name));
  if (!name.empty() && socket.waitForConnected(timeoutMs)) {
    socket.write(kRaiseWord);
    if (socket.waitForBytesWritten(timeoutMs)) {
      QByteArray answer;
      while (answer.size() < static_cast<int>(sizeof kAnswer) - 1) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) break;
        answer += socket.read(16);
      }
      answered = answer.startsWith(kAnswer);
    }
  }
  if (!answered) {
    qint64 pid = 0;
    QString host, app;
    QLockFile(ToQString(InstanceLockPath(folder_))).getLockInfo(&pid, &host, &app);
    struct stat st{};
    if (::lstat(InstanceSocketPath(folder_).c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
      // It runs (it holds the lock) but does not listen, and has told its user so.
      problem_ = "Tavo is running already (process " + std::to_string(pid) + ", lock file " +
                 InstanceLockPath(folder_) +
                 "), but it cannot be asked to come to the front. Switch to its window.";
    } else {
      problem_ = "Tavo seems to be running already (process " + std::to_string(pid) + ", lock file " +
                 InstanceLockPath(folder_) +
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
