// The per-user folder of the single-instance channels, and the exit code that a start left
// without an answer takes from it.
#include "platform/posix/instance_runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "instance/instance_arguments.h"
#include "platform/instance_transport.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using platform::InstanceRole;
using platform::InstanceTransport;

constexpr uid_t kOtherUser = 65534;

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// What the launcher finds for its channels, with the folder it lies in.
struct Found {
  bool opened = false;
  std::string path;
  std::string error;
};

Found openRuntimeFolder() {
  platform::UniqueFd folder;
  Found found;
  platform::SystemError error;
  found.opened = platform::openInstanceRuntimeFolder(folder, found.path, error);
  found.error = error.text;
  return found;
}

std::string ownFolderName() { return "zemra-" + std::to_string(geteuid()); }

TEST(InstanceRuntimeFolder, IsAPrivateFolderOfItsOwnAndTheFolderItLiesInStaysAsItWas) {
  // As XDG_RUNTIME_DIR: a shared folder such as /tmp, a home folder, a real runtime folder.
  for (const mode_t mode : {mode_t{01777}, mode_t{0755}, mode_t{0700}}) {
    test::TempFolder base;
    const fs::path runtime = base.path() / "runtime";
    fs::create_directory(runtime);
    chmod(runtime.c_str(), mode);
    test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.string());
    const Found found = openRuntimeFolder();
    EXPECT_TRUE(found.opened) << std::oct << mode << " " << found.error;
    EXPECT_EQ(found.path, (runtime / ownFolderName()).string()) << std::oct << mode;
    EXPECT_EQ(modeOf(runtime), mode);
    EXPECT_EQ(modeOf(runtime / ownFolderName()), 0700u) << std::oct << mode;
  }
}

TEST(InstanceRuntimeFolder, AFolderOfThatNameThatIsNotPrivateALinkOrAnotherUsersIsRefused) {
  test::TempFolder base;
  const fs::path own = base.path() / "own";
  fs::create_directory(own);
  const struct {
    const char* name;
    std::function<bool(const fs::path&)> make;  // false: cannot be made here
  } cases[] = {
      {"open to others",
       [](const fs::path& path) {
         return fs::create_directory(path) && chmod(path.c_str(), 0755) == 0;
       }},
      {"a link to a private folder",
       [&](const fs::path& path) {
         fs::create_directory_symlink(own, path);
         return true;
       }},
      {"a file",
       [](const fs::path& path) {
         test::writeFile(path, "");
         return true;
       }},
      // Only root can give a folder away.
      {"another user's",
       [](const fs::path& path) {
         return fs::create_directory(path) && chmod(path.c_str(), 0700) == 0 &&
                chown(path.c_str(), kOtherUser, kOtherUser) == 0;
       }},
  };
  for (const auto& c : cases) {
    test::TempFolder runtime;
    const fs::path squatted = runtime.path() / ownFolderName();
    if (!c.make(squatted)) continue;
    const mode_t before = modeOf(squatted);
    test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.path().string());
    const Found found = openRuntimeFolder();
    EXPECT_FALSE(found.opened) << c.name;
    EXPECT_TRUE(test::contains(found.error, squatted.string())) << c.name << ": " << found.error;
    EXPECT_EQ(modeOf(squatted), before) << c.name;
  }
}

// Without a runtime folder the channels go to the temporary folder, under a name that the
// user's state folder keeps.
void findsAFolderThatNoOtherUserTookFirst(const std::optional<std::string>& runtime) {
  test::TempFolder temporary;
  test::TempFolder home;
  const test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime);
  const test::ScopedEnvironment tmpdir("TMPDIR", temporary.path().string());
  const test::ScopedEnvironment state("XDG_STATE_HOME", (home.path() / "state").string());
  // The name another user can guess, taken before the user's first start (given to another
  // user where the test may, else left open to others: refused either way).
  const fs::path guessable = temporary.path() / ownFolderName();
  fs::create_directory(guessable);
  chmod(guessable.c_str(), 0755);
  const bool givenAway = chown(guessable.c_str(), kOtherUser, kOtherUser) == 0;
  SCOPED_TRACE(givenAway ? "the name taken by another user" : "the name taken, open to others");

  const Found found = openRuntimeFolder();
  ASSERT_TRUE(found.opened) << found.error;
  EXPECT_EQ(fs::path(found.path).parent_path(), temporary.path());
  EXPECT_TRUE(test::contains(found.path, ownFolderName() + "-")) << found.path;
  EXPECT_EQ(modeOf(found.path), 0700u);
  // Every start of the user finds the same folder again.
  EXPECT_EQ(openRuntimeFolder().path, found.path);

  // When the kept folder is gone and its name was taken meanwhile, a new one is chosen.
  fs::remove(found.path);
  fs::create_directory(found.path);
  chmod(found.path.c_str(), 0755);
  const Found next = openRuntimeFolder();
  ASSERT_TRUE(next.opened) << next.error;
  EXPECT_NE(next.path, found.path);
  EXPECT_EQ(modeOf(next.path), 0700u);
  EXPECT_EQ(openRuntimeFolder().path, next.path);
}

