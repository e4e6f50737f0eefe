// The installed-runtime search on an in-memory registry: the settings come from a real INI
// file and the homes are real folders, so each case runs the whole search as a start would.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "jre/library_bitness.h"
#include "jre/registry_search.h"
#include "platform/trace.h"
#include "support/captured_output.h"
#include "support/fake_runtime.h"
#include "support/memory_registry.h"
#include "support/runtime_settings.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using namespace test::runtime_keys;

// "JavaHome" values that are not folders of the case.
constexpr const char* kNoValue = nullptr;
// A marker compared by its contents during the registry setup, where it writes the home value as
// an empty string. kNoValue instead makes a key with no value at all.
constexpr const char* kEmptyValue = "<empty>";

// A word size for a runtime's libraries other than the launcher's own.
constexpr int kOtherBits = kLauncherBits == 64 ? 32 : 64;

// A runtime folder created under the case's own temporary folder before the search runs.
struct Runtime {
  const char* folder;             // relative to the case's folder
  const char* kinds;              // its JVM libraries
  int bits = 0;                   // the word size their first bytes declare; 0: empty files
  const char* release = nullptr;  // the JAVA_VERSION of its "release" file; null: no file
};

// A registry key to create. Its path is key and subkey joined with nothing between, and the named
// value holds the home.
struct Entry {
  const char* key;
  const char* subkey;
  const char* javaHome;            // relative to the case's folder ("/" becomes the separator)
  // The installer keys of today use Path or InstallationPath here instead of JavaHome.
  const char* value = "JavaHome";  // the value that names the home
};

// One whole search: settings, folders on disk, the registry keys pointing at them, and the home
// the rules must choose.
struct SearchCase {
  const char* name;
  const char* settings;  // lines of section "Java Runtime Environment"
  std::vector<Runtime> runtimes;
  std::vector<Entry> entries;
  // Written with a trailing "/" because the chosen home is compared with its trailing separator
  // included.
  const char* expected;  // the chosen home relative to the case's folder; empty for none
};

// Names a failing case by its description in googletest output.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

