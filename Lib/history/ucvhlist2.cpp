/*
 * Builds and keeps up to date the catalogue of one folder's history files, and reads and writes
 * its cache file. The record and cache codecs turn records into fixed little-endian byte layouts
 * and back. The name helpers derive a file's key, region and state code from its name. TCvhList2's
 * constructor loads the cache, then Refresh scans the folder, keeps each cached single-state
 * record whose file is unchanged, adds the other files from their headers and sorts. records_ and
 * diskNames_ are parallel vectors that LoadCache, Refresh, AddFile and Sort always change
 * together, and changed_ makes the destructor write the cache.
 */
#include "history/ucvhlist2.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/ByteOrder.h"
#include "core/Errors.h"
#include "core/QorUtilsDates.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "history/uStates.h"

namespace tavo {

namespace {

// Record offsets and short-string fields (length byte included).
constexpr int kRecRegion = 0;
constexpr int kRecPickSize = 1;
constexpr int kRecFieldSize = 2;
constexpr int kRecEntryKind = 3;
constexpr int kRecDrawCount = 4;
constexpr int kRecSecondCount = 8;
constexpr int kRecLastDraw = 12;
// LastDraw takes offsets 12 and 13, so this byte sits alone at 14.
constexpr int kRecByte116 = 14;
constexpr int kRecStateCode = 15;
// Each short field is a length byte plus its text, and the fields follow one another: 15+4=19,
// 19+31=50, 50+21=71, 71+30=101. FileTime then ends at 105, so the last byte of the 106-byte
// record stays zero.
constexpr int kRecStateCodeField = 4;
constexpr int kRecStateName = 19;
constexpr int kRecStateNameField = 31;
constexpr int kRecBaseName = 50;
constexpr int kRecBaseNameField = 21;
constexpr int kRecGameName = 71;
constexpr int kRecGameNameField = 30;
constexpr int kRecFileTime = 101;

// Header layout: magic at 0, count at 4, zeros, and the version in the last byte of the 257-byte
// header.
constexpr int kCacheCount = 4;
constexpr int kCacheVersion = 256;
constexpr char kStampTag[] = "TVFS";
// Four 64-bit values per file: size, seconds, nanoseconds, inode.
constexpr std::size_t kStampSize = 32;

// Appends v in little-endian order, lowest byte first.
void Put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads 8 little-endian bytes by shifting in the highest byte first.
std::uint64_t Get64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Overwrites 4 bytes in place, so out must already reach at+4.
void Put32(std::string& out, int at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Longer text is cut without notice: with field 4, "abcd" is stored as length 3 and "abc". The
// bytes after the text are left as they were, which is zero in a freshly built record.
void PutShort(std::string& out, int at, int field, const std::string& text) {
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(field - 1));
  out[at] = static_cast<char>(n);
  for (std::size_t i = 0; i < n; ++i) out[at + 1 + i] = text[i];
}

// A length byte larger than the field allows marks the record as broken. Bytes after the text are
// ignored.
bool GetShort(const std::uint8_t* p, int at, int field, std::string& text) {
  const int n = p[at];
  if (n > field - 1) return false;
  text.assign(reinterpret_cast<const char*>(p + at + 1), static_cast<std::size_t>(n));
  return true;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A missing file, an error or something that is not a regular file gives false, so WriteCache goes
// ahead. True only when no write bit at all is set.
bool IsReadOnlyFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  return (st.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

// Order of the dialog's tree: region (United States, 0, before international, 1), then state name,
// pick size, field, game name, and finally the base name as the tie-break.
bool RecordBefore(const tCvhListRec& a, const tCvhListRec& b) {
  if (a.Region != b.Region) return a.Region < b.Region;
  if (a.StateName != b.StateName) return a.StateName < b.StateName;
  if (a.PickSize != b.PickSize) return a.PickSize < b.PickSize;
  if (a.FieldSize != b.FieldSize) return a.FieldSize < b.FieldSize;
  if (a.GameName != b.GameName) return a.GameName < b.GameName;
  return a.BaseName < b.BaseName;
}

std::string Cut(const std::string& text, std::size_t n) { return text.size() > n ? text.substr(0, n) : text; }

}  // namespace

// ---- Records and the cache file

std::string EncodeCvhListRec(const tCvhListRec& rec) {
  // Starts from 106 zero bytes, so the gaps and the unused last byte are written as zero.
  std::string out(kCvhListRecSize, '\0');
  out[kRecRegion] = static_cast<char>(rec.Region);
  out[kRecPickSize] = static_cast<char>(rec.PickSize);
  out[kRecFieldSize] = static_cast<char>(rec.FieldSize);
  out[kRecEntryKind] = static_cast<char>(rec.EntryKind);
  Put32(out, kRecDrawCount, rec.DrawCount);
  Put32(out, kRecSecondCount, rec.SecondCount);
  // The day number is stored low byte first, like the 32-bit fields.
  out[kRecLastDraw] = static_cast<char>(rec.LastDrawDay & 0xFF);
  out[kRecLastDraw + 1] = static_cast<char>(rec.LastDrawDay >> 8);
  out[kRecByte116] = static_cast<char>(rec.HeaderByte116);
  PutShort(out, kRecStateCode, kRecStateCodeField, rec.StateCode);
  PutShort(out, kRecStateName, kRecStateNameField, rec.StateName);
  PutShort(out, kRecBaseName, kRecBaseNameField, rec.BaseName);
  PutShort(out, kRecGameName, kRecGameNameField, rec.GameName);
  Put32(out, kRecFileTime, rec.FileTime);
  return out;
}

bool DecodeCvhListRec(const std::uint8_t* p, tCvhListRec& rec) {
  // Reset first, so Stamp stays unknown here; DecodeCvhListCache fills it in later. After a false
  // return, the fields read before the failing check stay set.
  rec = tCvhListRec{};
  rec.Region = p[kRecRegion];
  rec.PickSize = p[kRecPickSize];
  rec.FieldSize = p[kRecFieldSize];
  rec.EntryKind = p[kRecEntryKind];
  if (rec.Region > 1 || rec.EntryKind > ekOtherState || rec.PickSize < 1 || rec.PickSize > 10) return false;
  rec.DrawCount = GetU32(p + kRecDrawCount);
  rec.SecondCount = GetU32(p + kRecSecondCount);
  rec.LastDrawDay = GetU16(p + kRecLastDraw);
  rec.HeaderByte116 = p[kRecByte116];
  if (!GetShort(p, kRecStateCode, kRecStateCodeField, rec.StateCode) ||
      !GetShort(p, kRecStateName, kRecStateNameField, rec.StateName) ||
      !GetShort(p, kRecBaseName, kRecBaseNameField, rec.BaseName) ||
      !GetShort(p, kRecGameName, kRecGameNameField, rec.GameName))
    return false;
  // Keeps empty, overlong or odd base names from a foreign cache out of the list.
  if (!IsCatalogueName(rec.BaseName)) return false;
  // The state goes after the ";" of the dialog's "path;state" answer.
  if (rec.StateCode.find(';') != std::string::npos) return false;
  rec.FileTime = GetU32(p + kRecFileTime);
  return true;
}

std::string EncodeCvhListCache(const std::vector<tCvhListRec>& records) {
  // 257 zero bytes; only the magic, the count and the version are filled in.
  std::string out(kCvhListHeaderSize, '\0');
  Put32(out, 0, kCvhListMagic);
  Put32(out, kCacheCount, static_cast<std::uint32_t>(records.size()));
  out[kCacheVersion] = static_cast<char>(kCvhListVersion);
  out.reserve(out.size() + records.size() * (kCvhListRecSize + kStampSize) + 8);
  for (const tCvhListRec& r : records) out += EncodeCvhListRec(r);
  out.append(kStampTag, 4);
  out += std::string(4, '\0');
  // The count goes into the 4 zero bytes just appended. With 2 records: tag at 469, count at 473,
  // stamps from 477, total 541 = 257+8+2*(106+32).
  Put32(out, static_cast<int>(out.size()) - 4, static_cast<std::uint32_t>(records.size()));
  for (const tCvhListRec& r : records)
    for (const std::uint64_t v : {r.Stamp.Size, r.Stamp.Seconds, r.Stamp.Nanoseconds, r.Stamp.Inode}) Put64(out, v);
  return out;
}

// With the maximum of 100000 records, 257+8+13,800,000 = 13,800,265 bytes, which stays under the
// 16 MiB read limit.
static_assert(kCvhListHeaderSize + 8 + std::uint64_t{kCvhListMaxRecords} * (kCvhListRecSize + kStampSize) <=
              kCvhListCacheLimit.MaxBytes);

std::uint64_t CvhListCacheLength(std::string_view head) {
  if (head.size() < static_cast<std::size_t>(kCvhListHeaderSize)) return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(head.data());
  // Read as signed, so a stored value of 2^31 or above comes out negative and is refused. The
  // magic is not looked at.
  const auto count = static_cast<std::int32_t>(GetU32(p + kCacheCount));
  if (p[kCacheVersion] != kCvhListVersion || count < 0 || static_cast<std::uint32_t>(count) > kCvhListMaxRecords) return 0;
  return kCvhListHeaderSize + 8 + static_cast<std::uint64_t>(count) * (kCvhListRecSize + kStampSize);
}

bool DecodeCvhListCache(std::string_view bytes, std::vector<tCvhListRec>& records) {
  records.clear();
  if (bytes.size() < static_cast<std::size_t>(kCvhListHeaderSize)) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (p[kCacheVersion] != kCvhListVersion) return false;
  const auto count = static_cast<std::int32_t>(GetU32(p + kCacheCount));
  if (count < 0) return false;
  // Only the header and the records are required; the stamp block is optional.
  const std::int64_t need = kCvhListHeaderSize + static_cast<std::int64_t>(kCvhListRecSize) * count;
  if (need > static_cast<std::int64_t>(bytes.size())) return false;
  records.resize(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    if (!DecodeCvhListRec(p + kCvhListHeaderSize + static_cast<std::int64_t>(i) * kCvhListRecSize, records[i])) {
      records.clear();
      return false;
    }
  }
  // The file stamps, when they are there for exactly these records.
  const std::uint8_t* s = p + need;
  const std::uint64_t rest = bytes.size() - static_cast<std::uint64_t>(need);
  // A missing or mismatched tag, another count, or too few bytes all leave the stamps unknown, and
  // the decode still succeeds.
  if (rest >= 8 && std::memcmp(s, kStampTag, 4) == 0 && GetU32(s + 4) == static_cast<std::uint32_t>(count) &&
      rest - 8 >= static_cast<std::uint64_t>(count) * kStampSize) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = s + 8 + static_cast<std::uint64_t>(i) * kStampSize;
      tFileStamp& st = records[static_cast<std::size_t>(i)].Stamp;
      st.Size = Get64(e);
      st.Seconds = Get64(e + 8);
      st.Nanoseconds = Get64(e + 16);
      st.Inode = Get64(e + 24);
    }
  }
  return true;
}

tFileStamp FileStampOf(const std::string& path) {
  tFileStamp stamp;
  struct stat st{};
  // On an empty path or a failed stat, all four fields stay unknown, so Known() is false.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return stamp;
  stamp.Size = static_cast<std::uint64_t>(st.st_size);
  stamp.Seconds = static_cast<std::uint64_t>(st.st_mtim.tv_sec);
  stamp.Nanoseconds = static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
  stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
  return stamp;
}

// ---- Names

bool IsInternationalName(const std::string& name) {
  // "keno" at index 3 follows a three-letter country code, as in "cankenoa", which is
  // international, while "nykeno" (index 2) is not. Without "keno", a digit at index 2 means a
  // two-letter state: "ny0649" is United States and "can649" is international.
  const std::string base = BaseNameLower(name);
  if (const auto k = base.find("keno"); k != std::string::npos) return k == 3;
  if (base.size() < 4) return false;
  return !IsDigit(base[2]);
}

std::string StateCodeFromName(const std::string& baseName) {
  if (baseName.size() < 3) return baseName;
  // "nykeno" gives "ny"; a name that begins with "keno" gives an empty code.
  if (const auto k = baseName.find("keno"); k != std::string::npos) return baseName.substr(0, k);
  // "ny0649" gives "ny" and "can649" gives "can".
  return baseName.substr(0, IsDigit(baseName[2]) ? 2 : 3);
}

bool IsOneNumberName(const std::string& baseName) {
  // True when "01" starts at index 2 ("ny01…") or at index 3 ("can01…"). A name too short for
  // either test gives npos or false.
  return baseName.find("01", 2) == 2 || (baseName.size() >= 5 && baseName.compare(3, 2, "01") == 0);
}

bool IsCatalogueName(const std::string& baseName) {
  if (baseName.empty() || baseName.size() > static_cast<std::size_t>(kCvhListMaxName)) return false;
  return std::all_of(baseName.begin(), baseName.end(),
                     [](char c) { return IsAlpha(c) || IsDigit(c) || c == '_' || c == '-'; });
}

std::string HistoryKey(const std::string& fileName) {
  std::string key = LowerCase(ExtractFileName(fileName));
  // The extension is cut only when something is left in front of it, so a bare ".cvh" stays whole.
  for (const char* ext : {".cvh", ".anz"})
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ext) == 0) {
      key.resize(key.size() - 4);
      break;
    }
  return key;
}

