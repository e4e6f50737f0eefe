// Files and folders that another user can write, against a real runtime: a start of one user
// (zemra-victim) takes no startup cache and no per-user file that another user (zemra-other)
// made or could have changed, says why once on standard error, and runs as it would without
// them. The accounts are made when missing, which needs root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/jvm_application.h"
#include "e2e/launch_support.h"
#include "support/platform_support.h"
#include "support/posix/other_user.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

constexpr const char* kCacheNotUsed = "Startup cache not used, this start runs without it: ";
constexpr const char* kPerUserFileNotUsed =
    "Per-user file not used, this start runs as without it: ";

// The lines of `text` that start with `start`.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : test::linesOf(text)) {
    if (line.rfind(start, 0) == 0) found.push_back(line);
  }
  return found;
}

const test::SystemUser kRoot{"root", 0, 0};

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class OtherUsersFiles : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "making accounts and starting as another user needs root";
    if (!test::isInstalled(test::kOpenJdk17))
      GTEST_SKIP() << test::kOpenJdk17.home << " is missing";
    victim_ = test::systemUser("zemra-victim");
    attacker_ = test::systemUser("zemra-other");
    if (!victim_ || !attacker_)
      GTEST_SKIP() << "the accounts zemra-victim and zemra-other are missing";
    fs::copy_file(ZEMRA_JVM_FIXTURE_JAR, app_.folder() / "probe.jar");
    // Every user may read and run the application, as from an installation folder.
    fs::permissions(app_.folder(), fs::perms(0755));
    settings_["JRE Path"] = test::kOpenJdk17.home;
    settings_["Main Class"] = "fixtures.Probe";
    settings_["Class Path"] = "probe.jar";
    settings_["Startup Cache"] = "yes";
    settings_["Product Name"] = "Probe: Suite";
    settings_["Product Code"] = "P-1";
  }

  // A folder of `owner`'s with `mode`, in a folder of the test's own that everyone may enter.
  fs::path folderOf(const test::SystemUser& owner, const std::string& name, unsigned mode) {
    const fs::path folder = folders_.path() / name;
    fs::create_directories(folder);
    fs::permissions(folders_.path(), fs::perms(0755));
    test::giveTo(folder, owner);
    fs::permissions(folder, fs::perms(mode));
    return folder;
  }
  // A shared folder such as /tmp: root's, and everyone may write it (with the sticky bit).
  fs::path sharedFolder() {
    const fs::path folder = folders_.path() / "shared";
    fs::create_directories(folder);
    fs::permissions(folders_.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(01777));
    return folder;
  }

  // One start of the victim's with the trace on; `cache` and `config` are its XDG folders.
  ProcessResult runAsVictim(const fs::path& cache, const fs::path& config,
                            const std::string& umask = "022") {
    app_.configure(settings_);
    const test::ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.string());
    const test::ScopedEnvironment configHome("XDG_CONFIG_HOME", config.string());
    return test::runAsUser(*victim_, app_.file("app"), {"echo", "cached"}, umask,
                           app_.folder().string());
  }

  // A sound archive of this application in "<base>/Probe Suite/P-1", as another user could
  // make it with the same application: made by starts of the test's own in a folder of its
  // own, then copied. With `firstStart` a long one on Java 25, an AOT cache follows it.
  void makeArchiveBelow(const fs::path& base,
                        const std::vector<std::string>& firstStart = {"echo", "cached"}) {
    app_.configure(settings_);
    const test::TempFolder made;
    const test::ScopedEnvironment cacheHome("XDG_CACHE_HOME", made.path().string());
    for (int start = 0; start < 3; ++start) {
      const ProcessResult result = app_.runCapturingErrors(
          start == 0 ? firstStart : std::vector<std::string>{"echo", "cached"});
      ASSERT_EQ(result.exitCode, 0) << result.errors;
      test::waitForLockFiles((made.path() / "Probe Suite" / "P-1").string());
    }
    fs::copy(made.path() / "Probe Suite", base / "Probe Suite", fs::copy_options::recursive);
  }
  // The files below `base` whose names end with `extension`.
  static std::vector<fs::path> filesBelow(const fs::path& base, const std::string& extension) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
      if (entry.path().extension() == extension) found.push_back(entry.path());
    }
    return found;
  }
  // The archive below `base` given to the attacker, with folders and files that everyone may
  // write, as a start of the attacker's with the file-mode mask 000 leaves them.
  void giveArchiveToAttacker(const fs::path& base) {
    const fs::path product = base / "Probe Suite";
    test::giveAllTo(product, *attacker_);
    fs::permissions(product, fs::perms(0777));
    for (const auto& entry : fs::recursive_directory_iterator(product)) {
      fs::permissions(entry.path(), fs::perms(entry.is_directory() ? 0777 : 0666));
    }
  }

  static void expectPlainRun(const ProcessResult& result) {
    EXPECT_EQ(result.output, "[echo]\n[cached]\n") << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
  }
  // The start used no archive, and said once on standard error why there was none.
  static void expectCacheRefused(const ProcessResult& result, const std::string& why) {
    expectPlainRun(result);
    EXPECT_FALSE(test::traceHasLine(result.errors, {"startup cache: using "})) << result.errors;
    const std::vector<std::string> said = linesStartingWith(result.errors, kCacheNotUsed);
    ASSERT_EQ(said.size(), 1u) << result.errors;
    EXPECT_TRUE(test::contains(said.front(), why)) << said.front();
    EXPECT_TRUE(test::traceHasLine(result.errors, {"startup cache: none, ", why})) << result.errors;
  }
  // The archive's lock file, from the start's trace line of the archive it made or used.
  static fs::path lockOf(const ProcessResult& result) {
    for (const std::string verb : {"creating ", "using "}) {
      const std::string prefix = "zemra: startup cache: " + verb;
      for (const std::string& line : test::linesOf(result.errors)) {
        if (line.rfind(prefix, 0) != 0) continue;
        // The path, without a remark in parentheses after it.
        const std::string rest = line.substr(prefix.size());
        fs::path archive = rest.back() == ')' ? rest.substr(0, rest.rfind(" (")) : rest;
        return archive.replace_extension(".lock");
      }
    }
    return {};
  }

  test::Application app_;
  test::ApplicationSettings settings_;
  test::TempFolder folders_;
  std::optional<test::SystemUser> victim_;
  std::optional<test::SystemUser> attacker_;
  test::ScopedEnvironment trace_{"ZEMRA_TRACE", "1"};
};

