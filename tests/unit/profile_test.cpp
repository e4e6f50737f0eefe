// The INI reading rules, checked against real files: on Windows they are the system's own
// private-profile functions, on POSIX the launcher's reader, so one table pins both down.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zemra {
namespace {

// One lookup against one file: the INI text written, the section and key asked for, and the value
// expected, where an empty value also stands for "not found".
struct ReadCase {
  const char* name;
  std::string content;
  const char* section;
  const char* key;
  std::string value;
};

// gtest prints a parameter through this overload when a case fails, so the report shows the case's
// name instead of the raw bytes of its content.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Each row differs from "plain" in one rule; for example "first of two keys" expects "first", so a
// reader that kept the last match would fail just that row.
const ReadCase kReadCases[] = {
    {"plain", "[Application]\nSingle Instance=yes\n", "Application", "Single Instance", "yes"},
    {"crlf", "[Application]\r\nSingle Instance=yes\r\nOther=1\r\n", "Application",
     "Single Instance", "yes"},
    {"section and key in any case", "[APPLICATION]\nsingle instance=yes\n", "Application",
     "Single Instance", "yes"},
    {"blanks around the value", "[A]\nK =  spaced out  \n", "A", "K", "spaced out"},
    {"one pair of quotes removed", "[A]\nK=\"quoted value\"\n", "A", "K", "quoted value"},
    {"inner quotes stay", "[A]\nK=a \"b\" c\n", "A", "K", "a \"b\" c"},
    {"lone quote stays", "[A]\nK=\"open\n", "A", "K", "\"open"},
    {"blanks inside quotes stay", "[A]\nK= \" x \" \n", "A", "K", " x "},
    {"missing key", "[A]\nK=v\n", "A", "Other", ""},
    {"missing section", "[A]\nK=v\n", "B", "K", ""},
    {"key of another section", "[A]\nK=v\n[B]\nL=w\n", "B", "K", ""},
    {"later section", "[A]\nK=v\n[B]\nK=w\n", "B", "K", "w"},
    {"empty value", "[A]\nK=\n", "A", "K", ""},
    {"equals sign in the value", "[A]\nK=-Dx=1 -Dy=2\n", "A", "K", "-Dx=1 -Dy=2"},
    {"lines without equals ignored", "[A]\njunk\nK=v\n", "A", "K", "v"},
    {"no final line feed", "[A]\nK=v", "A", "K", "v"},
    {"byte-order mark ignored", "\xEF\xBB\xBF[A]\nK=v\n", "A", "K", "v"},
    {"first of two keys", "[A]\nK=first\nK=second\n", "A", "K", "first"},
    {"key with blanks before the equals sign", "[A]\n  Main Class  =App\n", "A", "Main Class",
     "App"},
};

class ProfileReading : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReading, FollowsThePrivateProfileRules) {
  test::TempFolder folder;
  // Each case gets its own temporary folder, so no file left by one row can answer another.
  test::writeFile(folder.path() / "app.ini", GetParam().content);
  EXPECT_EQ(platform::readProfileString(folder.file("app.ini"), GetParam().section, GetParam().key),
            GetParam().value);
}

// test::CaseName names each instantiation, so a failing row is reported under its own name.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileReading, testing::ValuesIn(kReadCases), test::CaseName());

TEST(ProfileReading, MissingFileReadsEmpty) {
  test::TempFolder folder;
  // An absent file is not an error for reading: the result is the same empty string as for a
  // missing key.
  EXPECT_EQ(platform::readProfileString(folder.file("absent.ini"), "A", "K"), "");
}

TEST(ProfileWriting, WrittenValueIsReadBackAndOtherKeysStay) {
  test::TempFolder folder;
  const std::string ini = folder.file("app.ini");
  // The key to change sits in the first of two sections, between another key and the next section,
  // with CRLF line ends, so a write that rewrote or reordered the file would show in the reads
  // below.
  test::writeFile(ini,
                  "[Java Runtime Environment]\r\nMain Class=App\r\nJRE Path=old\r\n"
                  "[Application]\r\nSingle Instance=yes\r\n");
  platform::SystemError error;
  // ASSERT stops the test when the write fails, and error.text then tells why; the backslashes in
  // the value, one of them last, must come back unchanged.
  ASSERT_TRUE(platform::writeProfileString(ini, "Java Runtime Environment", "JRE Path",
                                           "C:\\Java\\jre6\\", error))
      << error.text;
  EXPECT_EQ(platform::readProfileString(ini, "Java Runtime Environment", "JRE Path"),
            "C:\\Java\\jre6\\");
  EXPECT_EQ(platform::readProfileString(ini, "Java Runtime Environment", "Main Class"), "App");
  EXPECT_EQ(platform::readProfileString(ini, "Application", "Single Instance"), "yes");
}

TEST(ProfileWriting, CreatesAMissingFile) {
  test::TempFolder folder;
  const std::string ini = folder.file("new.ini");
  platform::SystemError error;
  // Writing to a file that does not exist has to create it along with the section, as the
  // read-back below checks.
  ASSERT_TRUE(platform::writeProfileString(ini, "Java Runtime Environment", "JRE Path", "x", error))
      << error.text;
  EXPECT_EQ(platform::readProfileString(ini, "Java Runtime Environment", "JRE Path"), "x");
}

}  // namespace
}  // namespace zemra
