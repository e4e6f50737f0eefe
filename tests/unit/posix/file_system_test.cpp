// Reading a file that the launcher did not make, its start or all of it in pieces: only a
// regular file is read, never more than asked, and nothing waits on a pipe or a device. The
// user's own folders and files: taken only when no other user can change them, made for the
// user alone.
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/profile.h"
#include "support/test_support.h"

namespace zemra {
namespace {

// The same bytes string is reused: the second read replaces it, and a limit above the file's
// length gives the whole file.
TEST(ReadFileStart, ReadsARegularFileUpToTheLimit) {
  test::TempFolder folder;
  test::writeFile(folder.file("release"), "JAVA_VERSION=\"17\"\n");
  std::string bytes;
  platform::SystemError error;
  ASSERT_TRUE(platform::readFileStart(folder.file("release"), 4, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "JAVA");
  ASSERT_TRUE(platform::readFileStart(folder.file("release"), 4096, bytes, error)) << error.text;
  EXPECT_EQ(bytes, "JAVA_VERSION=\"17\"\n");
}

// A pipe, /dev/zero and a folder are each refused by all three readers. bytes starts as "left
// over" to show that a refusal empties it.
TEST(FileReading, RefusesWhatIsNoRegularFile) {
  test::TempFolder folder;
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), folder.path().string()}) {
    std::string bytes = "left over";
    platform::SystemError error;
    EXPECT_FALSE(platform::readFileStart(path, 64, bytes, error)) << path;
    EXPECT_EQ(bytes, "") << path;
    EXPECT_NE(error.text, "") << path;
    bytes = "left over";
    // Reset so that a text left by the previous call cannot pass the next check.
    error = {};
    EXPECT_FALSE(platform::readWholeFile(path, 64, bytes, error)) << path;
    EXPECT_EQ(bytes, "") << path;
    EXPECT_NE(error.text, "") << path;
    error = {};
    // taken stays false only if the callback is never called for a refused path.
    bool taken = false;
    EXPECT_FALSE(platform::readFileInPieces(
        path, 64, [&taken](std::string_view) { taken = true; }, error))
        << path;
    EXPECT_FALSE(taken) << path;
    EXPECT_NE(error.text, "") << path;
  }
}

namespace fs = std::filesystem;

// An account that is not the test's (nobody); only root can give a file to it.
constexpr uid_t kOtherUser = 65534;

// Changes the owner of the path itself, not a link's target. It is false when not permitted, which
// lets callers skip.
bool giveAway(const fs::path& path) { return lchown(path.c_str(), kOtherUser, kOtherUser) == 0; }

