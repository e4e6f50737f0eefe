// The Windows registry view on Wine's real registry, with keys made by reg.exe.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/registry_view.h"
#include "support/platform_support.h"
#include "support/test_support.h"
#include "support/win32/machine_keys.h"

namespace zemra {
namespace {

using Names = std::vector<std::string>;

class WindowsRegistryView : public testing::Test {
 protected:
  // The process id in the root lets test processes running at the same time work in separate
  // subtrees.
  const std::string root_ = "Software\\ZemraTest-" + std::to_string(test::processId());
  // Removes the keys it made when the fixture is destroyed, as the last test checks for a scoped
  // instance.
  test::MachineKeys keys_;
  const std::unique_ptr<platform::RegistryView> view_ = platform::machineRegistryView();
};

TEST_F(WindowsRegistryView, ListsTheSubkeysOfAKeyWithOrWithoutTheFinalSeparator) {
  for (const char* name : {"1.6", "1.6.0_03", "17.0.15", "unversioned"}) {
    ASSERT_TRUE(keys_.make(root_ + "\\Runtimes\\" + name));
  }
  // Both spellings of the parent must give the same list; sorting removes any dependence on
  // enumeration order.
  for (const std::string& path : {root_ + "\\Runtimes\\", root_ + "\\Runtimes"}) {
    Names names = view_->listSubkeys(path);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"1.6", "1.6.0_03", "17.0.15", "unversioned"})) << path;
  }
  // A key without subkeys and a key that does not exist both yield an empty list rather than an
  // error.
  EXPECT_EQ(view_->listSubkeys(root_ + "\\Runtimes\\1.6\\"), Names{});
  EXPECT_EQ(view_->listSubkeys(root_ + "\\Missing\\"), Names{});
}

TEST_F(WindowsRegistryView, ReadsAValueWhateverItsTypeUpToItsFirstNul) {
  // A 303-character home checks that long values come back whole.
  const std::string longHome = "C:\\" + std::string(300, 'j');
  struct Case {
    const char* name;
    const char* type;
    std::string data;
    bool read;
    std::string value;
  };
  const Case cases[] = {
      {"Plain", "REG_SZ", "C:\\Java\\jre6", true, "C:\\Java\\jre6"},
      {"Blanks", "REG_SZ", "C:\\Program Files\\Java\\jre6", true, "C:\\Program Files\\Java\\jre6"},
      {"Long", "REG_SZ", longHome, true, longHome},
      {"Unexpanded", "REG_EXPAND_SZ", "%ProgramFiles%\\Java", true, "%ProgramFiles%\\Java"},
      {"Several", "REG_MULTI_SZ", "C:\\first\\0C:\\second", true, "C:\\first"},
      // An empty text still holds its NUL; an empty binary value holds nothing at all.
      {"Empty", "REG_SZ", "", true, ""},
      {"NoData", "REG_BINARY", "", false, ""},
  };
  const std::string key = root_ + "\\Values\\";
  // "Several" uses reg.exe's \0 separator, so only "C:\first" is expected; "Unexpanded" must come
  // back with its variable unexpanded.
  for (const Case& c : cases) ASSERT_TRUE(keys_.set(key, c.name, c.data, c.type)) << c.name;
  for (const Case& c : cases) {
    // The sentinel shows that a failed read leaves the output unchanged.
    std::string value = "untouched";
    EXPECT_EQ(view_->readString(key, c.name, value), c.read) << c.name;
    EXPECT_EQ(value, c.read ? c.value : "untouched") << c.name;
  }
  std::string value;
  EXPECT_FALSE(view_->readString(key, "Missing", value));
  // A missing value and a missing key both read as false.
  EXPECT_FALSE(view_->readString(root_ + "\\Missing\\", "Plain", value));
}

TEST_F(WindowsRegistryView, RemovesEveryKeyItMade) {
  {
    test::MachineKeys scoped;
    ASSERT_TRUE(scoped.set(root_ + "\\Scoped\\1.6", "JavaHome", "C:\\Java"));
    EXPECT_TRUE(test::MachineKeys::exists(root_ + "\\Scoped\\1.6"));
  }
  // Even the root is gone, so removal covers the parent keys created along the path, not just the
  // leaf.
  EXPECT_FALSE(test::MachineKeys::exists(root_));
}

}  // namespace
}  // namespace zemra
