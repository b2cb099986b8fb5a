#pragma once
// One running instance per user: a lock file in a folder only the user can reach (in the
// user's runtime or cache folder) and a user-private local socket beside it. A second
// start sends the raise word to the first and ends without a window; the first brings its
// main window to the front. A start that cannot do either says why.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "app/SingleInstanceProtocol.h"

class QLocalServer;

namespace tavo {

class tSingleInstance final : public QObject {
 public:
  // An empty folder is the user's instance folder (OpenUserInstanceFolder). A folder that
  // is not private to the user is refused: Start then gives Alone. The folder is opened
  // here once; the lock and the socket are made through that handle.
  explicit tSingleInstance(const std::string& folder = {});
  ~tSingleInstance() override;

  // Tries the lock. First: this instance now holds it and listens; a lock that no running
  // instance holds (left by a crashed one, empty, garbage, a link) is taken over. Second: a
  // running instance holds it. Alone: no lock can be had here (something that is no file
  // stands at its name, or no private folder; Problem says why).
  tInstanceRole Start();
  // As a second start: sends the raise word; true when the first took it within the time.
  // A first that does not listen yet (it is starting too) is tried again for up to
  // kInstanceRetryMs. Otherwise Problem says why.
  bool SignalFirst(int timeoutMs = kInstanceAnswerMs);

  // As the first instance: a second start can reach this one. When it cannot, Problem
  // says why (the user is to be told: a second start will not find this one).
  bool Listening() const { return listening_; }

  // Called in the first instance when a second start asked.
  std::function<void()> OnRaise;

  const std::string& Folder() const { return folder_; }
  // Why the lock could not be had, or why the running instance was not reached; empty
  // when all went well.
  const std::string& Problem() const { return problem_; }

 private:
  void Accept();
  // The socket's name, reached through the folder's handle.
  std::string SocketName() const;
  // Takes the lock file (see Start); Why says why it cannot be had.
  tInstanceRole TakeLock(std::string& why);
  // The process that the lock file names, 0 when it names none.
  long LockHolder() const;
  // Removes what a crashed instance left at the socket's name; false, with the reason,
  // when something stays there (a folder).
  bool ClearSocketPlace(std::string& why);

  // The folder's path (for the user) and its handle, opened and checked once.
  std::string folder_;
  int folderFd_ = -1;
  bool listening_ = false;
  std::string problem_;
  // Why the runtime folder could not be used (the cache folder is used instead); kept
  // before every later problem.
  std::string folderWhy_;
  bool refused_ = false;
  // The lock file, held under flock for this instance's life: the kernel lets go of it
  // when the process ends, however it ends.
  int lockFd_ = -1;
  QLocalServer* server_ = nullptr;
};

// The folder of the lock and the socket: "tavo" (mode 0700) in the user's runtime folder
// when there is one that only the user can reach, otherwise in the user's cache folder.
// Each folder is opened once, without following a link, and checked on its handle. The
// result is the open folder, its path in Folder; -1, with the reason in Why, when neither
// gives a private folder. Why also says why the runtime folder was passed over.
int OpenUserInstanceFolder(std::string& folder, std::string& why);
// Its path alone (the folder is closed again); empty when there is none.
std::string UserInstanceFolder(std::string* why = nullptr);

// Logs the text (starting the log when it is not yet) and shows it in a warning box.
void ReportInstanceProblem(const std::string& text);

}  // namespace tavo
