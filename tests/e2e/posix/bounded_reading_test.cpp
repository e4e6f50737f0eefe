// Files the launcher reads that are no regular files: a named pipe would make the start wait
// for a writer that never comes, a device such as /dev/zero would never end. The start goes on
// as without the file and says once why it was not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/jvm_application.h"
#include "e2e/launch_support.h"
#include "support/test_support.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

struct Refused {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* asUsersOwn;  // why a file of the user's own folders is refused: not even a link
};

const Refused kNoRegularFiles[] = {
    {"a named pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; },
     "not a regular file"},
    {"a link to an endless device",
     [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "a symbolic link"},
};

std::size_t countLines(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = test::linesOf(text);
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

class BoundedReading : public testing::Test {
 protected:
  void SetUp() override {
    test::installTestRuntime(app_.folder() / "jre",
                             "class com.example.App\n"
                             "method main ([Ljava/lang/String;)V\n"
                             "  print Hello\n");
    settings_["JRE Path"] = app_.file("jre");
    settings_["Product Name"] = "App";
    settings_["Product Code"] = "1";
  }

  test::Application app_;
  test::ApplicationSettings settings_;
  test::TempFolder config_;
  test::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path().string()};
};

TEST_F(BoundedReading, AnIniFileThatIsNoRegularFileIsNotReadAndNamed) {
  const fs::path ini = app_.folder() / "app.ini";
  for (const Refused& refused : kNoRegularFiles) {
    SCOPED_TRACE(refused.name);
    fs::remove(ini);
    refused.make(ini);
    const ProcessResult result = app_.runCapturingErrors();
    EXPECT_EQ(result.exitCode, test::kFailureExitCode);
    EXPECT_EQ(result.output, "Error: Main class in der INI-Datei nicht spezifiziert. \n");
    EXPECT_EQ(
        countLines(result.errors, "INI file not read: " + ini.string() + ": not a regular file"),
        1u)
        << result.errors;
  }
}

TEST_F(BoundedReading, APerUserFileThatIsNoRegularFileIsNotReadAndNamed) {
  const fs::path perUser = config_.path() / "App" / "1" / "app.ini";
  fs::create_directories(perUser.parent_path());
  app_.configure(settings_);
  for (const Refused& refused : kNoRegularFiles) {
    SCOPED_TRACE(refused.name);
    fs::remove(perUser);
    refused.make(perUser);
    const ProcessResult result = app_.runCapturingErrors();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, "Hello\n");
    EXPECT_EQ(countLines(result.errors, "Per-user file not used, this start runs as without it: " +
                                            perUser.string() + ": " + refused.asUsersOwn),
              1u)
        << result.errors;
  }
}

}  // namespace
}  // namespace zemra
