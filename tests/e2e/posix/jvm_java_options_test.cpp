// What the runtime's own `java` takes on its command line reaches a real JVM through the
// launcher the same way: class path wildcards, ";" between class path entries, options
// written with their value as the next word, and argument files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/jvm_application.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::contains;
using test::ProcessResult;

class JavaOptions : public ::testing::TestWithParam<test::RealRuntime> {
 protected:
  void SetUp() override {
    if (!test::isInstalled(GetParam())) GTEST_SKIP() << GetParam().home << " is not installed";
    settings_["JRE Path"] = GetParam().home;
    settings_["Main Class"] = "fixtures.Probe";
    settings_["Class Path"] = ZEMRA_JVM_FIXTURE_CLASSES;
  }

  ProcessResult runLauncher(const std::vector<std::string>& arguments) {
    app_.configure(settings_);
    return app_.runCapturingErrors(arguments);
  }

  // The runtime's `java` with `options` before the main class, in the application's folder.
  ProcessResult runJava(const std::vector<std::string>& options,
                        const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = options;
    command.push_back("fixtures.Probe");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::runProcessCapturingErrors(std::string(GetParam().home) + "/bin/java", command,
                                           app_.folder().string());
  }

  void addFile(const std::string& relative, const std::string& content = "") const {
    fs::create_directories((app_.folder() / relative).parent_path());
    test::writeFile(app_.folder() / relative, content);
  }

  test::Application app_;
  test::ApplicationSettings settings_;
};

TEST_P(JavaOptions, WildcardsAndSemicolonsGiveTheClassPathJavaGives) {
  // The main class comes from a jar that only the wildcard names; the names around it are
  // what the wildcard must leave out (or, for a folder named like a jar, take).
  fs::create_directories(app_.folder() / "lib" / "sub");
  fs::create_directories(app_.folder() / "lib" / "folder.jar");
  for (const char* jar : {"lib/probe.jar", "lib/second.JAR", "lib/mixed.Jar", "lib/sub/deep.jar"}) {
    fs::copy_file(ZEMRA_JVM_FIXTURE_JAR, app_.folder() / jar);
  }
  addFile("lib/notes.txt");
  addFile("lib/archive.zip");
  addFile("empty/readme.txt");
  settings_["Class Path"] = "lib/*;empty/*:missing/*;lib/*.jar;%ZEMRA_APP_DIR%/lib/*";
  const ProcessResult launched = runLauncher({"property", "java.class.path"});
  const std::string folder = app_.folder().string();
  const ProcessResult reference =
      runJava({"-cp", "lib/*:empty/*:missing/*:lib/*.jar:" + folder + "/lib/*"},
              {"property", "java.class.path"});
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  EXPECT_EQ(launched.output, reference.output) << launched.errors;
  EXPECT_EQ(launched.exitCode, 0);
  // The entries between separators, so that each name is found whole.
  std::string entries = ":" + launched.output.substr(launched.output.find('=') + 1);
  entries.back() = ':';  // in place of the line end
  for (const char* taken : {":lib/probe.jar:", ":lib/second.JAR:", ":lib/folder.jar:"}) {
    EXPECT_TRUE(contains(entries, taken)) << launched.output;
  }
  for (const char* left : {"mixed.Jar", "deep.jar", "notes.txt", "archive.zip"}) {
    EXPECT_FALSE(contains(entries, left)) << launched.output;
  }
}

TEST_P(JavaOptions, TwoWordOptionsAndArgumentFilesReachTheJvmAsJavaPassesThem) {
  addFile("conf/jvm.options",
          "# read as `java @conf/jvm.options` reads it\n"
          "--add-exports java.base/sun.nio.ch=ALL-UNNAMED   # a comment\n"
          "\"-Dfile.title=My \\\"quoted\\\" App\" -Dfile.path='a b'\\\n"
          "  -Dfile.joined=\"one\\\n"
          "     two\"\n"
          "--limit-modules\n"
          "  java.base,java.management\n");
  const std::vector<std::string> options{"--add-opens",       "java.base/java.lang=ALL-UNNAMED",
                                         "@conf/jvm.options", "--add-modules",
                                         "java.logging",      "-Dafter=file"};
  std::string parameters;
  for (const std::string& option : options) parameters += option + " ";
  settings_["Virtual Machine Parameters"] = parameters;
  const std::vector<std::string> arguments{"modules", "java.logging", "java.desktop"};
  const ProcessResult launched = runLauncher(arguments);
  std::vector<std::string> javaOptions = options;
  javaOptions.insert(javaOptions.end(), {"-cp", ZEMRA_JVM_FIXTURE_CLASSES});
  const ProcessResult reference = runJava(javaOptions, arguments);
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  EXPECT_EQ(launched.output, reference.output) << launched.errors;
  EXPECT_EQ(launched.exitCode, 0);
  // The effects themselves: the module options took hold.
  EXPECT_TRUE(contains(launched.output, "input -Dfile.title=My \"quoted\" App\n"))
      << launched.output;
  EXPECT_TRUE(contains(launched.output, "input -Dfile.joined=onetwo\n")) << launched.output;
  EXPECT_TRUE(contains(launched.output,
                       "module java.logging present\nmodule java.desktop absent\n"
                       "java.lang open true\n"))
      << launched.output;
}

INSTANTIATE_TEST_SUITE_P(Installed, JavaOptions, ::testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

}  // namespace
}  // namespace zemra