const SearchCase kSearchCases[] = {
    {"defaults rank by version",
     "",
     {{"jre5", "client"}, {"jre6", "client"}},
     {{kSunJre, "1.5.0_06", "jre5"}, {kSunJre, "1.6.0_03", "jre6"}},
     "jre6/"},
    {"defaults take a kit before a runtime of the same version",
     "",
     {{"jdk6/jre", "client"}, {"jre6", "client"}},
     {{kSunJre, "1.6.0_03", "jre6"}, {kSunJdk, "1.6.0_03", "jdk6"}},
     "jdk6/jre/"},
    {"defaults leave JRockit out",
     "",
     {{"jre5", "client"}, {"jrockit6", "jrockit"}},
     {{kSunJre, "1.5", "jre5"}, {kJRockitJre, "1.6", "jrockit6"}},
     "jre5/"},
    {"an update ranks above its plain version",
     "",
     {{"jre6", "client"}, {"jre6u3", "client"}},
     {{kSunJre, "1.6.0_03", "jre6u3"}, {kSunJre, "1.6", "jre6"}},
     "jre6u3/"},
    {"favor_JRE ranks every runtime above every kit",
     "JVM Source=favor_JRE",
     {{"jdk7/jre", "client"}, {"jre5", "client"}},
     {{kSunJdk, "1.7", "jdk7"}, {kSunJre, "1.5", "jre5"}},
     "jre5/"},
    {"favor_JRE takes a kit when no runtime qualifies",
     "JVM Source=favor_JRE",
     {{"jdk7/jre", "client"}, {"jre5", ""}},
     {{kSunJdk, "1.7", "jdk7"}, {kSunJre, "1.5", "jre5"}},
     "jdk7/jre/"},
    {"favor_JRE with any provider prefers nothing",
     "JVM Source=favor_JRE\nVM Provider=any",
     {{"jdk7/jre", "client"}, {"jre5", "client"}, {"jrockit6", "jrockit"}},
     {{kSunJdk, "1.7", "jdk7"}, {kSunJre, "1.5", "jre5"}, {kJRockitJre, "1.6", "jrockit6"}},
     "jdk7/jre/"},
    {"favor_JRE with any provider searches JRockit",
     "JVM Source=favor_JRE\nVM Provider=any",
     {{"jre5", "client"}, {"jrockit6", "jrockit"}},
     {{kSunJre, "1.5", "jre5"}, {kJRockitJre, "1.6", "jrockit6"}},
     "jrockit6/"},
    {"only_JDK searches no runtime key",
     "JVM Source=only_JDK",
     {{"jre7", "client"}, {"jdk5/jre", "client"}},
     {{kSunJre, "1.7", "jre7"}, {kSunJdk, "1.5", "jdk5"}},
     "jdk5/jre/"},
    {"only_JDK with only runtimes finds nothing",
     "JVM Source=only_JDK",
     {{"jre7", "client"}},
     {{kSunJre, "1.7", "jre7"}, {kJre, "17", "jre7"}},
     ""},
    {"only_JDK ignores the preferred mark",
     "JVM Source=only_JDK\nVM Provider=favor_jrockit",
     {{"jdk6/jre", "client"}, {"jrockit5/jre", "jrockit"}},
     {{kSunJdk, "1.6", "jdk6"}, {kJRockitJdk, "1.5", "jrockit5"}},
     "jdk6/jre/"},
    {"an unknown JVM Source finds nothing",
     "JVM Source=JRE",
     {{"jre6", "client"}, {"jdk6/jre", "client"}},
     {{kSunJre, "1.6", "jre6"}, {kSunJdk, "1.6", "jdk6"}},
     ""},
    {"jrockit searches only the JRockit keys",
     "VM Provider=jrockit",
     {{"jre7", "client"}, {"jrockit5", "jrockit"}},
     {{kSunJre, "1.7", "jre7"}, {kJRockitJre, "1.5", "jrockit5"}},
     "jrockit5/"},
    {"JRockit in mixed case",
     "VM Provider=JRockit",
     {{"jre7", "client"}, {"jrockit5/jre", "jrockit"}},
     {{kSunJre, "1.7", "jre7"}, {kJRockitJdk, "1.5", "jrockit5"}},
     "jrockit5/jre/"},
    {"JROCKIT in upper case",
     "VM Provider=JROCKIT",
     {{"jre7", "client"}},
     {{kSunJre, "1.7", "jre7"}},
     ""},
    {"favor_jrockit ranks JRockit above JavaSoft",
     "VM Provider=favor_jrockit",
     {{"jre7", "client"}, {"jrockit5", "jrockit"}},
     {{kSunJre, "1.7", "jre7"}, {kJRockitJre, "1.5", "jrockit5"}},
     "jrockit5/"},
    {"favor_server tests a JavaSoft runtime with both libraries as default",
     "JVM Type=favor_server",
     {{"jre6", "client server"}, {"jdk5/jre", "server"}},
     {{kSunJre, "1.6", "jre6"}, {kSunJdk, "1.5", "jdk5"}},
     "jdk5/jre/"},
    {"favor_server ranks a server JVM above a newer client JVM",
     "JVM Type=favor_server",
     {{"jdk6/jre", "client"}, {"jdk5/jre", "client server"}},
     {{kSunJdk, "1.6", "jdk6"}, {kSunJdk, "1.5", "jdk5"}},
     "jdk5/jre/"},
    {"server rejects a runtime without a server library",
     "JVM Type=server",
     {{"jre7", "client"}, {"jre5", "server"}},
     {{kSunJre, "1.7", "jre7"}, {kSunJre, "1.5", "jre5"}},
     "jre5/"},
    {"server without any server library finds nothing",
     "JVM Type=server",
     {{"jre7", "client classic hotspot jrockit"}},
     {{kSunJre, "1.7", "jre7"}},
     ""},
    {"Preferred versions override the ranking in their order",
     "Preferred versions=1.5;1.6",
     {{"jre6", "client"}, {"jre5", "client"}, {"jre5u6", "client"}},
     {{kSunJre, "1.6.0_03", "jre6"}, {kSunJre, "1.5", "jre5"}, {kSunJre, "1.5.0_06", "jre5u6"}},
     "jre5u6/"},
    {"Preferred versions fall to the next entry",
     "Preferred versions=1.4;1.6",
     {{"jre7", "client"}, {"jre6", "client"}, {"jre5", "client"}},
     {{kSunJre, "1.7", "jre7"}, {kSunJre, "1.6.0_03", "jre6"}, {kSunJre, "1.5", "jre5"}},
     "jre6/"},
    {"Preferred versions matching nothing leave the best",
     "Preferred versions=1.4;1.6.0_03",
     {{"jre7", "client"}, {"jre6", "client"}},
     {{kSunJre, "1.7", "jre7"}, {kSunJre, "1.6", "jre6"}},
     "jre7/"},
    {"empty Preferred versions entries match no versioned runtime",
     "Preferred versions=;;1.5;",
     {{"jre6", "client"}, {"jre5", "client"}},
     {{kSunJre, "1.6", "jre6"}, {kSunJre, "1.5", "jre5"}},
     "jre5/"},
    {"no Preferred versions leaves a subkey without digits to the ranking",
     "",
     {{"jre6", "client"}, {"unnamed", "client"}},
     {{kSunJre, "1.6", "jre6"}, {kSunJre, "unversioned", "unnamed"}},
     "jre6/"},
    {"an empty Preferred versions entry matches a subkey without digits",
     "Preferred versions=;1.6",
     {{"jre6", "client"}, {"unnamed", "client"}},
     {{kSunJre, "1.6", "jre6"}, {kSunJre, "unversioned", "unnamed"}},
     "unnamed/"},
    {"Minimum Version with an update leaves the plain version out",
     "Minimum Version=1.5.0_06",
     {{"jre5", "client"}, {"jre5u6", "client"}, {"jre5u10", "client"}},
     {{kSunJre, "1.5", "jre5"}, {kSunJre, "1.5.0_06", "jre5u6"}, {kSunJre, "1.5.0_10", "jre5u10"}},
     "jre5u10/"},
    {"both bounds with updates are inclusive",
     "Minimum Version=1.5.0_06\nMaximum Version=1.5.0_06",
     {{"jre5", "client"}, {"jre5u6", "client"}, {"jre5u10", "client"}},
     {{kSunJre, "1.5", "jre5"}, {kSunJre, "1.5.0_06", "jre5u6"}, {kSunJre, "1.5.0_10", "jre5u10"}},
     "jre5u6/"},
    {"Maximum Version 1.6 admits every 1.6 update",
     "Minimum Version=1.5\nMaximum Version=1.6",
     {{"jre7", "client"}, {"jre6", "client"}, {"jre5", "client"}},
     {{kSunJre, "1.7", "jre7"}, {kSunJre, "1.6.0_03", "jre6"}, {kSunJre, "1.5", "jre5"}},
     "jre6/"},
    {"Minimum Version above every runtime finds nothing",
     "Minimum Version=1.8",
     {{"jre7", "client"}},
     {{kSunJre, "1.7.0_80", "jre7"}},
     ""},
    {"a Maximum Version without digits is no bound",
     "Maximum Version=Any",
     {{"jre7", "client"}, {"jdk21", "server"}},
     {{kSunJre, "1.7", "jre7"}, {kJdk, "21.0.2", "jdk21"}},
     "jdk21/"},
    {"JavaHome missing, empty or not a runtime is passed over",
     "",
     {{"jre5", "client"}},
     {{kSunJre, "1.8", kNoValue},
      {kSunJre, "1.7", kEmptyValue},
      {kSunJre, "1.6", "no-such-folder"},
      {kSunJre, "1.5", "jre5"}},
     "jre5/"},
    {"JavaHome ending in the separator gets no second one",
     "",
     {{"jre5", "client"}},
     {{kSunJre, "1.5", "jre5/"}},
     "jre5/"},
    {"a kit of today is its own home",
     "",
     {{"jdk17", "server"}, {"jdk8/jre", "server"}},
     {{kJdk, "17.0.15", "jdk17"}, {kJdk, "1.8.0_392", "jdk8"}},
     "jdk17/"},
    {"a kit with a jre folder is used through it",
     "",
     {{"jdk8", "server"}, {"jdk8/jre", "client"}},
     {{kJdk, "1.8.0_392", "jdk8"}},
     "jdk8/jre/"},
    {"a Java 9 kit under the old kit key is its own home",
     "",
     {{"jdk9", "server"}},
     {{kSunJdk, "9.0.4", "jdk9"}},
     "jdk9/"},
    {"the runtime key of today ranks by version with the others",
     "",
     {{"jre21", "server"}, {"jdk17", "server"}, {"jre8", "client"}},
     {{kJre, "21", "jre21"}, {kJdk, "17", "jdk17"}, {kSunJre, "1.8.0_392", "jre8"}},
     "jre21/"},
    {"the new keys come after the old ones in a tie",
     "",
     {{"jre8", "client"}, {"jre8b", "client"}},
     {{kJre, "1.8", "jre8b"}, {kSunJre, "1.8", "jre8"}},
     "jre8/"},
    {"the kit key of today comes before the runtime key of today",
     "",
     {{"jre25", "server"}, {"jdk25", "server"}},
     {{kJre, "25", "jre25"}, {kJdk, "25", "jdk25"}},
     "jdk25/"},
    {"favor_JRE prefers the runtime key of today",
     "JVM Source=favor_JRE",
     {{"jre17", "server"}, {"jdk21", "server"}},
     {{kJdk, "21", "jdk21"}, {kJre, "17", "jre17"}},
     "jre17/"},
    {"only_JDK searches the kit key of today",
     "JVM Source=only_JDK",
     {{"jre21", "server"}, {"jdk17", "server"}},
     {{kJre, "21", "jre21"}, {kJdk, "17", "jdk17"}},
     "jdk17/"},
    {"jrockit leaves the keys of today out",
     "VM Provider=jrockit",
     {{"jdk17", "server"}},
     {{kJdk, "17", "jdk17"}, {kJre, "17", "jdk17"}},
     ""},
    {"server takes a server JVM from the keys of today",
     "JVM Type=server",
     {{"jre17", "server"}},
     {{kJre, "17.0.2", "jre17"}},
     "jre17/"},
    {"a library of another word size is passed over",
     "",
     {{"jre21", "server", kOtherBits}, {"jre17", "server"}},
     {{kJre, "21", "jre21"}, {kJre, "17", "jre17"}},
     "jre17/"},
    {"a library of the launcher's own word size is taken",
     "",
     {{"jre21", "server", kLauncherBits}, {"jre17", "server"}},
     {{kJre, "21", "jre21"}, {kJre, "17", "jre17"}},
     "jre21/"},
    {"an installer key of today names its home in Path",
     "",
     {{"temurin21", "server"}},
     {{kAdoptiumJdk, "21.0.1.12\\hotspot\\MSI", "temurin21", "Path"}},
     "temurin21/"},
    {"an installer key holds OpenJ9 beside HotSpot",
     "Maximum Version=17.99",
     {{"semeru21", "server"}, {"semeru17", "server"}},
     {{kSemeruJre, "21.0.1.12\\openj9\\MSI", "semeru21", "Path"},
      {kSemeruJdk, "17.0.9.9\\openj9\\MSI", "semeru17", "Path"}},
     "semeru17/"},
    {"runtimes of every vendor rank by version",
     "",
     {{"jdk17", "server"},
      {"temurin21", "server"},
      {"microsoft11", "server"},
      {"zulu22", "server", 0, "22.0.1"},
      {"liberica19", "server", 0, "19"}},
     {{kJdk, "17.0.2", "jdk17"},
      {kAdoptiumJdk, "21.0.1.12\\hotspot\\MSI", "temurin21", "Path"},
      {kMicrosoftJdk, "11.0.21.9\\hotspot\\MSI", "microsoft11", "Path"},
      {kZulu, "zulu-22", "zulu22", "InstallationPath"},
      {kLiberica, "jdk-19", "liberica19", "InstallationPath"}},
     "zulu22/"},
    {"a name that is no version takes the version of the release file",
     "Maximum Version=17.99",
     {{"zulu21", "server", 0, "21.0.1"}, {"zulu8", "server", 0, "1.8.0_392"}},
     {{kZulu, "zulu-21", "zulu21", "InstallationPath"},
      {kZulu, "zulu-8", "zulu8", "InstallationPath"}},
     "zulu8/"},
    {"a name without a release file is passed over",
     "",
     {{"zulu21", "server"}},
     {{kZulu, "zulu-21", "zulu21", "InstallationPath"}},
     ""},
    {"a name ending in -jre is a runtime",
     "JVM Source=only_JRE",
     {{"zulu21", "server", 0, "21"}, {"zulu17jre", "server", 0, "17"}},
     {{kZulu, "zulu-21", "zulu21", "InstallationPath"},
      {kZulu, "zulu-17-jre", "zulu17jre", "InstallationPath"}},
     "zulu17jre/"},
    {"a name starting with jdk is a development kit",
     "JVM Source=only_JDK",
     {{"liberica21", "server", 0, "21"}, {"liberica17", "server", 0, "17"}},
     {{kLiberica, "jre-21", "liberica21", "InstallationPath"},
      {kLiberica, "jdk-17", "liberica17", "InstallationPath"}},
     "liberica17/"},
    {"the older installer keys are searched",
     "",
     {{"adopt11", "server"}, {"foundation17", "server"}},
     {{kAdoptOpenJdkJdk, "11.0.2.7\\hotspot\\MSI", "adopt11", "Path"},
      {kEclipseFoundationJre, "17.0.1.12\\hotspot\\MSI", "foundation17", "Path"}},
     "foundation17/"},
    {"the installer keys are JavaSoft runtimes to VM Provider",
     "VM Provider=jrockit",
     {{"temurin21", "server"}},
     {{kAdoptiumJdk, "21.0.1.12\\hotspot\\MSI", "temurin21", "Path"}},
     ""},
    {"a machine other than HotSpot or OpenJ9 is not searched",
     "",
     {{"temurin21", "server"}},
     {{kAdoptiumJdk, "21.0.1.12\\other\\MSI", "temurin21", "Path"}},
     ""},
};

