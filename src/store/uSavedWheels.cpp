#include "store/uSavedWheels.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "core/Errors.h"
#include "core/Format.h"
#include "engine/uWheel.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/FileLocks.h"
#include "platform/PosixFiles.h"
#include "platform/TempFiles.h"
#include "platform/UserDialogs.h"
#include "store/WheelFormats.h"
#include "store/uWheelStream.h"

namespace tavo {

namespace {

const tFilterWay kSavedWheelWay("a saved wheel");

constexpr std::uint64_t kMaxFileEnd = 0xFFFFFFFFull;  // offsets are 32-bit

// The system's error and what the user can do about it here.
std::string OpenFailText(int err, const std::string& file) {
  std::string text = "Saved Wheels file cannot be opened. The error reported by the system is: " +
                     std::string(std::strerror(err)) + ". ";
  if (err == EBUSY || err == EWOULDBLOCK)
    text += "Another copy of the program is using it: close that copy, then start the program again.";
  else if (err == ENOSPC || err == EDQUOT)
    text += "Make room on the disk that holds " + file + ", then start the program again.";
  else
    text += "Check that " + file + " is a file you may read and write, then start the program again.";
  return text;
}
const char* const kNewFileText =
    "It cannot be used due to changes in the program. a new empty Saved Wheel file has been created.";

// Writes Bytes beside Target under a temporary name, synced, with the given mode (the
// file it stands in for keeps its own); the name made, or empty.
std::string WriteTempBeside(const std::string& target, std::string_view bytes, const std::string& what,
                            std::optional<unsigned> mode) {
  RemoveStaleTemporaries(target);
  std::string temp;
  const int fd = CreateTemporaryBeside(target, 0644, temp);
  if (fd < 0) return {};
  bool ok = !mode || ::fchmod(fd, static_cast<mode_t>(*mode)) == 0;
  try {
    ok = ok && StepWrite(fd, 0, bytes, what + ": write temporary file") &&
         StepOther(what + ": sync temporary file", [&] { return FsyncNoIntr(fd) == 0; });
  } catch (const tSimulatedCrash&) {
    ::close(fd);
    throw;
  }
  const int err = errno;
  if (::close(fd) != 0 && ok) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    errno = err ? err : EIO;
    return {};
  }
  return temp;
}

// Temporary file, then a rename over Target, then the folder synced.
bool ReplaceFile(const std::string& target, std::string_view bytes, const std::string& what,
                 std::optional<unsigned> mode) {
  const std::string temp = WriteTempBeside(target, bytes, what, mode);
  if (temp.empty()) return false;
  if (!StepOther(what + ": rename", [&] { return ::rename(temp.c_str(), target.c_str()) == 0; })) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return false;
  }
  (void)StepOther(what + ": sync folder", [&] { return SyncFolder(target); });
  return true;
}

// The journal's own bytes for a save: its head, three region heads and the checksum.
constexpr std::uint64_t kJournalFraming = 36 + 3 * 12 + 8;
// Each file written may end in a block of its own.
constexpr std::uint64_t kBlockSlack = 4096;

tFreeSpaceProbe& FreeSpaceProbe() {
  static tFreeSpaceProbe probe;
  return probe;
}

std::optional<std::uint64_t> FreeSpaceOf(const std::string& folder) {
  struct statvfs vfs{};
  if (::statvfs(folder.c_str(), &vfs) != 0) return std::nullopt;
  const unsigned __int128 bytes = static_cast<unsigned __int128>(vfs.f_bavail) * vfs.f_frsize;
  return static_cast<std::uint64_t>(std::min<unsigned __int128>(bytes, std::numeric_limits<std::uint64_t>::max()));
}

void ShowMessage(const std::string& text, const std::string& detail = {}) {
  tMessageRequest request;
  request.Text = text;
  request.Detail = detail;
  request.Icon = tDialogIcon::Information;
  UserDialogs().ShowMessage(request);
}

}  // namespace

void SetFreeSpaceProbe(tFreeSpaceProbe probe) { FreeSpaceProbe() = std::move(probe); }

// ---- The store

tSavedWheels::tSavedWheels(std::string fileName) : fileName_(std::move(fileName)) {
  // Temporaries of a backup, restore or rewrite that was killed.
  RemoveStaleTemporaries(fileName_);
  ok_ = OpenFile() && LoadIndex();
}