TEST_F(OtherUsersFiles, AnArchiveInASharedCacheFolderIsNotUsed) {
  const fs::path shared = sharedFolder();
  makeArchiveBelow(shared);
  giveArchiveToAttacker(shared);
  const ProcessResult result = runAsVictim(shared, folderOf(*victim_, "config", 0700));
  expectCacheRefused(result, shared.string() + " may be written by other users");
}

// On Java 25 an AOT cache, and the configuration that a recording start leaves for its
// assembler, in a shared folder: neither is mapped, handed to an assembler or removed.
TEST_F(OtherUsersFiles, AnAotCacheAndItsConfigurationInASharedCacheFolderAreNotUsed) {
  if (!test::isInstalled(test::kTemurin25)) GTEST_SKIP() << test::kTemurin25.home << " is missing";
  settings_["JRE Path"] = test::kTemurin25.home;
  const fs::path shared = sharedFolder();
  // A first start long enough that the next one records for an AOT cache.
  makeArchiveBelow(shared, {"linger", (app_.folder() / "lingered").string(), "3000"});
  const std::vector<fs::path> caches = filesBelow(shared, ".aot");
  ASSERT_EQ(caches.size(), 1u);
  const fs::path configuration = fs::path(caches.front()).replace_extension(".aotconf");
  fs::copy_file(caches.front(), configuration);
  giveArchiveToAttacker(shared);
  const ProcessResult result = runAsVictim(shared, folderOf(*victim_, "config", 0700));
  expectCacheRefused(result, shared.string() + " may be written by other users");
  EXPECT_TRUE(fs::exists(configuration));
  EXPECT_FALSE(test::traceHasLine(result.errors, {"assembles the cache"})) << result.errors;
}

TEST_F(OtherUsersFiles, ACacheFolderThatAnotherUserMadeFirstIsNotUsed) {
  // The base is root's and no one else may write it; the product's folder in it is not the
  // victim's.
  const fs::path base = folderOf(kRoot, "cache", 0755);
  makeArchiveBelow(base);
  giveArchiveToAttacker(base);
  const ProcessResult result = runAsVictim(base, folderOf(*victim_, "config", 0700));
  expectCacheRefused(result, (base / "Probe Suite").string() + " belongs to user " +
                                 std::to_string(attacker_->uid));
}

