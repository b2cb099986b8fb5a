#pragma once
// The history files the program carries (made at build time from public draw lists). On a
// machine without history files they become the default history folder, so a new user
// starts with real lotteries: written into CommonDocsDir() + "corvanta/cvh/" when they are
// missing there, never over a file, and never in place of a folder that holds history
// files. While that folder is the one in force, a file that could not be written (a full
// disk) is written at a later start; a file the user deleted is not.
#include <string>
#include <vector>

namespace tavo {

class tConfigdata;

struct tEmbeddedHistory {
  std::string FileName;  // a plain name, such as "can0649.cvh"
  std::string Bytes;
};

// The history opened when none is: the 6-of-49 game.
inline constexpr const char* kDefaultHistoryFile = "can0649.cvh";

// CommonDocsDir() + "corvanta/cvh/".
std::string DefaultHistoryFolder();

struct tDefaultHistoryResult {
  bool Installed = false;               // the folder became the ".cvh" folder
  std::vector<std::string> Written;     // files written (names)
  std::vector<std::string> Failed;      // files that could not be written (the user is told)
  bool Opened = false;                  // the default history was opened
};

// Run right after the settings object is made: outside a suite installation, with ".cvh"
// files in use, and when the ".cvh" folder in force holds fewer than two of them or is the
// default folder.
tDefaultHistoryResult InstallDefaultHistories(tConfigdata& config, const std::vector<tEmbeddedHistory>& files);

}  // namespace tavo
