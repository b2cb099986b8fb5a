#include "store/SavedWheelsJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/ByteOrder.h"
#include "platform/PosixFiles.h"

namespace tavo {

namespace {

constexpr std::uint32_t kJournalMagic = 0x4A766174;  // "tavJ"
constexpr std::uint64_t kMaxJournaledLength = 0xFFFFFFFFull;
constexpr std::size_t kJournalHead = 36, kJournalChecksum = 8;

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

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

// Puts the old bytes back and the old length; synced.
bool UndoFromJournal(int fd, const tJournal& j) {
  for (const auto& [offset, bytes] : j.Regions)
    if (!PwriteAll(fd, bytes.data(), bytes.size(), offset)) return false;
  return ::ftruncate(fd, static_cast<off_t>(j.OldLength)) == 0 && FsyncNoIntr(fd) == 0;
}

}  // namespace

void SetStoreStepHook(tStoreStepHook hook) {
  StepHook() = std::move(hook);
  StepCounter() = 0;
}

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

bool StepOther(const std::string& what, const std::function<bool()>& action) {
  switch (AskHook(what)) {
    case tStoreStepAction::Crash:
    case tStoreStepAction::TornCrash: throw tSimulatedCrash{};
    case tStoreStepAction::Fail: errno = EIO; return false;
    case tStoreStepAction::Continue: break;
  }
  return action();
}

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
  constexpr std::size_t kHead = kJournalHead, kChecksum = kJournalChecksum;  // a journal of no region is 44 bytes
  if (bytes.size() < kHead + kChecksum) return false;
  const std::size_t body = bytes.size() - 8;
  if (GetU64(bytes.data() + body) != Fnv1a(std::string_view(bytes).substr(0, body))) return false;
  if (GetU32(bytes.data()) != kJournalMagic || GetU32(bytes.data() + 4) != 1) return false;
  j.Device = GetU64(bytes.data() + 8);
  j.Inode = GetU64(bytes.data() + 16);
  j.OldLength = GetU64(bytes.data() + 24);
  // The old bytes were read from the file: every region lies within its old length, and
  // that length within the 32-bit offsets of the store. A journal that breaks this is
  // not played back at all (half of it could not be).
  if (j.OldLength > kMaxJournaledLength) return false;
  const std::uint32_t count = GetU32(bytes.data() + 32);
  std::size_t at = kHead;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (body - at < 12) return false;
    const std::uint64_t offset = GetU64(bytes.data() + at);
    const std::uint32_t size = GetU32(bytes.data() + at + 8);
    at += 12;
    if (body - at < size || offset > j.OldLength || j.OldLength - offset < size) return false;
    j.Regions.emplace_back(offset, bytes.substr(at, size));
    at += size;
  }
  return at == body;
}

