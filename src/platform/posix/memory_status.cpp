#include "platform/memory_status.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/control_group.h"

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

// What the files of the system that describe control groups may hold: a line for each
// hierarchy, a line for each mount (thousands on a host of many containers), a number.
constexpr std::size_t kProcessGroupsLimit = std::size_t{64} << 10;
constexpr std::size_t kMountInfoLimit = std::size_t{4} << 20;
constexpr std::size_t kLimitFileLimit = 64;

std::optional<std::string> limitFileText(const std::string& path) {
  std::string text;
  SystemError error;
  if (!readWholeFile(path, kLimitFileLimit, text, error)) return std::nullopt;
  return text;
}

// The smallest memory limit below the physical memory of the process's control group and
// those above it; none where the system's files cannot be read.
std::optional<std::uint64_t> controlGroupLimit(std::uint64_t physicalMemory) {
  std::string processGroups;
  std::string mountInfo;
  SystemError error;
  if (!readWholeFile("/proc/self/cgroup", kProcessGroupsLimit, processGroups, error) ||
      !readWholeFile("/proc/self/mountinfo", kMountInfoLimit, mountInfo, error)) {
    return std::nullopt;
  }
  return controlGroupMemoryLimit(processGroups, mountInfo, physicalMemory, limitFileText);
}

}  // namespace

MemoryStatus readMemoryStatus() {
  std::uint64_t physical = 0;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) physical = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
  std::uint64_t addressSpace = userAddressSpaceSize();
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    addressSpace = static_cast<std::uint64_t>(limit.rlim_cur);
  }
  const std::uint64_t used = addressSpaceInUse();
  constexpr int kProcessBits = static_cast<int>(sizeof(void*) * 8);
  return memoryStatusOf(physical, addressSpace, addressSpace > used ? addressSpace - used : 0,
                        kProcessBits, controlGroupLimit(physical), MemoryBasis::ControlGroup);
}

}  // namespace zemra::platform
