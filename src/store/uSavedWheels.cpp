#include "store/uSavedWheels.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>

#include "core/ByteOrder.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "engine/uWheel.h"
#include "files/uLogging.h"
#include "platform/UserDialogs.h"
#include "store/uWheelStream.h"

namespace tavo {

namespace {

constexpr char kTag[4] = {'t', 'a', 'v', ' '};
constexpr std::uint64_t kMaxFileEnd = 0xFFFFFFFFull;  // offsets are 32-bit
constexpr std::uint32_t kJournalMagic = 0x4A766174;  // "tavJ"

const char* const kOpenFailText1 = "Saved Wheels file cannot be opened. The error reported by windows is: ";
const char* const kOpenFailText2 = ". Try to run the program as administrater.";
const char* const kDamagedReason = "Saved wheel file is apparently damaged. ";
const char* const kFormatReason = "Saved Wheel File is not proper Format. ";
const char* const kVersionReason = "Sorry but the Saved Wheels file is not the correct verison. ";
const char* const kNewFileText =
    "It cannot be used due to changes in the program. a new empty Saved Wheel file has been created.";

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string CutName(const std::string& name) { return name.substr(0, kSavedWheelNameMax); }

// Record part shared by both versions: offsets 0 to 67.
void DecodeRecordHead(const char* b, tSavedWheelRec& r) {
  const auto* p = reinterpret_cast<const unsigned char*>(b);
  r.PickSize = p[0];
  r.PowerCount = p[1];
  r.NumberCount = p[2];
  r.HighestNumber = p[3];
  r.CombinationCount = static_cast<std::int32_t>(GetU32(b + 4));
  r.SavedDate = std::bit_cast<double>(GetU64(b + 8));
  // A length byte above 50 gives a 51-character name, which CheckIndex refuses.
  const std::size_t len = p[16];
  r.Name.assign(b + 17, std::min<std::size_t>(len, kSavedWheelNameMax + 1));
  r.Flags = p[67];
}

// ---- Failure points (tests)

tStoreStepHook& StepHook() {
  static tStoreStepHook hook;
  return hook;
}
int& StepCounter() {
  static int counter = 0;
  return counter;
}

tStoreStepAction AskHook(const std::string& what) {
  if (!StepHook()) return tStoreStepAction::Continue;
  return StepHook()(StepCounter()++, what);
}

bool PwriteAll(int fd, const char* p, std::size_t n, std::uint64_t offset) {
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(offset));
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    offset += static_cast<std::uint64_t>(w);
  }
  return true;
}

bool PreadAll(int fd, char* p, std::size_t n, std::uint64_t offset) {
  while (n > 0) {
    const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(offset));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) {
      errno = EIO;
      return false;
    }
    p += r;
    n -= static_cast<std::size_t>(r);
    offset += static_cast<std::uint64_t>(r);
  }
  return true;
}

// One write step: the hook may stop it, tear it or make it fail.
bool StepWrite(int fd, std::uint64_t offset, std::string_view bytes, const std::string& what) {
  switch (AskHook(what)) {
    case tStoreStepAction::Crash: throw tSimulatedCrash{};
    case tStoreStepAction::TornCrash:
      (void)PwriteAll(fd, bytes.data(), bytes.size() / 2, offset);
      throw tSimulatedCrash{};
    case tStoreStepAction::Fail: errno = EIO; return false;
    case tStoreStepAction::Continue: break;
  }
  return PwriteAll(fd, bytes.data(), bytes.size(), offset);
}

// A step without bytes (sync, truncate, rename, unlink).
bool StepOther(const std::string& what, const std::function<bool()>& action) {
  switch (AskHook(what)) {
    case tStoreStepAction::Crash:
    case tStoreStepAction::TornCrash: throw tSimulatedCrash{};
    case tStoreStepAction::Fail: errno = EIO; return false;
    case tStoreStepAction::Continue: break;
  }
  return action();
}