tSavedWheels::~tSavedWheels() {
  try {
    if (fd_ >= 0 && !crashed_ && header_.IndexSize == 0 && FileSizeNow() > kSavedWheelsHeaderSize) CreateBlank();
  } catch (...) {
    // A destructor reports nothing; the file stays as it was.
  }
  CloseFile();
}

void tSavedWheels::CloseFile() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
  fd_ = -1;
}

void tSavedWheels::ResetMemory() {
  index_.clear();
  header_ = tSavedWheelsHeader{};
}

std::optional<unsigned> tSavedWheels::ModeNow() const {
  struct stat st{};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return st.st_mode & 07777;
}

std::int64_t tSavedWheels::FileSizeNow() const {
  struct stat st{};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool tSavedWheels::ReadAt(std::uint64_t offset, std::size_t count, std::string& out) const {
  out.resize(count);
  return fd_ >= 0 && PreadAll(fd_, out.data(), count, offset);
}

// Journal, change, sync, journal removed. Any failure puts the old bytes back.
bool tSavedWheels::ApplyChange(const tStoreChange& change, const char* what) {
  if (fd_ < 0) return false;
  tChangeResult result;
  try {
    result = ApplyJournaledChange(fd_, JournalName(), change, what);
  } catch (const tSimulatedCrash&) {
    crashed_ = true;
    CloseFile();
    throw;
  }
  if (result == tChangeResult::Done) return true;
  const int err = errno;
  if (result == tChangeResult::FailedJournaled) {
    // The journal stays and puts the old bytes back at the next start.
    CloseFile();
    ok_ = false;
  }
  LogFmt("SavedWheels - %s failed: %s", {what, std::strerror(err)});
  ShowMessage("The Saved Wheels file " + fileName_ + " could not be written: " + std::string(std::strerror(err)) +
              ". The change has not been saved.");
  return false;
}

bool tSavedWheels::PlayBackJournal() {
  switch (ReplayJournal(fd_, JournalName())) {
    case tReplayResult::None: return true;
    case tReplayResult::Undone: Log("SavedWheels - unfinished change undone."); return true;
    case tReplayResult::Discarded: Log("SavedWheels - incomplete journal discarded."); return true;
    case tReplayResult::Failed: return false;
  }
  return false;
}

bool tSavedWheels::CreateNewFile(std::optional<unsigned> mode) {
  const tSavedWheelsHeader h = BlankSavedWheelsHeader();
  if (!ReplaceFile(fileName_, EncodeSavedWheelsHeader(h), "create", mode)) return false;
  fd_ = OpenRegularFile(fileName_, O_RDWR);
  if (fd_ < 0) return false;
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    CloseFile();
    return false;
  }
  header_ = h;
  index_.clear();
  Log("SavedWheels - blank file created.");
  return true;
}

bool tSavedWheels::CreateBlank() {
  if (fd_ < 0) return false;
  const tSavedWheelsHeader h = BlankSavedWheelsHeader();
  tStoreChange change;
  change.Writes.push_back({0, EncodeSavedWheelsHeader(h)});
  change.TruncateTo = kSavedWheelsHeaderSize;
  // The header is written first: cut short after it, the file is an empty store already.
  change.KeepCutBytes = false;
  if (!ApplyChange(change, "CreateBlank")) return false;
  header_ = h;
  index_.clear();
  Log("SavedWheels - blank file created.");
  return true;
}

bool tSavedWheels::KeepBadAndStartNew(const std::string& reason) {
  // The new store keeps the old one's mode, not that of a file a link in its place points to.
  const std::optional<unsigned> mode = KeptFileMode(fileName_);
  CloseFile();
  ResetMemory();
  const std::string bad = KeptAsideName(fileName_);
  const bool kept = !bad.empty() &&
                    StepOther("keep unreadable file", [&] { return ::rename(fileName_.c_str(), bad.c_str()) == 0; });
  if (!kept || !CreateNewFile(mode)) {
    const int err = errno;
    LogFmt("SavedWheels - unreadable file cannot be replaced: %s", {std::strerror(err)});
    InfoBox(OpenFailText(err, fileName_));
    return false;
  }
  (void)SyncFolder(fileName_);
  ::unlink(JournalName().c_str());
  LogFmt("SavedWheels - unreadable file kept as %s: %s", {bad, reason});
  ShowMessage(reason + kNewFileText, "The unreadable file " + fileName_ + " has been kept as " + bad + ".");
  return true;
}

