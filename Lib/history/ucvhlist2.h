#pragma once
// The catalogue of the history files of one folder, as the history selection dialog
// shows it: region, state or country, pick size, field, draw count, last draw and game
// name of every file, sorted for the dialog's tree. A cache file in the folder,
// "cvhlist.hfl", spares reading every header at each opening: only files that are new or
// whose time stamp changed are read again. A lottery run by several states is listed
// under its own multi-state entry and once more under each of the other states.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/cvhFormat.h"
#include "platform/PosixFiles.h"

namespace tavo {

class tStateAbbrev;

inline constexpr char CvhListFileName[] = "cvhlist.hfl";
inline constexpr std::uint32_t kCvhListMagic = 1822316;
inline constexpr int kCvhListHeaderSize = 257;
inline constexpr int kCvhListRecSize = 106;
inline constexpr std::uint8_t kCvhListVersion = 5;
// The longest base name a record holds; longer names are not listed.
inline constexpr int kCvhListMaxName = 20;

// Entry kinds of a record.
inline constexpr std::uint8_t ekSingleState = 0;
inline constexpr std::uint8_t ekMultiState = 1;   // the own entry of a multi-state game
inline constexpr std::uint8_t ekOtherState = 2;   // the same game under one of its other states

// One catalogue record (106 bytes in the cache).
// Who a listed file is beyond its DOS time (two-second steps): its size, its modification
// time to the nanosecond and its inode. Kept behind the records of the cache, where
// readers of the format do not look; unknown for a cache written without them.
struct tFileStamp {
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
  std::uint64_t Size = kUnknown;
  std::uint64_t Seconds = kUnknown;
  std::uint64_t Nanoseconds = kUnknown;
  std::uint64_t Inode = kUnknown;
  bool Known() const { return Size != kUnknown; }
  bool operator==(const tFileStamp&) const = default;
};
// The stamp of the file at Path; unknown when it cannot be read.
tFileStamp FileStampOf(const std::string& path);

struct tCvhListRec {
  std::uint8_t Region = 0;     // 0 United States, 1 international
  std::uint8_t PickSize = 0;   // the header's draw size, at most 10
  std::uint8_t FieldSize = 0;  // highest main number of the newest pool entry
  std::uint8_t EntryKind = ekSingleState;
  std::uint32_t DrawCount = 0;
  std::uint32_t SecondCount = 0;
  std::uint16_t LastDrawDay = 0;  // day number of the last draw
  std::uint8_t HeaderByte116 = 0;
  std::string StateCode;  // up to 3 characters
  std::string StateName;  // up to 30
  std::string BaseName;   // up to 20, lower case: the key of the file
  std::string GameName;   // up to 29
  std::uint32_t FileTime = 0;  // DOS date and time of the file
  tFileStamp Stamp;            // behind the records, not in the record
  bool operator==(const tCvhListRec&) const = default;
};

// The record as it lies in the cache (strings cut to their fields).
std::string EncodeCvhListRec(const tCvhListRec& rec);
// False for a record that breaks the format: region 0 or 1, entry kind 0 to 2, pick size
// 1 to 10, every short string within its field, the base name a plain name of letters,
// digits, "_" and "-", the state code without ";".
bool DecodeCvhListRec(const std::uint8_t* bytes, tCvhListRec& rec);
// The whole cache file: magic, count, zeros, version 5, the records; then the records'
// file stamps: "TVFS", their count and 32 bytes each (size, seconds, nanoseconds, inode).
std::string EncodeCvhListCache(const std::vector<tCvhListRec>& records);
// False (records emptied) for a cache that fails: shorter than its header, a count below
// 0 or beyond the file, another version, or a bad record. The magic is not tested; behind
// the last record only the file stamps of the same count are read, anything else is
// ignored.
bool DecodeCvhListCache(std::string_view bytes, std::vector<tCvhListRec>& records);
// The most records a cache holds: a folder of every game there is lists far fewer.
inline constexpr std::uint32_t kCvhListMaxRecords = 100000;
// The part of a cache that is read: the records its head (its first kCvhListHeaderSize
// bytes) counts with their file stamps; nothing behind the head for another version or
// a count below 0 or above kCvhListMaxRecords.
std::uint64_t CvhListCacheLength(std::string_view head);
// The largest cache, with room behind its records for what other writers may leave there.
inline constexpr tReadLimit kCvhListCacheLimit{"catalogue cache", 16u << 20};

// The region of a file by its name: true for international.
bool IsInternationalName(const std::string& name);
// The state or country code of a base name.
std::string StateCodeFromName(const std::string& baseName);
// "01" begins at the 3rd or 4th character of the base name: a game of one number.
bool IsOneNumberName(const std::string& baseName);
// A base name the catalogue can hold: letters, digits, "_" and "-", 1 to 20 characters.
bool IsCatalogueName(const std::string& baseName);
// The key of a history file: its name without folder, lower-cased, without the history
// extension (".cvh" or ".anz", case ignored). "ny0649.2023.cvh" gives "ny0649.2023",
// which is no catalogue name.
std::string HistoryKey(const std::string& fileName);

// The two display switches of the shared settings.
struct tCvhListSwitches {
  bool ShowOneNrFiles = false;
  bool ShowDeadFiles = false;
};

class TCvhList2 {
 public:
  // Loads the folder's cache and brings it up to date with the folder. Extension: ".cvh"
  // or ".anz". The abbreviations object must outlive the catalogue.
  TCvhList2(const std::string& folder, const tStateAbbrev& abbreviations, const std::string& extension,
            tCvhListSwitches switches);
  // Writes the cache when the catalogue changed.
  ~TCvhList2();
  TCvhList2(const TCvhList2&) = delete;
  TCvhList2& operator=(const TCvhList2&) = delete;

