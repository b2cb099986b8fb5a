#pragma once
// Where the program makes files: the source files that call the file layer's makers of a
// file (a replace under a temporary name, a temporary beside a file, an open that creates
// one). Tables of every writer check that they cover each such file, so a writer added
// later is not left out.
#include <set>
#include <string>
#include <vector>

namespace tavo::test {

// The source root: TAVO_SOURCE_DIR, else the tree the tests were built from.
std::string SourceRoot();

// The ".cpp" files under Folders (relative to the source root, as "Lib/files/cnfigini.cpp")
// whose code, comments left out, makes a file; the file layer itself is not counted.
std::set<std::string> FileMakingSources(const std::vector<std::string>& folders);

}  // namespace tavo::test
