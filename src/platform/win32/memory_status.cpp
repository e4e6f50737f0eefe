#include "platform/memory_status.h"

#include <windows.h>

namespace zemra::platform {

MemoryStatus readMemoryStatus() {
  // The extended call: the older one cannot report more than 4 GiB to a 32-bit process.
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  MemoryStatus status;
  if (GlobalMemoryStatusEx(&memory)) {
    constexpr int kProcessBits = static_cast<int>(sizeof(void*) * 8);
    status.totalPhysical =
        usablePhysicalMemory(memory.ullTotalPhys, memory.ullTotalVirtual, kProcessBits);
    status.availableAddressSpace = memory.ullAvailVirtual;
  }
  return status;
}

}  // namespace zemra::platform