// Permission and special bits of the path itself, or 0 when lstat fails.
mode_t modeOf(const fs::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A file of the user's own folders: no link at its place and none of another user's.
TEST(ReadFileStart, TakesOnlyTheUsersOwnFileWhereItMust) {
  test::TempFolder folder;
  test::writeFile(folder.path() / "file", "content");
  fs::create_symlink(folder.path() / "file", folder.path() / "link");
  std::string bytes;
  platform::SystemError error;
  // With no origin given, the link is followed; with UsersOwn, the same link is refused.
  EXPECT_TRUE(platform::readFileStart(folder.file("link"), 64, bytes, error));
  EXPECT_FALSE(platform::readFileStart(folder.file("link"), 64, bytes, error,
                                       platform::FileOrigin::UsersOwn));
  EXPECT_EQ(error.text, "a symbolic link");
  EXPECT_TRUE(platform::readFileStart(folder.file("file"), 64, bytes, error,
                                      platform::FileOrigin::UsersOwn));
  EXPECT_EQ(bytes, "content");
  // The rest needs root to give the file to another owner.
  if (!giveAway(folder.path() / "file")) GTEST_SKIP() << "giving a file away needs root";
  // The default origin accepts a file of another owner; UsersOwn refuses it and names that owner's
  // id.
  EXPECT_TRUE(platform::readFileStart(folder.file("file"), 64, bytes, error));
  EXPECT_FALSE(platform::readFileStart(folder.file("file"), 64, bytes, error,
                                       platform::FileOrigin::UsersOwn));
  EXPECT_EQ(error.text, "belongs to user 65534");
}

struct FolderCase {
  const char* name;
  // Prepares the base and what is below it; false when that cannot be done here.
  std::function<bool(const fs::path& base)> prepare;
  const char* refusal;  // below the base, what the reason says; none: the folder is taken
};

// The wanted folder is base/a/b. A refusal is appended to the base path, so " may be written..."
// with a leading blank names the base itself, while "/a ..." names the folder below it.
const FolderCase kFolderCases[] = {
    {"a fresh base", [](const fs::path&) { return true; }, nullptr},
    {"folders of the user's that others may read",
     [](const fs::path& base) {
       fs::create_directories(base / "a" / "b");
       // 0755 lets others read and enter but not write, so the folder is still taken.
       return chmod((base / "a").c_str(), 0755) == 0;
     },
     nullptr},
    {"a base that everyone may write, as /tmp",
     [](const fs::path& base) { return chmod(base.c_str(), 01777) == 0; },
     " may be written by other users"},
    {"a folder that its group may write",
     [](const fs::path& base) {
       fs::create_directory(base / "a");
       // Group write counts as a way for another user to change the folder.
       return chmod((base / "a").c_str(), 0770) == 0;
     },
     "/a may be written by other users"},
    {"a folder of another user's",
     [](const fs::path& base) {
       fs::create_directory(base / "a");
       // Without root giveAway fails, and the case is skipped below.
       return giveAway(base / "a");
     },
     "/a belongs to user 65534"},
    {"a link to a folder",
     [](const fs::path& base) {
       fs::create_directory(base / "elsewhere");
       // A link where a folder is expected is refused, even when it points at a folder.
       fs::create_directory_symlink(base / "elsewhere", base / "a");
       return true;
     },
     "/a is a symbolic link"},
    {"a file",
     [](const fs::path& base) {
       test::writeFile(base / "a", "");
       return true;
     },
     "/a is no folder"},
};

TEST(UsersFolder, IsTakenOnlyWhenNoOtherUserCanChangeIt) {
  for (const FolderCase& c : kFolderCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const fs::path base = folder.path() / "base";
    fs::create_directory(base);
    // A case whose setup cannot be done here is skipped, not failed.
    if (!c.prepare(base)) continue;
    const std::string path = (base / "a" / "b").string();
    platform::SystemError checked;
    platform::SystemError made;
    // The check runs before the folders are made, so it sees the tree as prepared. After
    // makeUsersFolder, a and b would exist.
    const bool checkPassed = platform::checkUsersFolder(base.string(), path, checked);
    EXPECT_EQ(platform::makeUsersFolder(base.string(), path, made), c.refusal == nullptr);
    EXPECT_EQ(checkPassed, c.refusal == nullptr);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(fs::is_directory(path));
      continue;
    }
    // Both calls give the same reason, and a refused make leaves the wanted folder uncreated.
    EXPECT_EQ(made.text, checked.text);
    EXPECT_EQ(made.text, base.string() + c.refusal);
    EXPECT_FALSE(fs::exists(fs::path(path)));
  }
}

TEST(UsersFolder, IsMadeForTheUserAloneWhateverTheMask) {
  test::TempFolder folder;
  const fs::path base = folder.path() / "missing base";
  // With mask 0, a folder made with a default mode would be 0777, so 0700 shows that
  // makeUsersFolder sets the mode itself. Every missing level is made, the base (whose name holds
  // a blank) included.
  const mode_t previous = umask(0);
  platform::SystemError error;
  const bool made = platform::makeUsersFolder(base.string(), (base / "a" / "b").string(), error);
  // The mask is restored before the assertion, so a failure cannot leave it at 0 for later tests.
  umask(previous);
  ASSERT_TRUE(made) << error.text;
  for (const fs::path& each : {base, base / "a", base / "a" / "b"}) {
    EXPECT_EQ(modeOf(each), 0700u) << each;
  }
}

TEST(UsersFolder, ACheckMakesNothingAndPassesWhatIsMissing) {
  test::TempFolder folder;
  platform::SystemError error;
  // Missing levels pass the check, and nothing is created.
  EXPECT_TRUE(platform::checkUsersFolder(folder.file("base"), folder.file("base/a"), error));
  EXPECT_FALSE(fs::exists(folder.path() / "base"));
}

