/*
 * Holds a fuzz target's process-wide state: one recording-dialogs object and a scratch folder made
 * on first use, both kept in function-local statics. ScratchDir creates the folder with mkdtemp
 * and registers its removal at exit; BeginInput empties it and the recorded messages before each
 * input. LLVMFuzzerInitialize installs a fixed clock and the dialogs and turns logging off, and
 * when TAVO_FUZZ_WRITE_SEEDS is set it writes Seeds() there and exits before any input runs.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FixedClock.h"
#include "files/uLogging.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"

namespace tavo::fuzz {

namespace {

namespace fs = std::filesystem;

// Empty until ScratchDir makes the folder; RemoveScratch and BeginInput take empty to mean there
// is no folder yet.
std::string& Scratch() {
  static std::string dir;
  return dir;
}

void RemoveScratch() {
  std::error_code ec;
  // The error_code overload keeps the removal at exit from throwing.
  if (!Scratch().empty()) fs::remove_all(Scratch(), ec);
}

void WriteSeeds(const std::string& folder) {
  fs::create_directories(folder);
  const std::vector<std::string> seeds = Seeds();
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    char name[32];
    // Three-digit padding keeps names in order as they sort: seed 7 becomes "seed-007".
    std::snprintf(name, sizeof name, "seed-%03zu", i);
    WriteFile((fs::path(folder) / name).string(), seeds[i]);
  }
  std::printf("fuzz: %zu seeds written to %s\n", seeds.size(), folder.c_str());
}

}  // namespace

tRecordingDialogs& Dialogs() {
  static tRecordingDialogs dialogs;
  return dialogs;
}

const std::string& ScratchDir() {
  if (Scratch().empty()) {
    // scripts/fuzz gives a folder in memory where it can (the stores sync every change)
    // and removes it after the run, also after a crash.
    const char* given = std::getenv("TAVO_FUZZ_SCRATCH");
    const fs::path base = given && *given ? fs::path(given) : fs::temp_directory_path();
    std::string pattern = (base / "tavo-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable string passed
    // through data().
    if (::mkdtemp(pattern.data()) == nullptr) Fail("no scratch folder", __FILE__, __LINE__);
    Scratch() = pattern;
    std::atexit(RemoveScratch);
  }
  return Scratch();
}

std::string ScratchFile(const std::string& name) { return ScratchDir() + "/" + name; }

void BeginInput() {
  Dialogs().Messages.clear();
  if (Scratch().empty()) return;
  std::error_code ec;
  // Only the folder's contents go; the folder itself stays for the next input, and errors are
  // ignored.
  for (const auto& entry : fs::directory_iterator(Scratch(), ec)) fs::remove_all(entry.path(), ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One check after the write covers a file that could not be opened as well as a failed write.
  if (!out) Fail(("cannot write " + path).c_str(), __FILE__, __LINE__);
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz: property does not hold: %s (%s:%d)\n", what, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tavo::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace tavo;
  // Static so the clock outlives every input that reads it.
  static tFixedClock clock{46006.5};
  SetClock(&clock);
  SetUserDialogs(&fuzz::Dialogs());  // messages are counted, never shown
  LogEnabled = false;
  LogEcho = false;
  if (const char* folder = std::getenv("TAVO_FUZZ_WRITE_SEEDS")) {
    fuzz::WriteSeeds(folder);
    std::exit(0);
  }
  return 0;
}
