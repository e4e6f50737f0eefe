// The memory limit of the process's control group: which folders hold limits for it, as the
// texts of /proc/self/cgroup and /proc/self/mountinfo say, and which of their limits counts.
#include "platform/posix/control_group.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zemra {
namespace {

// 2^30 = 1073741824, the byte count written in the limit files below.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// A host with version 1 hierarchies and the unified one beside them (the memory controller is
// version 1's), and a host with version 2 alone.
constexpr const char* kHybridGroups =
    "9:name=systemd:/\n4:memory:/process_api/c91e\n3:cpuset:/\n1:cpu:/\n0::/\n";
// Fields follow the /proc/self/mountinfo layout: the fourth is the mount's root inside the
// hierarchy, the fifth is the mount point, and after " - " come the type, the source and the super
// options. For version 1 the super options name the controllers, here "memory".
constexpr const char* kHybridMounts =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "32 31 0:29 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "35 31 0:32 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
    "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
// Version 2 lines have hierarchy 0 and an empty controller field.
constexpr const char* kUnifiedGroups = "0::/user.slice/app.service\n";
constexpr const char* kUnifiedMounts =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 0:26 / /sys/fs/cgroup rw,nosuid,nodev shared:4 master:1 - cgroup2 cgroup2 "
    "rw,nsdelegate\n";
// A container's mounts show its own group as their top.
constexpr const char* kContainerMounts =
    "219 214 0:29 /docker/abc /sys/fs/cgroup/memory ro,nosuid master:9 - cgroup cgroup "
    "rw,memory\n";

// One input pair for memoryLimitFolders with its expected result. folders runs from the process's
// own group up to the mount point.
struct FoldersCase {
  const char* name;
  const char* processGroups;
  const char* mountInfo;
  std::vector<std::string> folders;  // none expected when empty
  // The name of the limit file inside each folder; it is compared only when folders are expected.
  const char* limitFile;
};

class LimitFolders : public ::testing::TestWithParam<FoldersCase> {};

TEST_P(LimitFolders, AreTheProcessGroupAndEachAboveItInTheMount) {
  const FoldersCase& c = GetParam();
  const std::optional<platform::MemoryLimitFolders> found =
      platform::memoryLimitFolders(c.processGroups, c.mountInfo);
  // The streamed folder is read only when the expectation fails, that is, when found holds a
  // value.
  if (c.folders.empty()) {
    EXPECT_FALSE(found.has_value()) << found->folders.front();
    return;
  }
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->folders, c.folders);
  EXPECT_EQ(found->limitFile, c.limitFile);
}

// The limit file's name under version 1 and under version 2.
constexpr const char* kV1 = "memory.limit_in_bytes";
constexpr const char* kV2 = "memory.max";

