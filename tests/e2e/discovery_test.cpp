// Runtime discovery of the launcher as a process: the configured "JRE Path", the private
// runtime beside the executable, and what the trace on standard error says about them.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/launch_support.h"
#include "jre/library_bitness.h"
#include "support/fake_runtime.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

// `kinds` lists the JVM library kinds, separated by spaces, for makeFakeRuntime to create. An
// empty list makes a runtime folder that holds no JVM library.
struct Runtime {
  const char* folder;  // relative to the case's folder; the launcher is in "app"
  const char* kinds;
};

// When nothing should be found, `home`, `kind` and `source` are all empty. Otherwise `kind` picks
// the expected library file and `source` holds the words that the trace line names the winning
// source with.
struct DiscoveryCase {
  const char* name;
  std::vector<Runtime> runtimes;
  const char* settings;          // lines of "Java Runtime Environment"; {root} is the folder
  const char* workingDirectory;  // relative to the case's folder; empty: the test's own
  const char* home;              // the home the library is expected in; empty: none found
  const char* kind;
  const char* source;
};

// Lets gtest print a failing case by its name rather than by the bytes of the struct.
void PrintTo(const DiscoveryCase& c, std::ostream* out) { *out << c.name; }

// Each case makes its runtimes under a fresh folder before the run. The first two cases show that
// "{root}/jre6" and "{root}/jre6/" expect the same home, {root}/jre6.
const DiscoveryCase kDiscoveryCases[] = {
    {"an absolute JRE Path gets its final separator",
     {{"jre6", "client"}},
     "JRE Path={root}/jre6",
     "",
     "{root}/jre6",
     "client",
     "\"JRE Path\""},
    {"an absolute JRE Path with its final separator",
     {{"jre6", "client"}},
     "JRE Path={root}/jre6/",
     "",
     "{root}/jre6",
     "client",
     "\"JRE Path\""},
    {"a relative JRE Path starts at the current folder",
     {{"cwd/rel/jre6", "client"}},
     "JRE Path=rel/jre6",
     "cwd",
     "rel/jre6",
     "client",
     "\"JRE Path\""},
    {"Override WorkingDir starts a relative JRE Path at the executable",
     {{"app/rel/jre6", "client"}, {"cwd", ""}},
     "JRE Path=rel/jre6\n[Application]\nOverride WorkingDir=Yes",
     "cwd",
     "rel/jre6",
     "client",
     "\"JRE Path\""},
    {"favor_server takes the server library of the JRE Path",
     {{"jre6", "client server"}},
     "JRE Path={root}/jre6\nJVM Type=favor_server",
     "",
     "{root}/jre6",
     "server",
     "\"JRE Path\""},
    {"a JRE Path naming a kit is not looked into",
     {{"jdk6/jre", "client"}},
     "JRE Path={root}/jdk6",
     "",
     "",
     "",
     ""},
    {"a JRE Path wins over the private runtime",
     {{"jre6", "client"}, {"app/jre", "client"}},
     "JRE Path={root}/jre6",
     "",
     "{root}/jre6",
     "client",
     "\"JRE Path\""},
    {"a JRE Path without a JVM library gives way to the private runtime",
     {{"jre6", ""}, {"app/jre", "client"}},
     "JRE Path={root}/jre6",
     "",
     "{root}/app/jre",
     "client",
     "private runtime"},
    {"the executable's folder wins over its jre folder",
     {{"app", "client"}, {"app/jre", "server"}},
     "",
     "",
     "{root}/app",
     "client",
     "private runtime"},
    {"a private runtime in the jre folder",
     {{"app/jre", "server"}},
     "",
     "",
     "{root}/app/jre",
     "server",
     "private runtime"},
    {"a private runtime without the library of the JVM Type is passed over",
     {{"app/jre", "client"}},
     "JVM Type=server",
     "",
     "",
     "",
     ""},
};

// {root} replaced by the folder, and "/" by the platform's separator.
std::string resolved(const std::string& text, const fs::path& root) {
  std::string result = text;
  const std::string placeholder = "{root}";
  // The search starts again from the front after each replacement, so every "{root}" is replaced,
  // not only the first.
  for (std::size_t at; (at = result.find(placeholder)) != std::string::npos;) {
    result.replace(at, placeholder.size(), root.string());
  }
  // The separator swap runs after the substitution, so it also reaches any "/" in the root's own
  // text. For example, "{root}/jre6" becomes the root, the platform separator, then "jre6".
  std::replace(result.begin(), result.end(), '/', static_cast<char>(fs::path::preferred_separator));
  return result;
}

// noRuntimes_ is declared before roots_, so the folder exists when its path goes into
// ZEMRA_JVM_ROOTS. Members are destroyed in reverse order, so the variable is restored before the
// folder goes away.
class LauncherInFolder : public test::TracedLauncher {
 protected:
  // An empty root of runtime folders keeps the machine's own runtimes out on POSIX.
  test::TempFolder noRuntimes_;
  test::ScopedEnvironment roots_{"ZEMRA_JVM_ROOTS", noRuntimes_.path().string()};
};

class RuntimeDiscovery : public LauncherInFolder,
                         public testing::WithParamInterface<DiscoveryCase> {};

