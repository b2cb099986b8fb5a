/*
 * Gathers what the program needs from the process layer: it runs a program to its end through
 * QProcess, lists /proc entries by executable and first argument, reads this process's memory
 * figures and counts the CPUs it may use. UsableCpuCount starts from the affinity mask, with the
 * hardware count as a fallback. It then lowers that to the tightest cgroup v2 quota, which
 * CgroupQuotaCpus finds by walking the group upward and parsing each cpu.max with CpuQuotaCpus.
 */
#include "platform/Processes.h"

#include <dirent.h>
#include <sched.h>
#include <malloc.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <system_error>

namespace tavo {

namespace {
QString ToLocal(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }

// CPUs in the calling thread's affinity mask; 0 when it cannot be read.
int AffinityCpus() {
  // The mask grows until it holds every CPU the kernel knows.
  for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(static_cast<size_t>(cpus));
    if (!set) return 0;
    const size_t size = CPU_ALLOC_SIZE(static_cast<size_t>(cpus));
    const bool got = sched_getaffinity(0, size, set) == 0;
    const int count = got ? CPU_COUNT_S(size, set) : 0;
    // errno is kept before CPU_FREE can change it. EINVAL means the mask is smaller than the
    // kernel's CPU count, so the loop doubles it (1024, 2048, ...) up to 1048576, while any other
    // error gives 0.
    const int error = errno;
    CPU_FREE(set);
    if (got) return count;
    if (error != EINVAL) return 0;
  }
  return 0;
}

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The tightest CPU quota of this process's cgroup v2 group and the groups above it (a
// limit set on a parent holds for its children); 0 for none.
int CgroupQuotaCpus() {
  std::ifstream in("/proc/self/cgroup");
  std::string line, group;
  while (std::getline(in, line))
    if (line.rfind("0::", 0) == 0) group = line.substr(3);
  // The last "0::" line names the v2 group. A group that is missing, not absolute or holding ".."
  // would lead outside /sys/fs/cgroup, so it counts as no quota.
  if (group.empty() || group[0] != '/' || group.find("..") != std::string::npos) return 0;
  int tightest = 0;
  for (;;) {
    // Walks up one level at a time: "/a/b" reads /sys/fs/cgroup/a/b/cpu.max, then /a, then the
    // root's own cpu.max, keeping the smallest positive count.
    const int cpus = CpuQuotaCpus(FirstLine("/sys/fs/cgroup" + (group == "/" ? std::string() : group) + "/cpu.max"));
    if (cpus > 0 && (tightest == 0 || cpus < tightest)) tightest = cpus;
    if (group == "/") break;
    const size_t slash = group.rfind('/');
    group = slash == 0 ? "/" : group.substr(0, slash);
  }
  return tightest;
}
}  // namespace

std::int32_t RunProgramAndWait(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return -1;
  QStringList list;
  for (const auto& a : args) list << ToLocal(a);
  QProcess process;
  // The child's output and input go straight to this process's own channels, so nothing is
  // buffered here while it runs.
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
      // The kernel appends " (deleted)" to the link of a binary removed since it started; dropping
      // it gives the path it ran from.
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
  // The second statm field is resident pages, so 2500 pages with a 4096-byte page size give
  // 10240000 bytes.
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t HeapBytesInUse() {
  const struct mallinfo2 mi = mallinfo2();
  // uordblks counts bytes in use in malloc's arenas and hblkhd bytes in blocks it mapped
  // separately, so the sum covers both kinds of allocation.
  return static_cast<std::uint64_t>(mi.uordblks) + static_cast<std::uint64_t>(mi.hblkhd);
}

int CpuQuotaCpus(const std::string& cpuMax) {
  std::istringstream in(cpuMax);
  std::string quotaText;
  long long period = 0;
  if (!(in >> quotaText >> period) || period <= 0 || quotaText == "max") return 0;
  long long quota = 0;
  try {
    size_t used = 0;
    quota = std::stoll(quotaText, &used);
    if (used != quotaText.size()) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  if (quota <= 0) return 0;
  // Rounds up: "150000 100000" gives 1 with 50000 left over, so 2 CPUs. The cap keeps a huge quota
  // inside int.
  const long long cpus = quota / period + (quota % period != 0 ? 1 : 0);
  return static_cast<int>(std::min<long long>(cpus, 1 << 20));
}

int UsableCpuCount() {
  int cpus = AffinityCpus();
  if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
  // A quota tighter than the mask wins: 8 CPUs in the mask with cpu.max "200000 100000" give 2.
  if (const int quota = CgroupQuotaCpus(); quota > 0 && (cpus <= 0 || quota < cpus)) cpus = quota;
  return std::max(cpus, 1);
}

}  // namespace tavo
