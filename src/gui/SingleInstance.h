#pragma once
// One running instance per user: a lock file in the user's runtime folder and a
// user-private local socket beside it. A second start sends the raise word to the first
// and ends without a window; the first brings its main window to the front.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "app/SingleInstanceProtocol.h"

class QLocalServer;
class QLockFile;

namespace tavo {

class tSingleInstance final : public QObject {
 public:
  // An empty folder is the user's runtime folder.
  explicit tSingleInstance(const std::string& runtimeFolder = {});
  ~tSingleInstance() override;

  // Tries the lock. First: this instance now holds it (a lock left by a crashed instance
  // is taken over) and listens. Second: a running instance holds it.
  tInstanceRole Start();
  // As a second start: sends the raise word; true when the first took it within the time.
  bool SignalFirst(int timeoutMs = kInstanceAnswerMs);

  // Called in the first instance when a second start asked.
  std::function<void()> OnRaise;

  const std::string& Folder() const { return folder_; }

 private:
  void Accept();

  std::string folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

// The user's runtime folder (created when missing).
std::string UserRuntimeFolder();

}  // namespace tavo
