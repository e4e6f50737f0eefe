// The runtime-not-found dialog's logic, without any window or terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "jre/runtime_home.h"
#include "support/fake_runtime.h"
#include "support/platform_names.h"
#include "support/test_support.h"
#include "ui/runtime_dialog_choice.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

const std::string kSeparator(1, test::kPathSeparator);

// The dialog's choice as the run flow makes it: the JVM library of the configured type.
RuntimeFolderChoice choiceFor(JvmType type) {
  return RuntimeFolderChoice(
      [type](const std::string& folder) { return chooseJvmLibrary(folder, type); });
}

// Runtime folders holding empty files named like JVM libraries, which is all the library
// choice looks for.
class RuntimeFolders : public ::testing::Test {
 protected:
  RuntimeFolders() {
    addRuntime("client", "client");
    addRuntime("server", "server");
    addRuntime("both", "client server");
    fs::create_directories(root_.path() / "none" / "bin");
  }

  std::string folder(const std::string& name) const { return root_.file(name); }
  std::string library(const std::string& name, const std::string& kind) const {
    return folder(name) + kSeparator + test::jvmLibraryOf(kind).string();
  }

 private:
  void addRuntime(const std::string& name, const std::string& kinds) {
    test::makeFakeRuntime(root_.path() / name, kinds);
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
      {"default takes client before server",
       JvmType::Default,
       {{folder("both"), true}},
       library("both", "client")},
      {"favor_server takes server",
       JvmType::FavorServer,
       {{folder("both"), true}},
       library("both", "server")},
      {"server wants a server JVM", JvmType::Server, {{folder("client"), false}}, ""},
      {"folder without a library", JvmType::Default, {{folder("none"), false}}, ""},
      {"missing folder", JvmType::Default, {{folder("missing"), false}}, ""},
      {"a later good pick allows OK",
       JvmType::Default,
       {{folder("none"), false}, {folder("server"), true}},
       library("server", "server")},
      // An earlier good pick must not leave OK allowed for a folder without a runtime.
      {"a later pick without a library takes OK back",
       JvmType::Default,
       {{folder("client"), true}, {folder("none"), false}},
       ""},
      {"and a good pick after that allows it again",
       JvmType::Default,
       {{folder("client"), true}, {folder("none"), false}, {folder("both"), true}},
       library("both", "client")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuntimeFolderChoice choice = choiceFor(c.type);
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
  RuntimeFolderChoice choice = choiceFor(JvmType::Default);
  EXPECT_TRUE(choice.pick(folder("client") + kSeparator));
  EXPECT_EQ(choice.jreFolder(), folder("client") + kSeparator) << "a final separator is kept";
  EXPECT_EQ(choice.jvmLibrary(), library("client", "client"));
}

TEST_F(RuntimeFolders, AnEmptyPickNamesNoFolderNotTheCurrentOne) {
  // The current directory holds a runtime: an empty pick must not find it.
  const fs::path previous = fs::current_path();
  fs::current_path(folder("client"));
  RuntimeFolderChoice choice = choiceFor(JvmType::Default);
  const bool allowed = choice.pick("");
  fs::current_path(previous);
  EXPECT_FALSE(allowed);
  EXPECT_EQ(choice.jreFolder(), "");
  EXPECT_EQ(choice.jvmLibrary(), "");
}

}  // namespace
}  // namespace zemra
