#pragma once
// The journal of the saved-wheels store: before a change touches the file, the old bytes
// of every region it overwrites and the old length are written to "<file>.journal" and
// synced; then the file is changed and synced, and the journal removed. A journal found
// when the store opens is played back, so a crash at any point leaves the old or the new
// file whole. Also the failure points of every write step, for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PosixFiles.h"

namespace tavo {

// One change of the file: bytes written at offsets, then optionally a new length.
struct tStoreWrite {
  std::uint64_t Offset = 0;
  std::string Bytes;
};
struct tStoreChange {
  std::vector<tStoreWrite> Writes;
  std::int64_t TruncateTo = -1;  // -1: keep the length
  bool KeepCutBytes = true;      // false when the bytes cut off are dead (a blank store)
};

// The journal's content: which file, its old length and the old bytes of the regions.
struct tJournal {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t OldLength = 0;
  std::vector<std::pair<std::uint64_t, std::string>> Regions;
};

// Byte form with a checksum, so a torn journal is recognised.
std::string EncodeJournal(const tJournal& journal);
bool DecodeJournal(const std::string& bytes, tJournal& journal);

enum class tChangeResult {
  Done,
  Failed,          // nothing changed (the old bytes are back); errno tells why
  FailedJournaled  // the file could not be put back: the journal stays for the next open
};
// Makes the change to the open file Fd under the journal JournalName. Anything left under
// that name is removed first; the journal is then created afresh, never through a link.
tChangeResult ApplyJournaledChange(int fd, const std::string& journalName, const tStoreChange& change,
                                   const std::string& what);

enum class tReplayResult {
  None,       // no journal
  Undone,     // an unfinished change was taken back
  Discarded,  // a torn journal, one of another file, or not a journal at all
  Failed      // it could not be played back; errno tells why
};
// A journal is as long as its head (the file's identity, its old length, the count of
// regions) allows: each region lies within the old length.
inline constexpr tReadLimit kJournalLimit{"saved-wheels journal", ~std::uint64_t{0}};
// Plays back a journal left by a change that did not finish, on the open file Fd. A link
// or anything but a plain file in the journal's place is removed unread, and so is one
// of another file.
tReplayResult ReplayJournal(int fd, const std::string& journalName);

// Failure points of the store's write steps, for tests. The hook is asked before each
// step; Crash stops there (throws tSimulatedCrash, nothing else is written), TornCrash
// writes half of the step's bytes first, Fail makes the step fail like an I/O error.
enum class tStoreStepAction { Continue, Crash, TornCrash, Fail };
struct tSimulatedCrash {};
using tStoreStepHook = std::function<tStoreStepAction(int step, const std::string& what)>;
void SetStoreStepHook(tStoreStepHook hook);

// One write step under the hook.
bool StepWrite(int fd, std::uint64_t offset, std::string_view bytes, const std::string& what);
// A step without bytes (sync, truncate, rename, unlink) under the hook.
bool StepOther(const std::string& what, const std::function<bool()>& action);

}  // namespace tavo
