// The runtime-not-found dialog's logic, without any window or terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "config/launcher_ini.h"
#include "jre/java_version.h"
#include "platform/conventions.h"
#include "platform/runtime_layout.h"
#include "support/test_support.h"
#include "ui/runtime_dialog_choice.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

const std::string kSeparator(1, platform::kPathSeparator);

// Runtime folders holding empty files named like JVM libraries, which is all the library
// choice looks for.
class RuntimeFolders : public ::testing::Test {
 protected:
  RuntimeFolders() {
    addRuntime("client", {"client"});
    addRuntime("server", {"server"});
    addRuntime("both", {"client", "server"});
    fs::create_directories(root_.path() / "none" / "bin");
  }

  std::string folder(const std::string& name) const { return root_.file(name); }
  std::string library(const std::string& name, const std::string& kind) const {
    return folder(name) + kSeparator + platform::jvmLibraryLocations(kind).front();
  }

 private:
  void addRuntime(const std::string& name, std::initializer_list<const char*> kinds) {
    for (const char* kind : kinds) {
      test::writeFile(root_.path() / name / platform::jvmLibraryLocations(kind).front(), "");
    }
  }

  test::TempFolder root_;
};

TEST_F(RuntimeFolders, OnlyAFolderWithTheTypesLibraryAllowsOk) {
  struct Pick {
    std::string folder;
    bool allowsOk;
  };
  struct Case {
    const char* name;
    JvmType type;
    std::vector<Pick> picks;
    std::string library;  // after the last pick
  };
  const Case cases[] = {
      {"client runtime", JvmType::Default, {{folder("client"), true}}, library("client", "client")},
      {"default takes client before server", JvmType::Default, {{folder("both"), true}},
       library("both", "client")},
      {"favor_server takes server", JvmType::FavorServer, {{folder("both"), true}},
       library("both", "server")},
      {"server wants a server JVM", JvmType::Server, {{folder("client"), false}}, ""},
      {"folder without a library", JvmType::Default, {{folder("none"), false}}, ""},
      {"missing folder", JvmType::Default, {{folder("missing"), false}}, ""},
      {"a later good pick allows OK", JvmType::Default,
       {{folder("none"), false}, {folder("server"), true}}, library("server", "server")},
      // An earlier good pick must not leave OK allowed for a folder without a runtime.
      {"a later pick without a library takes OK back", JvmType::Default,
       {{folder("client"), true}, {folder("none"), false}}, ""},
      {"and a good pick after that allows it again", JvmType::Default,
       {{folder("client"), true}, {folder("none"), false}, {folder("both"), true}},
       library("both", "client")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuntimeFolderChoice choice(c.type);
    EXPECT_FALSE(choice.canConfirm()) << "before any pick";
    for (const Pick& pick : c.picks) {
      EXPECT_EQ(choice.pick(pick.folder), pick.allowsOk) << pick.folder;
      EXPECT_EQ(choice.canConfirm(), pick.allowsOk) << pick.folder;
    }
    EXPECT_EQ(choice.jreFolder(), c.picks.back().folder + kSeparator);
    EXPECT_EQ(choice.jvmLibrary(), c.library);
  }
}

TEST_F(RuntimeFolders, StoredFolderEndsWithOneSeparator) {
  RuntimeFolderChoice choice(JvmType::Default);
  EXPECT_TRUE(choice.pick(folder("client") + kSeparator));
  EXPECT_EQ(choice.jreFolder(), folder("client") + kSeparator) << "a final separator is kept";
  EXPECT_EQ(choice.jvmLibrary(), library("client", "client"));
}

TEST_F(RuntimeFolders, AnEmptyPickNamesNoFolderNotTheCurrentOne) {
  // The current directory holds a runtime: an empty pick must not find it.
  const fs::path previous = fs::current_path();
  fs::current_path(folder("client"));
  RuntimeFolderChoice choice(JvmType::Default);
  const bool allowed = choice.pick("");
  fs::current_path(previous);
  EXPECT_FALSE(allowed);
  EXPECT_EQ(choice.jreFolder(), "");
  EXPECT_EQ(choice.jvmLibrary(), "");
}

TEST(RuntimeDialogMessage, AsksForAServerJvmOnlyWhenOnlyOneWillDo) {
  struct Case {
    JvmType type;
    const char* minimum;
    const char* maximum;
    const char* message;
  };
  const Case cases[] = {
      {JvmType::Server, "1.5", "",
       "Das Java Runtime Environment (JRE) wurde nicht gefunden. Bitte  downloaden und "
       "installieren Sie eine JRE mit Server JVM (minimum Version 1.5) von:"},
      {JvmType::Default, "1.5", "1.6",
       "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und "
       "installieren Sie eine JRE (Version zwischen 1.5 und 1.6) von:"},
      {JvmType::FavorServer, "any", "any",
       "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und "
       "installieren Sie eine JRE (neueste Version) von:"},
  };
  for (const Case& c : cases) {
    LauncherState state;
    state.jvmType = c.type;
    state.minVersion = lowerBoundFromSetting(c.minimum);
    state.maxVersion = upperBoundFromSetting(c.maximum);
    EXPECT_EQ(composeRuntimeMessage(state), c.message);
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