// Journal, change, sync, journal removed. Any failure puts the old bytes back.
tChangeResult ApplyJournaledChange(int fd, const std::string& journalName, const tStoreChange& change,
                                   const std::string& step) {
  if (fd < 0) {
    errno = EBADF;
    return tChangeResult::Failed;
  }
  int journalFd = -1;
  bool fileTouched = false;
  tJournal journal;
  try {
    struct stat st{};
    if (::fstat(fd, &st) != 0) throw std::system_error(errno, std::generic_category());
    journal.Device = st.st_dev;
    journal.Inode = st.st_ino;
    journal.OldLength = static_cast<std::uint64_t>(st.st_size);
    auto keep = [&](std::uint64_t from, std::uint64_t to) {
      to = std::min(to, journal.OldLength);
      if (from >= to) return true;
      std::string old(static_cast<std::size_t>(to - from), '\0');
      if (!PreadAll(fd, old.data(), old.size(), from)) return false;
      journal.Regions.emplace_back(from, std::move(old));
      return true;
    };
    bool ok = true;
    for (const tStoreWrite& w : change.Writes) ok = ok && keep(w.Offset, w.Offset + w.Bytes.size());
    if (change.TruncateTo >= 0 && change.KeepCutBytes)
      ok = ok && keep(static_cast<std::uint64_t>(change.TruncateTo), journal.OldLength);

    // Whatever has the journal's name now is stale (a journal is played back when the
    // store opens) or planted: it goes, and the journal is made afresh, never through a
    // link, readable by the owner only (it holds the store's bytes).
    if (ok && ::unlink(journalName.c_str()) != 0 && errno != ENOENT) ok = false;
    if (ok) {
      journalFd = OpenNoIntr(journalName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
      ok = journalFd >= 0;
    }
    ok = ok && StepWrite(journalFd, 0, EncodeJournal(journal), step + ": write journal") &&
         StepOther(step + ": sync journal", [&] { return FsyncNoIntr(journalFd) == 0; }) &&
         StepOther(step + ": sync folder", [&] { return SyncFolder(journalName); });
    if (journalFd >= 0) ::close(journalFd);
    journalFd = -1;

    if (ok) {
      fileTouched = true;
      for (std::size_t i = 0; ok && i < change.Writes.size(); ++i)
        ok = StepWrite(fd, change.Writes[i].Offset, change.Writes[i].Bytes, step + ": write part " + std::to_string(i + 1));
      if (ok && change.TruncateTo >= 0)
        ok = StepOther(step + ": cut the file", [&] { return ::ftruncate(fd, change.TruncateTo) == 0; });
      ok = ok && StepOther(step + ": sync file", [&] { return FsyncNoIntr(fd) == 0; });
      ok = ok && StepOther(step + ": remove journal", [&] { return ::unlink(journalName.c_str()) == 0; });
      if (ok) (void)StepOther(step + ": sync folder", [&] { return SyncFolder(journalName); });
    }
    if (ok) return tChangeResult::Done;
  } catch (const tSimulatedCrash&) {
    if (journalFd >= 0) ::close(journalFd);
    throw;
  } catch (const std::system_error&) {
  }

  const int err = errno;
  if (journalFd >= 0) ::close(journalFd);
  const bool undone = !fileTouched || UndoFromJournal(fd, journal);
  if (undone) ::unlink(journalName.c_str());  // whatever it holds matches the file again
  errno = err;
  return undone ? tChangeResult::Failed : tChangeResult::FailedJournaled;
}

tReplayResult ReplayJournal(int fd, const std::string& journalName) {
  struct stat st{};
  if (::lstat(journalName.c_str(), &st) != 0) return tReplayResult::None;
  auto discard = [&] {
    ::unlink(journalName.c_str());
    (void)SyncFolder(journalName);
    return tReplayResult::Discarded;
  };
  // Only a file of our own making is played back; a link or anything else is not read.
  if (!S_ISREG(st.st_mode)) return discard();
  if (::fstat(fd, &st) != 0) return tReplayResult::Failed;
  // Its head tells how long a journal of this file can be: one of another file, or not a
  // journal at all, is not read further.
  const std::uint64_t device = st.st_dev, inode = st.st_ino;
  auto lengthOfHead = [&](std::string_view head) -> std::uint64_t {
    if (GetU32(head.data()) != kJournalMagic || GetU32(head.data() + 4) != 1 || GetU64(head.data() + 8) != device ||
        GetU64(head.data() + 16) != inode)
      return 0;
    const std::uint64_t oldLength = GetU64(head.data() + 24);
    const std::uint64_t count = GetU32(head.data() + 32);
    if (oldLength > kMaxJournaledLength) return 0;
    // Each region lies within the old length.
    const unsigned __int128 most = kJournalHead + kJournalChecksum + static_cast<unsigned __int128>(count) * (12 + oldLength);
    return static_cast<std::uint64_t>(std::min<unsigned __int128>(most, ~std::uint64_t{0}));
  };
  std::string bytes;
  if (!ReadWholeFile(journalName, bytes, kJournalLimit, kJournalHead, lengthOfHead, true))
    return errno == ELOOP || errno == EINVAL || errno == EFBIG ? discard() : tReplayResult::Failed;
  tJournal journal;
  if (!DecodeJournal(bytes, journal) || ::fstat(fd, &st) != 0 || journal.Device != static_cast<std::uint64_t>(st.st_dev) ||
      journal.Inode != static_cast<std::uint64_t>(st.st_ino)) {
    // Torn before the file was touched, or left from a file that has been replaced.
    return discard();
  }
  if (!UndoFromJournal(fd, journal)) return tReplayResult::Failed;
  ::unlink(journalName.c_str());
  (void)SyncFolder(journalName);
  return tReplayResult::Undone;
}

}  // namespace tavo
