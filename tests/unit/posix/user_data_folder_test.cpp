// Where the per-user file lives on POSIX: XDG_CONFIG_HOME, else $HOME/.config, each only when
// absolute (a relative folder would move with the current folder); with neither, nowhere.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/user_ini.h"
#include "support/test_support.h"

namespace zemra {
namespace {

TEST(PosixUserDataFolder, IsAnAbsoluteConfigHomeElseTheHomesConfigFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> configHome;
    std::optional<std::string> home;
    std::string expectedFolder;  // the data folder; empty: no per-user file
  };
  const Case cases[] = {
      {"config home", "/cfg", "/home/u", "/cfg"},
      {"relative config home", "cfg", "/home/u", "/home/u/.config"},
      {"empty config home", "", "/home/u", "/home/u/.config"},
      {"home only", std::nullopt, "/home/u", "/home/u/.config"},
      {"relative home", std::nullopt, "home/u", ""},
      {"relative config home and no home", "cfg", std::nullopt, ""},
      {"nothing", std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
    const test::ScopedEnvironment home("HOME", c.home);
    LaunchSettings settings;
    settings.product.productName = "App";
    settings.product.productCode = "1";
    placeUserFolders(executableAt("/opt/app/unit_tests"), settings);
    EXPECT_EQ(settings.perUserFile,
              c.expectedFolder.empty() ? "" : c.expectedFolder + "/App/1/unit_tests.ini");
  }
}

}  // namespace
}  // namespace zemra
