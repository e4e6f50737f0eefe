// A path read in UTF-16 as the ANSI calls take it, under a code page without Cyrillic (1252):
// folders named outside the code page by their short (8.3) names, the file's own name as it
// is, and where neither works the form with "?" that names no file.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system_info.h"
#include "platform/win32/long_path.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using platform::AnsiPathForm;

const std::wstring kPrivet = L"\u041F\u0440\u0438\u0432\u0435\u0442";

class AnsiPath : public testing::Test {
 protected:
  void SetUp() override {
    if (test::narrow("\xD0\x9F") != "?") GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    fs::create_directories(base_ / kPrivet / "Inner folder");
  }

  test::TempFolder folder_;
  const fs::path base_ = folder_.path() / "Long folder name";
  const std::string baseAnsi_ = folder_.file("Long folder name");  // ASCII: the same bytes
};

TEST_F(AnsiPath, NamesOnlyTheFoldersOutsideTheCodePageByTheirShortNames) {
  const fs::path file = base_ / kPrivet / "Inner folder" / "app.exe";
  test::writeFile(file, "the executable");
  std::string ansi;
  EXPECT_EQ(platform::ansiPathOf(file.native(), ansi), AnsiPathForm::ShortFolderNames);
  EXPECT_EQ(ansi.rfind(baseAnsi_ + "\\", 0), 0u) << ansi;
  EXPECT_EQ(ansi.substr(ansi.size() - 21), "\\Inner folder\\app.exe") << ansi;
  EXPECT_EQ(ansi.find('?'), std::string::npos) << ansi;
  EXPECT_NE(GetFileAttributesA(ansi.c_str()), INVALID_FILE_ATTRIBUTES) << ansi;
}

TEST_F(AnsiPath, IsLongWhereTheCodePageHoldsItAndLostWhereNoShortNameHelps) {
  test::writeFile(base_ / kPrivet / (kPrivet + L".exe"), "");
  const struct {
    const char* name;
    std::wstring path;
    AnsiPathForm form;
    std::string ansi;
  } cases[] = {
      {"ASCII", L"C:\\Program Files\\App\\app.exe", AnsiPathForm::Long,
       "C:\\Program Files\\App\\app.exe"},
      {"Latin-1 of the code page", L"C:\\M\u00FCller\\app.exe", AnsiPathForm::Long,
       "C:\\M\xFCller\\app.exe"},
      // A close letter would name another folder.
      {"a character the code page has a close letter for", L"C:\\\u0100pp\\app.exe",
       AnsiPathForm::Lost, "C:\\App\\app.exe"},
      {"a folder that does not exist", base_.native() + L"\\" + kPrivet + L"2\\app.exe",
       AnsiPathForm::Lost, baseAnsi_ + "\\??????2\\app.exe"},
      // Files beside the executable are named after its long name.
      {"the file's own name", (base_ / kPrivet / (kPrivet + L".exe")).native(), AnsiPathForm::Lost,
       baseAnsi_ + "\\??????\\??????.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ansi;
    EXPECT_EQ(platform::ansiPathOf(c.path, ansi), c.form);
    EXPECT_EQ(ansi, c.ansi);
  }
}

// The per-user folders lie below the user's profile folder, named after the user: a name
// outside the code page reaches the ANSI calls by its short name, not as "?".
TEST_F(AnsiPath, PerUserFoldersBelowAProfileNamedOutsideTheCodePageCanBeUsed) {
  wchar_t before[MAX_PATH] = L"";
  const bool wasSet = GetEnvironmentVariableW(L"APPDATA", before, MAX_PATH) != 0;
  const fs::path profile = base_ / kPrivet;
  fs::create_directories(profile / L"AppData" / L"Roaming");
  const struct {
    const char* name;
    std::wstring value;
    bool found;
  } cases[] = {
      {"below the profile", (profile / L"AppData" / L"Roaming").native(), true},
      {"with a final separator", (profile / L"AppData" / L"Roaming").native() + L"\\", true},
      {"the profile itself", profile.native(), true},
      {"a folder that does not exist", (base_ / (kPrivet + L"2")).native(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", c.value.c_str()));
    const std::string folder = platform::userDataFolder();
    if (!c.found) {
      EXPECT_EQ(folder, "");
      continue;
    }
    EXPECT_EQ(folder.find('?'), std::string::npos) << folder;
    EXPECT_NE(folder.back(), '\\') << folder;
    EXPECT_EQ(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              DWORD{FILE_ATTRIBUTE_DIRECTORY})
        << folder;
  }
  SetEnvironmentVariableW(L"APPDATA", wasSet ? before : nullptr);
}

}  // namespace
}  // namespace zemra