bool tSavedWheels::OpenFile() {
  CloseFile();
  ResetMemory();
  crashed_ = false;
  struct stat st{};
  if (::stat(fileName_.c_str(), &st) != 0) {
    ::unlink(JournalName().c_str());  // nothing it could belong to
    if (CreateNewFile()) return true;
    const int err = errno;
    InfoBox(OpenFailText(err, fileName_));
    return false;
  }
  fd_ = OpenRegularFile(fileName_, O_RDWR);
  int err = errno;
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    err = errno == EWOULDBLOCK ? EBUSY : errno;
    CloseFile();
  }
  if (fd_ >= 0 && !PlayBackJournal()) {
    err = errno;
    CloseFile();
  }
  if (fd_ < 0) {
    LogFmt("SavedWheels - cannot open %s: %s", {fileName_, std::strerror(err)});
    InfoBox(OpenFailText(err, fileName_));
    return false;
  }
  const std::int64_t size = FileSizeNow();
  if (size == 0) return CreateBlank();

  std::string reason;
  std::string bytes;
  // Its size refuses nothing: the header tells how much of it is the store.
  if (size < kSavedWheelsHeaderSize || !ReadAt(0, kSavedWheelsHeaderSize, bytes)) {
    reason = kSavedWheelsDamagedReason;
  } else {
    header_ = DecodeSavedWheelsHeader(bytes.data());
    if (std::memcmp(header_.Tag.data(), kSavedWheelsTag, 4) != 0) {
      reason = kSavedWheelsFormatReason;
    } else if (header_.Version == 259) {
      // The old index is checked before it is converted, so a damaged file is kept as it was.
      tSavedWheelsHeader checked;
      std::vector<tSavedWheelRec> oldIndex;
      auto read = [&](std::uint64_t offset, std::size_t count, std::string& out) { return ReadAt(offset, count, out); };
      if (!CheckSavedWheelsFile(static_cast<std::uint64_t>(size), read, checked, oldIndex, reason))
        reason = kSavedWheelsDamagedReason;
      else if (!UpgradeFrom259())
        return false;  // the write failed and was reported; the file is as it was
    }
    if (reason.empty() && header_.Version != kSavedWheelsVersion) reason = kSavedWheelsVersionReason;
  }
  if (!reason.empty()) return KeepBadAndStartNew(reason);
  return true;
}

bool tSavedWheels::UpgradeFrom259() {
  if (fd_ < 0 || header_.Version != 259) return false;
  std::vector<tSavedWheelRec> index;
  if (header_.Count > 0) {
    std::string bytes;
    if (!ReadAt(header_.IndexOffset, std::size_t{header_.Count} * kSavedWheelRecSize259, bytes)) return false;
    for (std::size_t i = 0; i < header_.Count; ++i)
      index.push_back(DecodeSavedWheelRec259(bytes.data() + i * kSavedWheelRecSize259));
  }
  tSavedWheelsHeader h = header_;
  h.IndexSize = h.Count * kSavedWheelRecSize;
  h.Version = kSavedWheelsVersion;
  tStoreChange change;
  if (!index.empty()) change.Writes.push_back({h.IndexOffset, EncodeSavedWheelIndex(index)});
  change.Writes.push_back({0, EncodeSavedWheelsHeader(h)});
  if (!ApplyChange(change, "UpgradeFrom259")) {
    CloseFile();
    return false;
  }
  header_ = h;
  Log("SavedWheels - file converted from version 259.");
  return true;
}

bool tSavedWheels::LoadIndex() {
  CheckAssert(fd_ >= 0, "uSavedWheels: LoadIndex Failed - fDatastream not assigned");
  index_.clear();
  tSavedWheelsHeader header;
  std::vector<tSavedWheelRec> index;
  std::string reason;
  auto read = [&](std::uint64_t offset, std::size_t count, std::string& out) { return ReadAt(offset, count, out); };
  if (!CheckSavedWheelsFile(static_cast<std::uint64_t>(std::max<std::int64_t>(FileSizeNow(), 0)), read, header, index,
                            reason) ||
      header.Version != kSavedWheelsVersion) {
    // A store that could not be started afresh stays closed (unusable).
    return KeepBadAndStartNew(reason.empty() ? kSavedWheelsVersionReason : reason);
  }
  header_ = header;
  index_ = std::move(index);
  TakeWheelsCounts();
  return true;
}

