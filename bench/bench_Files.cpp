// Cost of one log line and of loading and writing a settings file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/cnfigini.h"
#include "files/uLogging.h"

namespace {

// mkdtemp replaces the trailing XXXXXX in place and creates the folder, so tmpl holds the real
// path afterwards; a failure aborts the run rather than letting it write to an unknown place.
std::string TempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavo-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

void BM_LogLine(benchmark::State& state) {
  const std::string dir = TempFolder();
  // Logging is set up with a path inside the temporary folder, so whatever it writes is removed
  // with that folder.
  tavo::InitLog(dir + "/bench.ini", true);
  for (auto _ : state) tavo::LogFmt("Bench.line(%d) ", {42});
  // Logging is switched off before the folder is deleted, so later benchmarks in the process don't
  // log into a removed location.
  tavo::LogEnabled = false;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogLine);

void BM_ConfigLoadAndSave(benchmark::State& state) {
  const std::string dir = TempFolder();
  const std::string file = dir + "/bench.ini";
  {
    // Built once before timing: 50 sections of 20 keys give 1,000 entries, so each iteration loads
    // and saves a file of that size.
    tavo::tConfig c(file);
    for (int s = 0; s < 50; ++s)
      for (int k = 0; k < 20; ++k) c.WriteString("Section" + std::to_string(s), "Key" + std::to_string(k), "value " + std::to_string(k));
    c.Save();
  }
  for (auto _ : state) {
    tavo::tConfig c(file);
    c.WriteStringDef("Section49", "Key19", "changed", "");
    benchmark::DoNotOptimize(c.Save());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConfigLoadAndSave);

}  // namespace
