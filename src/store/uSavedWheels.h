#pragma once
// The saved-wheels file: a 24-byte header, the wheels one after another as single-wheel
// streams (blobs), and at the end an index of one 84-byte record per wheel.
//
// Every change is made under a journal beside the file (the old bytes of every region
// the change overwrites, and the old length), so a crash or an I/O error at any point
// leaves the old or the new file whole; a journal found when the file is opened is
// played back. A file that cannot be read is kept beside it as ".bad" and a new one is
// started.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "store/SavedWheelsFormat.h"
#include "store/SavedWheelsJournal.h"

namespace tavo {

class tFilteredWheel;

// The free bytes of the file system that holds Folder; empty when it cannot be told.
using tFreeSpaceProbe = std::function<std::optional<std::uint64_t>(const std::string& folder)>;
// Replaces the probe (tests); an empty one restores statvfs.
void SetFreeSpaceProbe(tFreeSpaceProbe probe);
// Free bytes that an unprivileged writer has on the file system holding Folder (through
// the probe when one is set); 0 when it cannot be asked.
std::uint64_t FolderFreeBytes(const std::string& folder);

class tSavedWheels {
 public:
  explicit tSavedWheels(std::string fileName);
  ~tSavedWheels();
  tSavedWheels(const tSavedWheels&) = delete;
  tSavedWheels& operator=(const tSavedWheels&) = delete;

  // Opening and index loading succeeded.
  bool Ok() const { return ok_; }
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& FileName() const { return fileName_; }
  const tSavedWheelsHeader& Header() const { return header_; }

  // Record getters, i counted from 0; 0, empty or false outside the index.
  int Count() const { return static_cast<int>(index_.size()); }
  int PickSize(int i) const;
  int PowerCount(int i) const;
  int NumberCount(int i) const;
  int HighestNumber(int i) const;
  std::int32_t CombinationCount(int i) const;
  tDateTime SavedDate(int i) const;
  std::string WheelName(int i) const;
  int FilterCount(int i) const;
  bool HasFilters(int i) const;
  // An index outside the records is an assertion failure.
  bool GetRetrievable(int i) const;
  void SetRetrievable(int i, bool on);  // memory only; WriteIndex afterwards
  tSavedWheelRec GetIndexRecord(int i) const;  // a range error outside the records
  std::uint32_t IndexSize() const { return static_cast<std::uint32_t>(index_.size()) * kSavedWheelRecSize; }

  // The free bytes of the file system that holds the store exceed RoomNeeded.
  bool HasRoomFor(const tFilteredWheel& wheel) const;
  // What saving the wheel takes on disk at most: its StreamSizeEstimate + 1024, the index
  // record it adds, the journal of the change (the old index bytes the blob overwrites,
  // the header and the journal's framing) and a block more for each of the two files.
  std::uint64_t RoomNeeded(const tFilteredWheel& wheel) const;
  // The fewest free bytes with which the save goes ahead (what the user is asked for).
  std::uint64_t SpaceNeeded(const tFilteredWheel& wheel) const;
  // The folder that holds the store, and the free bytes of its file system.
  std::string Folder() const;
  std::uint64_t FreeBytes() const;

  // Appends the wheel and sets its saved index; nothing when the store is not open or
  // the wheel is already saved. False when nothing was saved (a refused or failed write
  // is shown and logged).
  bool SaveWheel(tFilteredWheel& wheel);
  // Reads wheel i into Wheel (name, saved index and retrievable flag from the record).
  // False, with the wheel unchanged, when i is outside the index or the blob is bad.
  bool LoadWheel(tFilteredWheel& wheel, int i);
  bool Delete(int i);
  bool Rename(int i, const std::string& name);
  // Writes the index (when not empty) and the header.
  bool WriteIndex();
  // Copies the file to BackupName through a temporary file and a rename. A backup that
  // could not be written is logged, not shown: BackupError tells why (errno).
  bool Backup(const std::string& backupName);
  int BackupError() const { return lastError_; }
  // Checks the backup and copies it over the file; a bad backup leaves the store as it is.
  bool Restore(const std::string& backupName);

  // The steps of opening.
  bool OpenFile();
  bool LoadIndex();
  bool CreateBlank();
  bool UpgradeFrom259();

  // The journal and the name under which an unreadable file is kept.
  std::string JournalName() const { return fileName_ + ".journal"; }

 private:
  // Reads record i's blob into the wheel; false (logged) when it cannot be read or loaded.
  bool LoadBlob(int i, tFilteredWheel& wheel) const;
  // Mends the counts an earlier build left in the index (see the definition).
  void TakeWheelsCounts();
  bool ApplyChange(const tStoreChange& change, const char* what);
  bool PlayBackJournal();
  bool KeepBadAndStartNew(const std::string& reason);
  bool CopyToBackup(const std::string& backupName);
  bool CopyFromBackup(const std::string& backupName);
  bool CreateNewFile(std::optional<unsigned> mode = std::nullopt);
  void CloseFile();
  void ResetMemory();
  std::int64_t FileSizeNow() const;
  std::optional<unsigned> ModeNow() const;
  bool ReadAt(std::uint64_t offset, std::size_t count, std::string& out) const;

  std::string fileName_;
  int fd_ = -1;
  tSavedWheelsHeader header_;
  std::vector<tSavedWheelRec> index_;
  bool ok_ = false;
  bool crashed_ = false;  // a simulated crash stopped a change (tests)
  int lastError_ = 0;     // of the last backup
};

}  // namespace tavo
