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
  // Reads File as that path does, with Scratch a folder of its own for any other file it
  // needs; true when it takes what File holds.
  std::function<bool(const std::string& file, const std::string& scratch)> Read;
};

// Every reader registered.
const std::vector<tWheelFileReader>& WheelFileReaders();

// Registers a reader: a static object beside the reader's code.
struct tWheelFileReaderEntry {
  explicit tWheelFileReaderEntry(tWheelFileReader reader);
};

}  // namespace tavo
