#pragma once
// Starting and waiting for programs, the process list (/proc) and memory figures.
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// Starts Program with Args (never through a shell) and waits without a time limit.
// The exit code; -1 when the program cannot be started or does not end normally.
std::int32_t RunProgramAndWait(const std::string& program, const std::vector<std::string>& args);

struct tProcessEntry {
  std::string ExePath;  // target of /proc/<pid>/exe; empty when it cannot be read
  std::string Argv0;    // first entry of /proc/<pid>/cmdline
};
// Snapshot of the running processes; false when /proc cannot be read.
bool ListProcesses(std::vector<tProcessEntry>& list);

// Resident size of this process in bytes; raises std::system_error when unreadable.
std::uint64_t ResidentSetBytes();
// Bytes the heap has handed out (mallinfo2).
std::uint64_t HeapBytesInUse();

// The CPUs this process may run on: the calling thread's affinity mask (taskset, a cpuset),
// bounded by the CPU quota of its control group (a container's CPU limit); at least 1.
int UsableCpuCount();
// The CPUs a cgroup v2 "cpu.max" text ("QUOTA PERIOD") allows, rounded up; 0 for no limit
// ("max ...") or a text that is not of that form.
int CpuQuotaCpus(const std::string& cpuMax);

}  // namespace tavo
