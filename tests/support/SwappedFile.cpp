#include "SwappedFile.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/PosixFiles.h"

namespace tavo::test {

namespace {

// The one swap armed: the file to replace (by its identity) and what replaces it.
struct tArmed {
  dev_t Dev = 0;
  ino_t Ino = 0;
  std::string Path;
  std::string StandIn;
  bool Done = false;
} gArmed;

void Swap(const std::string& path) {
  struct stat st{};
  // Done limits the swap to one time; a path that cannot be checked with stat is ignored.
  if (gArmed.Done || ::stat(path.c_str(), &st) != 0) return;
  // A file made after the swap was armed is known by its name.
  if (gArmed.Ino != 0 ? st.st_dev != gArmed.Dev || st.st_ino != gArmed.Ino : path != gArmed.Path) return;
  // If the rename fails, Done stays false and the next open through the seam tries again.
  if (::rename(gArmed.StandIn.c_str(), gArmed.Path.c_str()) == 0) gArmed.Done = true;
}

}  // namespace

tSwappedFile::tSwappedFile(const std::string& path, tKind kind) : path_(path), standIn_(path + ".standin") {
  struct stat st{};
  // When the file does not exist yet, st stays zeroed, so the armed inode is 0 and Swap matches by
  // name instead.
  if (::stat(path.c_str(), &st) != 0) st = {};
  ::unlink(standIn_.c_str());
  const int made = kind == tKind::Fifo ? ::mkfifo(standIn_.c_str(), 0600)
                                       : ::mknod(standIn_.c_str(), S_IFCHR | 0600, makedev(1, 5));
  // Any failure from here on leaves watch_ at -1, so Ready answers false and no seam is installed.
  if (made != 0) return;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return;
  watch_ = ::inotify_add_watch(inotify_, standIn_.c_str(), IN_OPEN);
  if (watch_ < 0) return;
  gArmed = tArmed{st.st_dev, st.st_ino, path, standIn_, false};
  SetOpenSeam(&Swap);
}

tSwappedFile::~tSwappedFile() {
  SetOpenSeam(nullptr);
  gArmed = tArmed{};
  if (inotify_ >= 0) ::close(inotify_);
  ::unlink(standIn_.c_str());
}

bool tSwappedFile::Swapped() const { return gArmed.Done; }

int tSwappedFile::Opens() {
  alignas(inotify_event) char buffer[4096];
  ssize_t n;
  // The descriptor is non-blocking, so read fails once no events are queued, which ends the loop;
  // opens_ adds up across calls.
  while (inotify_ >= 0 && (n = ::read(inotify_, buffer, sizeof buffer)) > 0) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->mask & IN_OPEN) ++opens_;
      // Each event is a fixed header followed by len bytes of name.
      p += sizeof(inotify_event) + event->len;
    }
  }
  return opens_;
}

}  // namespace tavo::test
