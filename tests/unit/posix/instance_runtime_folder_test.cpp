// The per-user folder of the single-instance channels, and the exit code that a start left
// without an answer takes from it.
#include "platform/posix/instance_runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "instance/instance_arguments.h"
#include "platform/instance_transport.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using platform::InstanceChannel;
using platform::InstanceRole;

constexpr uid_t kOtherUser = 65534;

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(InstanceRuntimeFolder, IsTheUsersOwnAndClosedToOthers) {
  test::TempFolder base;
  const fs::path runtime = base.path() / "runtime";
  fs::create_directory(runtime);
  chmod(runtime.c_str(), 0755);

  const struct {
    const char* name;
    std::optional<std::string> xdgRuntimeDir;
    fs::path expected;
  } cases[] = {
      {"XDG_RUNTIME_DIR, narrowed to 0700", runtime.string(), runtime},
      {"without XDG_RUNTIME_DIR, a folder of the user's in TMPDIR", std::nullopt,
       base.path() / ("zemra-" + std::to_string(geteuid()))},
      {"an empty XDG_RUNTIME_DIR counts as unset", "",
       base.path() / ("zemra-" + std::to_string(geteuid()))},
  };
  test::ScopedEnvironment temporary("TMPDIR", base.path().string());
  for (const auto& c : cases) {
    test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", c.xdgRuntimeDir);
    platform::UniqueFd folder;
    std::string path;
    platform::SystemError error;
    EXPECT_TRUE(platform::openInstanceRuntimeFolder(folder, path, error)) << c.name << error.text;
    EXPECT_EQ(path, c.expected.string()) << c.name;
    EXPECT_EQ(modeOf(c.expected), 0700u) << c.name;
  }
}

TEST(InstanceRuntimeFolder, IsRefusedWhenItIsALinkOrAnotherUsers) {
  test::TempFolder base;
  const fs::path own = base.path() / "own";
  const fs::path link = base.path() / "link";
  const fs::path others = base.path() / "others";
  fs::create_directory(own);
  fs::create_directory_symlink(own, link);
  fs::create_directory(others);
  chmod(others.c_str(), 0755);
  // Only root can give a folder away; the link is refused in any case.
  const bool othersMade = chown(others.c_str(), kOtherUser, kOtherUser) == 0;

  for (const fs::path& candidate : {link, others}) {
    if (candidate == others && !othersMade) continue;
    test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", candidate.string());
    platform::UniqueFd folder;
    std::string path;
    platform::SystemError error;
    EXPECT_FALSE(platform::openInstanceRuntimeFolder(folder, path, error)) << candidate;
    EXPECT_FALSE(error.text.empty());
  }
  // Another user's folder is left as it is.
  EXPECT_EQ(modeOf(others), 0755u);
}

TEST(InstanceRuntimeFolder, AFolderTooDeepForASocketAddressStillCarriesTheChannel) {
  // A socket address holds 108 bytes: the socket is then reached through the folder's
  // descriptor.
  test::TempFolder base;
  const fs::path deep = base.path() / std::string(60, 'd') / std::string(60, 'e');
  fs::create_directories(deep);
  test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", deep.string());
  const std::string name = channelName(base.file("app"));
  std::unique_ptr<InstanceChannel> first;
  std::unique_ptr<InstanceChannel> later;
  platform::SystemError error;
  ASSERT_TRUE(InstanceChannel::open(
      name,
      [](const std::string&, const platform::ArgumentBytes&, const platform::AnswerSender& answer) {
        answer(21);
      },
      first, error))
      << error.text;
  ASSERT_TRUE(InstanceChannel::open(name, {}, later, error)) << error.text;
  ASSERT_EQ(later->role(), InstanceRole::Later);
  ASSERT_TRUE(later->handOver(platform::ArgumentBytes{}));
  EXPECT_EQ(later->waitForAnswer(), 21);
  EXPECT_TRUE(fs::is_socket(deep / (name + ".socket")));
}

// A start whose request stays unanswered takes the exit code that the first instance
// recorded, and only when that record is the first instance's own.
TEST(InstanceExitRecord, UnansweredStartTakesTheRecordedExitCode) {
  const struct {
    const char* name;
    bool recordEarlierInstance;
    std::optional<int> recorded;
    int expected;
  } cases[] = {
      {"recorded code", false, 7, 7},
      {"negative recorded code", false, -1, -1},
      {"nothing recorded (as after kill -9)", false, std::nullopt, -1},
      {"only an earlier first instance's record", true, std::nullopt, -1},
  };
  for (const auto& c : cases) {
    test::TempFolder folder;
    test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", folder.path().string());
    const std::string name = channelName(folder.file("app"));
    if (c.recordEarlierInstance) {
      test::writeFile(folder.path() / (name + ".exit"), std::to_string(getpid() + 1) + " 5\n");
    }
    std::unique_ptr<InstanceChannel> first;
    std::unique_ptr<InstanceChannel> later;
    platform::SystemError error;
    ASSERT_TRUE(InstanceChannel::open(
        name,
        [](const std::string&, const platform::ArgumentBytes&, const platform::AnswerSender&) {},
        first, error));
    ASSERT_TRUE(InstanceChannel::open(name, {}, later, error));
    ASSERT_EQ(later->role(), InstanceRole::Later);
    platform::ArgumentBytes bytes{};
    ASSERT_TRUE(later->handOver(bytes));
    if (c.recorded) first->recordExitCode(*c.recorded);
    first.reset();
    EXPECT_EQ(later->waitForAnswer(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zemra
