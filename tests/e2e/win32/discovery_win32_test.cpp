// Installed runtimes under Wine: keys made with reg.exe in the real registry, runtime folders
// of empty files on drive Z:, and the launcher's trace of what it found and chose.
#include <gtest/gtest.h>

#include "e2e/launch_support.h"
#include "platform/registry_view.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"
#include "support/win32/machine_keys.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

using namespace test::runtime_keys;

// One runtime folder to create under the test's folder before any key is written.
struct Runtime {
  const char* folder;
  // The string handed to makeFakeRuntime. Cases use space-separated kinds such as "client server",
  // and "" for a folder that holds no JVM library.
  const char* kinds;
  const char* release = nullptr;  // the JAVA_VERSION of its "release" file; null: no file
};

// One registry key to write. subkey is appended to key with nothing in between, so kSunJre +
// "1.4.2" shows up in the trace as Software\JavaSoft\Java Runtime Environment\1.4.2.
struct Entry {
  const char* key;
  const char* subkey;
  const char* javaHome;            // relative to the case's folder; null: the key has no home value
  // The Adoptium-family cases name "Path" and the Zulu and Liberica cases name "InstallationPath";
  // the JavaSoft-style keys keep the default.
  const char* value = "JavaHome";  // the value that names the home
};

// One launcher run: settings, the runtimes on disk, the keys that point at them, and the library
// the launcher is expected to load.
struct WineCase {
  const char* name;
  // Settings lines handed to run(), e.g. "JVM Type=favor_server". The empty string runs the
  // launcher with its defaults.
  const char* settings;
  std::vector<Runtime> runtimes;
  std::vector<Entry> entries;
  const char* home;  // where the chosen library is; empty: none found
  // The JVM kind whose library under home is expected; jvmLibraryOf turns it into a relative path.
  // Empty when home is empty.
  const char* kind;
};

// gtest calls this to print a parameter, so a failure names the case rather than dumping the
// struct's bytes.
void PrintTo(const WineCase& c, std::ostream* out) { *out << c.name; }

