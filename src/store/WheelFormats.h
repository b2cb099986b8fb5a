#pragma once
// The wheel formats that come in from outside, the one rule of validity of each, and the
// paths that read them. Each path registers itself beside its own code, so that one table
// of cases can hold every path to the rule of the format it reads.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

enum class tWheelFormat {
  SingleWheel,  // a ".bsw" file or a stream: one wheel stream from the first byte
  SavedWheels,  // the saved-wheels file and its backups
};

const char* WheelFormatName(tWheelFormat format);

// The format's one rule for the bytes of a whole file: true when they can be used; else
// false with the reason.
bool WheelFormatAccepts(tWheelFormat format, std::string_view bytes, std::string& reason);

struct tWheelFileReader {
  tWheelFormat Format;
  const char* Path;  // what reads it
  // Makes a file of Bytes named Name in a folder of the caller's; its path.
  using tMakeFile = std::function<std::string(const std::string& name, const std::string& bytes)>;
  // Reads Bytes as that path does (from a file MakeFile makes of them, where the path
  // reads a file); true when it takes them.
  std::function<bool(const std::string& bytes, const tMakeFile& makeFile)> Read;
};

// Every reader registered.
const std::vector<tWheelFileReader>& WheelFileReaders();

// Registers a reader: a static object beside the reader's code.
struct tWheelFileReaderEntry {
  explicit tWheelFileReaderEntry(tWheelFileReader reader);
};

}  // namespace tavo