TEST(InstanceRuntimeFolder, WithoutXdgRuntimeDirAFolderThatAnotherUserTookFirstIsAvoided) {
  if (fs::exists("/run/user/" + std::to_string(geteuid()))) {
    GTEST_SKIP() << "the user's runtime folder exists: the temporary folder is not used";
  }
  // An empty or relative runtime folder counts as none.
  for (const std::optional<std::string>& runtime :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{"relative"}}) {
    SCOPED_TRACE(runtime ? "XDG_RUNTIME_DIR=\"" + *runtime + "\"" : "no XDG_RUNTIME_DIR");
    findsAFolderThatNoOtherUserTookFirst(runtime);
  }
}

// Any executable path makes a channel: its files are named by a fixed-length hash of the
// channel's name, so that neither the socket's address (108 bytes) nor a file name (255
// bytes) overflows.
TEST(InstanceRuntimeFolder, ChannelsOfLongExecutablePathsCarryTheArguments) {
  test::TempFolder base;
  for (const std::size_t length :
       {std::size_t{90}, std::size_t{250}, std::size_t{300}, std::size_t{2000}}) {
    test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", base.path().string());
    const std::string name = channelName("/" + std::string(length, 'p') + "/app");
    std::unique_ptr<InstanceTransport> first;
    std::unique_ptr<InstanceTransport> later;
    platform::SystemError error;
    ASSERT_TRUE(InstanceTransport::open(
        name,
        [](const std::string&, const platform::ArgumentBytes&,
           const platform::AnswerSender& answer) { answer(21); },
        first, error))
        << length << ": " << error.text;
    ASSERT_TRUE(InstanceTransport::open(name, {}, later, error)) << length << ": " << error.text;
    ASSERT_EQ(later->role(), InstanceRole::Later) << length;
    ASSERT_TRUE(later->handOver(platform::ArgumentBytes{})) << length;
    EXPECT_EQ(later->waitForAnswer(), 21) << length;
  }
}

TEST(InstanceRuntimeFolder, AFolderTooDeepForASocketAddressStillCarriesTheChannel) {
  // A socket address holds 108 bytes: the socket is then reached through the folder's
  // descriptor.
  test::TempFolder base;
  const fs::path deep = base.path() / std::string(60, 'd') / std::string(60, 'e');
  fs::create_directories(deep);
  test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", deep.string());
  const std::string name = channelName(base.file("app"));
  std::unique_ptr<InstanceTransport> first;
  std::unique_ptr<InstanceTransport> later;
  platform::SystemError error;
  ASSERT_TRUE(InstanceTransport::open(
      name,
      [](const std::string&, const platform::ArgumentBytes&, const platform::AnswerSender& answer) {
        answer(21);
      },
      first, error))
      << error.text;
  ASSERT_TRUE(InstanceTransport::open(name, {}, later, error)) << error.text;
  ASSERT_EQ(later->role(), InstanceRole::Later);
  ASSERT_TRUE(later->handOver(platform::ArgumentBytes{}));
  EXPECT_EQ(later->waitForAnswer(), 21);
  EXPECT_TRUE(
      fs::is_socket(deep / ownFolderName() / (platform::channelFileStem(name) + ".socket")));
}

// A client that sends its request a byte at a time, each well within any pause a request
// may take, is cut off once the time for the whole request has passed: it cannot keep a
// worker, and the end of the first instance that waits for it, for as long as it likes.
TEST(InstanceRuntimeFolder, AClientHasOneDeadlineForItsWholeRequest) {
  test::TempFolder base;
  test::ScopedEnvironment xdg("XDG_RUNTIME_DIR", base.path().string());
  const std::string name = channelName(base.file("app"));
  std::unique_ptr<InstanceTransport> first;
  platform::SystemError error;
  ASSERT_TRUE(InstanceTransport::open(
      name,
      [](const std::string&, const platform::ArgumentBytes&, const platform::AnswerSender& answer) {
        answer(0);
      },
      first, error))
      << error.text;
  const Found folder = openRuntimeFolder();
  const std::string socketPath = folder.path + "/" + platform::channelFileStem(name) + ".socket";
  platform::UniqueFd client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // A byte a second: each read of the first instance gets one long before any limit.
  constexpr int kBytes = 12;
  int sent = 0;
  for (; sent < kBytes; ++sent) {
    if (send(client.get(), "x", 1, MSG_NOSIGNAL) != 1) break;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  EXPECT_LT(sent, kBytes) << "the first instance still reads the request";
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
      fs::create_directory(folder.path() / ownFolderName());
      chmod((folder.path() / ownFolderName()).c_str(), 0700);
      test::writeFile(folder.path() / ownFolderName() / (platform::channelFileStem(name) + ".exit"),
                      std::to_string(getpid() + 1) + " 5\n");
    }
    std::unique_ptr<InstanceTransport> first;
    std::unique_ptr<InstanceTransport> later;
    platform::SystemError error;
    ASSERT_TRUE(InstanceTransport::open(
        name,
        [](const std::string&, const platform::ArgumentBytes&, const platform::AnswerSender&) {},
        first, error));
    ASSERT_TRUE(InstanceTransport::open(name, {}, later, error));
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
