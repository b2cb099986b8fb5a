/*
 * Keeps the argument list in one process-wide vector. SetCommandLine or SetCommandLineArgs fill
 * it. Without either, the first read loads /proc/self/cmdline. Readers skip entry 0, the program
 * itself.
 */
#include "platform/CommandLine.h"

#include <fstream>
#include <iterator>

namespace tavo {

namespace {

std::vector<std::string>& Entries() {
  static std::vector<std::string> entries;
  return entries;
}
bool g_set = false;

void LoadFromProc() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  // Reads the whole file in binary mode, keeping the NUL separators.
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> entries;
  std::string cur;
  for (char c : all) {
    if (c == '\0') {
      entries.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // A last argument without a trailing NUL is still kept.
  if (!cur.empty()) entries.push_back(cur);
  Entries() = entries;
  g_set = true;
}

const std::vector<std::string>& Current() {
  // Loads only once; a later SetCommandLine replaces what was loaded.
  if (!g_set) LoadFromProc();
  return Entries();
}

// Folds only A to Z; other bytes compare exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> entries;
  // A null argv entry becomes an empty string.
  for (int i = 0; i < argc; ++i) entries.emplace_back(argv[i] ? argv[i] : "");
  SetCommandLineArgs(entries);
}

void SetCommandLineArgs(const std::vector<std::string>& argvEntries) {
  Entries() = argvEntries;
  g_set = true;
}

std::vector<std::string> CommandLineArgs() {
  const auto& all = Current();
  // Empty when there is only the program's path, or nothing at all.
  if (all.size() <= 1) return {};
  return std::vector<std::string>(all.begin() + 1, all.end());
}

std::string CommandLineText() {
  std::string text;
  for (const auto& a : CommandLineArgs()) {
    if (!text.empty()) text += ' ';
    text += a;
  }
  return text;
}

bool HasCommandLineSwitch(std::string_view name) {
  for (const auto& a : CommandLineArgs()) {
    // Different lengths can never match, so the byte loop is skipped.
    if (a.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < a.size() && same; ++i) same = LowerAscii(a[i]) == LowerAscii(name[i]);
    if (same) return true;
  }
  return false;
}

}  // namespace tavo