// An earlier build kept the full total in the index for a wheel in which nothing passed,
// which reads back as 0: such a record shows the count that its wheel gives when opened.
// Only records of the full total without results are looked at; the file is not changed.
void tSavedWheels::TakeWheelsCounts() {
  for (int i = 0; i < Count(); ++i) {
    tSavedWheelRec& rec = index_[i];
    if (rec.CombinationCount <= 0 ||
        rec.CombinationCount != CombinationsOrZero(rec.NumberCount - rec.PowerCount, rec.PickSize - rec.PowerCount))
      continue;
    std::string head;
    std::uint32_t results = 0;
    if (rec.BlobSize < kWheelStreamHeaderSize || !ReadAt(rec.BlobOffset, kWheelStreamHeaderSize, head) ||
        !WheelStreamResultCount(head, results) || results != 0)
      continue;
    tFilteredWheel wheel(tWheelDef{});
    if (!LoadBlob(i, wheel)) continue;
    if (wheel.CombinationCount() != rec.CombinationCount) {
      LogFmt("SavedWheels - wheel %d: count %d of the index taken as %d, as the wheel gives it.",
             {i + 1, rec.CombinationCount, wheel.CombinationCount()});
      rec.CombinationCount = wheel.CombinationCount();
    }
  }
}

bool tSavedWheels::LoadBlob(int i, tFilteredWheel& wheel) const {
  const tSavedWheelRec& rec = index_[i];
  std::string blob;
  tWheelStreamData data;
  std::size_t used = 0;
  std::string reason = "the blob cannot be read";
  // Only as much as the stream at its start announces, never more than the record gives.
  std::uint64_t length = 0;
  if (ReadAt(rec.BlobOffset, std::min<std::size_t>(rec.BlobSize, kWheelStreamHeaderSize + 1), blob)) {
    length = std::min<std::uint64_t>(WheelStreamLengthOfHead(blob), rec.BlobSize);
    if (length == 0) length = blob.size();  // the decoder names what is wrong with it
  }
  if (length == 0 || !ReadAt(rec.BlobOffset, static_cast<std::size_t>(length), blob) ||
      !DecodeWheelStream(blob, data, used, reason)) {
    LogFmt("SavedWheels - wheel %d cannot be loaded: %s", {i + 1, reason});
    return false;
  }
  try {
    ApplyWheelStreamData(wheel, data, kSavedWheelWay);
  } catch (const std::exception& e) {
    LogFmt("SavedWheels - wheel %d cannot be loaded: %s", {i + 1, e.what()});
    return false;
  }
  return true;
}

// ---- Getters

int tSavedWheels::PickSize(int i) const { return i >= 0 && i < Count() ? index_[i].PickSize : 0; }
int tSavedWheels::PowerCount(int i) const { return i >= 0 && i < Count() ? index_[i].PowerCount : 0; }
int tSavedWheels::NumberCount(int i) const { return i >= 0 && i < Count() ? index_[i].NumberCount : 0; }
int tSavedWheels::HighestNumber(int i) const { return i >= 0 && i < Count() ? index_[i].HighestNumber : 0; }
std::int32_t tSavedWheels::CombinationCount(int i) const {
  return i >= 0 && i < Count() ? index_[i].CombinationCount : 0;
}
tDateTime tSavedWheels::SavedDate(int i) const { return i >= 0 && i < Count() ? index_[i].SavedDate : 0; }
std::string tSavedWheels::WheelName(int i) const { return i >= 0 && i < Count() ? index_[i].Name : std::string(); }
int tSavedWheels::FilterCount(int i) const { return i >= 0 && i < Count() ? index_[i].FilterCount : 0; }
bool tSavedWheels::HasFilters(int i) const {
  return i >= 0 && i < Count() && (index_[i].Flags & kSavedHasFilters) != 0;
}

bool tSavedWheels::GetRetrievable(int i) const {
  if (i < 0 || i >= Count()) RaiseAssertion("uSavedWheels: GetRetrievable index out of bounds = " + std::to_string(i));
  return (index_[i].Flags & kSavedRetrievable) != 0;
}

void tSavedWheels::SetRetrievable(int i, bool on) {
  CheckAssert(i >= 0 && i < Count(), "uSavedWheels: SetRetrievable index out of bounds.");
  if (on)
    index_[i].Flags |= kSavedRetrievable;
  else
    index_[i].Flags &= static_cast<std::uint8_t>(~kSavedRetrievable);
}