// ---- The catalogue

TCvhList2::TCvhList2(const std::string& folder, const tStateAbbrev& abbreviations, const std::string& extension,
                     tCvhListSwitches switches)
    : folder_(AddBackslash(folder)),
      extension_(extension),
      cachePath_(AddBackslash(folder) + CvhListFileName),
      abbreviations_(abbreviations),
      switches_(switches) {
  LoadCache();
  // A Canadian keno game listed as United States: the cache was made by an older rule.
  if (const int i = IndexOf("cankenoa"); i > 0 && Item(i).Region == 0) {
    Log("cvhlist: cache made by an older rule, rebuilt");
    records_.clear();
    diskNames_.clear();
    std::error_code ec;
    std::filesystem::remove(cachePath_, ec);
    LoadCache();
  }
}

TCvhList2::~TCvhList2() {
  // Failures are logged and reported inside WriteCache; the destructor ignores the result.
  if (changed_) WriteCache();
}

void TCvhList2::LoadCache() {
  records_.clear();
  diskNames_.clear();
  if (FileExists(cachePath_)) {
    std::string bytes;
    // A cache that cannot be read or decoded counts as empty, so Refresh lists every file from its
    // header.
    if (!ReadFilePart(cachePath_, bytes, kCvhListCacheLimit, kCvhListHeaderSize, CvhListCacheLength) ||
        !DecodeCvhListCache(bytes, records_)) {
      LogFmt("cvhlist: %s is not a catalogue cache; the folder is read again", {DisplayPath(cachePath_)});
      records_.clear();
    }
  }
  // Placeholders only: Refresh replaces the names of the records it keeps and drops the rest.
  diskNames_.assign(records_.size(), std::string());
  Refresh();
}

