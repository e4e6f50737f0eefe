// The POSIX writer changes one key and keeps every other byte of the file.
#include "platform/posix/ini_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/profile.h"
#include "support/test_support.h"

namespace zemra {
namespace {

// Section and key match regardless of case and keep the file's spelling. The text up to and
// including '=' stays, and the value follows it directly. New lines use the file's CRLF or LF, an
// unterminated last line gets a line end first, an empty file uses LF, and a byte-order mark is
// kept.
TEST(IniWriting, ChangesOneKeyAndKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"replaced in place, spelling and line end kept",
       "; comment\r\n[java runtime environment]\r\njre path = old \r\n\r\n[B]\r\nx=1\r\n",
       "; comment\r\n[java runtime environment]\r\njre path =C:\\new\\\r\n\r\n[B]\r\nx=1\r\n"},
      {"added after the section's last line",
       "[Java Runtime Environment]\nMain Class=A\n\n[B]\nx=1\n",
       "[Java Runtime Environment]\nMain Class=A\nJRE Path=C:\\new\\\n\n[B]\nx=1\n"},
      {"added to a section at the end without a line feed",
       "[Java Runtime Environment]\nMain Class=A",
       "[Java Runtime Environment]\nMain Class=A\nJRE Path=C:\\new\\\n"},
      {"section added at the end", "[B]\r\nx=1",
       "[B]\r\nx=1\r\n[Java Runtime Environment]\r\nJRE Path=C:\\new\\\r\n"},
      {"empty file", "", "[Java Runtime Environment]\nJRE Path=C:\\new\\\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[Java Runtime Environment]\nJRE Path=x\n",
       "\xEF\xBB\xBF[Java Runtime Environment]\nJRE Path=C:\\new\\\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::withIniValue(c.before, "Java Runtime Environment", "JRE Path", "C:\\new\\"),
              c.after)
        << c.name;
  }
}

// The mode 0640 survives, and the folder holding only the file shows that no temporary file is
// left.
TEST(IniWriting, ReplacesTheFileWholeAndKeepsItsMode) {
  test::TempFolder folder;
  const std::string ini = folder.file("app.ini");
  test::writeFile(ini, "[A]\nK=old\n");
  chmod(ini.c_str(), 0640);
  platform::SystemError error;
  ASSERT_TRUE(platform::writeProfileString(ini, "A", "K", "new", error)) << error.text;
  EXPECT_EQ(test::readFile(ini), "[A]\nK=new\n");
  struct stat info;
  ASSERT_EQ(stat(ini.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST(IniWriting, FailsCleanlyWhenTheFolderIsMissing) {
  test::TempFolder folder;
  platform::SystemError error;
  // Missing folders are not created: the write fails with ENOENT.
  EXPECT_FALSE(platform::writeProfileString(folder.file("no/such/app.ini"), "A", "K", "v", error));
  EXPECT_EQ(error.code, ENOENT) << error.text;
}

}  // namespace
}  // namespace zemra
