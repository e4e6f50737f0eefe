// The installed runtimes of Linux: the runtime folders under the roots, each once, with the
// version of its "release" file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "jre/installed_runtimes.h"
#include "jre/runtime_folder_scan.h"
#include "platform/trace.h"
#include "support/captured_output.h"
#include "support/fake_runtime.h"
#include "support/runtime_settings.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

using test::makeRuntimeFolder;

// Each folder found as "<path> <version> <kind>".
Names found(const RuntimeFolderScan& scan) {
  // Each folder becomes one line of path, version and "kit" or "runtime", taken from
  // developmentKit, kept in scan order so that comparing whole vectors checks the order as well.
  Names names;
  for (const RuntimeFolder& folder : scan.folders()) {
    names.push_back(folder.path + " " + folder.version +
                    (folder.developmentKit ? " kit" : " runtime"));
  }
  return names;
}

// The scan is built straight from the given roots rather than from ZEMRA_JVM_ROOTS, and only the
// versions are kept, in scan order.
Names versionsFound(const std::vector<std::string>& roots) {
  Names versions;
  const RuntimeFolderScan scan(roots);
  for (const RuntimeFolder& folder : scan.folders()) {
    versions.push_back(folder.version);
  }
  return versions;
}

TEST(RuntimeFolderScan, ListsEachRuntimeFolderOnceWithItsKind) {
  test::TempFolder first, second;
  makeRuntimeFolder(first.path() / "jdk-17", "IMPLEMENTOR=\"X\"\nJAVA_VERSION=\"17.0.15\"\n", true);
  makeRuntimeFolder(first.path() / "jre-11", "JAVA_VERSION=\"11.0.2\"\n", false);
  // The release file here has only JAVA_VERSION_DATE, so this kit is left out of the expected list
  // below.
  makeRuntimeFolder(first.path() / "no-version", "JAVA_VERSION_DATE=\"2025-04-15\"\n", true);
  // A folder with a javac but no release file is not listed.
  test::writeFile(first.path() / "no-release" / "bin" / "javac", "");
  // A plain file under a root is not taken for a runtime folder, even with a version line in it.
  test::writeFile(first.path() / "a-file", "JAVA_VERSION=\"1\"\n");
  // A link to a folder already listed, sorted before it, as Debian's compatibility names are.
  fs::create_directory_symlink(first.path() / "jdk-17", first.path() / "a-link-to-jdk-17");
  // Another kit of the same version in the next root is listed as well.
  makeRuntimeFolder(second.path() / "other-17", "JAVA_VERSION=\"17.0.15\"\n", true);
  // The empty entry between "::" is dropped and the missing "/no/such" stays in the root list, as
  // the three expected roots below show.
  test::ScopedEnvironment roots(
      "ZEMRA_JVM_ROOTS", first.path().string() + "::" + second.path().string() + ":/no/such");

  const Names expectedRoots{first.path().string(), second.path().string(), "/no/such"};
  EXPECT_EQ(machineRuntimeRoots(), expectedRoots);
  // The linked jdk-17 appears once, under its own path and not the link's, although the link sorts
  // first; folders of the first root come before those of the second.
  EXPECT_EQ(found(RuntimeFolderScan(machineRuntimeRoots())),
            (Names{(first.path() / "jdk-17").string() + " 17.0.15 kit",
                   (first.path() / "jre-11").string() + " 11.0.2 runtime",
                   (second.path() / "other-17").string() + " 17.0.15 kit"}));
}

TEST(RuntimeFolderScan, WithoutTheVariableReadsTheDefaultRoots) {
  // An unset and an empty variable both give the same three default roots.
  for (const std::optional<std::string>& value : {std::optional<std::string>(), {""}}) {
    test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", value);
    EXPECT_EQ(machineRuntimeRoots(), (Names{"/usr/lib/jvm", "/usr/java", "/opt/java"}));
  }
}

