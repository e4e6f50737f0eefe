#include "launcher/command_line.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zemra {
namespace {

struct SplitCase {
  const char* name;
  std::string line;  // the whole command line, program name included
  std::vector<std::string> arguments;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

const SplitCase kCases[] = {
    {"nothing after the program", "app", {}},
    {"three blanks separate once", "app a   b", {"a", "b"}},
    {"quoted program with blanks",
     "\"C:\\Program Files\\App\\app.exe\" \"hello world\" x",
     {"hello world", "x"}},
    {"empty quotes give an empty entry", "app \"\" b", {"", "b"}},
    {"missing closing quote runs to the end", "app \"abc", {"abc"}},
    {"quote inside an entry protects nothing", "app -Dname=\"a b\"", {"-Dname=\"a", "b\""}},
    {"entry right after a closing quote", "app \"a\"b", {"a", "b"}},
    {"backslash has no meaning", "app \"a\\\"b\"", {"a\\", "b\""}},
    {"tab is an ordinary character", "app a\tb", {"a\tb"}},
    {"white space at the end goes first", "app a   \t\r\n", {"a"}},
    {"quoted entry then trailing blank", "app \"a ", {"a"}},
    {"unquoted program path with blanks",
     "C:\\Program Files\\App\\app.exe x",
     {"Files\\App\\app.exe", "x"}},
    {"white space at the start goes first", " \t app x", {"x"}},
    {"splash switches are ordinary", "app -nosplash /nosplash", {"-nosplash", "/nosplash"}},
    {"non-ASCII bytes pass unchanged",
     "app \xC3\xA4\xC3\xB6 \"\xE2\x82\xAC x\"",
     {"\xC3\xA4\xC3\xB6", "\xE2\x82\xAC x"}},
};

class CommandLineSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplitting, GivesTheArgumentsOfTheJavaApplication) {
  EXPECT_EQ(argumentsOfCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Rules, CommandLineSplitting, testing::ValuesIn(kCases), test::CaseName());

TEST(CommandLineSplitting, EmptyTextGivesNoEntries) {
  EXPECT_TRUE(splitCommandLine("").empty());
  EXPECT_TRUE(argumentsOfCommandLine("   ").empty());
}

}  // namespace
}  // namespace zemra
