/*
 * Splits a command line into the Java application's arguments by the launcher's own rules, for
 * narrow UTF-8 text and for UTF-16 text. Each rule is one named row of a case table, run through a
 * parameterized test. The narrow rows also go through UTF-16 and back, so both overloads are held
 * to one behaviour. Separate UTF-16 rows check code units that have no narrow form.
 * argumentsOfCommandLine drops the program name, and splitCommandLine is only checked on empty
 * text.
 */
#include "launcher/command_line.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/test_support.h"

namespace zemra {
namespace {

struct SplitCase {
  const char* name;
  std::string line;  // the whole command line, program name included
  std::vector<std::string> arguments;
};

// gtest finds this overload to print a parameter, so a failing row is reported by its name instead
// of its raw fields.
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

// Windows hands the command line over in UTF-16: split unit by unit, each case gives the same
// arguments as the narrow text.
TEST_P(CommandLineSplitting, GivesTheSameArgumentsFromUtf16) {
  std::vector<std::string> arguments;
  // Each narrow line is converted to UTF-16, split, and every argument converted back. The row's
  // UTF-8 expectations therefore also hold for the UTF-16 overload, non-ASCII bytes included.
  for (const std::u16string& argument : argumentsOfCommandLine(utf16FromUtf8(GetParam().line))) {
    arguments.push_back(utf8FromUtf16(argument));
  }
  EXPECT_EQ(arguments, GetParam().arguments);
}

struct Utf16SplitCase {
  const char* name;
  std::u16string line;  // the whole command line, program name included
  std::vector<std::u16string> arguments;
};

void PrintTo(const Utf16SplitCase& c, std::ostream* out) { *out << c.name; }

// These rows are compared as UTF-16 throughout, so every code unit is checked without any
// conversion, a lone surrogate included.
const Utf16SplitCase kUtf16Cases[] = {
    {"characters outside every ANSI code page",
     u"app \u65E5\u672C.txt \uD55C",
     {u"\u65E5\u672C.txt", u"\uD55C"}},
    {"quotes group around them",
     u"\"C:\\\u65E5\\app.exe\" \"\u4E2D\u6587 \u6587\u4EF6\"",
     {u"\u4E2D\u6587 \u6587\u4EF6"}},
    {"ASCII, Latin-1 and Japanese in one",
     u"app abc-Gr\u00FC\u00DFe-\u65E5\u672C",
     {u"abc-Gr\u00FC\u00DFe-\u65E5\u672C"}},
    // U+4E20 and U+4E22 end in the bytes of a blank and a quote: only whole units count.
    {"units ending in a blank or a quote byte are characters",
     u"app \u4E20\u4E22 \"\u4E22\"",
     {u"\u4E20\u4E22", u"\u4E22"}},
    {"the ideographic space does not separate", u"app a\u3000b", {u"a\u3000b"}},
    {"a surrogate pair stays whole",
     u"app \"\U0001F600 x\" \U0001F600",
     {u"\U0001F600 x", u"\U0001F600"}},
    {"a lone surrogate is carried as it is", u"app \xD800 b\xDC00", {u"\xD800", u"b\xDC00"}},
};

class Utf16CommandLineSplitting : public testing::TestWithParam<Utf16SplitCase> {};

TEST_P(Utf16CommandLineSplitting, KeepsEveryCodeUnit) {
  EXPECT_EQ(argumentsOfCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Rules, Utf16CommandLineSplitting, testing::ValuesIn(kUtf16Cases),
                         test::CaseName());

// Empty text gives no entries at all, not even a program name. Blanks and tabs at both ends are
// dropped before splitting, so text made only of them gives no arguments either.
TEST(CommandLineSplitting, EmptyTextGivesNoEntries) {
  EXPECT_TRUE(splitCommandLine("").empty());
  EXPECT_TRUE(argumentsOfCommandLine("   ").empty());
  EXPECT_TRUE(splitCommandLine(u"").empty());
  EXPECT_TRUE(argumentsOfCommandLine(u" \t ").empty());
}

}  // namespace
}  // namespace zemra