std::vector<TCvhList2::tScanEntry> TCvhList2::ScanFolder() {
  std::vector<tScanEntry> scan;
  for (const std::string& disk : FindFiles(folder_ + "*" + extension_)) {
    tScanEntry e;
    e.DiskName = disk;
    e.Key = HistoryKey(disk);
    // One-number files are dropped silently, before the name checks.
    if (!switches_.ShowOneNrFiles && IsOneNumberName(e.Key)) continue;
    if (e.Key.size() > static_cast<std::size_t>(kCvhListMaxName)) {
      LogFmt("cvhlist: %s skipped, its name is longer than %d characters", {disk, kCvhListMaxName});
      continue;
    }
    if (!IsCatalogueName(e.Key)) {
      LogFmt("cvhlist: %s skipped, its name is not a history name", {disk});
      continue;
    }
    scan.push_back(std::move(e));
  }
  // By key (the listing is in byte order and the sort is stable). Of names that differ
  // only in case the one stays that the key opens everywhere else (a favourite, the last
  // history): TwinToOpen.
  std::stable_sort(scan.begin(), scan.end(), [](const tScanEntry& a, const tScanEntry& b) { return a.Key < b.Key; });
  // scan is sorted by key, so case-only twins are adjacent. Each run of equal keys keeps the
  // single disk name TwinToOpen picks, and the others are logged.
  std::vector<tScanEntry> unique;
  for (std::size_t first = 0; first < scan.size();) {
    std::size_t end = first + 1;
    while (end < scan.size() && scan[end].Key == scan[first].Key) ++end;
    std::vector<std::string> twins;
    for (std::size_t i = first; i < end; ++i) twins.push_back(scan[i].DiskName);
    const std::string kept = TwinToOpen(twins, scan[first].Key + LowerCase(extension_));
    for (std::size_t i = first; i < end; ++i) {
      if (scan[i].DiskName == kept) unique.push_back(std::move(scan[i]));
      else LogFmt("cvhlist: %s skipped, %s has the same name", {twins[i - first], kept});
    }
    first = end;
  }
  std::vector<tScanEntry> listed;
  for (tScanEntry& e : unique) {
    // The header is read here only to hide ended lotteries. It is kept so AddFile need not read it
    // again, and a failed read does not drop the file here.
    if (!switches_.ShowDeadFiles) {
      ++headerReads_;
      if (ReadHistoryHeaderOrTell(e.Header, folder_ + e.DiskName)) {
        e.HaveHeader = true;
        if (IsDeadLottery(e.Header)) continue;
      }
    }
    e.FileTime = FileDosDateTime(folder_ + e.DiskName);
    e.Stamp = FileStampOf(folder_ + e.DiskName);
    listed.push_back(std::move(e));
  }
  return listed;
}

