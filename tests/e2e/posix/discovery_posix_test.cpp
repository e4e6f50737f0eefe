// Installed runtimes on Linux: runtime folders under ZEMRA_JVM_ROOTS.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "e2e/launch_support.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

// One fake runtime folder built under the root; `libraries` is relative to the folder, and a null
// version leaves out the release file the launcher reads JAVA_VERSION from.
struct RuntimeFolder {
  const char* name;
  const char* version;    // JAVA_VERSION of its release file; null: no release file
  bool kit;               // has bin/javac
  const char* libraries;  // folders holding a libjvm.so, such as "lib/server"
};

// One parameterized case: the folders laid out under a fresh root, the lines added to the runtime
// section, and the expected library folder relative to that root.
struct PosixCase {
  const char* name;
  std::vector<RuntimeFolder> folders;
  const char* settings;
  const char* expected;  // the folder of the chosen libjvm.so; empty: none found
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const PosixCase& c, std::ostream* out) { *out << c.name; }

// Where the expected folder is not the first one listed, the choice must come from ranking, not
// from listing order; for example "only_JDK takes no runtime" lists jre-21 first but expects
// jdk-17. The Java 8 case is built only on x86-64, where its library path uses amd64.
const PosixCase kPosixCases[] = {
    {"the newest runtime by default",
     {{"jdk-17", "17.0.15", true, "lib/server"}, {"jre-21", "21.0.2", false, "lib/server"}},
     "",
     "jre-21/lib/server"},
    {"Maximum Version keeps a newer runtime out",
     {{"jdk-17", "17.0.15", true, "lib/server"}, {"jre-21", "21.0.2", false, "lib/server"}},
     "Maximum Version=17",
     "jdk-17/lib/server"},
    {"favor_JRE takes a runtime before a newer kit",
     {{"jdk-21", "21.0.2", true, "lib/server"}, {"jre-17", "17.0.15", false, "lib/server"}},
     "JVM Source=favor_JRE",
     "jre-17/lib/server"},
    {"only_JDK takes no runtime",
     {{"jre-21", "21.0.2", false, "lib/server"}, {"jdk-17", "17.0.15", true, "lib/server"}},
     "JVM Source=only_JDK",
     "jdk-17/lib/server"},
    {"server passes over a runtime without a server library",
     {{"jre-21", "21.0.2", false, "lib/client"}, {"jdk-17", "17.0.15", true, "lib/server"}},
     "JVM Type=server",
     "jdk-17/lib/server"},
    {"favor_server ranks a server JVM before a newer client JVM",
     {{"jre-21", "21.0.2", false, "lib/client"}, {"jdk-17", "17.0.15", true, "lib/server"}},
     "JVM Type=favor_server",
     "jdk-17/lib/server"},
    {"Preferred versions pick an older kit",
     {{"jdk-17", "17.0.15", true, "lib/server"}, {"jdk-11", "11.0.22", true, "lib/server"}},
     "Preferred versions=11",
     "jdk-11/lib/server"},
#if defined(__x86_64__)
    {"a Java 8 kit is used through its jre folder",
     {{"jdk8", "1.8.0_392", true, "jre/lib/amd64/server"}},
     "",
     "jdk8/jre/lib/amd64/server"},
#endif
    {"two kits of one version are both candidates",
     {{"jdk-a", "17.0.15", true, "lib/client"}, {"jdk-b", "17.0.15", true, "lib/server"}},
     "JVM Type=server",
     "jdk-b/lib/server"},
    {"a folder without a release file is left out",
     {{"jdk-17", nullptr, true, "lib/server"}},
     "",
     ""},
    {"jrockit finds nothing among these runtimes",
     {{"jdk-17", "17.0.15", true, "lib/server"}},
     "VM Provider=jrockit",
     ""},
    {"an empty root finds nothing", {}, "", ""},
};

// A null version becomes no release file; any other becomes a release line holding that
// JAVA_VERSION.
void makeRuntimeFolder(const fs::path& root, const RuntimeFolder& folder) {
  test::makeRuntimeFolder(root / folder.name,
                          folder.version == nullptr
                              ? std::nullopt
                              : std::optional<std::string>(test::releaseLine(folder.version)),
                          folder.kit, folder.libraries);
}

