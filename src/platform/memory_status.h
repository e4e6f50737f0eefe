// The machine's memory figures that memory shares are computed from.
#pragma once

#include <cstdint>
#include <optional>

namespace zemra::platform {

// What sets the memory that a process can use.
enum class MemoryBasis {
  PhysicalMemory,  // the machine's physical memory
  AddressSpace,    // the whole address space of a 32-bit process, less than the physical memory
  ControlGroup,    // Linux: the memory limit of the process's control group
  JobObject,       // Windows: the memory limit of the job object the process runs in
};

struct MemoryStatus {
  std::uint64_t usableMemory = 0;           // bytes of memory the process can use
  std::uint64_t availableAddressSpace = 0;  // bytes of address space the process has left
  MemoryBasis usableMemoryBasis = MemoryBasis::PhysicalMemory;
};

// The memory figures of a process: its `physical` memory, of which a 32-bit process can use
// no more than its whole `addressSpace` (all that such a process, and the JVM in it, can ever
// reserve), nor more than `limit`, which the system sets on the process's memory
// (`limitBasis` says whose limit it is); and the address space it has left.
constexpr MemoryStatus memoryStatusOf(std::uint64_t physical, std::uint64_t addressSpace,
                                      std::uint64_t availableAddressSpace, int processBits,
                                      std::optional<std::uint64_t> limit, MemoryBasis limitBasis) {
  MemoryStatus status{physical, availableAddressSpace, MemoryBasis::PhysicalMemory};
  if (processBits < 64 && addressSpace < physical) {
    status.usableMemory = addressSpace;
    status.usableMemoryBasis = MemoryBasis::AddressSpace;
  }
  if (limit && *limit < status.usableMemory) {
    status.usableMemory = *limit;
    status.usableMemoryBasis = limitBasis;
  }
  return status;
}

// The limit of a job object on the memory of a process in it: the smaller of the limit on
// each process and the limit on all the job's processes together, of those that are set.
constexpr std::optional<std::uint64_t> jobMemoryLimit(bool processLimitSet,
                                                      std::uint64_t processLimit, bool jobLimitSet,
                                                      std::uint64_t jobLimit) {
  if (processLimitSet && jobLimitSet) return processLimit < jobLimit ? processLimit : jobLimit;
  if (processLimitSet) return processLimit;
  if (jobLimitSet) return jobLimit;
  return std::nullopt;
}

// The figures as memoryStatusOf gives them. Windows: GlobalMemoryStatusEx, and the memory
// limit of the job object that the process runs in (of the innermost, where jobs are
// nested). POSIX: physical memory from sysinfo, and the smallest memory limit of the
// process's control group and the groups above it (controlGroupMemoryLimit); the whole
// address space is the RLIMIT_AS limit, or without one the user address-space size, and what
// is left of it that less what the process already uses.
MemoryStatus readMemoryStatus();

}  // namespace zemra::platform
