/*
 * Names, creates and sweeps temporary files that sit beside a target file as
 * ".<base>.tmp-<pid>-<n>". The name builders write into a caller's buffer without allocating and
 * report when it is too small. CreateTemporaryBeside tries fresh counter values until an exclusive
 * create succeeds. RemoveStaleTemporaries reads names back through TemporaryOwner and deletes
 * those whose process has ended.
 */
#include "platform/TempFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/PosixFiles.h"

namespace tavo {

namespace {

constexpr std::string_view kTag = ".tmp-";

// Appends text at out[at]; false when it does not fit with the closing NUL.
bool Append(char* out, std::size_t size, std::size_t& at, const char* text, std::size_t length) noexcept {
  // Leaves room for the NUL: with size 10 and at 7, three more bytes do not fit.
  if (at + length >= size) return false;
  std::memcpy(out + at, text, length);
  at += length;
  out[at] = '\0';
  return true;
}

bool AppendNumber(char* out, std::size_t size, std::size_t& at, unsigned long value) noexcept {
  char digits[24];
  std::size_t i = sizeof digits;
  // Digits are made from the right; a value of 0 still yields "0".
  do {
    digits[--i] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return Append(out, size, at, digits + i, sizeof digits - i);
}

// A run of digits as a number; 0 for anything else.
long Number(std::string_view digits) {
  if (digits.empty() || digits.size() > 10) return 0;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool ProcessListReadable() {
  struct stat st{};
  // Without /proc every process would look ended, so RemoveStaleTemporaries then deletes nothing.
  return ::stat("/proc/self", &st) == 0;
}

bool ProcessRuns(long pid) {
  char path[32];
  std::size_t at = 0;
  path[0] = '\0';
  Append(path, sizeof path, at, "/proc/", 6);
  AppendNumber(path, sizeof path, at, static_cast<unsigned long>(pid));
  struct stat st{};
  return ::stat(path, &st) == 0;
}

}  // namespace

bool FormatTemporaryName(char* out, std::size_t size, const char* target, long pid, unsigned n) noexcept {
  if (size == 0) return false;
  out[0] = '\0';
  const char* slash = std::strrchr(target, '/');
  const char* base = slash ? slash + 1 : target;
  std::size_t at = 0;
  // Example: "/d/wheels.dat", pid 123 and n 4 give "/d/.wheels.dat.tmp-123-4". The folder part is
  // copied first, then the dot goes before the base name.
  return Append(out, size, at, target, static_cast<std::size_t>(base - target)) && Append(out, size, at, ".", 1) &&
         Append(out, size, at, base, std::strlen(base)) && Append(out, size, at, kTag.data(), kTag.size()) &&
         AppendNumber(out, size, at, static_cast<unsigned long>(pid)) && Append(out, size, at, "-", 1) &&
         AppendNumber(out, size, at, n);
}

std::string TemporaryNameFor(const std::string& target, long pid, unsigned n) {
  // Leaves room for the dot, the dash, two numbers of up to 20 digits each and the NUL; the string
  // is then cut at the first NUL.
  std::string out(target.size() + kTag.size() + 48, '\0');
  FormatTemporaryName(out.data(), out.size(), target.c_str(), pid, n);
  out.resize(std::strlen(out.c_str()));
  return out;
}

long TemporaryOwner(std::string_view fileName, std::string_view base) {
  if (base.empty() || fileName.size() <= base.size() + 1 || fileName[0] != '.' ||
      fileName.substr(1, base.size()) != base)
    return 0;
  const std::string_view rest = fileName.substr(1 + base.size());
  // ".tmp-<pid>-<n>"
  if (rest.substr(0, kTag.size()) == kTag) {
    // ".wheels.dat.tmp-123-4" with base "wheels.dat" gives 123; if the part after the dash is not
    // all digits, the result is 0.
    const std::string_view numbers = rest.substr(kTag.size());
    const auto dash = numbers.find('-');
    if (dash == std::string_view::npos || !AllDigits(numbers.substr(dash + 1))) return 0;
    return Number(numbers.substr(0, dash));
  }
  // ".<pid>.<n>.tmp", the form of earlier versions
  constexpr std::string_view kOldEnd = ".tmp";
  if (rest.size() <= kOldEnd.size() + 1 || rest[0] != '.' || rest.substr(rest.size() - kOldEnd.size()) != kOldEnd)
    return 0;
  // ".wheels.dat.123.4.tmp" gives 123 the same way.
  const std::string_view numbers = rest.substr(1, rest.size() - 1 - kOldEnd.size());
  const auto dot = numbers.find('.');
  if (dot == std::string_view::npos || !AllDigits(numbers.substr(dot + 1))) return 0;
  return Number(numbers.substr(0, dot));
}

int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& name) {
  static std::atomic<unsigned> counter{0};
  const long pid = static_cast<long>(::getpid());
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    name = TemporaryNameFor(target, pid, counter++);
    // O_EXCL makes each success a new file. Only a name already taken (EEXIST) moves on to the
    // next counter value, up to 100 tries, and the atomic counter is shared across threads.
    fd = OpenNoIntr(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) name.clear();
  return fd;
}

int RemoveStaleTemporaries(const std::string& target) {
  const auto slash = target.find_last_of('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The folder keeps its slash, and a bare name is looked for in the current folder.
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  if (base.empty() || !ProcessListReadable()) return 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const long pid = TemporaryOwner(entry->d_name, base);
    // A file whose pid names a running process, this one included, is kept, as is any name
    // TemporaryOwner rejects.
    if (pid <= 0 || ProcessRuns(pid)) continue;
    // unlink never follows a link, and leaves a folder of that name alone.
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace tavo
