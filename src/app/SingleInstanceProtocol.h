#pragma once
// The single-instance protocol: the running instance holds a lock file in a folder private
// to the user and listens on a user-private local socket beside it; a second start that
// cannot take the lock sends one fixed word and ends. This is the protocol's
// logic; the lock and the socket are the window side's.
#include <cstddef>
#include <string>

namespace tavo {

// The name of the running instance's lock and socket.
inline constexpr const char* kInstanceName = "TAVO090306";
// The one word a second start sends: "bring your main window to the front".
inline constexpr const char* kRaiseWord = "TAVO090306:raise\n";
// How long a second start waits for the first to take its word (ms).
inline constexpr int kInstanceAnswerMs = 1500;
// How long a second start keeps trying to reach a first that holds the lock but does not
// listen yet, as while both start at the same moment (ms), and the pause between tries.
inline constexpr int kInstanceRetryMs = 2000;
inline constexpr int kInstanceRetryPauseMs = 50;

// The lock file and the socket in a runtime folder.
std::string InstanceLockPath(const std::string& runtimeFolder);
std::string InstanceSocketPath(const std::string& runtimeFolder);

// The longest name a local socket can be bound to or reached by: a socket address holds
// 108 bytes, and Qt keeps two of them for the zeros around a name.
inline constexpr std::size_t kMaxSocketNameLength = 106;
// The name to listen on and to connect to: the socket reached through an open descriptor
// of its folder ("/proc/self/fd/N/..."), which fits whatever the folder's length and
// stays in the folder that was checked; without one, the socket's path when it fits, else
// empty.
std::string InstanceSocketName(const std::string& runtimeFolder, int folderDescriptor);

// What a start does after trying the lock.
enum class tInstanceRole {
  First,   // took the lock (perhaps from a crashed instance): run, and listen
  Second,  // another instance holds it: send the word and end without a window
  Alone,   // no lock can be had (no private folder, no file at its name): run without the check, and say so
};

// Reads what a peer sends, a little at a time; it never holds more than the word's length.
class tRaiseRequestReader {
 public:
  // Adds received bytes; true once the word has arrived whole.
  bool Add(const std::string& bytes);
  // More bytes than the word, or bytes that differ from it: the peer is not ours.
  bool Refused() const { return refused_; }
  bool Complete() const { return complete_; }

 private:
  std::string received_;
  bool refused_ = false;
  bool complete_ = false;
};

}  // namespace tavo