// The cases; the search they run is zemra::RegistrySearch.
class RegistrySearch : public testing::TestWithParam<SearchCase> {};

// Lays out every runtime folder, fills the registry, writes the settings file and runs the search
// as a start would. Then it compares the home found with the expected one.
TEST_P(RegistrySearch, ChoosesTheHomeTheRulesName) {
  const SearchCase& c = GetParam();
  test::TempFolder folder;
  for (const Runtime& runtime : c.runtimes) {
    // Makes the folder with a library file for each kind listed, empty unless rewritten below.
    test::makeFakeRuntime(folder.path() / runtime.folder, runtime.kinds);
    if (runtime.release != nullptr) {
      // The release file gives the version for keys whose name, such as zulu-22, holds no usable
      // version of its own.
      test::writeFile(folder.path() / runtime.folder / "release",
                      test::releaseLine(runtime.release));
    }
    // bits 0 leaves the libraries empty, as most cases do.
    if (runtime.bits != 0) {
      // kinds is split at blanks, so "client server" rewrites both libraries.
      std::istringstream kinds(runtime.kinds);
      for (std::string kind; kinds >> kind;) {
        // Replaces the empty file with a start that declares the given word size, which the search
        // reads to pass over libraries that do not match the launcher's.
        test::writeFile(folder.path() / runtime.folder / test::jvmLibraryOf(kind),
                        test::libraryStart(runtime.bits));
      }
    }
  }
  // The registry is moved into the search further down, so every key must be added before then.
  auto registry = std::make_unique<test::MemoryRegistry>();
  for (const Entry& entry : c.entries) {
    const std::string key = std::string(entry.key) + entry.subkey;
    // A pointer comparison: only kNoValue entries are null, and they make a key with no value.
    if (entry.javaHome == kNoValue) {
      registry->addKey(key);
    } else if (entry.javaHome == std::string(kEmptyValue)) {
      registry->setString(key, entry.value, "");
    } else {
      // folder.file turns the relative home into a path under the case's folder.
      registry->setString(key, entry.value, folder.file(entry.javaHome));
    }
  }
  const std::string ini = folder.file("app.ini");
  // Every settings file names a main class before the case's own lines. An empty settings string
  // adds only a blank line, which leaves all the defaults.
  test::writeFile(ini,
                  std::string("[Java Runtime Environment]\nMain Class=App\n") + c.settings + "\n");
  RuntimeRequirements requirements;
  // The settings go through the real loader, so values such as favor_JRE are parsed as a start
  // parses them.
  ASSERT_TRUE(test::loadRuntimeRequirements(ini, requirements));

  std::string home;
  // The search is built in place from the filled registry and lives only for this call.
  const bool found =
      findInstalledRuntime(requirements, zemra::RegistrySearch(std::move(registry)), home);
  // An empty expected home means the search must find nothing; the home is printed to show what
  // was wrongly chosen.
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(found) << home;
  } else {
    EXPECT_TRUE(found);
    // The expected home also goes through folder.file, so both sides use the same separators.
    EXPECT_EQ(home, folder.file(c.expected));
  }
}

