// The POSIX registry view: runtime folders under the roots seen as registry keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "config/launcher_ini.h"
#include "jre/registry_search.h"
#include "launcher/stage_inputs.h"
#include "platform/registry_view.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

using namespace test::runtime_keys;
using test::makeRuntimeFolder;

std::string javaHome(const platform::RegistryView& view, const std::string& key) {
  std::string value;
  return view.readString(key, "JavaHome", value) ? value : "<none>";
}

TEST(PosixRegistryView, ListsEachRuntimeFolderOnceUnderItsKind) {
  test::TempFolder first, second;
  makeRuntimeFolder(first.path() / "jdk-17", "IMPLEMENTOR=\"X\"\nJAVA_VERSION=\"17.0.15\"\n", true);
  makeRuntimeFolder(first.path() / "jre-11", "JAVA_VERSION=\"11.0.2\"\n", false);
  makeRuntimeFolder(first.path() / "no-version", "JAVA_VERSION_DATE=\"2025-04-15\"\n", true);
  test::writeFile(first.path() / "no-release" / "bin" / "javac", "");
  test::writeFile(first.path() / "a-file", "JAVA_VERSION=\"1\"\n");
  // A link to a folder already listed, sorted before it, as Debian's compatibility names are.
  fs::create_directory_symlink(first.path() / "jdk-17", first.path() / "a-link-to-jdk-17");
  // Another kit of the same version in the next root keeps its own subkey.
  makeRuntimeFolder(second.path() / "other-17", "JAVA_VERSION=\"17.0.15\"\n", true);
  test::ScopedEnvironment roots(
      "ZEMRA_JVM_ROOTS", first.path().string() + "::" + second.path().string() + ":/no/such");

  // The view reads its roots from ZEMRA_JVM_ROOTS when it is made, so it has to be created after
  // the variable is set.
  const auto view = platform::machineRegistryView();
  const std::string other = (second.path() / "other-17").string();
  // The second kit of version 17.0.15 cannot share the first one's subkey, so it gets the version
  // extended with ".0" and its path in parentheses.
  EXPECT_EQ(view->listSubkeys(kJdk), (Names{"17.0.15", "17.0.15.0 (" + other + ")"}));
  EXPECT_EQ(view->listSubkeys(kJre), (Names{"11.0.2"}));
  // A subkey's JavaHome is the folder it stands for, with no trailing slash.
  EXPECT_EQ(javaHome(*view, std::string(kJdk) + "17.0.15"), (first.path() / "jdk-17").string());
  EXPECT_EQ(javaHome(*view, std::string(kJdk) + "17.0.15.0 (" + other + ")"), other);
  EXPECT_EQ(javaHome(*view, std::string(kJre) + "11.0.2"), (first.path() / "jre-11").string());
  // A kit's version does not appear among the runtime subkeys.
  EXPECT_EQ(javaHome(*view, std::string(kJre) + "17.0.15"), "<none>");
  // The Sun-named keys are always empty here, since all folders go under kJdk or kJre.
  EXPECT_EQ(view->listSubkeys(kSunJdk), Names{});
  EXPECT_EQ(view->listSubkeys(kSunJre), Names{});
}

TEST(PosixRegistryView, ReadsTheVersionOfTheReleaseFile) {
  struct Case {
    const char* release;
    const char* subkey;  // empty: the folder is not listed
  };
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
    // These are made as runtimes, not kits, so any listing shows up under kJre.
    makeRuntimeFolder(root.path() / "runtime", c.release, false);
    test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", root.path().string());
    // An empty subkey in the table means the folder must not be listed.
    const Names expected = std::string(c.subkey).empty() ? Names{} : Names{c.subkey};
    EXPECT_EQ(platform::machineRegistryView()->listSubkeys(kJre), expected);
  }
}

// The folders under the roots are anyone's: a "release" that is a device, a FIFO or a huge
// file must neither block the search nor fill the memory. Only the ordinary runtimes are
// listed, in the order of their folders.
TEST(PosixRegistryView, AReleaseFileIsReadOnlyWhenItIsARegularFileOfSensibleSize) {
  test::TempFolder root;
  makeRuntimeFolder(root.path() / "plain", "JAVA_VERSION=\"21\"\n", false);
  makeRuntimeFolder(root.path() / "endless", std::nullopt, false);
  fs::create_symlink("/dev/zero", root.path() / "endless" / "release");
  makeRuntimeFolder(root.path() / "fifo", std::nullopt, false);
  ASSERT_EQ(mkfifo((root.path() / "fifo" / "release").c_str(), 0600), 0);
  // The version line after 64 KiB of other lines.
  makeRuntimeFolder(root.path() / "huge", std::string(64 * 1024, '\n') + "JAVA_VERSION=\"22\"\n",
                    false);
  makeRuntimeFolder(root.path() / "largest",
                    std::string(64 * 1024 - 20, '\n') + "JAVA_VERSION=\"23\"\n", false);
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", root.path().string());
  // The same rules as for the scan apply: "largest" is read, "huge", the FIFO and the /dev/zero
  // link are not.
  EXPECT_EQ(platform::machineRegistryView()->listSubkeys(kJre), (Names{"23", "21"}));
}

TEST(PosixRegistryView, AnEmptyRootListsNothing) {
  test::TempFolder root;
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", root.path().string());
  // With an empty root both kinds list nothing.
  const auto view = platform::machineRegistryView();
  EXPECT_EQ(view->listSubkeys(kJdk), Names{});
  EXPECT_EQ(view->listSubkeys(kJre), Names{});
}

#if defined(__x86_64__)
TEST(PosixRegistryView, AJava8KitIsUsedThroughItsJreFolder) {
  test::TempFolder root;
  const fs::path kit = root.path() / "jdk8";
  makeRuntimeFolder(kit, "JAVA_VERSION=\"1.8.0_392\"\n", true);
  test::writeFile(kit / "jre" / "lib" / "amd64" / "libjava.so", "");
  test::writeFile(kit / "jre" / "lib" / "amd64" / "server" / "libjvm.so", "");
  test::writeFile(root.path() / "app.ini", "[Java Runtime Environment]\nMain Class=App\n");
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", root.path().string());
  // The requirements come from the app.ini above through the launch settings; the executable's
  // path only gives loadLaunchSettings an executable to work from.
  const RuntimeRequirements state =
      runtimeRequirementsOf(loadLaunchSettings(executableAt("/opt/app/app"), root.file("app.ini")));
  std::string home;
  // findRegistryRuntime takes no view, so the only roots this test supplies are the ones in
  // ZEMRA_JVM_ROOTS above.
  ASSERT_TRUE(findRegistryRuntime(state, home));
  EXPECT_EQ(home, (kit / "jre").string() + "/");
}
#endif

}  // namespace
}  // namespace zemra