// Example, first case: keys 1.6 and 1.6.0_03 both name jre6 and 1.5.0_06 names jre5, so the newest
// version wins and jre6's client library is expected. In the kit case the home "jdk6\\" keeps its
// final separator, yet the library is expected under jdk6\jre.
const WineCase kWineCases[] = {
    {"the newest JavaSoft runtime",
     "",
     {{"jre5", "client"}, {"jre6", "client"}},
     {{kSunJre, "1.5.0_06", "jre5"}, {kSunJre, "1.6", "jre6"}, {kSunJre, "1.6.0_03", "jre6"}},
     "jre6",
     "client"},
    {"a kit through its jre folder, with the final separator given",
     "",
     {{"jdk6/jre", "client"}},
     {{kSunJdk, "1.6.0_03", "jdk6\\"}},
     "jdk6\\jre",
     "client"},
    {"the keys of today: a kit is its own home, the newer runtime wins",
     "",
     {{"jdk17", "server"}, {"jre21", "server"}},
     {{kJdk, "17.0.15", "jdk17"}, {kJre, "21.0.2", "jre21"}},
     "jre21",
     "server"},
    {"favor_JDK prefers the kit key of today",
     "JVM Source=favor_JDK",
     {{"jdk17", "server"}, {"jre21", "server"}},
     {{kJdk, "17.0.15", "jdk17"}, {kJre, "21.0.2", "jre21"}},
     "jdk17",
     "server"},
    {"favor_server loads the server library of a runtime ranked as client",
     "JVM Type=favor_server",
     {{"jre6", "client server"}},
     {{kSunJre, "1.6", "jre6"}},
     "jre6",
     "server"},
    {"favor_server ranks a kit's server JVM before a runtime with both",
     "JVM Type=favor_server",
     {{"jre6", "client server"}, {"jdk5/jre", "server"}},
     {{kSunJre, "1.6", "jre6"}, {kSunJdk, "1.5", "jdk5"}},
     "jdk5\\jre",
     "server"},
    {"jrockit searches the JRockit keys alone",
     "VM Provider=jrockit",
     {{"jre7", "client"}, {"jrockit5", "jrockit"}},
     {{kSunJre, "1.7", "jre7"}, {kJRockitJre, "1.5", "jrockit5"}},
     "jrockit5",
     "jrockit"},
    {"Preferred versions override the ranking",
     "Preferred versions=;1.5",
     {{"jre5", "client"}, {"jre21", "server"}},
     {{kSunJre, "1.5.0_06", "jre5"}, {kJre, "21", "jre21"}},
     "jre5",
     "client"},
    {"keys without a usable home are passed over",
     "",
     {{"jre5", "client"}, {"empty", ""}},
     {{kSunJre, "1.8", nullptr}, {kSunJre, "1.7", "empty"}, {kSunJre, "1.5", "jre5"}},
     "jre5",
     "client"},
    {"Minimum Version leaves every runtime out",
     "Minimum Version=1.8",
     {{"jre5", "client"}},
     {{kSunJre, "1.5", "jre5"}},
     "",
     ""},
    {"Eclipse Adoptium's kit",
     "",
     {{"temurin21", "server"}},
     {{kAdoptiumJdk, "21.0.1.12\\hotspot\\MSI", "temurin21", "Path"}},
     "temurin21",
     "server"},
    {"Eclipse Adoptium's runtime",
     "",
     {{"temurin17jre", "server"}},
     {{kAdoptiumJre, "17.0.9.9\\hotspot\\MSI", "temurin17jre", "Path"}},
     "temurin17jre",
     "server"},
    {"AdoptOpenJDK's kit of old",
     "",
     {{"adopt11", "server"}},
     {{kAdoptOpenJdkJdk, "11.0.10.9\\hotspot\\MSI", "adopt11", "Path"}},
     "adopt11",
     "server"},
    {"Eclipse Foundation's runtime of old",
     "",
     {{"foundation16", "server"}},
     {{kEclipseFoundationJre, "16.0.2.7\\hotspot\\MSI", "foundation16", "Path"}},
     "foundation16",
     "server"},
    {"Microsoft's kit",
     "",
     {{"microsoft21", "server"}},
     {{kMicrosoftJdk, "21.0.5.11\\hotspot\\MSI", "microsoft21", "Path"}},
     "microsoft21",
     "server"},
    {"Semeru's OpenJ9 runtime",
     "",
     {{"semeru17", "server"}},
     {{kSemeruJre, "17.0.9.9\\openj9\\MSI", "semeru17", "Path"}},
     "semeru17",
     "server"},
    {"Zulu's kit, its version from the release file",
     "Minimum Version=17",
     {{"zulu17", "server", "17.0.13"}},
     {{kZulu, "zulu-17", "zulu17", "InstallationPath"}},
     "zulu17",
     "server"},
    {"Liberica's runtime, its version from the release file",
     "JVM Source=only_JRE",
     {{"liberica21", "server", "21.0.5"}},
     {{kLiberica, "jre-21", "liberica21", "InstallationPath"}},
     "liberica21",
     "server"},
    {"two vendors rank by version",
     "",
     {{"zulu21", "server", "21.0.5"}, {"temurin17", "server"}},
     {{kAdoptiumJdk, "17.0.13.11\\hotspot\\MSI", "temurin17", "Path"},
      {kZulu, "zulu-21", "zulu21", "InstallationPath"}},
     "zulu21",
     "server"},
    {"two vendors with Preferred versions",
     "Preferred versions=17",
     {{"zulu21", "server", "21.0.5"}, {"temurin17", "server"}},
     {{kAdoptiumJdk, "17.0.13.11\\hotspot\\MSI", "temurin17", "Path"},
      {kZulu, "zulu-21", "zulu21", "InstallationPath"}},
     "temurin17",
     "server"},
};

// No runtime may be registered but the test's own, so that it neither sees nor removes
// others'. Empty vendor keys do no harm.
bool noRuntimeRegistered() {
  // Reads the machine-wide registry, the same place MachineKeys writes to.
  const auto registry = platform::machineRegistryView();
  // The prefixes used by the cases, plus kJRockitJdk and kSemeruJdk. A single subkey under any of
  // them makes the check fail.
  for (const char* key : {kSunJdk, kSunJre, kJRockitJre, kJRockitJdk, kJdk, kJre, kAdoptiumJdk,
                          kAdoptiumJre, kAdoptOpenJdkJdk, kEclipseFoundationJre, kMicrosoftJdk,
                          kSemeruJdk, kSemeruJre, kZulu, kLiberica}) {
    if (!registry->listSubkeys(key).empty()) return false;
  }
  return true;
}