int OpenNoIntr(const std::string& path, int flags, mode_t mode = 0666) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

std::string FolderOf(const std::string& path) {
  const auto pos = path.find_last_of('/');
  if (pos == std::string::npos) return ".";
  if (pos == 0) return "/";
  return path.substr(0, pos);
}

bool SyncFolder(const std::string& path) {
  const int fd = OpenNoIntr(FolderOf(path), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool PathExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  const int fd = OpenNoIntr(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st{};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    ok = PreadAll(fd, out.data(), out.size(), 0);
  }
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

// Writes Bytes beside Target under a temporary name, synced; the name made, or empty.
std::string WriteTempBeside(const std::string& target, std::string_view bytes, const std::string& what) {
  static unsigned counter = 0;
  const auto slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    fd = OpenNoIntr(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return {};
  bool ok = false;
  try {
    ok = StepWrite(fd, 0, bytes, what + ": write temporary file") &&
         StepOther(what + ": sync temporary file", [&] { return ::fsync(fd) == 0; });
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
bool ReplaceFile(const std::string& target, std::string_view bytes, const std::string& what) {
  const std::string temp = WriteTempBeside(target, bytes, what);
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

// ---- Journal: which file, its old length and the old bytes of every region a change
// overwrites, with a checksum so a torn journal is recognised (the file itself is not
// touched before the journal is whole on disk).
struct tJournal {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t OldLength = 0;
  std::vector<std::pair<std::uint64_t, std::string>> Regions;
};

std::string EncodeJournal(const tJournal& j) {
  std::string out;
  PutU32(out, kJournalMagic);
  PutU32(out, 1);
  PutU64(out, j.Device);
  PutU64(out, j.Inode);
  PutU64(out, j.OldLength);
  PutU32(out, static_cast<std::uint32_t>(j.Regions.size()));
  for (const auto& [offset, bytes] : j.Regions) {
    PutU64(out, offset);
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
  }
  PutU64(out, Fnv1a(out));
  return out;
}

bool DecodeJournal(const std::string& bytes, tJournal& j) {
  if (bytes.size() < 40) return false;
  const std::size_t body = bytes.size() - 8;
  if (GetU64(bytes.data() + body) != Fnv1a(std::string_view(bytes).substr(0, body))) return false;
  if (GetU32(bytes.data()) != kJournalMagic || GetU32(bytes.data() + 4) != 1) return false;
  j.Device = GetU64(bytes.data() + 8);
  j.Inode = GetU64(bytes.data() + 16);
  j.OldLength = GetU64(bytes.data() + 24);
  const std::uint32_t count = GetU32(bytes.data() + 32);
  std::size_t at = 36;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (body - at < 12) return false;
    const std::uint64_t offset = GetU64(bytes.data() + at);
    const std::uint32_t size = GetU32(bytes.data() + at + 8);
    at += 12;
    if (body - at < size) return false;
    j.Regions.emplace_back(offset, bytes.substr(at, size));
    at += size;
  }
  return at == body;
}

// Puts the old bytes back and the old length; synced.
bool UndoFromJournal(int fd, const tJournal& j) {
  for (const auto& [offset, bytes] : j.Regions)
    if (!PwriteAll(fd, bytes.data(), bytes.size(), offset)) return false;
  return ::ftruncate(fd, static_cast<off_t>(j.OldLength)) == 0 && ::fsync(fd) == 0;
}

// ---- Checks of the header and the index

bool CheckIndex(const std::vector<tSavedWheelRec>& index, std::uint32_t indexOffset, std::string& reason) {
  for (std::size_t i = 0; i < index.size(); ++i) {
    const tSavedWheelRec& r = index[i];
    if (r.Name.size() > static_cast<std::size_t>(kSavedWheelNameMax)) {
      reason = Format("record %d: name longer than 50 characters", {static_cast<int>(i)});
      return false;
    }
    if (r.BlobOffset < kSavedWheelsHeaderSize || r.BlobSize < kWheelStreamHeaderSize + 1 ||
        std::uint64_t{r.BlobOffset} + r.BlobSize > indexOffset) {
      reason = Format("record %d: blob outside the file", {static_cast<int>(i)});
      return false;
    }
  }
  return true;
}

// Header and index of the file's bytes or of the open file; version 259 converted in
// memory. False with a reason when the layout does not hold.
bool ParseHeaderAndIndex(std::uint64_t fileSize, const std::function<bool(std::uint64_t, std::size_t, std::string&)>& read,
                         tSavedWheelsHeader& header, std::vector<tSavedWheelRec>& index, std::string& reason) {
  std::string bytes;
  if (fileSize < kSavedWheelsHeaderSize || !read(0, kSavedWheelsHeaderSize, bytes)) {
    reason = kDamagedReason;
    return false;
  }
  header = DecodeSavedWheelsHeader(bytes.data());
  if (std::memcmp(header.Tag.data(), kTag, 4) != 0) {
    reason = kFormatReason;
    return false;
  }
  if (header.Version != kSavedWheelsVersion && header.Version != 259) {
    reason = kVersionReason;
    return false;
  }
  const std::uint32_t recSize = header.Version == 259 ? kSavedWheelRecSize259 : kSavedWheelRecSize;
  const std::uint64_t indexBytes = std::uint64_t{header.Count} * recSize;
  if ((header.Version == kSavedWheelsVersion && header.IndexSize != header.Count * kSavedWheelRecSize) ||
      header.IndexOffset < kSavedWheelsHeaderSize || header.IndexOffset + indexBytes > fileSize) {
    reason = kDamagedReason;
    return false;
  }
  index.clear();
  if (indexBytes > 0) {
    if (!read(header.IndexOffset, static_cast<std::size_t>(indexBytes), bytes)) {
      reason = kDamagedReason;
      return false;
    }
    index.reserve(header.Count);
    for (std::size_t i = 0; i < header.Count; ++i)
      index.push_back(header.Version == 259 ? DecodeSavedWheelRec259(bytes.data() + i * recSize)
                                            : DecodeSavedWheelRec(bytes.data() + i * recSize));
  }
  std::string why;
  if (!CheckIndex(index, header.IndexOffset, why)) {
    reason = kDamagedReason;
    Log("SavedWheels - index refused: " + why);
    return false;
  }
  return true;
}

void ShowMessage(const std::string& text, const std::string& detail = {}) {
  tMessageRequest request;
  request.Text = text;
  request.Detail = detail;
  request.Icon = tDialogIcon::Information;
  UserDialogs().ShowMessage(request);
}

}  // namespace

// ---- Byte forms

std::string EncodeSavedWheelsHeader(const tSavedWheelsHeader& h) {
  std::string out(h.Tag.data(), 4);
  PutU16(out, h.Version);
  PutU16(out, h.Count);
  PutU32(out, h.IndexOffset);
  PutU32(out, h.IndexSize);
  PutU32(out, h.Reserved);
  PutU32(out, h.FreedBytes);
  return out;
}

tSavedWheelsHeader DecodeSavedWheelsHeader(const char* b) {
  tSavedWheelsHeader h;
  std::memcpy(h.Tag.data(), b, 4);
  h.Version = GetU16(b + 4);
  h.Count = GetU16(b + 6);
  h.IndexOffset = GetU32(b + 8);
  h.IndexSize = GetU32(b + 12);
  h.Reserved = GetU32(b + 16);
  h.FreedBytes = GetU32(b + 20);
  return h;
}

std::string EncodeSavedWheelRec(const tSavedWheelRec& r) {
  std::string out;
  out.reserve(kSavedWheelRecSize);
  PutU8(out, r.PickSize);
  PutU8(out, r.PowerCount);
  PutU8(out, r.NumberCount);
  PutU8(out, r.HighestNumber);
  PutU32(out, static_cast<std::uint32_t>(r.CombinationCount));
  PutU64(out, std::bit_cast<std::uint64_t>(r.SavedDate));
  const std::string name = CutName(r.Name);
  PutU8(out, static_cast<unsigned>(name.size()));
  out += name;
  out.append(kSavedWheelNameMax - name.size(), '\0');
  PutU8(out, r.Flags);
  PutU32(out, static_cast<std::uint32_t>(r.FilterCount));
  PutU32(out, r.BlobSize);
  PutU32(out, r.Reserved);
  PutU32(out, r.BlobOffset);
  return out;
}

tSavedWheelRec DecodeSavedWheelRec(const char* b) {
  tSavedWheelRec r;
  DecodeRecordHead(b, r);
  r.FilterCount = static_cast<std::int32_t>(GetU32(b + 68));
  r.BlobSize = GetU32(b + 72);
  r.Reserved = GetU32(b + 76);
  r.BlobOffset = GetU32(b + 80);
  return r;
}

tSavedWheelRec DecodeSavedWheelRec259(const char* b) {
  tSavedWheelRec r;
  DecodeRecordHead(b, r);
  r.FilterCount = 0;
  r.BlobSize = GetU32(b + 68);
  r.Reserved = GetU32(b + 72);
  r.BlobOffset = GetU32(b + 76);
  return r;
}

bool ValidateSavedWheelsBytes(const std::string& bytes, std::string& reason) {
  tSavedWheelsHeader header;
  std::vector<tSavedWheelRec> index;
  auto read = [&](std::uint64_t offset, std::size_t count, std::string& out) {
    if (offset > bytes.size() || bytes.size() - offset < count) return false;
    out.assign(bytes, static_cast<std::size_t>(offset), count);
    return true;
  };
  if (!ParseHeaderAndIndex(bytes.size(), read, header, index, reason)) return false;
  for (std::size_t i = 0; i < index.size(); ++i) {
    tWheelStreamData data;
    std::size_t used = 0;
    std::string why;
    if (!DecodeWheelStream(std::string_view(bytes).substr(index[i].BlobOffset, index[i].BlobSize), data, used, why)) {
      reason = Format("wheel %d: %s", {static_cast<int>(i + 1), why});
      return false;
    }
  }
  return true;
}

void SetStoreStepHook(tStoreStepHook hook) {
  StepHook() = std::move(hook);
  StepCounter() = 0;
}

// ---- The store

tSavedWheels::tSavedWheels(std::string fileName) : fileName_(std::move(fileName)) {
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

std::int64_t tSavedWheels::FileSizeNow() const {
  struct stat st{};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool tSavedWheels::ReadAt(std::uint64_t offset, std::size_t count, std::string& out) const {
  out.resize(count);
  return fd_ >= 0 && PreadAll(fd_, out.data(), count, offset);
}

std::string tSavedWheels::IndexBytes(const std::vector<tSavedWheelRec>& index) const {
  std::string out;
  out.reserve(index.size() * kSavedWheelRecSize);
  for (const tSavedWheelRec& r : index) out += EncodeSavedWheelRec(r);
  return out;
}

// Journal, change, sync, journal removed. Any failure puts the old bytes back.
bool tSavedWheels::ApplyChange(const tChange& change, const char* what) {
  if (fd_ < 0) return false;
  const std::string step = what;
  const std::string journalName = JournalName();
  int journalFd = -1;
  bool fileTouched = false;
  tJournal journal;
  try {
    struct stat st{};
    if (::fstat(fd_, &st) != 0) throw std::system_error(errno, std::generic_category());
    journal.Device = st.st_dev;
    journal.Inode = st.st_ino;
    journal.OldLength = static_cast<std::uint64_t>(st.st_size);
    auto keep = [&](std::uint64_t from, std::uint64_t to) {
      to = std::min(to, journal.OldLength);
      if (from >= to) return true;
      std::string old;
      if (!ReadAt(from, static_cast<std::size_t>(to - from), old)) return false;
      journal.Regions.emplace_back(from, std::move(old));
      return true;
    };
    bool ok = true;
    for (const tWrite& w : change.Writes) ok = ok && keep(w.Offset, w.Offset + w.Bytes.size());
    if (change.TruncateTo >= 0 && change.KeepCutBytes) ok = ok && keep(static_cast<std::uint64_t>(change.TruncateTo), journal.OldLength);

    if (ok) {
      journalFd = OpenNoIntr(journalName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ok = journalFd >= 0;
    }
    ok = ok && StepWrite(journalFd, 0, EncodeJournal(journal), step + ": write journal") &&
         StepOther(step + ": sync journal", [&] { return ::fsync(journalFd) == 0; }) &&
         StepOther(step + ": sync folder", [&] { return SyncFolder(journalName); });
    if (journalFd >= 0) ::close(journalFd);
    journalFd = -1;

    if (ok) {
      fileTouched = true;
      for (std::size_t i = 0; ok && i < change.Writes.size(); ++i)
        ok = StepWrite(fd_, change.Writes[i].Offset, change.Writes[i].Bytes, step + ": write part " + std::to_string(i + 1));
      if (ok && change.TruncateTo >= 0)
        ok = StepOther(step + ": cut the file", [&] { return ::ftruncate(fd_, change.TruncateTo) == 0; });
      ok = ok && StepOther(step + ": sync file", [&] { return ::fsync(fd_) == 0; });
      ok = ok && StepOther(step + ": remove journal", [&] { return ::unlink(journalName.c_str()) == 0; });
      if (ok) (void)StepOther(step + ": sync folder", [&] { return SyncFolder(journalName); });
    }
    if (ok) return true;
  } catch (const tSimulatedCrash&) {
    if (journalFd >= 0) ::close(journalFd);
    crashed_ = true;
    CloseFile();
    throw;
  } catch (const std::system_error&) {
  }

  const int err = errno;
  if (journalFd >= 0) ::close(journalFd);
  bool undone = true;
  if (fileTouched) undone = UndoFromJournal(fd_, journal);
  if (undone) {
    ::unlink(journalName.c_str());  // whatever it holds matches the file again
  } else {
    // The journal stays and puts the old bytes back at the next start.
    CloseFile();
    ok_ = false;
  }
  LogFmt("SavedWheels - %s failed: %s", {what, std::strerror(err)});
  ShowMessage("The Saved Wheels file could not be written: " + std::string(std::strerror(err)) +
              ". The change has not been saved.");
  return false;
}

bool tSavedWheels::ReplayJournal() {
  const std::string journalName = JournalName();
  if (!PathExists(journalName)) return true;
  std::string bytes;
  tJournal journal;
  struct stat st{};
  if (!ReadWholeFile(journalName, bytes)) return false;
  if (!DecodeJournal(bytes, journal) || ::fstat(fd_, &st) != 0 || journal.Device != static_cast<std::uint64_t>(st.st_dev) ||
      journal.Inode != static_cast<std::uint64_t>(st.st_ino)) {
    // Torn before the file was touched, or left from a file that has been replaced.
    ::unlink(journalName.c_str());
    (void)SyncFolder(journalName);
    Log("SavedWheels - incomplete journal discarded.");
    return true;
  }
  if (!UndoFromJournal(fd_, journal)) return false;
  ::unlink(journalName.c_str());
  (void)SyncFolder(journalName);
  Log("SavedWheels - unfinished change undone.");
  return true;
}

bool tSavedWheels::CreateNewFile() {
  tSavedWheelsHeader h;
  std::memcpy(h.Tag.data(), kTag, 4);
  h.Version = kSavedWheelsVersion;
  h.IndexOffset = kSavedWheelsHeaderSize;
  if (!ReplaceFile(fileName_, EncodeSavedWheelsHeader(h), "create")) return false;
  fd_ = OpenNoIntr(fileName_, O_RDWR);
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
  tSavedWheelsHeader h;
  std::memcpy(h.Tag.data(), kTag, 4);
  h.Version = kSavedWheelsVersion;
  h.IndexOffset = kSavedWheelsHeaderSize;
  tChange change;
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
  CloseFile();
  ResetMemory();
  std::string bad = fileName_ + ".bad";
  for (int n = 2; PathExists(bad) && n < 1000; ++n) bad = fileName_ + "." + std::to_string(n) + ".bad";
  const bool kept = !PathExists(bad) &&
                    StepOther("keep unreadable file", [&] { return ::rename(fileName_.c_str(), bad.c_str()) == 0; });
  if (!kept || !CreateNewFile()) {
    const int err = errno;
    LogFmt("SavedWheels - unreadable file cannot be replaced: %s", {std::strerror(err)});
    InfoBox(kOpenFailText1 + std::string(std::strerror(err)) + kOpenFailText2);
    return false;
  }
  (void)SyncFolder(fileName_);
  ::unlink(JournalName().c_str());
  LogFmt("SavedWheels - unreadable file kept as %s: %s", {bad, reason});
  ShowMessage(reason + kNewFileText, "The unreadable file has been kept as " + bad + ".");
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
    InfoBox(kOpenFailText1 + std::string(std::strerror(err)) + kOpenFailText2);
    return false;
  }
  fd_ = OpenNoIntr(fileName_, O_RDWR);
  int err = errno;
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    err = errno == EWOULDBLOCK ? EBUSY : errno;
    CloseFile();
  }
  if (fd_ >= 0 && !ReplayJournal()) {
    err = errno;
    CloseFile();
  }
  if (fd_ < 0) {
    LogFmt("SavedWheels - cannot open %s: %s", {fileName_, std::strerror(err)});
    InfoBox(kOpenFailText1 + std::string(std::strerror(err)) + kOpenFailText2);
    return false;
  }
  const std::int64_t size = FileSizeNow();
  if (size == 0) return CreateBlank();

  std::string reason;
  std::string bytes;
  if (size < kSavedWheelsHeaderSize || !ReadAt(0, kSavedWheelsHeaderSize, bytes)) {
    reason = kDamagedReason;
  } else {
    header_ = DecodeSavedWheelsHeader(bytes.data());
    if (std::memcmp(header_.Tag.data(), kTag, 4) != 0) {
      reason = kFormatReason;
    } else if (header_.Version == 259) {
      // The old index is checked before it is converted, so a damaged file is kept as it was.
      tSavedWheelsHeader checked;
      std::vector<tSavedWheelRec> oldIndex;
      auto read = [&](std::uint64_t offset, std::size_t count, std::string& out) { return ReadAt(offset, count, out); };
      if (!ParseHeaderAndIndex(static_cast<std::uint64_t>(size), read, checked, oldIndex, reason) ||
          std::uint64_t{header_.IndexOffset} + std::uint64_t{header_.Count} * kSavedWheelRecSize > kMaxFileEnd)
        reason = kDamagedReason;
      else if (!UpgradeFrom259())
        return false;  // the write failed and was reported; the file is as it was
    }
    if (reason.empty() && header_.Version != kSavedWheelsVersion) reason = kVersionReason;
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
  tChange change;
  if (!index.empty()) change.Writes.push_back({h.IndexOffset, IndexBytes(index)});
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
  if (!ParseHeaderAndIndex(static_cast<std::uint64_t>(std::max<std::int64_t>(FileSizeNow(), 0)), read, header, index,
                           reason) ||
      header.Version != kSavedWheelsVersion) {
    // A store that could not be started afresh stays closed (unusable).
    return KeepBadAndStartNew(reason.empty() ? kVersionReason : reason);
  }
  header_ = header;
  index_ = std::move(index);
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
  struct statvfs vfs{};
  if (::statvfs(FolderOf(fileName_).c_str(), &vfs) != 0) return false;
  const unsigned __int128 freeBytes = static_cast<unsigned __int128>(vfs.f_bavail) * vfs.f_frsize;
  return freeBytes > static_cast<unsigned __int128>(StreamSizeEstimate(wheel)) + 1024;
}

std::uint64_t tSavedWheels::SpaceNeeded(const tFilteredWheel& wheel) const {
  return StreamSizeEstimate(wheel) + kSavedWheelRecSize;
}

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
  rec.Name = CutName(wheel.Name());
  rec.Flags = static_cast<std::uint8_t>((wheel.HasFilters() ? kSavedHasFilters : 0) |
                                        (wheel.Retrievable() ? kSavedRetrievable : 0));
  rec.FilterCount = wheel.FilterCount();
  rec.BlobSize = static_cast<std::uint32_t>(blob.size());
  rec.BlobOffset = header_.IndexOffset;

  std::vector<tSavedWheelRec> index = index_;
  index.push_back(rec);
  tSavedWheelsHeader h = header_;
  h.Count = static_cast<std::uint16_t>(index.size());
  h.IndexSize = h.Count * kSavedWheelRecSize;
  h.IndexOffset = static_cast<std::uint32_t>(blobEnd);

  tChange change;
  change.Writes.push_back({rec.BlobOffset, blob});
  change.Writes.push_back({h.IndexOffset, IndexBytes(index)});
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
  std::string blob;
  tWheelStreamData data;
  std::size_t used = 0;
  std::string reason = "the blob cannot be read";
  if (!ReadAt(rec.BlobOffset, rec.BlobSize, blob) || !DecodeWheelStream(blob, data, used, reason)) {
    LogFmt("SavedWheels - wheel %d cannot be loaded: %s", {i + 1, reason});
    return false;
  }
  try {
    ApplyWheelStreamData(wheel, data);
  } catch (const std::exception& e) {
    LogFmt("SavedWheels - wheel %d cannot be loaded: %s", {i + 1, e.what()});
    return false;
  }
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
    tChange change;
    if (!index.empty()) change.Writes.push_back({h.IndexOffset, IndexBytes(index)});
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
  index_[i].Name = CutName(name);
  if (WriteIndex()) return true;
  index_[i].Name = old;
  return false;
}

bool tSavedWheels::WriteIndex() {
  if (fd_ < 0) return false;
  tChange change;
  if (!index_.empty()) change.Writes.push_back({header_.IndexOffset, IndexBytes(index_)});
  change.Writes.push_back({0, EncodeSavedWheelsHeader(header_)});
  return ApplyChange(change, "WriteIndex");
}

bool tSavedWheels::Backup(const std::string& backupName) {
  CheckAssert(Count() >= 1, "uSavedWheels: File is empty so backup should not be allowed.");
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
  if (!WriteIndex()) return false;
  std::string bytes;
  const std::int64_t size = FileSizeNow();
  if (size < 0 || !ReadAt(0, static_cast<std::size_t>(size), bytes) || !ReplaceFile(backupName, bytes, "Backup")) {
    const int err = errno;
    LogFmt("SavedWheels - backup to %s failed: %s", {backupName, std::strerror(err)});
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
  if (!ReadWholeFile(backupName, bytes) || !ValidateSavedWheelsBytes(bytes, reason)) {
    LogFmt("SavedWheels - restore from %s refused: %s", {backupName, reason});
    ShowMessage("The file " + backupName + " is not a usable Saved Wheels backup. Your saved wheels have not been changed.");
    return false;
  }
  const std::string temp = WriteTempBeside(fileName_, bytes, "Restore");
  if (temp.empty()) {
    const int err = errno;
    LogFmt("SavedWheels - restore from %s failed: %s", {backupName, std::strerror(err)});
    ShowMessage("The Saved Wheels file could not be written: " + std::string(std::strerror(err)) +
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

}  // namespace tavo
