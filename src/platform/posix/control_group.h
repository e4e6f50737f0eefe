// The memory limit of the Linux control group that the process runs in, found as the JVM
// finds it: the process's group in /proc/self/cgroup, where its hierarchy is mounted in
// /proc/self/mountinfo, and the limit files of the group and of each group above it. Pure
// functions of those texts; the limit files come through a reader.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemra::platform {

// The folders of the groups whose memory limits hold for the process: its own group's first,
// then each group above it, up to the folder where the hierarchy is mounted; and the name of
// the file in each that holds the group's limit.
struct MemoryLimitFolders {
  std::vector<std::string> folders;
  std::string limitFile;  // "memory.limit_in_bytes" (version 1) or "memory.max" (version 2)
};

// The folders from the texts of /proc/self/cgroup and /proc/self/mountinfo. The memory
// controller's line of version 1 names the group, else the line "0::" of version 2; the mount
// is a "cgroup" file system with the "memory" option or a "cgroup2" one, the one below
// /sys/fs/cgroup where there are several. A mount of a group below the hierarchy's top (a
// container's) shows the groups below that one, and its folder is that group's; a group
// outside what the mount shows, or one named with "..", leaves the mount's folder alone. None
// when a text names no group or no mount.
std::optional<MemoryLimitFolders> memoryLimitFolders(std::string_view processGroups,
                                                     std::string_view mountInfo);

// The text of a file, or none when it cannot be read.
using ControlGroupFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// The smallest limit of the folders' limit files that is below `physicalMemory`, as the JVM
// takes it. A file holds a limit when its text is a number of bytes, a line end after it or
// not; "max", any other text, a number not below the physical memory (the "no limit" of
// version 1 is one) and a file that cannot be read hold none.
std::optional<std::uint64_t> controlGroupMemoryLimit(std::string_view processGroups,
                                                     std::string_view mountInfo,
                                                     std::uint64_t physicalMemory,
                                                     const ControlGroupFileReader& read);

}  // namespace zemra::platform