TEST_P(RuntimeDiscovery, TakesTheFirstSourceWithALibrary) {
  const DiscoveryCase& c = GetParam();
  for (const Runtime& runtime : c.runtimes) {
    test::makeFakeRuntime(folder_.path() / runtime.folder, runtime.kinds);
  }
  // An empty working directory is passed on as "", which leaves run in the test's own current
  // folder.
  const std::string workingDirectory =
      std::string(c.workingDirectory).empty() ? "" : folder_.file(c.workingDirectory);
  const test::ProcessResult result = run(resolved(c.settings, folder_.path()), workingDirectory);

  // No expected home means the launcher must choose no library, trace "no runtime found", print
  // nothing on standard output and exit with the failure code.
  if (std::string(c.home).empty()) {
    EXPECT_EQ(test::chosenLibrary(result.errors), "") << result.errors;
    EXPECT_TRUE(test::traceHasLine(result.errors, {"no runtime found"})) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitCode, test::kFailureExitCode);
    return;
  }
  const fs::path home = resolved(c.home, folder_.path());
  // The expected path is the resolved home joined with the library file name for the case's kind.
  // For example, {root}/jre6 with "server" gives the server library under jre6.
  EXPECT_EQ(test::chosenLibrary(result.errors), (home / test::jvmLibraryOf(c.kind)).string())
      << result.errors;
  EXPECT_TRUE(test::traceHasLine(result.errors, {"JVM library chosen", c.source})) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeDiscovery, testing::ValuesIn(kDiscoveryCases),
                         test::CaseName());

using RuntimeDiscoveryTrace = LauncherInFolder;

// The JRE Path holds only a client library while JVM Type asks for server, so that source and
// every later source fail. The trace must give the reason for each.
TEST_F(RuntimeDiscoveryTrace, SaysWhyEachSourceGaveNothing) {
  test::makeFakeRuntime(folder_.path() / "jre6", "client");
  const test::ProcessResult result =
      run(resolved("JRE Path={root}/jre6\nJVM Type=server", folder_.path()));
  // The trace names the JRE Path home with the final separator added, as in the first discovery
  // case.
  const std::string jre6 = resolved("{root}/jre6/", folder_.path());
  EXPECT_TRUE(test::traceHasLine(result.errors, {"INI file: " + folder_.file("app/app.ini")}))
      << result.errors;
  EXPECT_TRUE(test::traceHasLine(result.errors,
                                 {"runtime source \"JRE Path\": home " + jre6,
                                  "no JVM library for \"JVM Type\" server", "(looked for server)"}))
      << result.errors;
  EXPECT_TRUE(test::traceHasLine(result.errors, {"runtime source private runtime: none"}))
      << result.errors;
  EXPECT_TRUE(test::traceHasLine(result.errors, {"installed runtimes: no candidate accepted"}))
      << result.errors;
  EXPECT_TRUE(test::traceHasLine(result.errors, {"no runtime found"})) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exitCode, test::kFailureExitCode);
}

TEST_F(RuntimeDiscoveryTrace, SaysWhyALibraryOfAnotherWordSizeDoesNotLoad) {
  // The opposite word size: 32 for a 64-bit launcher, else 64.
  const int otherBits = kLauncherBits == 64 ? 32 : 64;
  test::makeFakeRuntime(folder_.path() / "jre", "client server");
  for (const char* kind : {"client", "server"}) {
    // Overwrites the start of both fake libraries with the header of the other word size. The
    // launcher finds a library it cannot load, rather than finding none.
    test::writeFile(folder_.path() / "jre" / test::jvmLibraryOf(kind),
                    test::libraryStart(otherBits));
  }
  const test::ProcessResult result = run(resolved("JRE Path={root}/jre", folder_.path()));
  // The user-facing text on standard output is the message-table wording, here in German.
  EXPECT_TRUE(test::contains(result.output, "Konnte Java VM Bibliothek: ")) << result.output;
  EXPECT_TRUE(test::traceHasLine(
      result.errors, {"JVM library: " + std::to_string(otherBits) +
                      "-bit library, this launcher is " + std::to_string(kLauncherBits) + "-bit"}))
      << result.errors;
  EXPECT_EQ(result.exitCode, test::kFailureExitCode);
}

TEST_F(RuntimeDiscoveryTrace, WithoutTheVariableNothingIsWritten) {
  test::makeFakeRuntime(folder_.path() / "jre6", "client");
  // Runs once with the variable unset and once set to empty. traceEnabled needs a non-empty value,
  // so both must stay silent.
  for (const std::optional<std::string>& value : {std::optional<std::string>(), {""}}) {
    test::ScopedEnvironment trace("ZEMRA_TRACE", value);
    // No runtime and nobody to ask: the question alone, without a trace line.
    const std::string unasked = run("").errors;
    EXPECT_EQ(unasked.find("zemra: "), std::string::npos) << unasked;
    // rfind with position 0 checks that the errors begin with this text.
    EXPECT_EQ(unasked.rfind("JRE nicht gefunden\n", 0), 0u) << unasked;
    // With a runtime found and no trace, standard error stays empty.
    EXPECT_EQ(run(resolved("JRE Path={root}/jre6", folder_.path())).errors, "");
  }
}

}  // namespace
}  // namespace zemra