void TCvhList2::Refresh() {
  // ScanFolder returns entries sorted by key, which the lower_bound below needs.
  std::vector<tScanEntry> scan = ScanFolder();
  std::vector<tCvhListRec> kept;
  std::vector<std::string> keptNames;
  for (const tCvhListRec& r : records_) {
    if (r.EntryKind != ekSingleState) continue;  // multi-state entries are rebuilt from their file
    auto it = std::lower_bound(scan.begin(), scan.end(), r.BaseName,
                               [](const tScanEntry& e, const std::string& key) { return e.Key < key; });
    // The record is dropped when its file is gone, its key was already matched by an earlier
    // record, or its DOS time differs. Any of these leaves the file to AddFile.
    if (it == scan.end() || it->Key != r.BaseName || it->Known || it->FileTime != r.FileTime) continue;
    // Within the two seconds of the DOS time a file can change (a rewrite, a twin renamed
    // away): its stamp tells. A cache without stamps gets them.
    if (r.Stamp.Known()) {
      if (!(r.Stamp == it->Stamp)) continue;
    } else if (it->Stamp.Known()) {
      changed_ = true;  // written again with the stamps
    }
    // Known makes AddFile skip this file and stops a second cached record with the same key from
    // being kept.
    it->Known = true;
    kept.push_back(r);
    kept.back().Stamp = it->Stamp;
    keptNames.push_back(it->DiskName);
  }
  // A dropped record changes the list; AddFile sets changed_ for additions.
  if (kept.size() != records_.size()) changed_ = true;
  records_ = std::move(kept);
  diskNames_ = std::move(keptNames);
  for (tScanEntry& e : scan)
    if (!e.Known) AddFile(e);
  // Sorting is needed because added files are appended after the kept records.
  if (records_.size() > 1) Sort();
  loaded_ = true;
}