// A folder is the mount point joined with the group path, minus the mount's root. For example,
// "/docker/abc/sub/leaf" under a mount whose root is "/docker/abc" gives .../memory/sub/leaf,
// .../memory/sub and .../memory. A group not under the mount's root (including "/docker/abcdef"),
// or one that climbs with "..", yields only the mount point. A relative path, no memory
// controller, no matching mount, or malformed text yields nothing. "\040" is mountinfo's escaped
// blank, and a mount below /sys/fs/cgroup wins over another one.
INSTANTIATE_TEST_SUITE_P(
    Texts, LimitFolders,
    ::testing::Values(
        FoldersCase{"HybridHostTakesTheMemoryControllersHierarchy",
                    kHybridGroups,
                    kHybridMounts,
                    {"/sys/fs/cgroup/memory/process_api/c91e", "/sys/fs/cgroup/memory/process_api",
                     "/sys/fs/cgroup/memory"},
                    kV1},
        FoldersCase{"UnifiedHierarchy",
                    kUnifiedGroups,
                    kUnifiedMounts,
                    {"/sys/fs/cgroup/user.slice/app.service", "/sys/fs/cgroup/user.slice",
                     "/sys/fs/cgroup"},
                    kV2},
        FoldersCase{"UnifiedTop", "0::/\n", kUnifiedMounts, {"/sys/fs/cgroup"}, kV2},
        FoldersCase{"ControllersSharingAHierarchy",
                    "5:cpu,memory:/a\n",
                    "35 31 0:32 / /cg rw - cgroup cgroup rw,cpu,memory\n",
                    {"/cg/a", "/cg"},
                    kV1},
        FoldersCase{"ContainerOwnGroup",
                    "4:memory:/docker/abc\n",
                    kContainerMounts,
                    {"/sys/fs/cgroup/memory"},
                    kV1},
        FoldersCase{"ContainerGroupBelowItsOwn",
                    "4:memory:/docker/abc/sub/leaf\n",
                    kContainerMounts,
                    {"/sys/fs/cgroup/memory/sub/leaf", "/sys/fs/cgroup/memory/sub",
                     "/sys/fs/cgroup/memory"},
                    kV1},
        FoldersCase{"GroupTheMountDoesNotShow",
                    "4:memory:/docker/other\n",
                    kContainerMounts,
                    {"/sys/fs/cgroup/memory"},
                    kV1},
        FoldersCase{"GroupWhoseNameStartsLikeTheMountsTop",
                    "4:memory:/docker/abcdef\n",
                    kContainerMounts,
                    {"/sys/fs/cgroup/memory"},
                    kV1},
        // A group outside the process's control group namespace, and a hostile path: nothing
        // outside the mount is ever read.
        FoldersCase{"GroupOutsideTheNamespace",
                    "0::/../../user.slice\n",
                    kUnifiedMounts,
                    {"/sys/fs/cgroup"},
                    kV2},
        FoldersCase{"ParentNamedInsideThePath",
                    "4:memory:/a/../../../etc\n",
                    kHybridMounts,
                    {"/sys/fs/cgroup/memory"},
                    kV1},
        FoldersCase{"MountBelowSysFsCgroupPreferred",
                    "4:memory:/a\n",
                    "50 22 0:40 / /mnt/cg rw - cgroup cgroup rw,memory\n"
                    "35 31 0:32 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n",
                    {"/sys/fs/cgroup/memory/a", "/sys/fs/cgroup/memory"},
                    kV1},
        FoldersCase{"EscapedBlankInTheMountPoint",
                    "0::/a\n",
                    "50 22 0:40 / /mnt/my\\040groups rw - cgroup2 cgroup2 rw\n",
                    {"/mnt/my groups/a", "/mnt/my groups"},
                    kV2},
        FoldersCase{"ColonInTheGroupsName",
                    "4:memory:/a:b\n",
                    kHybridMounts,
                    {"/sys/fs/cgroup/memory/a:b", "/sys/fs/cgroup/memory"},
                    kV1},
        FoldersCase{"NoMemoryController", "1:cpu:/\n", kHybridMounts, {}, kV1},
        FoldersCase{"NoMountOfTheHierarchy",
                    "4:memory:/a\n",
                    "32 31 0:29 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                    "41 31 0:38 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n",
                    {},
                    kV1},
        FoldersCase{"EmptyTexts", "", "", {}, kV1},
        FoldersCase{"RelativePath", "4:memory:a/b\n", kHybridMounts, {}, kV1},
        FoldersCase{"MalformedLines",
                    "garbage\n4:memory\n::::\n",
                    "35 31 0:32 / /sys/fs/cgroup/memory rw - cgroup\n- cgroup cgroup memory\n",
                    {},
                    kV1}),
    test::CaseName());

// unified chooses the version 2 texts, and files holds the limit files.
struct LimitCase {
  const char* name;
  bool unified;
  std::map<std::string, std::string> files;  // below the hierarchy's mount point
  // nullopt when no limit counts.
  std::optional<std::uint64_t> limit;
};

class MemoryLimit : public ::testing::TestWithParam<LimitCase> {};

// On a machine with 8 GiB.
TEST_P(MemoryLimit, IsTheSmallestBelowThePhysicalMemory) {
  const LimitCase& c = GetParam();
  const std::string mountPoint = c.unified ? "/sys/fs/cgroup" : "/sys/fs/cgroup/memory";
  std::vector<std::string> read;
  // Stands in for the file reader. It records every path asked for and serves files by their path
  // below the mount point. A path outside the mount point, or one not in the map, reads as a
  // missing file.
  const auto reader = [&](const std::string& path) -> std::optional<std::string> {
    read.push_back(path);
    const auto file = c.files.find(path.substr(mountPoint.size()));
    // rfind(mountPoint, 0) == 0 is the usual starts-with test.
    if (path.rfind(mountPoint, 0) != 0 || file == c.files.end()) return std::nullopt;
    return file->second;
  };
  // 8 * kGiB is the physical memory; a limit at or above it does not count.
  EXPECT_EQ(platform::controlGroupMemoryLimit(c.unified ? kUnifiedGroups : kHybridGroups,
                                              c.unified ? kUnifiedMounts : kHybridMounts, 8 * kGiB,
                                              reader),
            c.limit);
  const std::string file = c.unified ? "memory.max" : "memory.limit_in_bytes";
  // Every case reads all three files from the innermost outward, even after an inner number, since
  // a smaller limit may sit above. V1AtTheTop still asks for the two missing files.
  const std::vector<std::string> expected =
      c.unified
          ? std::vector<std::string>{"/sys/fs/cgroup/user.slice/app.service/" + file,
                                     "/sys/fs/cgroup/user.slice/" + file, "/sys/fs/cgroup/" + file}
          : std::vector<std::string>{"/sys/fs/cgroup/memory/process_api/c91e/" + file,
                                     "/sys/fs/cgroup/memory/process_api/" + file,
                                     "/sys/fs/cgroup/memory/" + file};
  // The order of reads is part of the check, not just which files were read.
  EXPECT_EQ(read, expected);
}