tSavedWheelRec tSavedWheels::GetIndexRecord(int i) const {
  CheckRange(i, 0, Count() - 1, "uSavedWheels: GetIndexRecord index out of bounds");
  return index_[i];
}

bool tSavedWheels::HasRoomFor(const tFilteredWheel& wheel) const {
  const std::optional<std::uint64_t> freeBytes = FreeSpaceProbe() ? FreeSpaceProbe()(Folder()) : FreeSpaceOf(Folder());
  return freeBytes && *freeBytes >= SpaceNeeded(wheel);
}

std::uint64_t tSavedWheels::RoomNeeded(const tFilteredWheel& wheel) const {
  const std::uint64_t blob = StreamSizeEstimate(wheel);
  // The blob goes over the old index, the index behind it: the file grows by the blob and
  // one record. The journal holds what the blob overwrites and the header.
  const std::uint64_t journal = std::min<std::uint64_t>(blob, IndexSize()) + kSavedWheelsHeaderSize + kJournalFraming;
  return blob + 1024 + kSavedWheelRecSize + journal + 2 * kBlockSlack;
}

std::uint64_t FolderFreeBytes(const std::string& folder) {
  const std::optional<std::uint64_t> bytes = FreeSpaceProbe() ? FreeSpaceProbe()(folder) : FreeSpaceOf(folder);
  return bytes.value_or(0);
}

std::string tSavedWheels::Folder() const { return FolderOf(fileName_); }

std::uint64_t tSavedWheels::FreeBytes() const { return FolderFreeBytes(Folder()); }

std::uint64_t tSavedWheels::SpaceNeeded(const tFilteredWheel& wheel) const { return RoomNeeded(wheel) + 1; }

// ---- Changes

bool tSavedWheels::SaveWheel(tFilteredWheel& wheel) {
  if (fd_ < 0 || wheel.IsSaved()) return false;
  if (header_.Count >= std::numeric_limits<std::uint16_t>::max()) {
    Log("SavedWheels - save refused: the file holds 65535 wheels.");
    ShowMessage("This wheel cannot be saved: the Saved Wheels file already holds 65,535 wheels.");
    return false;
  }
  const tDateTime now = Now();
  tWheelStreamData data = WheelStreamData(wheel);
  data.Date = now;
  const std::string blob = EncodeWheelStream(data);  // a value that does not fit raises here

  const std::uint64_t blobEnd = std::uint64_t{header_.IndexOffset} + blob.size();
  const std::uint64_t fileEnd = blobEnd + std::uint64_t{header_.Count + 1u} * kSavedWheelRecSize;
  if (fileEnd > kMaxFileEnd) {
    Log("SavedWheels - save refused: the file would pass 4 GiB.");
    ShowMessage("This wheel cannot be saved: the Saved Wheels file would grow past 4 GB.");
    return false;
  }

  tSavedWheelRec rec;
  rec.PickSize = static_cast<std::uint8_t>(data.PickSize);
  rec.PowerCount = static_cast<std::uint8_t>(data.PowerCount);
  rec.NumberCount = static_cast<std::uint8_t>(data.NumberCount);
  rec.HighestNumber = static_cast<std::uint8_t>(data.MaxNumber);
  rec.CombinationCount = wheel.CombinationCount();
  rec.SavedDate = now;
  rec.Name = CutSavedWheelName(wheel.Name());
  // The record counts the filters that made its combinations: filters not applied since the
  // numbers changed are kept in the blob as settings only, still offered to import.
  rec.Flags = static_cast<std::uint8_t>((wheel.HasFilters() ? kSavedHasFilters : 0) |
                                        (wheel.Retrievable() ? kSavedRetrievable : 0));
  rec.FilterCount = wheel.FiltersApplied() ? wheel.FilterCount() : 0;
  rec.BlobSize = static_cast<std::uint32_t>(blob.size());
  rec.BlobOffset = header_.IndexOffset;

  std::vector<tSavedWheelRec> index = index_;
  index.push_back(rec);
  tSavedWheelsHeader h = header_;
  h.Count = static_cast<std::uint16_t>(index.size());
  h.IndexSize = h.Count * kSavedWheelRecSize;
  h.IndexOffset = static_cast<std::uint32_t>(blobEnd);

  tStoreChange change;
  change.Writes.push_back({rec.BlobOffset, blob});
  change.Writes.push_back({h.IndexOffset, EncodeSavedWheelIndex(index)});
  change.Writes.push_back({0, EncodeSavedWheelsHeader(h)});
  if (!ApplyChange(change, "SaveWheel")) return false;
  header_ = h;
  index_ = std::move(index);
  wheel.SetSavedIndex(h.Count);
  wheel.SetSavedDate(now);
  Log("SavedWheels - filtered Wheel saved.");
  return true;
}

