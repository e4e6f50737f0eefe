// Windows forms the INI file's path from the whole executable path, so an executable whose
// path holds no "." has no INI file at all: it ends with -1 and says nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/launch_support.h"
#include "support/platform_support.h"
#include "support/test_support.h"

namespace zemra {
namespace {

TEST(LaunchSpineWindows, PathWithoutAnyDotEndsSilently) {
  const std::filesystem::path folder = "C:\\zemra-nodot-" + std::to_string(test::processId());
  // No suffix either.
  const std::string app = test::installLauncher(folder, "app", "");
  const test::ProcessResult result = test::runProcess(app, {"x"});
  std::filesystem::remove_all(folder);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exitCode, -1);
}

}  // namespace
}  // namespace zemra
