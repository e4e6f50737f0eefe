#include "platform/memory_status.h"

#include <windows.h>

namespace zemra::platform {
namespace {

// The memory limit of the job object that the process runs in. Without a handle the call
// asks about the process's own job (the innermost, where jobs are nested); it fails, or sets
// no limit, for a process in none.
std::optional<std::uint64_t> jobObjectLimit() {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job,
                                 nullptr)) {
    return std::nullopt;
  }
  const DWORD flags = job.BasicLimitInformation.LimitFlags;
  return jobMemoryLimit((flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0, job.ProcessMemoryLimit,
                        (flags & JOB_OBJECT_LIMIT_JOB_MEMORY) != 0, job.JobMemoryLimit);
}

}  // namespace

MemoryStatus readMemoryStatus() {
  // The extended call: the older one cannot report more than 4 GiB to a 32-bit process.
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  if (!GlobalMemoryStatusEx(&memory)) return MemoryStatus{};
  constexpr int kProcessBits = static_cast<int>(sizeof(void*) * 8);
  return memoryStatusOf(memory.ullTotalPhys, memory.ullTotalVirtual, memory.ullAvailVirtual,
                        kProcessBits, jobObjectLimit(), MemoryBasis::JobObject);
}

}  // namespace zemra::platform
