#pragma once
// Files under flock: our own writers hold an exclusive lock while they write, and a
// file held by another writer counts as locked. Also the atomic replace of a file.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// True when the file exists and cannot be opened for reading and writing under an
// exclusive lock (read-only, no permission, or locked by another descriptor).
bool FileIsLocked(const std::string& fileName);

// An open file; the descriptor is closed (and its lock released) with the object.
class tLockedFile {
 public:
  // Append (a log) and Lock (a lock file beside the file it guards, created when missing,
  // never truncated: it needs no content) never follow a link in the file's place and
  // open only a plain file.
  enum class tMode { Create, OpenRead, OpenWrite, OpenReadWrite, Append, Lock };
  enum class tShare { Exclusive, DenyWrite, DenyNone };

  // Opens without waiting; nullptr (errno kept in *error) when the file is missing
  // (except Create / Append), cannot be opened, or the lock is held by another.
  static std::unique_ptr<tLockedFile> Open(const std::string& fileName, tMode mode, tShare share, int* error = nullptr);
  ~tLockedFile();
  tLockedFile(const tLockedFile&) = delete;
  tLockedFile& operator=(const tLockedFile&) = delete;

  // Writes all bytes; false on a short or failed write.
  bool Write(std::string_view bytes);
  // Reads up to Count bytes at the position; the count read, -1 on error.
  std::int64_t Read(char* buffer, std::int64_t count);
  bool SeekEnd();
  bool Seek(std::int64_t position);
  std::int64_t Size() const;
  int LastError() const { return lastError_; }

 private:
  explicit tLockedFile(int fd) : fd_(fd) {}
  int fd_;
  int lastError_ = 0;
};

// The mode a rewrite of FileName keeps: the permission bits of the plain file of the
// user's that has the name, never the set-id or sticky bits, nor the mode of what a link
// there points to (a device, another file) or of another user's file; none when no such
// file has it, and the new file gets the program's own mode, as a fresh one does.
std::optional<mode_t> KeptFileMode(const std::string& fileName);

struct tReplaceResult {
  enum class tStage { None, Locked, CreateTemp, Write, Sync, Rename };
  bool Ok = false;
  tStage Stage = tStage::None;  // where it failed
  int Error = 0;                // errno of the failure
};

// Writes Bytes to a temporary file in the target's folder, syncs it and renames it over
// FileName, so the old file stays whole on any failure. A target locked by another
// writer or read-only is not replaced. The target is locked while it is replaced.
tReplaceResult ReplaceFileAtomically(const std::string& fileName, std::string_view bytes);
// Why a replace failed, for the user: the step that failed and the system's text of its error.
std::string ReplaceFailureText(const tReplaceResult& r);

// The same replace for output written piece by piece (a long export): Begin makes the
// temporary file beside the target and locks the old one, Write appends, Commit syncs
// and renames. Abandon, a failed step or the destructor removes the temporary file and
// leaves the old one as it was.
class tAtomicFileWriter {
 public:
  tAtomicFileWriter() = default;
  ~tAtomicFileWriter();
  tAtomicFileWriter(const tAtomicFileWriter&) = delete;
  tAtomicFileWriter& operator=(const tAtomicFileWriter&) = delete;

  bool Begin(const std::string& fileName);
  bool Write(std::string_view bytes);
  bool Commit();
  void Abandon();
  // Where the last step failed (Ok after a Commit that succeeded).
  const tReplaceResult& Result() const { return result_; }
  const std::string& TemporaryName() const { return temp_; }

 private:
  bool Fail(tReplaceResult::tStage stage, int error);
  void CloseTarget();

  std::string fileName_;
  std::string folder_;
  std::string temp_;
  int fd_ = -1;
  int targetFd_ = -1;
  tReplaceResult result_;
};

}  // namespace tavo