void TCvhList2::AddFile(tScanEntry& entry) {
  // This program wheels at least two numbers: one-number games only on request.
  const int minMain = switches_.ShowOneNrFiles ? 1 : 2;
  const std::string path = folder_ + entry.DiskName;
  if (!entry.HaveHeader) {
    ++headerReads_;
    if (!ReadHistoryHeaderOrTell(entry.Header, path)) return;
  }
  const tCvhHeader& h = entry.Header;
  // Such files are not listed and leave changed_ as it was.
  if (h[cvh::kMainCount] < minMain || h[cvh::kDrawSize] == 0) return;
  tCvhListRec r;
  r.Region = IsInternationalName(entry.Key) ? 1 : 0;
  // Draw sizes above 10 are stored as 10, within the range DecodeCvhListRec accepts.
  r.PickSize = static_cast<std::uint8_t>(std::min<int>(h[cvh::kDrawSize], 10));
  r.FieldSize = static_cast<std::uint8_t>(CurrentPoolMax(h));
  r.BaseName = entry.Key;
  r.GameName = Cut(cvh::ShortString(h, cvh::kGameName, cvh::kGameNameField), kRecGameNameField - 1);
  r.FileTime = entry.FileTime;
  r.Stamp = entry.Stamp;
  const std::string code = Cut(StateCodeFromName(entry.Key), kRecStateCodeField - 1);
  r.StateCode = code;
  r.StateName = Cut(abbreviations_.NameOf(code), kRecStateNameField - 1);
  // A state name starting with "multi-" in any case replaces the code with "m%". NameOf was still
  // asked with the code from the name.
  if (LowerCase(r.StateName).rfind("multi-", 0) == 0) r.StateCode = "m%";
  r.DrawCount = HeaderDrawCount(h);
  r.SecondCount = HeaderSecondCount(h);
  r.LastDrawDay = PackedDateToDate(cvh::Get16(h, cvh::kLastDrawDate));
  r.HeaderByte116 = h[cvh::kCatalogueByte];

  const std::string others = abbreviations_.OtherStates(code);
  // A code whose abbreviation line lists other states turns its own record into the multi-state
  // entry. Each listed code then gets an ekOtherState copy with its own code and name, and all
  // copies share the same disk name.
  if (!others.empty()) r.EntryKind = ekMultiState;
  records_.push_back(r);
  diskNames_.push_back(entry.DiskName);
  std::string rest = others;
  while (!rest.empty()) {
    std::string other;
    SplitHead(rest, ",", other);
    other = Cut(LowerCase(TrimBlanks(other)), kRecStateCodeField - 1);
    // Empty pieces, such as those from ",," or a trailing comma, add no record.
    if (other.empty()) continue;
    tCvhListRec copy = r;
    copy.EntryKind = ekOtherState;
    copy.StateCode = other;
    copy.StateName = Cut(abbreviations_.NameOf(other), kRecStateNameField - 1);
    records_.push_back(copy);
    diskNames_.push_back(entry.DiskName);
  }
  changed_ = true;
}