  // Records count from 1; an index outside 1..Count() raises ERangeError.
  int Count() const { return static_cast<int>(records_.size()); }
  int LastIndex() const { return Count() - 1; }
  const std::string& Folder() const { return folder_; }
  const std::string& Extension() const { return extension_; }
  const std::string& CachePath() const { return cachePath_; }
  bool Changed() const { return changed_; }
  bool Loaded() const { return loaded_; }

  bool IsInternational(int i) const;
  // "INTERNATIONAL" or "USA".
  std::string RegionName(int i) const;
  std::string StateCode(int i) const;
  std::string StateName(int i) const;
  // The key: the lower-case base name.
  std::string BaseName(int i) const;
  // The name of the file as it lies in the folder, and its path (folder + that name):
  // the path to open, delete or return.
  std::string FileName(int i) const;
  std::string FilePath(int i) const;
  // For a game listed under another state, that state's code in upper case and a blank
  // before the game name; else the game name.
  std::string DisplayName(int i) const;
  std::uint32_t DrawCount(int i) const;
  // The day number of the last draw.
  double LastDrawDate(int i) const;
  bool IsPrimary(int i) const;
  const tCvhListRec& Item(int i) const;
  std::string CodeOf(int i) const;
  // The first primary record whose base name is HistoryKey (Name); -1 when there is none.
  int IndexOf(const std::string& name) const;
  // The caption a favourite button shows at first.
  std::string CaptionOf(const std::string& name) const;

  // Writes the cache (through a temporary file); false, logged, when it could not be
  // written. A read-only cache is left as it is.
  bool WriteCache();
  // Headers read since creation (the scan's test for ended lotteries included).
  int HeaderReads() const { return headerReads_; }

 private:
  struct tScanEntry {
    std::string Key;       // lower-case base name
    std::string DiskName;  // the name in the folder
    std::uint32_t FileTime = 0;
    tFileStamp Stamp;
    bool Known = false;
    bool HaveHeader = false;
    tCvhHeader Header{};
  };
  void LoadCache();
  void Refresh();
  std::vector<tScanEntry> ScanFolder();
  void AddFile(tScanEntry& entry);
  void Sort();
  void Check(int i) const;

  std::string folder_;
  std::string extension_;
  std::string cachePath_;
  const tStateAbbrev& abbreviations_;
  tCvhListSwitches switches_;
  std::vector<tCvhListRec> records_;
  std::vector<std::string> diskNames_;  // beside records_
  bool changed_ = false;
  bool loaded_ = false;
  int headerReads_ = 0;
};

}  // namespace tavo
