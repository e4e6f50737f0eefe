// The machine's memory figures that memory shares are computed from.
#pragma once

#include <cstdint>

namespace zemra::platform {

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;          // bytes of physical memory
  std::uint64_t availableAddressSpace = 0;  // bytes of address space the process has left
};

// Windows: GlobalMemoryStatusEx. POSIX: physical memory from sysinfo; the address space is
// the RLIMIT_AS limit, or without one the user address-space size, less what the process
// already uses.
MemoryStatus readMemoryStatus();

}  // namespace zemra::platform
