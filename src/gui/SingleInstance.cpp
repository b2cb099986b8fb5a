/*
 * Keeps one running instance per user with a lock file and a local socket in the runtime folder.
 * Start takes the lock; the first instance clears any leftover socket and listens, and Accept
 * feeds each peer's bytes to a tRaiseRequestReader, answers "ok" and calls OnRaise once the raise
 * word is complete. A second instance calls SignalFirst, which writes the raise word and waits for
 * that answer.
 */
#include "gui/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include "files/uLogging.h"
#include "platform/QtText.h"

namespace tavo {

namespace {
// What the first instance answers once it took the word.
constexpr char kAnswer[] = "ok\n";
// A peer that says nothing useful is dropped after this time (ms).
constexpr int kPeerTimeoutMs = 2000;
}  // namespace

std::string UserRuntimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  return FromQString(folder);
}

tSingleInstance::tSingleInstance(const std::string& runtimeFolder)
    : folder_(runtimeFolder.empty() ? UserRuntimeFolder() : runtimeFolder) {}

tSingleInstance::~tSingleInstance() {
  if (server_) server_->close();
  if (lock_) lock_->unlock();
}

tInstanceRole tSingleInstance::Start() {
  lock_ = std::make_unique<QLockFile>(ToQString(InstanceLockPath(folder_)));
  // Never stale by age: only a lock whose process is gone is taken over.
  lock_->setStaleLockTime(0);
  const bool taken = lock_->tryLock(0);
  // The second argument is true only when another process holds the lock; other lock failures are
  // left to InstanceRole, and any role but First drops the lock object, an Alone result being
  // logged.
  const tInstanceRole role = InstanceRole(taken, !taken && lock_->error() == QLockFile::LockFailedError);
  if (role != tInstanceRole::First) {
    if (role == tInstanceRole::Alone) LogFmt("SingleInstance: no lock in %s", {folder_});
    lock_.reset();
    return role;
  }
  // The lock is ours, so a socket left behind belongs to a crashed instance.
  const QString socket = ToQString(InstanceSocketPath(folder_));
  QLocalServer::removeServer(socket);
  // Parented to this object, so Qt frees the server together with it.
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socket))
    LogFmt("SingleInstance: cannot listen: %s", {FromQString(server_->errorString())});
  connect(server_, &QLocalServer::newConnection, this, &tSingleInstance::Accept);
  return role;
}

void tSingleInstance::Accept() {
  while (QLocalSocket* peer = server_->nextPendingConnection()) {
    auto reader = std::make_shared<tRaiseRequestReader>();
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    // Every peer is aborted after 2 seconds whatever it sent; the peer is the timer's context, so
    // a peer already deleted cancels its timer.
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
  socket.connectToServer(ToQString(InstanceSocketPath(folder_)));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRaiseWord);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  QByteArray answer;
  // Reads until as many bytes as the answer holds without its terminating zero (3) have arrived,
  // or a wait runs out.
  while (answer.size() < static_cast<int>(sizeof kAnswer) - 1) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) break;
    answer += socket.read(16);
  }
  return answer.startsWith(kAnswer);
}

}  // namespace tavo