void TCvhList2::Sort() {
  // Sorting indices moves records_ and diskNames_ together. The stable sort keeps records that
  // compare equal in the order they were added.
  std::vector<std::size_t> order(records_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return RecordBefore(records_[a], records_[b]); });
  std::vector<tCvhListRec> recs;
  std::vector<std::string> names;
  recs.reserve(order.size());
  names.reserve(order.size());
  for (std::size_t i : order) {
    recs.push_back(std::move(records_[i]));
    names.push_back(std::move(diskNames_[i]));
  }
  records_ = std::move(recs);
  diskNames_ = std::move(names);
}

bool TCvhList2::WriteCache() {
  // A read-only cache is someone's choice: it stays as it is.
  if (IsReadOnlyFile(cachePath_)) return false;
  // More records than the reader takes: such a cache would be refused at every opening.
  if (records_.size() > kCvhListMaxRecords) {
    LogFmt("cvhlist: cache %s not written: %d records, more than a cache holds",
           {DisplayPath(cachePath_), static_cast<std::int64_t>(records_.size())});
    return false;
  }
  // Remembered before the write only to choose the wording of the message.
  const bool existed = FileExists(cachePath_);
  const tReplaceResult r = ReplaceFileAtomically(cachePath_, EncodeCvhListCache(records_));
  if (!r.Ok) {
    const std::string why = ReplaceFailureText(r);
    LogFmt("cvhlist: cache %s not written: %s", {DisplayPath(cachePath_), why});
    // Said once a run: the list is made again from the files at each opening.
    static std::set<std::string> told;
    if (told.insert(cachePath_).second) {
      tMessageRequest request;
      request.Text = "The list of history files could not be saved in " + cachePath_ + ": " + why + ".";
      request.Detail = existed ? "The file there has been left as it was; the list is read again from the history files."
                               : "The list is read again from the history files.";
      request.Icon = tDialogIcon::Error;
      UserDialogs().ShowMessage(request);
    }
    return false;
  }
  // Cleared only on success, so after a failure the destructor tries to write again.
  changed_ = false;
  return true;
}

