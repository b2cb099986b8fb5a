#pragma once
// A file that is swapped for something that is no plain file at the moment a reader or a
// writer has looked at its name and is about to open what it names (the file layer's open
// seam), and a count of the opens of what was swapped in: a reader that opens only what
// it looked at never opens it.
#include <string>

namespace tavo::test {

class tSwappedFile {
 public:
  enum class tKind { Fifo, Device };
  // Prepares a FIFO or a device (a copy of /dev/zero) beside Path, to take Path's place
  // the first time the file that has the name now (or, when none has it yet, the first
  // file opened by that name) is about to be opened through it.
  tSwappedFile(const std::string& path, tKind kind);
  ~tSwappedFile();
  tSwappedFile(const tSwappedFile&) = delete;
  tSwappedFile& operator=(const tSwappedFile&) = delete;

  // False when the stand-in could not be made (no device nodes here).
  bool Ready() const { return watch_ >= 0; }
  // The stand-in took the file's place.
  bool Swapped() const;
  // How often the stand-in was opened so far.
  int Opens();

 private:
  std::string path_;
  std::string standIn_;
  int inotify_ = -1;
  int watch_ = -1;
  int opens_ = 0;
};

}  // namespace tavo::test