TEST(RuntimeFolderScan, ReadsTheVersionOfTheReleaseFile) {
  struct Case {
    const char* release;
    const char* version;  // empty: the folder is not listed
  };
  // These cases show that CRLF endings are stripped, unquoted values are taken, JAVA_VERSION_DATE
  // and JAVA_RUNTIME_VERSION are not taken for JAVA_VERSION, and an empty value or an empty file
  // leaves the folder out.
  const Case cases[] = {
      {"JAVA_VERSION=\"21.0.2\"\n", "21.0.2"},
      {"JAVA_VERSION=\"1.8.0_392\"\r\nOS_NAME=\"Linux\"\r\n", "1.8.0_392"},
      {"JAVA_VERSION=25\n", "25"},
      {"JAVA_VERSION_DATE=\"2025-09-16\"\nJAVA_VERSION=\"25\"\n", "25"},
      {"JAVA_VERSION=\"\"\n", ""},
      {"JAVA_RUNTIME_VERSION=\"17.0.15+6\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    test::TempFolder root;
    makeRuntimeFolder(root.path() / "runtime", c.release, false);
    // An empty version in the table means the scan must find nothing.
    const Names expected = std::string(c.version).empty() ? Names{} : Names{c.version};
    EXPECT_EQ(versionsFound({root.path().string()}), expected);
  }
}

// The folders under the roots are anyone's: a "release" that is a device, a FIFO or a huge
// file must neither block the search nor fill the memory. Only the ordinary runtimes are
// listed, in the order of their folders.
TEST(RuntimeFolderScan, AReleaseFileIsReadOnlyWhenItIsARegularFileOfSensibleSize) {
  test::TempFolder root;
  makeRuntimeFolder(root.path() / "plain", "JAVA_VERSION=\"21\"\n", false);
  // No release file is written here; the link to /dev/zero below takes its place as one that never
  // ends.
  makeRuntimeFolder(root.path() / "endless", std::nullopt, false);
  fs::create_symlink("/dev/zero", root.path() / "endless" / "release");
  makeRuntimeFolder(root.path() / "fifo", std::nullopt, false);
  // Opening a FIFO for reading blocks until a writer appears, so a scan that opened it would hang
  // this test.
  ASSERT_EQ(mkfifo((root.path() / "fifo" / "release").c_str(), 0600), 0);
  // The version line after 64 KiB of other lines.
  makeRuntimeFolder(root.path() / "huge", std::string(64 * 1024, '\n') + "JAVA_VERSION=\"22\"\n",
                    false);
  // 65516 newlines plus the 18-byte version line give 65534 bytes, just under 64 KiB, so this one
  // is still read; "huge" totals 65554 bytes and is not.
  makeRuntimeFolder(root.path() / "largest",
                    std::string(64 * 1024 - 20, '\n') + "JAVA_VERSION=\"23\"\n", false);
  // "largest" sorts before "plain", which gives the order 23 then 21; endless, fifo and huge are
  // all absent.
  EXPECT_EQ(versionsFound({root.path().string()}), (Names{"23", "21"}));
}

TEST(RuntimeFolderScan, AnEmptyRootListsNothing) {
  test::TempFolder root;
  // A root with no folders in it gives an empty list rather than a failure.
  EXPECT_EQ(versionsFound({root.path().string()}), Names{});
}

// The trace names the folders and each group of them once, never a registry key.
TEST(RuntimeFolderScan, TheTraceNamesEachGroupOfFoldersOnce) {
  test::TempFolder root;
  // Both folders carry lib/server, so either one could be chosen as far as libraries go; only "JVM
  // Source" decides.
  makeRuntimeFolder(root.path() / "jdk-17", "JAVA_VERSION=\"17.0.15\"\n", true, "lib/server");
  makeRuntimeFolder(root.path() / "jre-21", "JAVA_VERSION=\"21.0.2\"\n", false, "lib/server");
  // only_JDK makes the search skip plain runtimes, which the trace is expected to say exactly
  // once.
  test::writeFile(root.path() / "app.ini",
                  "[Java Runtime Environment]\nMain Class=App\nJVM Source=only_JDK\n");
  RuntimeRequirements requirements;
  ASSERT_TRUE(test::loadRuntimeRequirements(root.file("app.ini"), requirements));

  std::string traced;
  std::string home;
  {
    // initializeTrace reads ZEMRA_TRACE while it is set; standard error is captured only inside
    // this block.
    test::ScopedEnvironment enabled("ZEMRA_TRACE", "1");
    initializeTrace();
    test::CapturedOutput errors(test::CapturedOutput::kStandardError);
    EXPECT_TRUE(
        findInstalledRuntime(requirements, RuntimeFolderScan({root.path().string()}), home));
    traced = errors.text();
  }
  // The trace is set up again after the variable is restored, so that tests after this one do not
  // trace.
  initializeTrace();
  // The chosen home is the kit's folder with a trailing slash.
  EXPECT_EQ(home, (root.path() / "jdk-17").string() + "/");
  const auto count = [&traced](const std::string& text) {
    std::size_t times = 0;
    // The search moves on one character past each match, so overlapping matches are counted too.
    for (std::size_t at = traced.find(text); at != std::string::npos;
         at = traced.find(text, at + 1)) {
      ++times;
    }
    return times;
  };
  EXPECT_EQ(count("installed runtimes: development kits (JavaSoft): 1 found\n"), 1u) << traced;
  EXPECT_EQ(count("installed runtimes: runtimes (JavaSoft) not searched, \"JVM Source\" accepts no "
                  "runtimes\n"),
            1u)
      << traced;
  // "not searched" appears once overall: the runtimes group is named once and the kit group is
  // searched.
  EXPECT_EQ(count("not searched"), 1u) << traced;
  // Folder groups carry no registry-style path, and no line reads as a key.
  EXPECT_EQ(count("Software\\"), 0u) << traced;
  EXPECT_EQ(count("key "), 0u) << traced;
}

#if defined(__x86_64__)
// Only on x86_64, where the libraries sit under lib/amd64 inside the kit's jre folder.
TEST(RuntimeFolderScan, AJava8KitIsUsedThroughItsJreFolder) {
  test::TempFolder root;
  const fs::path kit = root.path() / "jdk8";
  makeRuntimeFolder(kit, "JAVA_VERSION=\"1.8.0_392\"\n", true);
  // Both libjava.so and libjvm.so are placed under jre, so the jre subfolder is a usable runtime
  // of its own.
  test::writeFile(kit / "jre" / "lib" / "amd64" / "libjava.so", "");
  test::writeFile(kit / "jre" / "lib" / "amd64" / "server" / "libjvm.so", "");
  test::writeFile(root.path() / "app.ini", "[Java Runtime Environment]\nMain Class=App\n");
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", root.path().string());
  RuntimeRequirements requirements;
  ASSERT_TRUE(test::loadRuntimeRequirements(root.file("app.ini"), requirements));
  std::string home;
  // machineInstalledRuntimes takes its roots from ZEMRA_JVM_ROOTS as set above, so only this kit
  // is found.
  ASSERT_TRUE(findInstalledRuntime(requirements, *machineInstalledRuntimes(), home));
  // The home is the kit's jre subfolder, not the kit itself.
  EXPECT_EQ(home, (kit / "jre").string() + "/");
}
#endif

}  // namespace
}  // namespace zemra
