// Build tool: writes one ".cvh" history file per game of the real draw lists (data/draws/)
// into a folder, and a Qt resource list naming them, so the program can carry them.
//   tavo_make_histories <data folder> <output folder> <qrc file>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "CvhTestEncoder.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Written beside and renamed, so a stopped build leaves no half file behind.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <data folder> <output folder> <qrc file>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path data = argv[1];
  const std::filesystem::path out = argv[2];
  try {
    std::filesystem::create_directories(out);
    std::string qrc = "<RCC>\n  <qresource prefix=\"/histories\">\n";
    for (const tavo::test::tDefaultHistory& h : tavo::test::DefaultHistories(data)) {
      std::size_t kept = 0;
      const std::string file = tavo::test::EncodeCvhFile(h.Game, &kept);
      const std::string name = h.BaseName + ".cvh";
      if (!WriteFile(out / name, file)) {
        std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
        return 1;
      }
      std::printf("%s: %s, %zu of %zu draws\n", name.c_str(), h.Game.Name.c_str(), kept, h.Game.Draws.size());
      qrc += "    <file alias=\"" + name + "\">" + (out / name).string() + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    if (!WriteFile(argv[3], qrc)) {
      std::fprintf(stderr, "cannot write %s\n", argv[3]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
