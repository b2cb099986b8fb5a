/*
 * Builds the lock and socket names from a runtime folder and checks a peer's message, chunk by
 * chunk, against the raise word.
 */
#include "app/SingleInstanceProtocol.h"

#include <cstring>

namespace tavo {

namespace {
// Adds a slash unless the folder is empty or already ends in one, so "/run/u" and "/run/u/" give
// the same paths.
std::string Folder(const std::string& runtimeFolder) {
  if (runtimeFolder.empty() || runtimeFolder.back() == '/') return runtimeFolder;
  return runtimeFolder + "/";
}
}  // namespace

std::string InstanceLockPath(const std::string& runtimeFolder) {
  return Folder(runtimeFolder) + kInstanceName + ".lock";
}

std::string InstanceSocketPath(const std::string& runtimeFolder) {
  return Folder(runtimeFolder) + kInstanceName + ".socket";
}

std::string InstanceSocketName(const std::string& runtimeFolder, int folderDescriptor) {
  if (folderDescriptor >= 0) return "/proc/self/fd/" + std::to_string(folderDescriptor) + "/" + kInstanceName + ".socket";
  const std::string path = InstanceSocketPath(runtimeFolder);
  return path.size() <= kMaxSocketNameLength ? path : std::string();
}

bool tRaiseRequestReader::Add(const std::string& bytes) {
  // Once refused or complete, bytes are no longer taken: an empty chunk after completion still
  // answers true, anything else false.
  if (refused_ || complete_) return complete_ && bytes.empty();
  const std::size_t wordLength = std::strlen(kRaiseWord);
  if (received_.size() + bytes.size() > wordLength) {
    refused_ = true;
    return false;
  }
  received_ += bytes;
  // Only the bytes received so far are compared with the word's start, so a word split over chunks
  // passes until one byte differs.
  if (received_.compare(0, received_.size(), kRaiseWord, received_.size()) != 0) {
    refused_ = true;
    return false;
  }
  complete_ = received_.size() == wordLength;
  return complete_;
}

}  // namespace tavo
