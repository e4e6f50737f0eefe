#include "config/user_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/launcher_ini.h"
#include "support/platform_names.h"
#include "support/runtime_settings.h"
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

// The settings of a product, with the per-user file named after this test program.
LaunchSettings settingsOf(const char* name, const char* code) {
  LaunchSettings settings;
  settings.product.productName = name;
  settings.product.productCode = code;
  placeUserFolders(executableAt("unit_tests.exe"), settings);
  return settings;
}

TEST(UserIni, PathJoinsDataFolderProductNameCodeAndFileName) {
  test::TempFolder data;
  test::ScopedEnvironment appData("APPDATA", data.path().string());
  test::ScopedEnvironment configHome("XDG_CONFIG_HOME", data.path().string());
  const std::string file = "unit_tests.ini";
  const std::string separator(1, test::kPathSeparator);

  struct Case {
    const char* name;
    const char* code;
    std::string expected;  // below the data folder
  };
  const Case cases[] = {
      {"My App: Pro", "P-100", "My App Pro" + separator + "P-100" + separator + file},
      // An empty name or code adds no part: the path as the file system names the file.
      {"", "", file},
      {"App", "", "App" + separator + file},
      {"", "P-1", "P-1" + separator + file},
      {"A/B:C*D", "1", "ABCD" + separator + "1" + separator + file},
  };
  for (const Case& c : cases) {
    const LaunchSettings settings = settingsOf(c.name, c.code);
    EXPECT_EQ(settings.perUserFile, data.path().string() + separator + c.expected) << c.name;
    EXPECT_FALSE(fs::exists(settings.perUserFile)) << "nothing is made by reading";
  }

  const LaunchSettings settings = settingsOf("My App: Pro", "P-100");
  rememberRuntimeFolder(settings, "chosen");
  EXPECT_TRUE(fs::is_regular_file(data.path() / "My App Pro" / "P-100" / file))
      << "the folders are made when the choice is written";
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
    const Executable executable = executableAt("unit_tests.exe");
    rememberRuntimeFolder(test::loadSettingsWithUserFile(executable, ini),
                          "chosen" + std::string(1, test::kPathSeparator));
    const fs::path file = data.path() / "App" / code / "unit_tests.ini";
    std::error_code error;
    const bool written = fs::exists(file, error);
    EXPECT_EQ(written, length <= 259);
    EXPECT_EQ(test::loadSettingsWithUserFile(executable, ini).runtime.jrePath,
              written ? "chosen" + std::string(1, test::kPathSeparator) : "beside");
  }
}

// Without a data folder the per-user file would land at the root of the drive.
TEST(RuntimeDialogMemory, WithoutADataFolderTheChoiceIsNotKept) {
  test::ScopedEnvironment appData("APPDATA", std::nullopt);
  test::ScopedEnvironment configHome("XDG_CONFIG_HOME", std::nullopt);
  test::ScopedEnvironment home("HOME", std::nullopt);
  const LaunchSettings settings = settingsOf("My App: Pro", "P-100");
  EXPECT_EQ(settings.perUserFile, "");
  EXPECT_EQ(settings.perUserFolder.base, "");
}

}  // namespace
}  // namespace zemra