// Drive Z: is the Linux root: the runtime folders lie where a Linux shell can look at them.
class LauncherOnDriveZ : public test::TracedLauncher {
 protected:
  LauncherOnDriveZ() : TracedLauncher("Z:\\tmp") {}
};

class WineDiscovery : public LauncherOnDriveZ, public testing::WithParamInterface<WineCase> {};

TEST_P(WineDiscovery, FindsRanksAndChoosesTheRegisteredRuntimes) {
  // The check runs before any key is written. The same check after the run proves that the test
  // removed every key it made.
  if (!noRuntimeRegistered()) GTEST_SKIP() << "the registry holds runtimes of its own";
  const WineCase& c = GetParam();
  // The folders exist before the keys point at them, so each registered home is real when the
  // launcher looks.
  for (const Runtime& runtime : c.runtimes) {
    test::makeFakeRuntime(folder_.path() / runtime.folder, runtime.kinds);
    // Only the Zulu and Liberica runtimes carry a release file. For example, zulu17's version
    // 17.0.13 is what lets it pass "Minimum Version=17".
    if (runtime.release != nullptr) {
      test::writeFile(folder_.path() / runtime.folder / "release",
                      test::releaseLine(runtime.release));
    }
  }
  test::ProcessResult result;
  {
    // keys lives only in this block. It ends right after run(), and the check below then verifies
    // that nothing the test wrote is left.
    test::MachineKeys keys;
    for (const Entry& entry : c.entries) {
      const std::string key = std::string(entry.key) + entry.subkey;
      // A null home makes a key with no value, like the 1.8 key of the "no usable home" case.
      // Otherwise the named value is set to the home in the case folder. A failing ASSERT returns
      // from the test, but keys' destructor still runs.
      ASSERT_TRUE(entry.javaHome == nullptr
                      ? keys.make(key)
                      : keys.set(key, entry.value, folder_.file(entry.javaHome)));
    }
    result = run(c.settings);
  }
  EXPECT_TRUE(noRuntimeRegistered()) << "a key of the test was left behind";

  // An empty home means no runtime may be accepted. The trace must name no library, standard
  // output must be empty and the launcher must exit with the failure code.
  if (std::string(c.home).empty()) {
    EXPECT_EQ(test::chosenLibrary(result.errors), "") << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitCode, test::kFailureExitCode);
  } else {
    // The expected path is the case folder, then home, then the kind's library. For example,
    // "jdk6\\jre" with "client" gives the client library under jdk6\jre. The trace is printed when
    // the check fails.
    EXPECT_EQ(test::chosenLibrary(result.errors),
              (folder_.path() / c.home / test::jvmLibraryOf(c.kind)).string())
        << result.errors;
    // Confirms that the installed-runtime search made the choice.
    EXPECT_TRUE(test::traceHasLine(result.errors, {"(from installed runtimes)"})) << result.errors;
  }
}

using WineDiscoveryTrace = LauncherOnDriveZ;

