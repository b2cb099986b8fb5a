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
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace tavo {

class tFilteredWheel;

constexpr std::uint16_t kSavedWheelsVersion = 260;
constexpr std::uint32_t kSavedWheelsHeaderSize = 24;
constexpr std::uint32_t kSavedWheelRecSize = 84;
constexpr std::uint32_t kSavedWheelRecSize259 = 80;
constexpr int kSavedWheelNameMax = 50;

struct tSavedWheelsHeader {
  std::array<char, 4> Tag{};  // "tav "
  std::uint16_t Version = 0;
  std::uint16_t Count = 0;
  std::uint32_t IndexOffset = 0;
  std::uint32_t IndexSize = 0;
  std::uint32_t Reserved = 0;
  std::uint32_t FreedBytes = 0;
  bool operator==(const tSavedWheelsHeader&) const = default;
};

// Index record flags.
constexpr std::uint8_t kSavedHasFilters = 2;
constexpr std::uint8_t kSavedRetrievable = 4;

struct tSavedWheelRec {
  std::uint8_t PickSize = 0;
  std::uint8_t PowerCount = 0;
  std::uint8_t NumberCount = 0;
  std::uint8_t HighestNumber = 0;
  std::int32_t CombinationCount = 0;
  tDateTime SavedDate = 0;
  std::string Name;  // at most 50 characters
  std::uint8_t Flags = 0;
  std::int32_t FilterCount = 0;
  std::uint32_t BlobSize = 0;
  std::uint32_t Reserved = 0;
  std::uint32_t BlobOffset = 0;
  bool operator==(const tSavedWheelRec&) const = default;
};

// Byte forms, field by field, little-endian.
std::string EncodeSavedWheelsHeader(const tSavedWheelsHeader& header);
tSavedWheelsHeader DecodeSavedWheelsHeader(const char* bytes);  // 24 bytes
std::string EncodeSavedWheelRec(const tSavedWheelRec& rec);
tSavedWheelRec DecodeSavedWheelRec(const char* bytes);  // 84 bytes
// A version-259 record (80 bytes, no count of filters).
tSavedWheelRec DecodeSavedWheelRec259(const char* bytes);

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

  // The free bytes of the file system that holds the store exceed the wheel's
  // StreamSizeEstimate + 1024.
  bool HasRoomFor(const tFilteredWheel& wheel) const;
  std::uint64_t SpaceNeeded(const tFilteredWheel& wheel) const;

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
  // Copies the file to BackupName through a temporary file and a rename.
  bool Backup(const std::string& backupName);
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
  struct tWrite {
    std::uint64_t Offset;
    std::string Bytes;
  };
  struct tChange {
    std::vector<tWrite> Writes;
    std::int64_t TruncateTo = -1;  // -1: keep the length
    bool KeepCutBytes = true;      // false when the bytes cut off are dead (CreateBlank)
  };

  bool ApplyChange(const tChange& change, const char* what);
  bool ReplayJournal();
  bool KeepBadAndStartNew(const std::string& reason);
  bool CopyToBackup(const std::string& backupName);
  bool CopyFromBackup(const std::string& backupName);
  bool CreateNewFile();
  void CloseFile();
  void ResetMemory();
  std::int64_t FileSizeNow() const;
  bool ReadAt(std::uint64_t offset, std::size_t count, std::string& out) const;
  std::string IndexBytes(const std::vector<tSavedWheelRec>& index) const;

  std::string fileName_;
  int fd_ = -1;
  tSavedWheelsHeader header_;
  std::vector<tSavedWheelRec> index_;
  bool ok_ = false;
  bool crashed_ = false;  // a simulated crash stopped a change (tests)
};

// Checks the bytes of a whole saved-wheels file (version 259 or 260): header, index and
// every blob. False with a reason when it cannot be used.
bool ValidateSavedWheelsBytes(const std::string& bytes, std::string& reason);

// Failure points of the store's write steps, for tests. The hook is asked before each
// step; Crash stops there (throws tSimulatedCrash, nothing else is written), TornCrash
// writes half of the step's bytes first, Fail makes the step fail like an I/O error.
enum class tStoreStepAction { Continue, Crash, TornCrash, Fail };
struct tSimulatedCrash {};
using tStoreStepHook = std::function<tStoreStepAction(int step, const std::string& what)>;
void SetStoreStepHook(tStoreStepHook hook);

}  // namespace tavo