// Each case gets TracedLauncher's own temporary folder, launcher copy and trace, so cases see none
// of each other's runtimes.
class LinuxDiscovery : public test::TracedLauncher,
                       public testing::WithParamInterface<PosixCase> {};

TEST_P(LinuxDiscovery, ChoosesAmongTheRuntimeFolders) {
  const PosixCase& c = GetParam();
  const fs::path root = folder_.path() / "runtimes";
  fs::create_directories(root);
  for (const RuntimeFolder& folder : c.folders) makeRuntimeFolder(root, folder);
  // Discovery looks only at this root for this run; the variable is restored when the scope ends.
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", root.string());
  const test::ProcessResult result = run(c.settings);
  // An empty expectation means nothing was found: no chosen library in the trace, no standard
  // output, and the failure exit code.
  if (std::string(c.expected).empty()) {
    EXPECT_EQ(test::chosenLibrary(result.errors), "") << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitCode, test::kFailureExitCode);
  } else {
    // The trace names the library file, so the expected folder gets libjvm.so appended, e.g.
    // root/jre-21/lib/server/libjvm.so.
    EXPECT_EQ(test::chosenLibrary(result.errors), (root / c.expected / "libjvm.so").string())
        << result.errors;
  }
}

// One test instance per row of kPosixCases, named through test::CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, LinuxDiscovery, testing::ValuesIn(kPosixCases), test::CaseName());

using LinuxDiscoveryTrace = test::TracedLauncher;

// Three folders that each fail in another way, plus a root that does not exist; the trace must
// give each one's reason.
TEST_F(LinuxDiscoveryTrace, SaysWhyEachFolderAndCandidateWasLeftOut) {
  const fs::path root = folder_.path() / "runtimes";
  makeRuntimeFolder(root, {"no-release", nullptr, true, "lib/server"});
  makeRuntimeFolder(root, {"jre-8", "1.8.0_392", false, "lib/amd64/server"});
  makeRuntimeFolder(root, {"jdk-17", "17.0.15", true, "lib/client"});
  // Roots are separated by colons; the second does not exist, which brings out the "not a folder"
  // line.
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", root.string() + ":/no/such/root");
  // Minimum 11 rejects jre-8, and server rejects jdk-17, which holds only a client library, so no
  // runtime remains.
  const std::string trace = run("Minimum Version=11\nJVM Type=server").errors;
  EXPECT_TRUE(test::traceHasLine(trace, {"root /no/such/root is not a folder"})) << trace;
  EXPECT_TRUE(test::traceHasLine(trace, {"folder " + (root / "no-release").string(),
                                         "no \"release\" file with JAVA_VERSION, left out"}))
      << trace;
  EXPECT_TRUE(test::traceHasLine(
      trace, {"folder " + (root / "jre-8").string(), "version 1.8.0_392",
              "(JAVA_VERSION of " + (root / "jre-8" / "release").string() + "), runtime"}))
      << trace;
  EXPECT_TRUE(
      test::traceHasLine(trace, {"candidate " + (root / "jre-8").string() + ": version 1.8.0.392",
                                 "rejected, version below \"Minimum Version\" (from 11.0 to any)"}))
      << trace;
  EXPECT_TRUE(
      test::traceHasLine(trace, {"candidate " + (root / "jdk-17").string() + ": version 17.0.15",
                                 "development kit, JavaSoft, preferred", "rejected",
                                 "holds no JVM library for \"JVM Type\" server"}))
      << trace;
  // jdk-17 is counted as one kit found even though it is rejected later; no-release is left out
  // before counting.
  EXPECT_TRUE(
      test::traceHasLine(trace, {"installed runtimes: development kits (JavaSoft): 1 found"}))
      << trace;
  // The trace speaks of folders and release files only, never of registry keys.
  EXPECT_FALSE(test::traceHasLine(trace, {"Software\\"})) << trace;
  // With every candidate rejected, the trace ends in the not-found line.
  EXPECT_TRUE(test::traceHasLine(trace, {"no runtime found"})) << trace;
}

}  // namespace
}  // namespace zemra