bool tSavedWheels::LoadWheel(tFilteredWheel& wheel, int i) {
  if (fd_ < 0 || i < 0 || i >= Count()) return false;
  const tSavedWheelRec& rec = index_[i];
  if (!LoadBlob(i, wheel)) return false;
  wheel.SetName(rec.Name);
  wheel.SetSavedIndex(i + 1);
  wheel.SetRetrievable((rec.Flags & kSavedRetrievable) != 0);
  return true;
}

bool tSavedWheels::Delete(int i) {
  if (i < 0 || i >= Count()) return false;
  std::vector<tSavedWheelRec> index = index_;
  tSavedWheelsHeader h = header_;
  if (i == Count() - 1)
    h.IndexOffset = index[i].BlobOffset;
  else  // a count only, never reset: it stops at its top rather than refusing the delete
    h.FreedBytes = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{h.FreedBytes} + index[i].BlobSize, 0xFFFFFFFFu));
  index.erase(index.begin() + i);
  h.Count = static_cast<std::uint16_t>(index.size());
  if (h.Count == 0) h.IndexOffset = kSavedWheelsHeaderSize;
  h.IndexSize = h.Count * kSavedWheelRecSize;

  if (fd_ >= 0) {
    tStoreChange change;
    if (!index.empty()) change.Writes.push_back({h.IndexOffset, EncodeSavedWheelIndex(index)});
    change.TruncateTo = std::int64_t{h.IndexOffset} + h.IndexSize;
    change.Writes.push_back({0, EncodeSavedWheelsHeader(h)});
    if (!ApplyChange(change, "Delete")) return false;
  }
  header_ = h;
  index_ = std::move(index);
  Log("SavedWheels - Saved wheel deleted.");
  return true;
}

bool tSavedWheels::Rename(int i, const std::string& name) {
  if (i < 0 || i >= Count()) return false;
  const std::string old = index_[i].Name;
  index_[i].Name = CutSavedWheelName(name);
  if (WriteIndex()) return true;
  index_[i].Name = old;
  return false;
}

bool tSavedWheels::WriteIndex() {
  if (fd_ < 0) return false;
  tStoreChange change;
  if (!index_.empty()) change.Writes.push_back({header_.IndexOffset, EncodeSavedWheelIndex(index_)});
  change.Writes.push_back({0, EncodeSavedWheelsHeader(header_)});
  return ApplyChange(change, "WriteIndex");
}

bool tSavedWheels::Backup(const std::string& backupName) {
  CheckAssert(Count() >= 1, "uSavedWheels: File is empty so backup should not be allowed.");
  lastError_ = 0;
  try {
    return CopyToBackup(backupName);
  } catch (const tSimulatedCrash&) {
    crashed_ = true;
    CloseFile();
    throw;
  }
}

bool tSavedWheels::CopyToBackup(const std::string& backupName) {
  // Renamed over the open store, the copy would take its place while the changes that
  // follow went to the replaced file.
  struct stat live{}, target{};
  if (fd_ >= 0 && ::fstat(fd_, &live) == 0 && ::stat(backupName.c_str(), &target) == 0 &&
      live.st_dev == target.st_dev && live.st_ino == target.st_ino) {
    LogFmt("SavedWheels - backup to %s refused: it is the Saved Wheels file itself.", {backupName});
    ShowMessage("The Saved Wheels file cannot be backed up onto itself. Choose another file name.");
    return false;
  }
  std::string bytes;
  // The store as its header gives it: anything behind the index is no part of it.
  auto readAll = [&] {
    const std::int64_t size = FileSizeNow();
    const std::uint64_t length = std::uint64_t{header_.IndexOffset} + IndexSize();
    return size >= 0 && length <= static_cast<std::uint64_t>(size) && ReadAt(0, static_cast<std::size_t>(length), bytes);
  };
  // Every change is written through: the index is written again only when the file does
  // not hold what memory does, so a backup changes the store only then.
  const std::string head = EncodeSavedWheelsHeader(header_);
  const std::string index = index_.empty() ? std::string() : EncodeSavedWheelIndex(index_);
  const bool current = readAll() && bytes.compare(0, head.size(), head) == 0 &&
                       (index.empty() || (bytes.size() >= std::uint64_t{header_.IndexOffset} + index.size() &&
                                          bytes.compare(header_.IndexOffset, index.size(), index) == 0));
  if (!current && (!WriteIndex() || !readAll())) return false;
  if (!ReplaceFile(backupName, bytes, "Backup", ModeNow())) {
    lastError_ = errno;
    LogFmt("SavedWheels - backup to %s failed: %s", {backupName, std::strerror(lastError_)});
    return false;
  }
  LogFmt("SavedWheels - backed up to %s.", {backupName});
  return true;
}

