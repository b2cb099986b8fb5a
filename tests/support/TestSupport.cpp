/*
 * Plain helpers for the tests, built on POSIX calls and std::filesystem. They cover a temporary
 * folder that deletes itself, the location of the test data, reading and writing whole files,
 * sparse files, the head of a file, dropping root privileges over a tree, and a scan of source
 * folders for given texts.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

namespace tavo::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
  // mkdtemp replaces the Xs in place, which is why it needs the string's writable buffer.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error-code overload keeps the destructor from throwing; a failed removal is ignored.
  std::filesystem::remove_all(path_, ec);
}

tFormatSettings EnglishFormat() { return tFormatSettings{}; }

std::filesystem::path TestDataDir() {
  const char* dir = std::getenv("TAVO_TEST_DATA");
  // TAVO_TEST_DATA overrides the folder built into the tests.
  return std::filesystem::path(dir ? dir : TAVO_DEFAULT_TEST_DATA);
}

long UnusedPid() {
  std::ifstream in("/proc/sys/kernel/pid_max");
  // The value used when the file cannot be opened.
  long max = 4194304;
  in >> max;
  return max;
}

bool BecomeUnprivileged(const std::filesystem::path& tree) {
  // A process that is not root is already unprivileged.
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  std::error_code ec;
  // The whole tree is handed to uid and gid 65534 so it stays usable after the switch; lchown
  // changes a link itself, not its target.
  if (::lchown(tree.c_str(), kNobody, kNobody) != 0) return false;
  for (auto it = std::filesystem::recursive_directory_iterator(tree, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec))
    if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return false;
  // Groups and gid are changed before uid because after the uid drop there is no right left to
  // change them; the final check confirms the switch took effect.
  return !ec && ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0 && ::geteuid() == kNobody;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool WriteSparseFile(const std::filesystem::path& path, const std::string& head, std::uint64_t size,
                     const std::string& tail) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The head is written at offset 0, then ftruncate sets the size, leaving a hole after the head;
  // a size smaller than the head cuts the head off.
  bool ok = ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
            ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  if (ok && !tail.empty())
    ok = size >= tail.size() && ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) ==
                                    static_cast<ssize_t>(tail.size());
  ::close(fd);
  return ok;
}

std::string FileHead(const std::filesystem::path& path, std::size_t count) {
  std::string bytes(count, '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A single pread may return fewer than count bytes; the result is trimmed to what was read, and
  // an error or a missing file gives an empty string.
  const ssize_t got = fd >= 0 ? ::pread(fd, bytes.data(), count, 0) : -1;
  if (fd >= 0) ::close(fd);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

std::set<std::string> SourcesHolding(const std::filesystem::path& root, const std::vector<std::string>& texts) {
  std::set<std::string> found;
  for (const char* folder : {"src", "Lib", "runvale"}) {
    // Without an error code, the iterator throws when one of the three folders is missing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
      const std::string text = ReadFileBytes(entry.path());
      for (const std::string& t : texts)
        if (text.find(t) != std::string::npos) found.insert(std::filesystem::relative(entry.path(), root).string());
    }
  }
  return found;
}

}  // namespace tavo::test
