#include "config/user_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/launcher_ini.h"
#include "support/platform_names.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

TEST(UserIni, FolderNameDropsTheNineCharactersOnly) {
  const char* const cases[][2] = {
      {"A/B:C*D", "ABCD"},
      {"My App: Pro", "My App Pro"},
      {"a\\b?c\"d|e>f<g", "abcdefg"},
      {"Tool 2.0 \xC3\xA4", "Tool 2.0 \xC3\xA4"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(productFolderName(c[0]), c[1]) << c[0];
}

TEST(UserIni, FileNameIsTheExecutablesNameCutAtItsLastDot) {
  const char* const cases[][2] = {
      {"C:\\Apps\\App.exe", "App.ini"},
      {"C:\\Apps\\My.App.exe", "My.App.ini"},
      {"C:\\Apps\\launcher", "launcher.ini"},
      {"App.exe", "App.ini"},
  };
  for (const auto& c : cases) {
    std::string executable = c[0];
    std::replace(executable.begin(), executable.end(), '\\', test::kPathSeparator);
    EXPECT_EQ(userIniFileName(executable), c[1]) << c[0];
  }
}

TEST(UserIni, PathJoinsDataFolderProductNameCodeAndFileName) {
  test::TempFolder data;
  test::ScopedEnvironment appData("APPDATA", data.path().string());
  test::ScopedEnvironment configHome("XDG_CONFIG_HOME", data.path().string());
  // Named after the program whose settings they are: this test program.
  const std::string file = "unit_tests.ini";
  const std::string separator(1, test::kPathSeparator);

  struct Case {
    const char* name;
    const char* code;
    std::string expected;  // below the data folder
  };
  const Case cases[] = {
      {"My App: Pro", "P-100", "My App Pro" + separator + "P-100" + separator + file},
      {"", "", separator + separator + file},
      {"A/B:C*D", "1", "ABCD" + separator + "1" + separator + file},
  };
  for (const Case& c : cases) {
    LauncherState state;
    state.productName = c.name;
    state.productCode = c.code;
    const std::string path = getUserIniPath(state, false);
    EXPECT_EQ(path, data.path().string() + separator + c.expected) << c.name;
    EXPECT_FALSE(userIniExists(path));
  }

  LauncherState state;
  state.productName = "My App: Pro";
  state.productCode = "P-100";
  const std::string created = getUserIniPath(state, true);
  EXPECT_TRUE(std::filesystem::is_directory(data.path() / "My App Pro" / "P-100"));
  EXPECT_FALSE(userIniExists(created)) << "only the folders are created";
  test::writeFile(created, "[Java Runtime Environment]\n");
  EXPECT_TRUE(userIniExists(created));
}

TEST(UserIni, LongPathsCountAsMissing) {
  EXPECT_FALSE(userIniExists(std::string(260, 'a')));
  EXPECT_FALSE(userIniExists(""));
}

// Reading and writing agree on which paths are too long: a choice that was written is found
// by the next start, and one that cannot be found is not written at all.
TEST(RuntimeDialogMemory, AChoiceWrittenIsFoundAgainWhateverThePathLength) {
  test::TempFolder data;
  test::ScopedEnvironment appData("APPDATA", data.path().string());
  test::ScopedEnvironment configHome("XDG_CONFIG_HOME", data.path().string());
  const std::string ini = data.file("app.ini");
  // Data folder, "App", the code and "unit_tests.ini", each after a separator.
  const std::size_t fixedPart = data.path().string().size() + 1 + 3 + 1 + 1 + 14;
  for (const std::size_t length : {200u, 259u, 260u, 280u}) {
    SCOPED_TRACE(length);
    const std::string code(length - fixedPart, 'c');
    test::writeFile(ini, "[Product Information]\nProduct Name=App\nProduct Code=" + code +
                             "\n[Java Runtime Environment]\nMain Class=A\nJRE Path=beside\n");
    LauncherState state;
    ASSERT_TRUE(loadLauncherSettings(state, ini));
    rememberRuntimeFolder(state, "chosen" + std::string(1, test::kPathSeparator));
    const fs::path file = data.path() / "App" / code / "unit_tests.ini";
    std::error_code error;
    const bool written = fs::exists(file, error);
    EXPECT_EQ(written, length <= 259);
    LauncherState next;
    ASSERT_TRUE(loadLauncherSettings(next, ini));
    EXPECT_EQ(next.jrePath, written ? "chosen" + std::string(1, test::kPathSeparator) : "beside");
  }
}

TEST(RuntimeDialogMemory, KeepsTheChoicePerUserOnNtAndBesideTheLauncherOtherwise) {
  test::TempFolder data;
  LauncherState state;
  state.productName = "My App: Pro";
  state.productCode = "P-100";
  const std::string launcherIni = data.file("app.ini");
  {
    test::ScopedEnvironment appData("APPDATA", data.path().string());
    test::ScopedEnvironment configHome("XDG_CONFIG_HOME", data.path().string());
    const std::string userIni = rememberedRuntimeFile(state, true, launcherIni);
    EXPECT_EQ(fs::path(userIni).parent_path(), data.path() / "My App Pro" / "P-100");
    EXPECT_TRUE(fs::is_directory(data.path() / "My App Pro" / "P-100")) << "folders are made";
    EXPECT_EQ(rememberedRuntimeFile(state, false, launcherIni), launcherIni);
  }
  // Without a data folder the per-user file would land at the root of the drive.
  test::ScopedEnvironment appData("APPDATA", std::nullopt);
  test::ScopedEnvironment configHome("XDG_CONFIG_HOME", std::nullopt);
  test::ScopedEnvironment home("HOME", std::nullopt);
  EXPECT_EQ(rememberedRuntimeFile(state, true, launcherIni), "");
  EXPECT_EQ(rememberedRuntimeFile(state, false, launcherIni), launcherIni);
}

}  // namespace
}  // namespace zemra
