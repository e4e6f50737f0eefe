// The per-user folder under the ANSI code page 932 (Shift_JIS), where the trail byte of a
// double-byte character can be a backslash. CTest runs these tests in a start of their own
// (unit_tests_cp932) with LC_ALL=ja_JP.UTF-8, from which Wine takes code page 932; in the
// program's other start they are skipped.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "config/launcher_ini.h"
#include "config/user_ini.h"
#include "jvm/argument_file.h"
#include "jvm/class_path.h"
#include "platform/file_system.h"
#include "support/runtime_settings.h"
#include "support/test_support.h"

namespace zemra {
namespace {

// "ソ" in code page 932: lead byte 0x83, trail byte 0x5C, the backslash.
constexpr const char* kSo = "\x83\x5C";

class CodePage932 : public testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 932) GTEST_SKIP() << "runs under code page 932, in unit_tests_cp932";
  }
};

TEST_F(CodePage932, ProductFolderNameKeepsDoubleByteCharactersWhole) {
  const std::string product = std::string("Tool ") + kSo;
  EXPECT_EQ(productFolderName(product), product);
  EXPECT_EQ(productFolderName(std::string(kSo) + "/" + kSo + ":"), std::string(kSo) + kSo);
}

TEST_F(CodePage932, RememberedJrePathIsFoundAgainInTheProductsFolder) {
  test::TempFolder data;
  const test::ScopedEnvironment appData("APPDATA", data.path().string());
  const std::string product = std::string("Tool ") + kSo;
  const std::string ini = data.file("app.ini");
  test::writeFile(ini, "[Product Information]\nProduct Name=" + product +
                           "\nProduct Code=P-100\n"
                           "[Java Runtime Environment]\nMain Class=A\nJRE Path=beside\n");
  const Executable executable = executableAt("C:\\App\\unit_tests.exe");
  rememberRuntimeFolder(test::loadSettingsWithUserFile(executable, ini), "C:\\Java\\jre\\");
  EXPECT_TRUE(
      platform::pathExists(data.path().string() + "\\" + product + "\\P-100\\unit_tests.ini"));
  EXPECT_EQ(test::loadSettingsWithUserFile(executable, ini).runtime.jrePath, "C:\\Java\\jre\\");
}

TEST_F(CodePage932, TrailByteIsNeitherAFolderSeparatorNorAnEscape) {
  std::string folder;
  EXPECT_FALSE(isWildcardEntry(std::string("lib\\") + kSo + "*", folder));
  EXPECT_TRUE(isWildcardEntry(std::string("lib\\") + kSo + "\\*", folder));
  EXPECT_EQ(folder, std::string("lib\\") + kSo + "\\");
  EXPECT_EQ(splitArgumentFile(std::string("\"-Dx=") + kSo + "n\" '" + kSo + "\\n'"),
            (std::vector<std::string>{std::string("-Dx=") + kSo + "n", std::string(kSo) + "\n"}));
}

}  // namespace
}  // namespace zemra