bool tSavedWheels::Restore(const std::string& backupName) {
  CheckAssert(PathExists(backupName), "uSavedWheels: Restore Fail - file does not exist.");
  try {
    return CopyFromBackup(backupName);
  } catch (const tSimulatedCrash&) {
    crashed_ = true;
    CloseFile();
    throw;
  }
}

bool tSavedWheels::CopyFromBackup(const std::string& backupName) {
  std::string bytes;
  std::string reason = "it cannot be read";
  // The store's rule: what lies behind the index is no part of it, and is not copied.
  const bool read = ReadFilePart(backupName, bytes, kSavedWheelsFileLimit, kSavedWheelsHeaderSize, SavedWheelsFileLength);
  if (!read || !ValidateSavedWheelsBytes(bytes, reason)) {
    LogFmt("SavedWheels - restore from %s refused: %s", {backupName, reason});
    ShowMessage("The file " + backupName + " is not a usable Saved Wheels backup. Your saved wheels have not been changed.");
    return false;
  }
  const std::string temp = WriteTempBeside(fileName_, bytes, "Restore", KeptFileMode(fileName_));
  if (temp.empty()) {
    const int err = errno;
    LogFmt("SavedWheels - restore from %s failed: %s", {backupName, std::strerror(err)});
    ShowMessage("The Saved Wheels file " + fileName_ + " could not be written: " + std::string(std::strerror(err)) +
                ". The change has not been saved.");
    return false;
  }
  CloseFile();
  const bool renamed = StepOther("Restore: rename", [&] { return ::rename(temp.c_str(), fileName_.c_str()) == 0; });
  if (!renamed) ::unlink(temp.c_str());
  (void)SyncFolder(fileName_);
  ok_ = OpenFile() && LoadIndex();
  if (renamed) LogFmt("SavedWheels - restored from %s.", {backupName});
  return renamed && ok_;
}

namespace {

// The readers of saved-wheels files: the store opening one (kept, not put aside), loading
// each of its wheels (open, Win Check, the exports, the filter manager's import), and a
// backup restored.
bool Kept(tSavedWheels& store, const std::string& file) { return store.Ok() && !PathExists(file + ".bad"); }

const tWheelFileReaderEntry kOpenReader{{tWheelFormat::SavedWheels, "tSavedWheels (open)",
                                         [](const std::string& bytes, const tWheelFileReader::tMakeFile& makeFile) {
                                           const std::string file = makeFile("open.sw", bytes);
                                           tSavedWheels store(file);
                                           return Kept(store, file);
                                         }}};
const tWheelFileReaderEntry kLoadReader{{tWheelFormat::SavedWheels, "tSavedWheels::LoadWheel",
                                         [](const std::string& bytes, const tWheelFileReader::tMakeFile& makeFile) {
                                           const std::string file = makeFile("load.sw", bytes);
                                           tSavedWheels store(file);
                                           bool all = Kept(store, file);
                                           for (int i = 0; all && i < store.Count(); ++i) {
                                             tFilteredWheel wheel{tWheelDef{}};
                                             all = store.LoadWheel(wheel, i);
                                           }
                                           return all;
                                         }}};
const tWheelFileReaderEntry kRestoreReader{{tWheelFormat::SavedWheels, "tSavedWheels::Restore",
                                            [](const std::string& bytes, const tWheelFileReader::tMakeFile& makeFile) {
                                              const std::string backup = makeFile("backup.swbak", bytes);
                                              tSavedWheels store(makeFile("live.sw", ""));  // a new store
                                              return store.Ok() && store.Restore(backup);
                                            }}};

}  // namespace

}  // namespace tavo
