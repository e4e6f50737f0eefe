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