TEST(LockFile, IsTakenOnceAndNeverThroughALinkOrFromAnotherUser) {
  test::TempFolder folder;
  platform::SystemError error;
  const std::string lock = folder.file("own.lock");
  // The first take creates the file with mode 0600.
  EXPECT_EQ(platform::holdLockFileForProcess(lock, error), platform::LockTaking::Taken);
  EXPECT_EQ(modeOf(lock), 0600u);
  // A second opening of the file is a second holder, as another process would be.
  EXPECT_EQ(platform::holdLockFileForProcess(lock, error), platform::LockTaking::HeldElsewhere);

  const fs::path target = folder.path() / "made-through-the-link";
  // The link points at a file that does not exist. It is refused, and its target is not created
  // through it.
  fs::create_symlink(target, folder.path() / "link.lock");
  EXPECT_EQ(platform::holdLockFileForProcess(folder.file("link.lock"), error),
            platform::LockTaking::Refused);
  EXPECT_EQ(error.text, "a symbolic link");
  EXPECT_FALSE(fs::exists(target));

  // A pipe is refused as not a regular file.
  ASSERT_EQ(mkfifo(folder.file("pipe.lock").c_str(), 0600), 0);
  EXPECT_EQ(platform::holdLockFileForProcess(folder.file("pipe.lock"), error),
            platform::LockTaking::Refused);
  EXPECT_EQ(error.text, "not a regular file");

  test::writeFile(folder.path() / "other.lock", "");
  // The last case needs root to give the file away.
  if (!giveAway(folder.path() / "other.lock")) GTEST_SKIP() << "giving a file away needs root";
  EXPECT_EQ(platform::holdLockFileForProcess(folder.file("other.lock"), error),
            platform::LockTaking::Refused);
  EXPECT_EQ(error.text, "belongs to user 65534");
}

// Section and key of the value that the profile tests read.
const platform::ProfileKey kJrePath{"Java Runtime Environment", "JRE Path"};

// Reads the single key through readProfileValues with a one-entry span. The tests expect the entry
// to be empty after a refusal and after a missing file.
bool readJrePath(const std::string& path, const platform::ProfileSource& source, std::string& value,
                 platform::SystemError& error) {
  std::vector<std::string> values;
  const bool read =
      platform::readProfileValues(path, std::span(&kJrePath, 1), source, values, error);
  value = values.front();
  return read;
}

TEST(ProfileSource, RefusesWhatIsNoRegularFileOrTooLarge) {
  test::TempFolder folder;
  ASSERT_EQ(mkfifo(folder.file("pipe.ini").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder.path() / "zero.ini");
  test::writeFile(folder.path() / "large.ini", "[Java Runtime Environment]\nJRE Path=x\n");
  // {} is the default source. A link to /dev/zero is followed by default and refused as not a
  // regular file, but under UsersOwn it is refused as a link. The file's 38 bytes exceed the
  // 16-byte limit.
  const struct {
    const char* name;
    std::string path;
    platform::ProfileSource source;
    const char* reason;
  } cases[] = {
      {"a named pipe", folder.file("pipe.ini"), {}, "not a regular file"},
      {"a link to an endless device", folder.file("zero.ini"), {}, "not a regular file"},
      {"a link where none may be",
       folder.file("zero.ini"),
       {platform::FileOrigin::UsersOwn, 1024},
       "a symbolic link"},
      {"beyond the limit",
       folder.file("large.ini"),
       {platform::FileOrigin::Anywhere, 16},
       "larger than 16 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string value = "left over";
    platform::SystemError error;
    EXPECT_FALSE(readJrePath(c.path, c.source, value, error));
    EXPECT_EQ(value, "");
    EXPECT_EQ(error.text, c.reason);
    // Writing through the same source is refused as well.
    EXPECT_FALSE(platform::writeProfileString(c.path, "A", "K", "v", error, c.source));
  }
  std::string value;
  platform::SystemError error;
  // A missing file is no error: the read succeeds with an empty value.
  EXPECT_TRUE(readJrePath(folder.file("missing.ini"), {}, value, error));
  EXPECT_EQ(value, "");
}

// Comments and generated keys make an INI file long; it is read a piece at a time.
TEST(ProfileSource, ReadsAnIniFileOfTwelveMegabytes) {
  test::TempFolder folder;
  std::string content = "[Application]\n";
  const std::string comment = "; " + std::string(98, 'c') + "\n";
  // Each round adds a 101-byte comment and a key line until the text reaches 12 MiB. The wanted
  // section comes last, so the whole file has to be gone through.
  while (content.size() < std::size_t{12} * 1024 * 1024) {
    content += comment;
    content += "Key" + std::to_string(content.size()) + "=value\n";
  }
  content += "[Java Runtime Environment]\nJRE Path=/opt/jre\n";
  test::writeFile(folder.path() / "app.ini", content);
  std::string value;
  platform::SystemError error;
  EXPECT_TRUE(readJrePath(folder.file("app.ini"), {}, value, error)) << error.text;
  EXPECT_EQ(value, "/opt/jre");
}

}  // namespace
}  // namespace zemra