TEST_F(OtherUsersFiles, FoldersMadeUnderTheMaskZeroAreTheUsersAlone) {
  const fs::path base = folderOf(*victim_, "cache", 0700);
  const ProcessResult result = runAsVictim(base, folderOf(*victim_, "config", 0700), "000");
  expectPlainRun(result);
  EXPECT_TRUE(test::traceHasLine(result.errors, {"startup cache: creating "})) << result.errors;
  EXPECT_EQ(modeOf(base / "Probe Suite"), 0700u);
  EXPECT_EQ(modeOf(base / "Probe Suite" / "P-1"), 0700u);
  EXPECT_TRUE(linesStartingWith(result.errors, kCacheNotUsed).empty()) << result.errors;
}

// A lock file that the victim cannot open (another user's, mode 0644) is no sign of another
// start: the cache is off for this start, and the user learns why.
TEST_F(OtherUsersFiles, ALockFileOfAnotherUsersIsAReasonNotAnotherStart) {
  const fs::path base = folderOf(*victim_, "cache", 0700);
  const fs::path config = folderOf(*victim_, "config", 0700);
  const fs::path lock = lockOf(runAsVictim(base, config));
  ASSERT_FALSE(lock.empty());
  fs::remove(lock);
  test::writeFile(lock, "");
  test::giveTo(lock, *attacker_);
  fs::permissions(lock, fs::perms(0644));
  const ProcessResult result = runAsVictim(base, config);
  expectCacheRefused(result, lock.string());
  EXPECT_FALSE(test::traceHasLine(result.errors, {"another start"})) << result.errors;
}

TEST_F(OtherUsersFiles, ALinkAtTheLockFilesPlaceIsNotFollowed) {
  const fs::path base = folderOf(*victim_, "cache", 0700);
  const fs::path config = folderOf(*victim_, "config", 0700);
  const fs::path elsewhere = folderOf(*victim_, "elsewhere", 0700);
  const fs::path lock = lockOf(runAsVictim(base, config));
  ASSERT_FALSE(lock.empty());
  fs::remove(lock);
  fs::create_symlink(elsewhere / "made-through-the-link", lock);
  const ProcessResult result = runAsVictim(base, config);
  expectCacheRefused(result, lock.string());
  EXPECT_FALSE(fs::exists(elsewhere / "made-through-the-link"));
}

// A per-user file in a shared folder names another user's runtime: its library would be
// loaded into the victim's process.
// Neither its "JRE Path" nor its "Virtual Machine Parameters" are taken.
TEST_F(OtherUsersFiles, APerUserFileInASharedFolderIsNotRead) {
  settings_["Startup Cache"].clear();
  settings_["Product Name"].clear();
  settings_["Product Code"].clear();
  const fs::path shared = sharedFolder();
  const fs::path runtime = folderOf(*attacker_, "runtime", 0755);
  fs::create_directory_symlink(fs::path(test::kOpenJdk17.home) / "lib", runtime / "lib");
  // Its options would print on standard output, which then would not be the plain run's.
  test::writeFile(shared / "app.ini", "[Java Runtime Environment]\nJRE Path=" + runtime.string() +
                                          "\nVirtual Machine Parameters=-XX:+PrintVMOptions\n");
  test::giveAllTo(shared / "app.ini", *attacker_);
  const ProcessResult result = runAsVictim(folderOf(*victim_, "cache", 0700), shared);
  expectPlainRun(result);
  EXPECT_FALSE(test::traceHasLine(result.errors, {"JVM option: -XX:+PrintVMOptions"}))
      << result.errors;
  EXPECT_EQ(test::chosenLibrary(result.errors),
            (fs::path(test::kOpenJdk17.home) / "lib" / "server" / "libjvm.so").string())
      << result.errors;
  const std::vector<std::string> said = linesStartingWith(result.errors, kPerUserFileNotUsed);
  ASSERT_EQ(said.size(), 1u) << result.errors;
  EXPECT_TRUE(test::contains(said.front(), shared.string() + " may be written by other users"))
      << said.front();
}

}  // namespace
}  // namespace zemra
