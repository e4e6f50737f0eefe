#include "platform/memory_status.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "platform/file_system.h"

namespace zemra::platform {
namespace {

// The size of the user part of the address space where no limit is set.
std::uint64_t userAddressSpaceSize() {
#if defined(__x86_64__)
  return std::uint64_t{1} << 47;
#elif defined(__aarch64__)
  return std::uint64_t{1} << 48;
#else
  return std::uint64_t{3} << 30;
#endif
}

// The first number of /proc/self/statm: the pages of the whole address space.
std::uint64_t addressSpaceInUse() {
  std::string statm;
  SystemError error;
  std::uint64_t pages = 0;
  if (readFileStart("/proc/self/statm", 64, statm, error)) {
    std::from_chars(statm.data(), statm.data() + statm.size(), pages);
  }
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryStatus readMemoryStatus() {
  MemoryStatus status;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    status.totalPhysical = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
  }
  std::uint64_t limit = userAddressSpaceSize();
  struct rlimit addressSpace {};
  if (getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
    limit = static_cast<std::uint64_t>(addressSpace.rlim_cur);
  }
  const std::uint64_t used = addressSpaceInUse();
  status.availableAddressSpace = limit > used ? limit - used : 0;
  return status;
}

}  // namespace zemra::platform
