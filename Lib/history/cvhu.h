#pragma once
// One lottery history file in memory: its header, its draws as draw records, the range
// of draws in use and the bonus mode; and the routines that read a header alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/cvhFormat.h"
#include "platform/PosixFiles.h"

namespace tavo {

class tCvh {
 public:
  tCvh() = default;

  // Loading and state.
  void Clear();
  // Loads a file. False for an empty name or a missing file (nothing changes), and for a
  // file that is no history or whose draw data are damaged (the object is cleared; a
  // damaged file gets a message box and a log line).
  bool LoadHistory(const std::string& fileName);
  // Loads a whole history file held in memory, as if read from fileName (the name gives
  // the version; no file is touched). For tests and tools.
  bool LoadHistoryFromBytes(const std::string& bytes, const std::string& fileName);
  void SetFileName(const std::string& name) { fileName_ = name; }
  bool IsLoaded() const { return loaded_; }

  const std::string& FileName() const { return fileName_; }
  int Version() const { return version_; }
  // The header as loaded: byte 3 the version from the name, the draw count after trailing
  // incomplete draws were dropped, the first-draw field the file's own start.
  const tCvhHeader& Header() const { return header_; }

  // Header values.
  std::string GameName() const;
  // The bonus name; when empty "Powerball" for a bonus of its own pool, else "Bonus".
  std::string BonusName() const;
  int DrawSize() const { return header_[cvh::kDrawSize]; }
  int MainCount() const { return header_[cvh::kMainCount]; }
  int BonusCount() const { return header_[cvh::kBonusCount]; }
  bool HasSeparateBonus() const;
  // The file name without folder, lower-cased and cut at its first ".".
  std::string GetBaseName() const;
  // The highest main number of the newest pool entry (0 without entries).
  int PoolSize() const { return CurrentPoolMax(header_); }
  // The highest bonus number of pool entry n (0..9; anything else raises ERangeError).
  int PoolBonusMax(int n) const;
  int LowestIsZero() const { return lowestIsZero_; }
  int RecordLength() const { return recordLength_; }

  // Draws and dates. Draws count from 1.
  int DrawCount() const { return drawCount_; }
  // The record of draw i (i limited to 1..DrawCount); nullptr when no draw data are held.
  // The main numbers start at kDrawNumbersOffset; the next draw follows RecordLength()
  // bytes further on.
  const std::uint8_t* DrawRecord(int i) const;
  // The day number of draw i (limited to 1..count); the base date when there are no draws
  // or the draw's date is 0.
  int DrawDate(int i) const;
  // 0 when nothing is loaded, there are no draws or i is above the count.
  tPackedDate PackedDrawDate(int i) const;
  // DrawDate(i) in the short date format.
  std::string DrawDateText(int i) const;
  static tPackedDate DateToPacked(double date);
  // The last draw dated d, else the first draw after d; DrawCount() + 1 when every draw
  // lies before d. Also kept as FoundDraw().
  int FindDrawByDate(tPackedDate d);
  int FoundDraw() const { return foundDraw_; }

  // Range of draws in use, 1-based and inclusive.
  int FirstDraw() const { return firstDraw_; }
  int LastDraw() const { return lastDraw_; }
  // N when the range is the last N draws, 0 when it is given by its first draw.
  int LastDrawsCount() const { return lastDrawsCount_; }
  // The range as the file's header gives it.
  void GetDrawRange(int& first, int& last) const;
  // Value < 0: the last |Value| draws; else the first draw (0 taken as 1). The header's
  // own first-draw field is left as the file gave it.
  void SetFirstDraw(int value);
  void SetLastDraw(int value);
  int DrawsInRange() const { return lastDraw_ - firstDraw_ + 1; }

  // Bonus: mode 0 no bonus numbers, 1 bonus from the main pool, 2 bonus from its own pool.
  int BonusMode() const { return bonusMode_; }
  // How many bonus numbers the statistics and checks take with the main numbers.
  int BonusUsed() const { return bonusUsed_; }
  void SetBonusUsed(int n);
  // The last number place the frequency count reads: main count, plus the bonus in mode 1.
  int LastCountedPlace() const { return lastPosition_; }

  // Pool history.
  // The highest main number in force on a date (0: the header's last-draw date).
  int PoolMaxOnDate(tPackedDate d) const;
  int PoolMaxOfDraw(int i) const;
  // i = 0 means LastDraw.
  int BonusMaxOfDraw(int i) const;
  // i = 0 or above LastDraw means LastDraw: the highest main number in force at draw i.
  int HighestNumber(int i) const;

  // Number groups of the loaded history and the ranked numbers (count, then numbers),
  // cleared by every load.
  std::array<std::uint8_t, kNumberGroupsSize>& NumberGroupsBlock() { return numberGroups_; }
  const std::array<std::uint8_t, kNumberGroupsSize>& NumberGroupsBlock() const { return numberGroups_; }
  std::array<std::uint8_t, 100>& RankedNumbers() { return ranked_; }
  const std::array<std::uint8_t, 100>& RankedNumbers() const { return ranked_; }

 private:
  // The load after the bytes were read: packedSize bytes are at hand of the wantedSize
  // that the header asks for.
  bool LoadParsed(const std::string& fileName, const std::uint8_t* head, std::size_t headSize,
                  const std::uint8_t* packed, std::size_t packedSize, std::size_t wantedSize);
  void Fail(const std::string& reason);
  // After a file was loaded: the draws that hold a number beyond the game are counted and
  // the user is told once which file and how many.
  void TellNumbersBeyondGame();

  // The file being loaded as it was opened (folder entry, size, time); empty for bytes
  // from memory. A file in the same state is told of once a run.
  std::string fileStamp_;

  tCvhHeader header_{};
  tOpenByteArray records_;
  int version_ = 0;
  std::string fileName_;
  int firstDraw_ = 0;
  int lastDraw_ = 0;
  int lastDrawsCount_ = 0;
  bool loaded_ = false;
  int lowestIsZero_ = 0;
  int recordLength_ = 0;
  int drawCount_ = 0;
  int bonusUsed_ = 0;
  int foundDraw_ = 0;
  int lastPosition_ = 0;
  std::array<std::uint8_t, kNumberGroupsSize> numberGroups_{};
  std::array<std::uint8_t, 100> ranked_{};
  int bonusMode_ = 0;
};

// LastDrawsCount() != 0.
bool IsLastDrawsRange(const tCvh& history);

// Reads the first 256 bytes of a file into h (zeroed first). True when 256 bytes were read
// and they begin with "CVH"; then byte 3 := the version from the name and, for version 2,
// the count field keeps its low 16 bits.
bool ReadHistoryHeader(tCvhHeader& h, const std::string& fileName);
// The same; a file that is there but cannot be opened at all (too large, no right, not a
// plain file) is said to the user once a run, as the history object says it.
bool ReadHistoryHeaderOrTell(tCvhHeader& h, const std::string& fileName);

// The largest history file: the header, the most packed data a header can give (24 bits
// of size) and the number groups.
inline constexpr tReadLimit kHistoryFileLimit{"history file", kCvhHeaderSize + 0xFFFFFFull + kNumberGroupsSize};

// The game code of a file name: its lower-cased base name cut before "keno" when it holds
// "keno", else before its first digit.
std::string GameCodeFromFileName(const std::string& name);

}  // namespace tavo
