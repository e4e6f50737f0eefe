// The launcher as a process: copied into a folder of its own under an application's name.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/launch_support.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::kFailureExitCode;
using test::runProcess;
using test::TempFolder;

using test::installLauncher;
using test::kExecutableSuffix;

TEST(LaunchSpine, WithoutIniFileReportsTheMissingMainClassAndNamesTheFile) {
  TempFolder folder;
  const std::string app = installLauncher(folder.path(), "app");
  const test::ProcessResult result = test::runProcessCapturingErrors(app, {"a", "b"});
  EXPECT_EQ(result.output, "Error: Main class in der INI-Datei nicht spezifiziert. \n");
  const std::string ini =
      app.substr(0, app.size() - std::string(kExecutableSuffix).size()) + ".ini";
  EXPECT_EQ(result.errors, "INI file not found: " + ini + "\n");
  EXPECT_EQ(result.exitCode, kFailureExitCode);
}

// An INI file is read only when it is a regular file of at most 64 MiB, on every system: a
// folder of its name and a file past the size are named, and read as empty.
TEST(LaunchSpine, AnIniFileThatIsNoRegularFileOrTooLargeIsNotReadAndNamed) {
  TempFolder folder;
  const std::string app = installLauncher(folder.path(), "app");
  const fs::path ini = folder.path() / "app.ini";
  struct Case {
    const char* name;
    void (*make)(const fs::path& ini);
    const char* reason;  // the start of the reason, which is the system's own for a folder
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& path) { fs::create_directory(path); }, ""},
      {"past 64 MiB",
       [](const fs::path& path) {
         test::writeFile(
             path, "[Java Runtime Environment]\nMain Class=A\n" + std::string((64 << 20) + 1, ';'));
       },
       "larger than 67108864 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(ini);
    c.make(ini);
    const test::ProcessResult result = test::runProcessCapturingErrors(app, {});
    EXPECT_EQ(result.exitCode, kFailureExitCode);
    EXPECT_EQ(result.output, "Error: Main class in der INI-Datei nicht spezifiziert. \n");
    const std::string said = "INI file not read: " + ini.string() + ": " + c.reason;
    EXPECT_EQ(result.errors.rfind(said, 0), 0u) << result.errors;
  }
  fs::remove_all(ini);
}

TEST(LaunchSpine, WithMainClassAndNoRuntimeEndsSilently) {
  TempFolder folder;
  // An empty root of runtime folders keeps the machine's own runtimes out on POSIX.
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", folder.path().string());
  const std::string app = installLauncher(folder.path(), "app");
  test::writeFile(folder.path() / "app.ini",
                  "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n"
                  "JRE Path=no-such-folder\r\n");
  const test::ProcessResult result = runProcess(app, {});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exitCode, kFailureExitCode);
}

TEST(LaunchSpine, IniFileIsNamedAfterTheExecutable) {
  // Windows takes the whole path up to its last "."; POSIX the file name up to its last ".".
  TempFolder folder;
  test::ScopedEnvironment roots("ZEMRA_JVM_ROOTS", folder.path().string());
  const std::string app = installLauncher(folder.path(), "my.tool");
  test::writeFile(
      folder.path() / (std::string(kExecutableSuffix).empty() ? "my.ini" : "my.tool.ini"),
      "[Java Runtime Environment]\nMain Class=App\n");
  EXPECT_EQ(runProcess(app, {}).output, "");
}

TEST(LaunchSpine, CurrentDirectoryDoesNotMatter) {
  TempFolder folder;
  TempFolder elsewhere;
  const std::string app = installLauncher(folder.path(), "app");
  test::writeFile(elsewhere.path() / "app.ini", "[Java Runtime Environment]\nMain Class=App\n");
  const test::ProcessResult result =
      test::runProcessCapturingErrors(app, {}, elsewhere.path().string());
  EXPECT_EQ(result.output, "Error: Main class in der INI-Datei nicht spezifiziert. \n");
  EXPECT_NE(result.errors.find("INI file not found: "), std::string::npos) << result.errors;
}

}  // namespace
}  // namespace zemra
