/*
 * Finds the memory limit of the process's control group from the texts of /proc/self/cgroup and
 * /proc/self/mountinfo. `processGroupOf` picks the group: a version-1 hierarchy with the memory
 * controller wins, and otherwise the unified version-2 one. `mountOf` finds where that hierarchy
 * is mounted. `memoryLimitFolders` maps the group onto that mount and lists its folder and the
 * folder of each group above it. `controlGroupMemoryLimit` reads each limit file through the
 * caller's reader and keeps the smallest.
 */
#include "platform/posix/control_group.h"

#include <charconv>

#include "platform/text.h"

namespace zemra::platform {
namespace {

constexpr std::string_view kVersion1LimitFile = "memory.limit_in_bytes";
constexpr std::string_view kVersion2LimitFile = "memory.max";

// The process's group in the hierarchy that holds the memory controller.
struct ProcessGroup {
  std::string path;
  bool version2 = false;
};

// Only whole entries count: "cpu,memory" has "memory", "memory_x" does not.
bool listHas(std::string_view list, std::string_view wanted) {
  for (const std::string& entry : splitText(list, ",")) {
    if (entry == wanted) return true;
  }
  return false;
}

// A line of /proc/self/cgroup is "<hierarchy>:<controllers>:<path>"; the path may hold colons.
std::optional<ProcessGroup> processGroupOf(std::string_view processGroups) {
  // A memory line returns at once, even after a unified line, so a version-1 memory hierarchy
  // beats the unified one; only the first unified line is kept.
  std::optional<ProcessGroup> unified;
  for (const std::string& line : splitText(processGroups, "\n")) {
    const std::size_t first = line.find(':');
    // A line without a first colon keeps `second` at npos and is skipped.
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string_view hierarchy = std::string_view(line).substr(0, first);
    const std::string_view controllers =
        std::string_view(line).substr(first + 1, second - first - 1);
    // Everything after the second colon is the path, colons and all.
    std::string path = line.substr(second + 1);
    if (listHas(controllers, "memory")) return ProcessGroup{std::move(path), false};
    if (hierarchy == "0" && controllers.empty() && !unified) {
      unified = ProcessGroup{std::move(path), true};
    }
  }
  return unified;
}

// A field of /proc/self/mountinfo with the kernel's escapes ("\040" for a blank) undone.
std::string unescapedField(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto octal = [&field](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
    // `i + 3 < size` makes sure that three digits follow: "a\040b" becomes "a b", and a backslash
    // without them stays as it is.
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

struct Mount {
  std::string root;   // the group of the hierarchy that the mount shows as its top
  std::string point;  // the folder it is mounted on
};

// A line of /proc/self/mountinfo: "<id> <parent> <device> <root> <mount point> <options>
// [<optional fields>...] - <type> <source> <super options>".
std::optional<Mount> hierarchyMountOf(const std::string& line, bool version2) {
  const std::vector<std::string> fields = splitText(line, " ");
  // The first six fields are fixed, so the search for "-" starts at the optional fields.
  std::size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  // The type, source and super options must follow "-"; a shorter line is no mount.
  if (separator + 3 >= fields.size()) return std::nullopt;
  const std::string& type = fields[separator + 1];
  const bool wanted =
      version2 ? type == "cgroup2" : type == "cgroup" && listHas(fields[separator + 3], "memory");
  if (!wanted) return std::nullopt;
  return Mount{unescapedField(fields[3]), unescapedField(fields[4])};
}

std::optional<Mount> mountOf(std::string_view mountInfo, bool version2) {
  std::optional<Mount> found;
  for (const std::string& line : splitText(mountInfo, "\n")) {
    std::optional<Mount> mount = hierarchyMountOf(line, version2);
    if (!mount) continue;
    // `rfind(..., 0) == 0` tests for a prefix. A mount under /sys/fs/cgroup is taken at once;
    // otherwise the first match is kept.
    if (mount->point.rfind("/sys/fs/cgroup", 0) == 0) return mount;
    if (!found) found = std::move(mount);
  }
  return found;
}

bool namesParent(std::string_view path) {
  for (const std::string& part : splitText(path, "/")) {
    if (part == "..") return true;
  }
  return false;
}

// The process's group as a path below the mount's top, "/" for the top itself.
std::string pathBelowMount(const std::string& path, const std::string& root) {
  // A path with ".." lies outside what the mount shows, so the mount's top is used.
  if (namesParent(path)) return "/";
  if (root == "/") return path;
  // The root must be followed by "/": root "/a" matches "/a/b", giving "/b", but not "/ab".
  if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/') {
    return path.substr(root.size());
  }
  return "/";
}

std::string folderOf(const std::string& mountPoint, const std::string& below) {
  if (below == "/") return mountPoint;
  const bool separatorEnds = !mountPoint.empty() && mountPoint.back() == '/';
  // A final "/" on the mount point is dropped first: "/sys/fs/cgroup/" and "/x" give
  // "/sys/fs/cgroup/x".
  return (separatorEnds ? mountPoint.substr(0, mountPoint.size() - 1) : mountPoint) + below;
}

// The number of bytes a limit file's text holds, or none.
std::optional<std::uint64_t> limitOf(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::uint64_t bytes = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, bytes);
  // Empty text, an overflowing number or anything after the digits (such as "max") gives none.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<MemoryLimitFolders> memoryLimitFolders(std::string_view processGroups,
                                                     std::string_view mountInfo) {
  const std::optional<ProcessGroup> group = processGroupOf(processGroups);
  if (!group || group->path.empty() || group->path.front() != '/') return std::nullopt;
  const std::optional<Mount> mount = mountOf(mountInfo, group->version2);
  if (!mount || mount->point.empty()) return std::nullopt;
  MemoryLimitFolders limits;
  limits.limitFile = group->version2 ? kVersion2LimitFile : kVersion1LimitFile;
  std::string below = pathBelowMount(group->path, mount->root);
  while (true) {
    limits.folders.push_back(folderOf(mount->point, below));
    if (below == "/") break;
    const std::size_t last = below.rfind('/');
    // "/a/b" gives "/a" and then "/", so the list ends with the mount's top folder.
    below = last == 0 ? "/" : below.substr(0, last);
  }
  return limits;
}

std::optional<std::uint64_t> controlGroupMemoryLimit(std::string_view processGroups,
                                                     std::string_view mountInfo,
                                                     std::uint64_t physicalMemory,
                                                     const ControlGroupFileReader& read) {
  const std::optional<MemoryLimitFolders> limits = memoryLimitFolders(processGroups, mountInfo);
  if (!limits) return std::nullopt;
  std::optional<std::uint64_t> smallest;
  for (const std::string& folder : limits->folders) {
    const std::optional<std::string> text = read(folder + "/" + limits->limitFile);
    const std::optional<std::uint64_t> limit = text ? limitOf(*text) : std::nullopt;
    // An unreadable or unparsable file is skipped, and a limit no smaller than the physical memory
    // counts as none.
    if (limit && *limit < physicalMemory && (!smallest || *limit < *smallest)) smallest = limit;
  }
  return smallest;
}

}  // namespace zemra::platform
