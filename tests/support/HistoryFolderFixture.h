#pragma once
// Folders of history files for the catalogue, favourites and history-dialog tests: small
// made-up games and the real draws of the shared test data, written by the tests' writer.
#include <chrono>
#include <filesystem>
#include <string>

#include "CvhTestEncoder.h"
#include "TestSupport.h"

namespace tavo::test {

// Abbreviations with a multi-state game of two other states and a multi-country one.
inline constexpr char kFolderAbbrev[] =
    "ny=New York\nnj=New Jersey\npa=Pennsylvania\nca=California\nfl=Florida\n"
    "can=Canada\nfra=France\ngbr=United Kingdom\n"
    "pb=Multi-State Powerball;ny,nj\n"
    "ts=Tri-State;nj\n";

// Puts the abbreviations above where the abbreviations object finds its shared copy.
inline void InstallFolderAbbrev(const std::filesystem::path& docsDir) {
  std::filesystem::create_directories(docsDir / "corvanta");
  WriteFileBytes(docsDir / "corvanta" / "abbrev.dat", kFolderAbbrev);
}

// A made-up game of DrawSize numbers of Field with Draws draws, the last on 2024-03-(draws).
inline tCvhGame SmallGame(const std::string& name, int drawSize, int field, int draws = 3, int mainCount = 0,
                          bool dead = false) {
  tCvhGame g;
  g.Name = name;
  g.DrawSize = drawSize;
  g.MainCount = mainCount ? mainCount : drawSize;
  g.Dead = dead;
  g.Pools.push_back({PackDate(2000, 1, 1), static_cast<std::uint8_t>(field), 0});
  for (int i = 0; i < draws; ++i) {
    tCvhDraw d;
    d.Date = PackDate(2024, 3, 1 + i);
    for (int k = 0; k < g.MainCount; ++k) d.Main.push_back(static_cast<std::uint8_t>(1 + (i + k) % field));
    g.Draws.push_back(d);
  }
  return g;
}

inline void WriteGame(const std::filesystem::path& path, const tCvhGame& game, int version = 2) {
  tCvhEncodeOptions options;
  options.Version = version;
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, EncodeCvh(game, options));
}

// The real draws, encoded once per test program.
inline const std::string& Canada649Bytes() {
  static const std::string bytes = EncodeCvh(Canada649Game(TestDataDir()), {});
  return bytes;
}
inline const std::string& PowerballBytes() {
  static const std::string bytes = EncodeCvh(PowerballGame(TestDataDir()), {});
  return bytes;
}

// Sets a file's modification time to a fixed moment plus some seconds (a time stamp the
// catalogue sees as new when the seconds differ by 2 or more).
inline void SetFileTime(const std::filesystem::path& path, int seconds) {
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds{1710000000 + seconds}};  // March 2024
  std::filesystem::last_write_time(path, time_point_cast<std::filesystem::file_time_type::duration>(file_clock::from_sys(moment)));
}

}  // namespace tavo::test
