// The machine's memory figures that memory shares are computed from.
#pragma once

#include <cstdint>

namespace zemra::platform {

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;          // bytes of physical memory the process can use
  std::uint64_t availableAddressSpace = 0;  // bytes of address space the process has left
};

// The physical memory that a share of it is taken of: all of it for a 64-bit process; for a
// 32-bit one no more than its whole address space, which is all that such a process (and the
// JVM in it) can ever reserve.
constexpr std::uint64_t usablePhysicalMemory(std::uint64_t physical, std::uint64_t addressSpace,
                                             int processBits) {
  return processBits < 64 && addressSpace < physical ? addressSpace : physical;
}

// Windows: GlobalMemoryStatusEx, the physical memory as usablePhysicalMemory gives it. POSIX:
// physical memory from sysinfo; the address space is the RLIMIT_AS limit, or without one the user
// address-space size, less what the process already uses.
MemoryStatus readMemoryStatus();

}  // namespace zemra::platform
