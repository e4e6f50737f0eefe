#include <gtest/gtest.h>

#include <algorithm>

#include "config/user_ini.h"
#include "platform/conventions.h"

namespace zemra {
namespace {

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
    std::replace(executable.begin(), executable.end(), '\\', platform::kPathSeparator);
    EXPECT_EQ(userIniFileName(executable), c[1]) << c[0];
  }
}

TEST(UserIni, LongPathsCountAsMissing) {
  EXPECT_FALSE(userIniExists(std::string(260, 'a')));
  EXPECT_FALSE(userIniExists(""));
}

}  // namespace
}  // namespace zemra
