/*
 * Names each wheel format, tells whether a file's bytes pass that format's validity check, and
 * keeps one process-wide list of readers. Each tWheelFileReaderEntry object appends its reader to
 * the list when constructed, and WheelFileReaders hands the whole list out.
 */
#include "store/WheelFormats.h"

#include "store/SavedWheelsFormat.h"
#include "store/uWheelStream.h"

namespace tavo {

namespace {

// A function-local static is built on first call, so entries constructed during static
// initialisation of other files always find the vector ready.
std::vector<tWheelFileReader>& Readers() {
  static std::vector<tWheelFileReader> readers;
  return readers;
}

}  // namespace

const char* WheelFormatName(tWheelFormat format) {
  switch (format) {
    case tWheelFormat::SingleWheel: return "single-wheel file";
    case tWheelFormat::SavedWheels: return "saved-wheels file";
  }
  // Reached only for a value outside the enum's named cases.
  return "?";
}

bool WheelFormatAccepts(tWheelFormat format, std::string_view bytes, std::string& reason) {
  switch (format) {
    case tWheelFormat::SingleWheel: {
      tWheelStreamData data;
      std::size_t used = 0;
      return DecodeWheelStream(bytes, data, used, reason);
    }
    case tWheelFormat::SavedWheels: return ValidateSavedWheelsBytes(bytes, reason);
  }
  reason = "no such format";
  return false;
}

const std::vector<tWheelFileReader>& WheelFileReaders() { return Readers(); }

tWheelFileReaderEntry::tWheelFileReaderEntry(tWheelFileReader reader) { Readers().push_back(std::move(reader)); }

}  // namespace tavo
