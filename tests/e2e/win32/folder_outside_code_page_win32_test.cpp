// A launcher in a folder whose name the ANSI code page cannot hold ("Привет" under code page
// 1252): per-user installs live under the user's profile, and user names beyond the code page
// are common. It must find its INI file and the runtime beside it, and name its folder to the
// application in a form that the ANSI calls and the JVM's options take.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/launch_support.h"
#include "support/test_support.h"
#include "support/win32/command_line.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrivet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

// The value of a "NAME=value" line of the output.
std::string valueOf(const std::string& output, const std::string& name) {
  for (const std::string& line : test::linesOf(output)) {
    if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
  }
  return {};
}

class FolderOutsideCodePage : public testing::Test {
 protected:
  void SetUp() override {
    if (test::narrow(kPrivet) != "??????") GTEST_SKIP() << "the ANSI code page holds Cyrillic";
  }

  test::TempFolder base_;
  const fs::path folder_ = base_.path() / fs::path(u8"\u041F\u0440\u0438\u0432\u0435\u0442");
};

TEST_F(FolderOutsideCodePage, HoldsTheIniFileThePrivateRuntimeAndTheClassPath) {
  fs::create_directories(folder_);
  fs::copy_file(ZEMRA_LAUNCHER_PATH, folder_ / "app.exe");
  test::installTestRuntime(folder_ / "jre",
                           "class com.example.App\nmethod main ([Ljava/lang/String;)V\n"
                           "  env ZEMRA_APP_DIR\n");
  test::writeFile(folder_ / "marker", "the application's folder");
  test::writeFile(folder_ / "app.ini",
                  "[Java Runtime Environment]\nMain Class=com.example.App\n"
                  "[Class Path]\nClass Path=%ZEMRA_APP_DIR%\\app.jar\n");
  const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
  const test::ProcessResult result = test::runProgramAtUnicodePath(folder_ / "app.exe");
  ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;

  // The folder as the application sees it names the folder, read through the ANSI calls.
  const std::string appDir = valueOf(result.output, "ZEMRA_APP_DIR");
  EXPECT_EQ(appDir.find('?'), std::string::npos) << appDir;
  EXPECT_EQ(test::readFile(appDir + "\\marker"), "the application's folder") << appDir;
  EXPECT_TRUE(test::traceHasLine(result.errors, {"executable: " + appDir + "\\app.exe", "short"}))
      << result.errors;
  EXPECT_EQ(test::chosenLibrary(result.errors), appDir + "\\jre\\bin\\client\\jvm.dll")
      << result.errors;
  std::vector<std::string> record =
      test::linesOf(test::readFile(folder_ / "jre" / "bin" / "client" / "testjvm.record"));
  for (std::string& line : record) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  EXPECT_TRUE(test::hasLine(record, "option -Djava.class.path=" + appDir + "\\app.jar"));
}

}  // namespace
}  // namespace zemra
