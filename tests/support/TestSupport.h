#pragma once
// Shared test helpers.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Locale.h"

namespace tavo::test {

// A fresh temporary folder, removed with its contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// English separators and the "m/d/yyyy" short date.
tFormatSettings EnglishFormat();

// The folder of the shared test data (draw histories), from TAVO_TEST_DATA.
std::filesystem::path TestDataDir();

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// A file of Size bytes that begins with Head and ends with Tail, with a hole between (a file
// of gigabytes that costs no disk); its folder is made. False when it cannot be made.
bool WriteSparseFile(const std::filesystem::path& path, const std::string& head, std::uint64_t size,
                     const std::string& tail = {});
// The first Count bytes of the file: fewer when it is shorter, none when it cannot be read.
std::string FileHead(const std::filesystem::path& path, std::size_t count);

// The program's source files (".cpp" under src, Lib and runvale of root) that hold one of
// the texts, as paths relative to root.
std::set<std::string> SourcesHolding(const std::filesystem::path& root, const std::vector<std::string>& texts);

// A process id that no process has (the kernel's limit).
long UnusedPid();

// For a child process that checks what file permissions keep out, which root passes: as
// root, gives Tree (and all in it) to the unprivileged user "nobody" (65534) and becomes
// that user for good; as any other user, does nothing. False when it could not.
bool BecomeUnprivileged(const std::filesystem::path& tree);

}  // namespace tavo::test
