/*
 * Loads a lottery history into tCvh. The header is read, its version byte is replaced by the one
 * the file name gives, and its draw count is normalised and written back. UnpackDraws then turns
 * the packed draws into one flat array of fixed-length records. LoadHistory and
 * LoadHistoryFromBytes both end in LoadParsed, which makes the checks; a refusal of the draw data
 * goes through Fail, which clears the object and tells the user. Later queries read the kept
 * header and records by 1-based draw index, clamped into the loaded range. User messages pass
 * through one set for the whole run, keyed by file name, file state and kind of message.
 */
#include "history/cvhu.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "core/DateUtils.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/QorUtilsDates.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/PosixFiles.h"
#include "platform/UserDialogs.h"

namespace tavo {

namespace {

bool HasTag(const tCvhHeader& h) { return h[0] == 'C' && h[1] == 'V' && h[2] == 'H'; }

// The file handle closes itself.
struct tFile {
  std::FILE* f = nullptr;
  ~tFile() {
    if (f) std::fclose(f);
  }
};

// The state of a file as a key: its folder entry, size and time; empty when it cannot be
// looked at.
std::string StampOf(int fd, const std::string& fileName) {
  struct stat st{};
  // An open handle is stat-ed directly, so the stamp describes the file actually being read.
  // Without a handle the name is looked up.
  if ((fd >= 0 ? ::fstat(fd, &st) : ::stat(fileName.c_str(), &st)) != 0) return {};
  // The key holds device, inode, size and modification time down to nanoseconds. Rewriting the
  // file changes the key, so its problems are told again.
  return Format("%d:%d:%d:%d.%d", {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
                                   static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                                   static_cast<std::int64_t>(st.st_mtim.tv_nsec)});
}

// Whether the user is yet to hear What of a file in the state Stamp in this run: each
// file is told of once, not at every place that opens it. An empty stamp is always told.
bool FirstTelling(const std::string& fileName, const std::string& stamp, const std::string& what) {
  if (stamp.empty()) return true;
  // These function statics are shared by every caller for the whole run. The mutex guards calls
  // from several threads, and the set only grows.
  static std::mutex guard;
  static std::set<std::string> told;
  const std::lock_guard<std::mutex> lock(guard);
  // insert reports true only for a new key. The newline separators keep name, stamp and kind
  // apart.
  return told.insert(fileName + '\n' + stamp + '\n' + what).second;
}

// A file that cannot be used, and why; said once for a file in one state.
void TellUnreadable(const std::string& fileName, const std::string& stamp, const std::string& reason) {
  if (!FirstTelling(fileName, stamp, reason)) return;
  tMessageRequest request;
  request.Text = Format("Unable to Read file %s (%s).", {fileName, reason});
  request.Caption = "Error";
  request.Icon = tDialogIcon::Warning;
  UserDialogs().ShowMessage(request);
}

void ShowOpenError(const std::string& fileName, int error) {
  // A failed open leaves no handle, so the stamp comes from the name. The error number is part of
  // the key, so a different error is told again.
  if (!FirstTelling(fileName, StampOf(-1, fileName), "open " + std::to_string(error))) return;
  tMessageRequest request;
  request.Text = Format("Unable to Open file %s (Error %d).", {fileName, error});
  request.Caption = "Error";
  request.Icon = tDialogIcon::Warning;
  UserDialogs().ShowMessage(request);
}

}  // namespace

// fileStamp_ is left as it is, so Fail can still tell with the stamp of the file that failed.
void tCvh::Clear() {
  records_.clear();
  records_.shrink_to_fit();
  header_.fill(0);
  fileName_.clear();
  loaded_ = false;
  lowestIsZero_ = 0;
  recordLength_ = 0;
  drawCount_ = 0;
  version_ = 0;
  firstDraw_ = lastDraw_ = lastDrawsCount_ = 0;
  bonusUsed_ = 0;
  bonusMode_ = 0;
  lastPosition_ = 0;
  foundDraw_ = 0;
  numberGroups_.fill(0);
  ranked_.fill(0);
}

void tCvh::Fail(const std::string& reason) {
  // The name is copied first because Clear empties fileName_.
  const std::string name = fileName_;
  Clear();
  LogFmt("cvh.LoadHistory refused %s: %s", {name, reason});
  TellUnreadable(name, fileStamp_, reason);
}

bool tCvh::LoadHistory(const std::string& fileName) {
  std::error_code ec;
  // An empty or missing name returns before anything is cleared, so a history already loaded stays
  // in place.
  if (fileName.empty() || !std::filesystem::exists(fileName, ec)) return false;
  if (loaded_ || !records_.empty()) Clear();
  fileName_ = fileName;
  version_ = HistoryFileVersion(fileName);

  tFile file;
  file.f = FopenRegularFile(fileName, kHistoryFileLimit);
  fileStamp_ = StampOf(file.f ? ::fileno(file.f) : -1, fileName);
  if (!file.f) {
    const int error = errno;
    // An EFBIG open is told as an oversized history through Fail. Other open errors are shown with
    // their number.
    if (error == EFBIG) {
      Fail("larger than any history file");
      return false;
    }
    ShowOpenError(fileName, error);
    Clear();
    return false;
  }
  std::uint8_t head[kCvhHeaderSize];
  const std::size_t headSize = std::fread(head, 1, sizeof head, file.f);
  std::vector<std::uint8_t> packed;
  if (headSize == sizeof head) {
    // The packed size follows from the header with the version of the name.
    tCvhHeader h;
    std::memcpy(h.data(), head, sizeof head);
    // The packed-size field depends on the version, so the name's version must be in place before
    // PackedDataSize reads it.
    h[cvh::kVersion] = static_cast<std::uint8_t>(version_);
    const std::size_t wanted = PackedDataSize(h);
    packed.resize(wanted);
    packed.resize(std::fread(packed.data(), 1, packed.size(), file.f));
    // A short read is refused there, naming the bytes that were read.
    if (!LoadParsed(fileName, head, headSize, packed.data(), packed.size(), wanted)) return false;
    TellNumbersBeyondGame();
    return true;
  }
  // A file shorter than a header leaves zeros where the tag should be. LoadParsed then returns
  // false without any message.
  return LoadParsed(fileName, head, headSize, packed.data(), packed.size(), packed.size());
}

void tCvh::TellNumbersBeyondGame() {
  const bool ownBonus = HasSeparateBonus();
  int draws = 0, highest = 0;
  // Each draw is held to the pool in force on its own date, so a pool that grew later does not
  // flag earlier draws.
  for (int i = 1; i <= drawCount_; ++i) {
    const std::uint8_t* record = DrawRecord(i);
    if (!record) break;
    const int mainMax = PoolMaxOfDraw(i);
    // A bonus of its own pool is held to the larger of the two fields.
    const int bonusMax = ownBonus ? std::max(mainMax, BonusMaxOfDraw(i)) : mainMax;
    bool beyond = false;
    for (int p = 0; p < MainCount() + BonusCount(); ++p) {
      // Places past MainCount are bonus places. Without a pool of its own, the bonus is held to
      // the main pool's maximum.
      const int max = p < MainCount() ? mainMax : bonusMax;
      // A game without a field given has nothing to hold its numbers to.
      if (max > 0 && record[kDrawNumbersOffset + p] > max) {
        beyond = true;
        highest = std::max(highest, static_cast<int>(record[kDrawNumbersOffset + p]));
      }
    }
    if (beyond) ++draws;
  }
  if (draws == 0) return;
  LogFmt("cvh.LoadHistory %s: %d draws hold numbers beyond the game (up to %d)", {fileName_, draws, highest});
  if (!FirstTelling(fileName_, fileStamp_, "numbers beyond the game")) return;
  tMessageRequest request;
  request.Text = Format("The history file %s holds %d %s with numbers beyond its game (up to %d).",
                        {fileName_, draws, std::string(draws == 1 ? "draw" : "draws"), highest});
  request.Detail = "Figures taken from its draws may be wrong. The history updater may bring a sound copy of the file.";
  request.Caption = "Error";
  request.Icon = tDialogIcon::Warning;
  UserDialogs().ShowMessage(request);
}

bool tCvh::LoadHistoryFromBytes(const std::string& bytes, const std::string& fileName) {
  if (fileName.empty()) return false;
  // No file stands behind the bytes, so the stamp is empty and every problem is told each time. It
  // is reset here because Clear leaves it alone.
  fileStamp_.clear();
  if (loaded_ || !records_.empty()) Clear();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t headSize = std::min<std::size_t>(bytes.size(), kCvhHeaderSize);
  std::size_t wanted = 0;
  if (headSize == kCvhHeaderSize) {
    tCvhHeader h;
    std::memcpy(h.data(), data, kCvhHeaderSize);
    h[cvh::kVersion] = static_cast<std::uint8_t>(HistoryFileVersion(fileName));
    wanted = PackedDataSize(h);
  }
  const std::size_t available = bytes.size() - headSize;
  // Bytes past the packed size are ignored. A shortfall is passed on, so that LoadParsed refuses
  // it with both figures.
  return LoadParsed(fileName, data, headSize, data + headSize, std::min(available, wanted), wanted);
}

bool tCvh::LoadParsed(const std::string& fileName, const std::uint8_t* head, std::size_t headSize,
                      const std::uint8_t* packed, std::size_t packedSize, std::size_t wantedSize) {
  fileName_ = fileName;
  // version_ is set here as well because LoadHistoryFromBytes does not set it before calling.
  version_ = HistoryFileVersion(fileName);
  header_.fill(0);
  if (headSize == kCvhHeaderSize) std::memcpy(header_.data(), head, kCvhHeaderSize);
  if (!HasTag(header_)) {
    Clear();
    return false;
  }

  // The header's count as the loader reads it: 15 bits when the file says version 2.
  std::uint32_t count = cvh::Get32(header_, cvh::kDrawCount);
  // A file whose own version byte is 2 keeps 15 bits of the count, and a name of version 2 keeps
  // 16. A field of 0x00018005 in such a file gives 5 draws.
  if (header_[cvh::kVersion] == 2) count &= 0x7FFFu;
  if (version_ == 2) count &= 0xFFFFu;
  header_[cvh::kVersion] = static_cast<std::uint8_t>(version_);
  // The count is written back so that HeaderDrawCount and GetDrawRange read the normalised value.
  cvh::Put32(header_, cvh::kDrawCount, count);
  loaded_ = true;
  recordLength_ = MainCount() + BonusCount() + kDrawNumbersOffset;

  if (BonusCount() == 0) {
    bonusMode_ = 0;
  } else {
    // In mode 1 the bonus comes from the main pool: bonusUsed_ starts at BonusCount, and
    // lastPosition_ covers the bonus places. Modes 0 and 2 leave the bonus out of both.
    bonusMode_ = HasSeparateBonus() ? 2 : 1;
  }
  bonusUsed_ = bonusMode_ == 1 ? BonusCount() : 0;
  lastPosition_ = MainCount() + (bonusMode_ == 1 ? BonusCount() : 0);

  bool weightsSet = false;
  // Group weights that are all zero are set to 1 each.
  for (int i = 0; i < 8; ++i) weightsSet = weightsSet || header_[cvh::kGroupWeights + i] != 0;
  if (!weightsSet)
    for (int i = 0; i < 8; ++i) header_[cvh::kGroupWeights + i] = 1;

  // The draws.
  numberGroups_.fill(0);
  ranked_.fill(0);
  const std::uint32_t size = PackedDataSize(header_);
  tOpenByteArray records;
  // A header with no packed bytes and no draws skips unpacking. The records are then only the
  // empty one added below.
  if (size != 0 || count != 0) {
    // This is checked before UnpackDraws, so a truncated file is refused with the number of bytes
    // that arrived.
    if (packedSize < wantedSize) {
      Fail(Format("the draw data end after %d of %d bytes", {packedSize, wantedSize}));
      return false;
    }
    std::string error;
    if (!UnpackDraws(header_, count, packed, packedSize, records, error)) {
      Fail(error);
      return false;
    }
  }
  lowestIsZero_ = (header_[cvh::kGameFlags] & cvh::kFlagLowestZero) ? 1 : 0;

  // Trailing incomplete draws are dropped.
  const std::size_t length = static_cast<std::size_t>(recordLength_);
  // A draw counts as incomplete when any main place holds 0. Only trailing draws are dropped,
  // stopping at the first complete one from the end. If the last two of 100 draws each have an
  // empty place, 98 remain.
  while (count > 0) {
    const std::uint8_t* last = records.data() + (count - 1) * length + kDrawNumbersOffset;
    if (std::find(last, last + MainCount(), 0) == last + MainCount()) break;
    --count;
  }
  // At least one (empty) record is held, so that every index reads a record.
  records.resize(count * length);
  // The first resize cuts the dropped draws. The second pads with zeros, so a history of 0 draws
  // still holds one record.
  records.resize(std::max<std::size_t>(count, 1) * length, 0);
  records_ = std::move(records);
  cvh::Put32(header_, cvh::kDrawCount, count);
  drawCount_ = static_cast<int>(count);

  // The range, over the draws as loaded.
  lastDrawsCount_ = 0;
  // The first-draw field is signed. A negative value selects the last N draws, so -10 with 500
  // draws gives 491..500. Only a non-negative value is written back, with 0 turned into 1.
  const int first = static_cast<std::int16_t>(cvh::Get16(header_, cvh::kFirstDraw));
  if (first < 0) {
    const int n = std::min(-first, drawCount_);
    lastDrawsCount_ = n;
    firstDraw_ = std::max(1, drawCount_ - n + 1);
  } else {
    firstDraw_ = first == 0 ? 1 : first;
    cvh::Put16(header_, cvh::kFirstDraw, static_cast<std::uint16_t>(firstDraw_));
  }
  lastDraw_ = drawCount_;
  return true;
}

std::string tCvh::GameName() const { return cvh::ShortString(header_, cvh::kGameName, cvh::kGameNameField); }

std::string tCvh::BonusName() const {
  std::string name = cvh::ShortString(header_, cvh::kBonusName, cvh::kBonusNameField);
  if (name.empty()) name = HasSeparateBonus() ? "Powerball" : "Bonus";
  return name;
}

bool tCvh::HasSeparateBonus() const {
  return BonusCount() > 0 && (header_[cvh::kGameFlags] & cvh::kFlagOwnBonusPool) != 0;
}

std::string tCvh::GetBaseName() const { return BaseNameLower(fileName_); }

int tCvh::PoolBonusMax(int n) const {
  CheckRange(n, 0, kMaxPoolEntries - 1, "PoolBonusMax: entry outside 0..9");
  if (!loaded_) return 0;
  return header_[cvh::kPoolBonusMax + n] & 0x7F;
}

const std::uint8_t* tCvh::DrawRecord(int i) const {
  if (records_.empty() || recordLength_ == 0) return nullptr;
  // Indices are clamped into 1..drawCount_. With no draws that means draw 1, the zero record kept
  // by LoadParsed.
  if (i > drawCount_) i = drawCount_;
  if (i < 1) i = 1;
  const std::size_t length = static_cast<std::size_t>(recordLength_);
  std::size_t offset = static_cast<std::size_t>(i - 1) * length;
  // An offset that still falls past the array reads the first record instead.
  if (offset + length > records_.size()) offset = 0;
  return records_.data() + offset;
}

tPackedDate tCvh::PackedDrawDate(int i) const {
  // Indices above the count give 0 instead of the last draw. Those below 1 read draw 1 through
  // DrawRecord's clamp.
  if (!loaded_ || drawCount_ == 0 || i > drawCount_) return 0;
  const std::uint8_t* record = DrawRecord(i);
  return record ? static_cast<tPackedDate>(record[0] | (record[1] << 8)) : 0;
}

int tCvh::DrawDate(int i) const {
  tPackedDate d = 0;
  if (drawCount_ > 0) d = PackedDrawDate(std::clamp(i, 1, drawCount_));
  // A draw without a date, or a history without draws, falls back on the header's base date.
  if (d == 0) d = cvh::Get16(header_, cvh::kBaseDate);
  return PackedDateToDate(d);
}

std::string tCvh::DrawDateText(int i) const { return DateToStr(DrawDate(i)); }

tPackedDate tCvh::DateToPacked(double date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  return MakePackedDate(year, month, day);
}

int tCvh::FindDrawByDate(tPackedDate d) {
  int hi = DrawCount();
  int lo = 1;
  // If the draw ten before the end is earlier than d, the answer lies among the last ten draws,
  // and the search starts there.
  if (hi > 10 && PackedDrawDate(hi - 10) < d) lo = hi - 10;
  // A binary search finds the first draw dated on or after d, and the loop after it steps on to
  // the last draw of that date. With no draw on d the result is the first later draw, or
  // DrawCount() + 1 when every draw is earlier.
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (PackedDrawDate(mid) < d)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  while (lo < DrawCount() && PackedDrawDate(lo + 1) == d) ++lo;
  foundDraw_ = lo;
  return lo;
}

void tCvh::GetDrawRange(int& first, int& last) const {
  // The range comes from the header alone, not from firstDraw_ and lastDraw_. Changes made with
  // SetFirstDraw or SetLastDraw therefore do not show here.
  const int count = static_cast<int>(HeaderDrawCount(header_));
  const int f = static_cast<std::int16_t>(cvh::Get16(header_, cvh::kFirstDraw));
  if (f < 0)
    first = std::max(1, count - (-f) + 1);
  else
    first = f == 0 ? 1 : f;
  last = count;
}

void tCvh::SetFirstDraw(int value) {
  if (value < 0) {
    // A negative value keeps the last -value draws, counted back from lastDraw_. Later SetLastDraw
    // calls move the first draw along with it.
    lastDrawsCount_ = CheckedSub(0, value);
    firstDraw_ = std::max(1, CheckedAdd(CheckedSub(lastDraw_, lastDrawsCount_), 1));
  } else {
    lastDrawsCount_ = 0;
    firstDraw_ = value == 0 ? 1 : value;
  }
}

void tCvh::SetLastDraw(int value) {
  lastDraw_ = value;
  // In last-N mode the first draw follows the last: a lastDrawsCount_ of 10 and a value of 300
  // give a firstDraw_ of 291.
  if (lastDrawsCount_ != 0) firstDraw_ = std::max(1, CheckedAdd(CheckedSub(value, lastDrawsCount_), 1));
}

void tCvh::SetBonusUsed(int n) { bonusUsed_ = std::min(n, BonusCount()); }

int tCvh::PoolMaxOnDate(tPackedDate d) const {
  // Date 0 stands for the header's last draw date.
  if (d == 0) d = cvh::Get16(header_, cvh::kLastDrawDate);
  // The result starts from the first entry whatever its date. Each later entry dated on or before
  // d then replaces it. With no entries the result is 0.
  int result = PoolEntryMax(header_, 0);
  for (int k = 1; k < PoolEntryCount(header_); ++k)
    if (PoolEntryDate(header_, k) <= d) result = PoolEntryMax(header_, k);
  return result;
}

int tCvh::PoolMaxOfDraw(int i) const {
  if (!loaded_) return 0;
  return PoolMaxOnDate(PackedDrawDate(i));
}

int tCvh::BonusMaxOfDraw(int i) const {
  if (i == 0) i = lastDraw_;
  const int n = PoolEntryCount(header_);
  if (n == 0) return 0;
  const int day = DrawDate(i);
  // The bonus maxima are ten bytes that run parallel to the pool entries. Entries are compared
  // here by day number, not by packed date.
  int result = header_[cvh::kPoolBonusMax] & 0x7F;
  for (int k = 1; k < n; ++k)
    if (PoolEntryDay(header_, k) <= day) result = header_[cvh::kPoolBonusMax + k] & 0x7F;
  return result;
}

int tCvh::HighestNumber(int i) const {
  // 0, or an index beyond lastDraw_, means the last draw of the range.
  if (i == 0 || i > lastDraw_) i = lastDraw_;
  return PoolMaxOfDraw(i);
}

bool IsLastDrawsRange(const tCvh& history) { return history.LastDrawsCount() != 0; }

namespace {

// The header of a file; OpenError gets errno when it could not be opened at all (0 else).
bool ReadHeader(tCvhHeader& h, const std::string& fileName, int& openError) {
  h.fill(0);
  openError = 0;
  tFile file;
  file.f = FopenRegularFile(fileName, kHistoryFileLimit);
  if (!file.f) {
    // A zero errno becomes EIO, so a failed open is never taken for a readable file that is not a
    // history.
    openError = errno ? errno : EIO;
    return false;
  }
  const std::size_t got = std::fread(h.data(), 1, h.size(), file.f);
  // A short read or a missing tag returns false with openError left at 0.
  if (got != h.size() || !HasTag(h)) return false;
  h[cvh::kVersion] = static_cast<std::uint8_t>(HistoryFileVersion(fileName));
  // The version byte comes from the name, and for version 2 the count is cut to 16 bits.
  if (h[cvh::kVersion] == 2) cvh::Put32(h, cvh::kDrawCount, cvh::Get32(h, cvh::kDrawCount) & 0xFFFFu);
  return true;
}

}  // namespace

bool ReadHistoryHeader(tCvhHeader& h, const std::string& fileName) {
  int openError = 0;
  return ReadHeader(h, fileName, openError);
}

bool ReadHistoryHeaderOrTell(tCvhHeader& h, const std::string& fileName) {
  int openError = 0;
  if (ReadHeader(h, fileName, openError)) return true;
  // Read but no history file, or gone since the folder was listed: left out without a word.
  if (openError == 0 || openError == ENOENT) return false;
  if (openError == EFBIG) {
    LogFmt("cvh.ReadHistoryHeader refused %s: larger than any history file", {fileName});
    TellUnreadable(fileName, StampOf(-1, fileName), "larger than any history file");
  } else {
    LogFmt("cvh.ReadHistoryHeader cannot open %s: %s", {fileName, std::string(std::strerror(openError))});
    ShowOpenError(fileName, openError);
  }
  return false;
}

std::string GameCodeFromFileName(const std::string& name) {
  std::string base = BaseNameLower(name);
  const std::size_t keno = base.find("keno");
  // The code is the prefix before "keno", otherwise the prefix before the first digit, otherwise
  // the whole base name. A name starting "lotto649" gives "lotto".
  if (keno != std::string::npos) return base.substr(0, keno);
  const std::size_t digit = base.find_first_of("0123456789");
  return digit == std::string::npos ? base : base.substr(0, digit);
}

}  // namespace tavo