// A version 1 file's text when no limit is set; being far above 8 GiB, it never counts.
constexpr const char* kNoLimitV1 = "9223372036854771712\n";
// Paths below the mount point for the own, parent and top groups of kHybridGroups and
// kUnifiedGroups.
const std::string kOwnV1 = "/process_api/c91e/memory.limit_in_bytes";
const std::string kParentV1 = "/process_api/memory.limit_in_bytes";
const std::string kTopV1 = "/memory.limit_in_bytes";
const std::string kOwnV2 = "/user.slice/app.service/memory.max";
const std::string kParentV2 = "/user.slice/memory.max";
const std::string kTopV2 = "/memory.max";

// The smallest counting limit wins: in V1SmallerBelow, 512 MiB below 1 GiB gives kGiB / 2. "max"
// means no limit, and a limit equal to the 8 GiB does not count. A limit must be plain decimal
// digits with at most one line end. Leading or trailing blanks, hex, "-1", "12abc", an empty text,
// a second line end, and values beyond 2^64-1 are not numbers. Such a file is passed over, not
// fatal, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Files, MemoryLimit,
    ::testing::Values(
        LimitCase{"V1NoLimit",
                  false,
                  {{kOwnV1, kNoLimitV1}, {kParentV1, kNoLimitV1}, {kTopV1, kNoLimitV1}},
                  std::nullopt},
        LimitCase{"V1OwnGroup",
                  false,
                  {{kOwnV1, "1073741824\n"}, {kParentV1, kNoLimitV1}, {kTopV1, kNoLimitV1}},
                  kGiB},
        LimitCase{"V1SmallerAbove",
                  false,
                  {{kOwnV1, "2147483648\n"}, {kParentV1, "1073741824\n"}, {kTopV1, kNoLimitV1}},
                  kGiB},
        LimitCase{"V1SmallerBelow",
                  false,
                  {{kOwnV1, "536870912\n"}, {kParentV1, "1073741824\n"}, {kTopV1, kNoLimitV1}},
                  kGiB / 2},
        LimitCase{"V1AtTheTop", false, {{kTopV1, "3221225472\n"}}, 3 * kGiB},
        LimitCase{"V2Max",
                  true,
                  {{kOwnV2, "max\n"}, {kParentV2, "max\n"}, {kTopV2, "max\n"}},
                  std::nullopt},
        LimitCase{"V2LimitAbove", true, {{kOwnV2, "max\n"}, {kParentV2, "1073741824\n"}}, kGiB},
        LimitCase{"V2LimitWithoutLineEnd", true, {{kOwnV2, "1073741824"}}, kGiB},
        LimitCase{"NotBelowThePhysicalMemory",
                  true,
                  {{kOwnV2, "8589934592\n"}, {kParentV2, "17179869184\n"}},
                  std::nullopt},
        LimitCase{"NoFiles", true, {}, std::nullopt},
        LimitCase{"NoNumbers",
                  true,
                  {{kOwnV2, "12abc\n"}, {kParentV2, "-1\n"}, {kTopV2, ""}},
                  std::nullopt},
        LimitCase{"NumbersWrittenOtherwise",
                  false,
                  {{kOwnV1, " 1024\n"}, {kParentV1, "1024 \n"}, {kTopV1, "0x400\n"}},
                  std::nullopt},
        LimitCase{"BeyondSixtyFourBits",
                  false,
                  {{kOwnV1, "18446744073709551616\n"}, {kParentV1, "1073741824\n\n"}},
                  std::nullopt},
        LimitCase{"ANumberBesideMalformedTexts",
                  false,
                  {{kOwnV1, "max\n"}, {kParentV1, "1073741824\n"}, {kTopV1, "\n"}},
                  kGiB}),
    test::CaseName());

}  // namespace
}  // namespace zemra
