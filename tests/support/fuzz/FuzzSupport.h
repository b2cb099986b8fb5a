#pragma once
// What every libFuzzer target of the project shares. The target defines
// LLVMFuzzerTestOneInput and Seeds(); this unit sets the process up once (recording
// dialogs, a fixed clock, no log file), writes the seeds when scripts/fuzz asks for them,
// gives a scratch folder for targets that need files, and stops the run on a property
// that does not hold.
#include <optional>
#include <string>
#include <vector>

#include "RecordingDialogs.h"

namespace tavo::fuzz {

// Seeds made from the tests' golden data by the same code the tests use (written into
// the folder that TAVO_FUZZ_WRITE_SEEDS names before the run; may be empty).
std::vector<std::string> Seeds();

// The recording dialogs every message goes to; emptied by BeginInput.
tRecordingDialogs& Dialogs();
// Call first in each input: forgets what the last input left (messages, scratch files).
void BeginInput();

// A folder of this process, emptied by BeginInput and removed at exit.
const std::string& ScratchDir();
std::string ScratchFile(const std::string& name);
void WriteFile(const std::string& path, const std::string& bytes);
// The file's bytes; none when there is no file (any bytes can be a file's, so no text
// stands for a missing one).
std::optional<std::string> ReadFile(const std::string& path);

// Reports a property that does not hold and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace tavo::fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::tavo::fuzz::Fail(#cond, __FILE__, __LINE__))
