/*
 * Finds the ".cpp" files under the given folders of the source root whose code names one of the
 * file layer's makers of a file, leaving out the layer's own files. FileMakingSources walks each
 * folder recursively, turns every path into a root-relative path with '/' separators so it can be
 * compared with kLayer, and asks MakesAFile to scan the file line by line.
 */
#include "WriterSources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavo::test {

namespace {

namespace fs = std::filesystem;

// The file layer's makers of a file, and the open flag that creates one.
const char* const kMakers[] = {"ReplaceFileAtomically(", "WriteFileAtomic(", "Savestring(", "tAtomicFileWriter",
                               "CreateTemporaryBeside(", "O_CREAT", "tMode::Create", "tMode::Append",
                               "tMode::Lock", "fmCreate"};
// The layer: where the makers are defined and wrapped.
const char* const kLayer[] = {"Lib/platform/FileLocks.cpp", "Lib/platform/TempFiles.cpp", "Lib/platform/PosixFiles.cpp",
                              "Lib/files/QorUtilsFiles.cpp"};

bool MakesAFile(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Everything from the first "//" on is dropped, so a maker named only in a line comment does
    // not count; a file that cannot be opened yields no lines and so false.
    const std::string code = line.substr(0, line.find("//"));
    for (const char* maker : kMakers)
      if (code.find(maker) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::string SourceRoot() {
  const char* root = std::getenv("TAVO_SOURCE_DIR");
  // An empty TAVO_SOURCE_DIR counts as unset, so the built-in default is used.
  return root && root[0] ? root : TAVO_DEFAULT_SOURCE_DIR;
}

std::set<std::string> FileMakingSources(const std::vector<std::string>& folders) {
  const fs::path root = SourceRoot();
  const std::set<std::string> layer(std::begin(kLayer), std::end(kLayer));
  std::set<std::string> found;
  for (const std::string& folder : folders) {
    // This overload throws std::filesystem::filesystem_error when a folder does not exist under
    // the root.
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
      // generic_string gives "Lib/platform/FileLocks.cpp" form on every platform, which is what
      // the kLayer entries are written in.
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (!layer.count(relative) && MakesAFile(entry.path())) found.insert(relative);
    }
  }
  return found;
}

}  // namespace tavo::test