// Settings Minimum Version=1.5 and JVM Type=server, and five keys, each meant to fail a different
// check. The trace must give each one its own reason, and no library may be chosen.
TEST_F(WineDiscoveryTrace, SaysWhyEachCandidateWasRejected) {
  if (!noRuntimeRegistered()) GTEST_SKIP() << "the registry holds runtimes of its own";
  // Only this folder exists on disk; "old" and "missing" are never created.
  test::makeFakeRuntime(folder_.path() / "client-only", "client");
  test::ProcessResult result;
  {
    test::MachineKeys keys;
    // Its home "old" does not exist either, but the trace must give the version below 1.5 as its
    // reason.
    ASSERT_TRUE(keys.set(std::string(kSunJre) + "1.4.2", "JavaHome", folder_.file("old")));
    // A key with no value at all: the trace must name the missing "JavaHome" value.
    ASSERT_TRUE(keys.make(std::string(kSunJre) + "1.6"));
    ASSERT_TRUE(keys.set(std::string(kJre) + "17", "JavaHome", folder_.file("missing")));
    ASSERT_TRUE(keys.set(std::string(kJre) + "21", "JavaHome", folder_.file("client-only")));
    // The trace must report the whole JRockit prefix as not searched, because the default "VM
    // Provider" accepts no JRockit runtimes.
    ASSERT_TRUE(keys.set(std::string(kJRockitJre) + "1.6", "JavaHome", folder_.file("old")));
    result = run("Minimum Version=1.5\nJVM Type=server");
  }
  const std::string& trace = result.errors;
  EXPECT_TRUE(
      test::traceHasLine(trace, {"key Software\\JRockit\\Java Runtime Environment\\ not searched",
                                 "\"VM Provider\" accepts no JRockit runtimes"}))
      << trace;
  EXPECT_TRUE(
      test::traceHasLine(trace, {"candidate Software\\JavaSoft\\Java Runtime Environment\\1.4.2",
                                 "rejected, version below \"Minimum Version\""}))
      << trace;
  EXPECT_TRUE(test::traceHasLine(
      trace, {"Java Runtime Environment\\1.6", "rejected", "no \"JavaHome\" value"}))
      << trace;
  // The trace must list the version it read (17.0), the kind, the vendor and the ranking before it
  // rejects the key for the folder that does not exist.
  EXPECT_TRUE(
      test::traceHasLine(trace, {"JRE\\17: version 17.0, runtime, JavaSoft, preferred", "rejected",
                                 folder_.file("missing") + "\\ does not exist"}))
      << trace;
  // The folder exists but holds only a client library, which JVM Type=server rejects.
  EXPECT_TRUE(test::traceHasLine(
      trace, {"JRE\\21", "rejected", "holds no JVM library for \"JVM Type\" server",
              "(looked for server)"}))
      << trace;
  // Once all candidates are rejected, the search must say so and choose no library.
  EXPECT_TRUE(test::traceHasLine(trace, {"installed runtimes: no candidate accepted"})) << trace;
  EXPECT_EQ(test::chosenLibrary(trace), "");
}

// Two vendors, and a JavaSoft kit key that names the same folder as the Adoptium key. The shared
// folder must count once, under the JavaSoft key, and zulu21 must win by version.
TEST_F(WineDiscoveryTrace, NamesTheKeyEachCandidateCameFrom) {
  if (!noRuntimeRegistered()) GTEST_SKIP() << "the registry holds runtimes of its own";
  test::makeFakeRuntime(folder_.path() / "zulu21", "server");
  // Zulu's subkey "zulu-21" carries no full version; the trace must show 21.0.5, which is what
  // this release file holds.
  test::writeFile(folder_.path() / "zulu21" / "release", test::releaseLine("21.0.5"));
  test::makeFakeRuntime(folder_.path() / "temurin17", "server");
  test::ProcessResult result;
  {
    test::MachineKeys keys;
    ASSERT_TRUE(
        keys.set(std::string(kZulu) + "zulu-21", "InstallationPath", folder_.file("zulu21")));
    ASSERT_TRUE(keys.set(std::string(kAdoptiumJdk) + "17.0.13.11\\hotspot\\MSI", "Path",
                         folder_.file("temurin17")));
    // The same kit under the key of old counts there, not twice.
    ASSERT_TRUE(keys.set(std::string(kJdk) + "17.0.13", "JavaHome", folder_.file("temurin17")));
    result = run("");
  }
  const std::string& trace = result.errors;
  EXPECT_TRUE(test::traceHasLine(
      trace, {"candidate Software\\Azul Systems\\Zulu\\zulu-21: version 21.0.5", "accepted"}))
      << trace;
  EXPECT_TRUE(test::traceHasLine(
      trace, {"candidate Software\\Eclipse Adoptium\\JDK\\17.0.13.11\\hotspot\\MSI",
              "counted once, under Software\\JavaSoft\\JDK\\17.0.13"}))
      << trace;
  // With no settings, 21.0.5 ranks above 17.0.13, so zulu21's server library is chosen.
  EXPECT_EQ(test::chosenLibrary(trace),
            (folder_.path() / "zulu21" / test::jvmLibraryOf("server")).string())
      << trace;
}

// Each element of kWineCases runs as its own test, named by test::CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, WineDiscovery, testing::ValuesIn(kWineCases), test::CaseName());

}  // namespace
}  // namespace zemra
