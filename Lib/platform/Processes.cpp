#include "platform/Processes.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tavo {

namespace {
QString ToLocal(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

std::int32_t RunProgramAndWait(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return -1;
  QStringList list;
  for (const auto& a : args) list << ToLocal(a);
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.start(ToLocal(program), list);
  if (!process.waitForStarted(-1)) return -1;
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

bool ListProcesses(std::vector<tProcessEntry>& list) {
  list.clear();
  DIR* dir = opendir("/proc");
  if (!dir) return false;
  while (dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    bool numeric = *name != '\0';
    for (const char* p = name; *p && numeric; ++p) numeric = *p >= '0' && *p <= '9';
    if (!numeric) continue;
    const std::string base = std::string("/proc/") + name;
    tProcessEntry entry;
    char buf[4096];
    const ssize_t n = readlink((base + "/exe").c_str(), buf, sizeof buf);
    if (n > 0) {
      entry.ExePath.assign(buf, static_cast<size_t>(n));
      const std::string deleted = " (deleted)";
      if (entry.ExePath.size() > deleted.size() &&
          entry.ExePath.compare(entry.ExePath.size() - deleted.size(), deleted.size(), deleted) == 0)
        entry.ExePath.resize(entry.ExePath.size() - deleted.size());
    }
    std::ifstream in(base + "/cmdline", std::ios::binary);
    std::getline(in, entry.Argv0, '\0');
    if (entry.ExePath.empty() && entry.Argv0.empty()) continue;  // gone, or a kernel thread
    list.push_back(std::move(entry));
  }
  closedir(dir);
  return true;
}

std::uint64_t ResidentSetBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) throw std::system_error(errno, std::generic_category(), "ProcessWorkingSet");
  unsigned long long size = 0, resident = 0;
  const int got = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  if (got != 2) throw std::system_error(EIO, std::generic_category(), "ProcessWorkingSet");
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t HeapBytesInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<std::uint64_t>(mi.uordblks) + static_cast<std::uint64_t>(mi.hblkhd);
}

}  // namespace tavo
