#pragma once
// The progress window of a download from the maker's site, seen from the logic. The
// windows layer installs a factory for its window; without one a window-less stand-in
// follows the positions and never cancels.
#include <cstdint>
#include <memory>
#include <string>

namespace tavo {

class tDownloadProgress {
 public:
  virtual ~tDownloadProgress() = default;
  virtual void Prepare(const std::string& title, const std::string& fileName, std::int32_t total) = 0;
  virtual void ApplyColours() {}
  // Shows the window; nothing but it takes input while the download runs.
  virtual void ShowProgress() {}
  // Lets window messages through.
  virtual void ProcessMessages() {}
  virtual void SetPosition(std::int32_t bytes) = 0;
  virtual bool IsCancelled() const = 0;
};

using tDownloadProgressFactory = std::unique_ptr<tDownloadProgress> (*)();
// nullptr restores the window-less stand-in.
void SetDownloadProgressFactory(tDownloadProgressFactory factory);
std::unique_ptr<tDownloadProgress> CreateDownloadProgress();

}  // namespace tavo