// One test per case, named through test::CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, RegistrySearch, testing::ValuesIn(kSearchCases), test::CaseName());

// One runtime folder is registered twice: under kJdk with JavaHome, and under an installer key
// whose Path ends in the separator. The two texts differ only in that trailing separator, yet they
// must count as one candidate.
TEST(RegistrySearchTrace, AHomeUnderSeveralKeysCountsOnceUnderTheFirst) {
  test::TempFolder folder;
  test::makeFakeRuntime(folder.path() / "jdk21", "server");
  auto registry = std::make_unique<test::MemoryRegistry>();
  registry->setString(std::string(kJdk) + "21.0.1", "JavaHome", folder.file("jdk21"));
  registry->setString(std::string(kAdoptiumJdk) + "21.0.1.12\\hotspot\\MSI", "Path",
                      folder.file("jdk21") + static_cast<char>(fs::path::preferred_separator));
  const zemra::RegistrySearch search(std::move(registry));
  const std::string ini = folder.file("app.ini");
  test::writeFile(ini, "[Java Runtime Environment]\nMain Class=App\n");
  RuntimeRequirements requirements;
  ASSERT_TRUE(test::loadRuntimeRequirements(ini, requirements));

  std::string traced;
  {
    // ZEMRA_TRACE is set only inside this block, and initializeTrace is called after setting it,
    // so tracing is on only for this one search.
    test::ScopedEnvironment enabled("ZEMRA_TRACE", "1");
    initializeTrace();
    // Standard error is captured for the block, where the trace is written.
    test::CapturedOutput errors(test::CapturedOutput::kStandardError);
    std::string home;
    EXPECT_TRUE(findInstalledRuntime(requirements, search, home));
    traced = errors.text();
  }
  // Called again once the environment is restored, so later tests run with tracing as the
  // environment now sets it.
  initializeTrace();
  // The installer key's candidate must be reported as counted once, under the kJdk key with
  // 21.0.1.
  EXPECT_TRUE(test::contains(traced, std::string("candidate ") + kAdoptiumJdk +
                                         "21.0.1.12\\hotspot\\MSI: counted once, under " + kJdk +
                                         "21.0.1\n"))
      << traced;
  // The trace holds a "  1. " line and no "  2. " line, so the duplicate home is not listed a
  // second time.
  EXPECT_TRUE(test::contains(traced, "  1. ")) << traced;
  EXPECT_FALSE(test::contains(traced, "  2. ")) << traced;
}

}  // namespace
}  // namespace zemra