// Indices are 1-based, so valid values run from 1 to Count().
void TCvhList2::Check(int i) const { CheckRange(i, 1, Count(), "TCvhList2: record index out of range"); }

const tCvhListRec& TCvhList2::Item(int i) const {
  Check(i);
  return records_[static_cast<std::size_t>(i - 1)];
}

bool TCvhList2::IsInternational(int i) const { return Item(i).Region == 1; }
std::string TCvhList2::RegionName(int i) const { return IsInternational(i) ? "INTERNATIONAL" : "USA"; }
std::string TCvhList2::StateCode(int i) const { return Item(i).StateCode; }
std::string TCvhList2::StateName(int i) const { return Item(i).StateName; }
std::string TCvhList2::BaseName(int i) const { return Item(i).BaseName; }
std::string TCvhList2::FileName(int i) const {
  Check(i);
  return diskNames_[static_cast<std::size_t>(i - 1)];
}
std::string TCvhList2::FilePath(int i) const { return folder_ + FileName(i); }
std::uint32_t TCvhList2::DrawCount(int i) const { return Item(i).DrawCount; }
// The 16-bit day number, returned as a double.
double TCvhList2::LastDrawDate(int i) const { return Item(i).LastDrawDay; }
bool TCvhList2::IsPrimary(int i) const { return Item(i).EntryKind != ekOtherState; }
// Taken from the base name, not StateCode, so for other-state copies and "m%" entries it gives the
// file's own code.
std::string TCvhList2::CodeOf(int i) const { return StateCodeFromName(Item(i).BaseName); }

std::string TCvhList2::DisplayName(int i) const {
  const tCvhListRec& r = Item(i);
  // Only the game name is shown for single-state and multi-state entries.
  if (r.EntryKind != ekOtherState) return r.GameName;
  std::string code = r.StateCode;
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return code + " " + r.GameName;
}

// Linear search over primary records only, so other-state copies of the same file are never
// returned. The index is 1-based.
int TCvhList2::IndexOf(const std::string& name) const {
  const std::string key = HistoryKey(name);
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (records_[i].EntryKind != ekOtherState && records_[i].BaseName == key) return static_cast<int>(i) + 1;
  return -1;
}

std::string TCvhList2::CaptionOf(const std::string& name) const {
  std::string c = name;
  for (char& ch : c)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  // Only the first '0' goes: "ny0649" becomes "NY649".
  if (const auto zero = c.find('0'); zero != std::string::npos) c.erase(zero, 1);
  if (!Contains(c, "CAN")) return c;
  std::string code;
  static constexpr std::pair<char, const char*> kByLetter[] = {{'A', "AT"}, {'B', "BC"}, {'O', "ON"}, {'Q', "QB"}, {'W', "WE"}};
  // A trailing province letter picks the code and is dropped: "cankenoa" becomes "CANKENO" with
  // "AT", and the result is "ATKENO".
  for (const auto& [letter, province] : kByLetter)
    if (!c.empty() && c.back() == letter) {
      code = province;
      c.pop_back();
      break;
    }
  if (code.empty()) {
    // Without such a letter, the code comes from the game name of the listed file, defaulting to
    // "CN". "can649" gives "CN649" unless its game name names a province.
    code = "CN";
    if (const int i = IndexOf(name); i >= 0) {
      std::string game = Item(i).GameName;
      for (char& ch : game)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      static constexpr std::pair<const char*, const char*> kByName[] = {
          {" ATLANTIC", "AT"}, {" BC", "BC"}, {" ONTARIO", "ON"}, {" QUEB", "QB"}, {" WESTERN", "WE"}, {" NATIO", "CN"}};
      bool found = false;
      for (const auto& [part, province] : kByName)
        if (Contains(game, part)) {
          code = province;
          found = true;
          break;
        }
      if (!found && (Contains(game, " LOTARIO") || Contains(game, " LOTTARIO"))) code = "ON";
    }
  }
  // Drops the first three characters, the "CAN" when the name begins with it.
  return code + (c.size() > 3 ? c.substr(3) : std::string());
}

}  // namespace tavo
