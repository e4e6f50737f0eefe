// Argument files read as the runtime's own launcher reads its "@file" arguments (each case
// tried on `java @file` of OpenJDK 17 and Temurin 25), and the "@" of a parameter.
#include "jvm/argument_file.h"

#include <gtest/gtest.h>

#include "support/captured_output.h"
#include "support/test_support.h"

namespace zemra {
namespace {

// One case: the argument file's text and the arguments it must split into, in order, with name as
// the case's label.
struct FileCase {
  const char* name;
  std::string text;
  std::vector<std::string> arguments;
};

class ArgumentFileText : public ::testing::TestWithParam<FileCase> {};

TEST_P(ArgumentFileText, GivesTheArgumentsInOrder) {
  // Vector equality, so the count, the order and any empty arguments must all match.
  EXPECT_EQ(splitArgumentFile(GetParam().text), GetParam().arguments);
}

// The cases fix the splitting rules: blanks separate, quotes group and join with what touches them
// ("x\"y z\"w" gives "xy zw"), a backslash escapes only inside quotes, a backslash ending a quoted
// line continues past the next lines' leading blanks, an unclosed quote ends with its line or the
// text, "#" outside quotes drops the rest of the line, and a UTF-8 byte order mark is skipped only
// at the start.
INSTANTIATE_TEST_SUITE_P(
    Texts, ArgumentFileText,
    ::testing::Values(
        FileCase{"Empty", "", {}},
        FileCase{"WhiteSpaceSeparates", "a b\tc\nd\r\ne\ff  \n", {"a", "b", "c", "d", "e", "f"}},
        FileCase{"QuotesGroup", "\"a b\" 'c d' x\"y z\"w", {"a b", "c d", "xy zw"}},
        FileCase{"OtherQuoteInsideIsACharacter", "'a\"b' \"a'b\"", {"a\"b", "a'b"}},
        FileCase{"EmptyQuotesAreAnEmptyArgument", "x \"\" y ''", {"x", "", "y", ""}},
        FileCase{"BackslashOutsideQuotesIsACharacter",
                 "a\\b c\\\\d e\\ f",
                 {"a\\b", "c\\\\d", "e\\", "f"}},
        FileCase{"EscapesInsideQuotes",
                 "\"a\\\\b\" \"a\\nb\" \"a\\tb\" \"a\\qb\" \"a\\\"b\"",
                 {"a\\b", "a\nb", "a\tb", "aqb", "a\"b"}},
        FileCase{
            "EscapesInsideSingleQuotes", "'a\\\\b' 'a\\'b' 'a\\rb\\f'", {"a\\b", "a'b", "a\rb\f"}},
        FileCase{"WindowsPathInQuotes",
                 "\"c:\\\\Program Files\\\\Java\" c:\\Program\" \"Files",
                 {"c:\\Program Files\\Java", "c:\\Program Files"}},
        FileCase{"CommentToTheLineEnd",
                 "a # comment \"b\nc\n# whole line\n  # indented\nd",
                 {"a", "c", "d"}},
        FileCase{"QuotedNumberSignIsACharacter", "\"a#b\" '#c'", {"a#b", "#c"}},
        // The runtime's launcher drops "a" here and joins "a" of '"a"#' with the next line.
        FileCase{"CommentEndsTheArgumentBeforeIt", "a#b c\nd \"e\"#f\ng", {"a", "d", "e", "g"}},
        FileCase{"ContinuationInsideQuotes",
                 "\"a\\\n    b\" \"c\\\r\n\t d\" \"e\\\r f\"",
                 {"ab", "cd", "ef"}},
        FileCase{"ContinuationSkipsEmptyLines", "\"a\\\n\n  b\"", {"ab"}},
        FileCase{"EscapedBlankKeepsLeadingWhiteSpace", "\"a\\\n\\  b\"", {"a  b"}},
        FileCase{"TwoContinuations", "\"a\\\n  \\\n  b\"", {"ab"}},
        FileCase{"BackslashAtALineEndOutsideQuotesIsACharacter", "x \\\n y", {"x", "\\", "y"}},
        FileCase{"OpenQuoteEndsWithItsLine", "\"a\nb", {"a", "b"}},
        FileCase{"OpenQuoteEndsWithTheText", "x \"partial at the end", {"x", "partial at the end"}},
        // The runtime's launcher drops such a last argument whole.
        FileCase{"BackslashEndingTheTextStandsForNothing", "x \"end\\", {"x", "end"}},
        FileCase{"ContinuationAtTheEnd", "x \"a\\\n", {"x", "a"}},
        FileCase{"AtSignsHaveNoMeaning", "@@x @y", {"@@x", "@y"}},
        FileCase{"OptionsWithValues",
                 "--add-opens java.base/java.lang=ALL-UNNAMED\n-Dapp.title=\"My App\"\n",
                 {"--add-opens", "java.base/java.lang=ALL-UNNAMED", "-Dapp.title=My App"}},
        FileCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF-Da -Db", {"-Da", "-Db"}},
        FileCase{"ByteOrderMarkOnlyAtTheStart", "-Da \xEF\xBB\xBF", {"-Da", "\xEF\xBB\xBF"}},
        FileCase{"Utf8PassesWhole", "\"-Dname=Grüße 日本\"", {"-Dname=Grüße 日本"}}),
    test::CaseName());

TEST(ArgumentFileReference, IsOneAtSignAndAName) {
  // names says whether the parameter refers to a file, name is the file it refers to, and
  // unescaped is what withoutAtEscape makes of a parameter that refers to none.
  struct Case {
    const char* parameter;
    bool names;
    const char* name;
    const char* unescaped;
  };
  // Only one leading "@" with something after it names a file: "@@opts" loses one "@", "@" alone
  // stays as it is, and an "@" later in the parameter has no meaning.
  const Case cases[] = {{"@opts", true, "opts", "@opts"},
                        {"@/etc/app/jvm options", true, "/etc/app/jvm options", ""},
                        {"@", false, "", "@"},
                        {"@@opts", false, "", "@opts"},
                        {"@@", false, "", "@"},
                        {"-Dx=@opts", false, "", "-Dx=@opts"},
                        {"", false, "", ""}};
  for (const Case& c : cases) {
    // The loop is a single test, so the trace names the parameter of any failing case.
    SCOPED_TRACE(c.parameter);
    std::string name;
    EXPECT_EQ(namesArgumentFile(c.parameter, name), c.names);
    // names decides which check a case gets: the file name when it refers to a file,
    // withoutAtEscape otherwise.
    if (c.names) {
      EXPECT_EQ(name, c.name);
    } else {
      EXPECT_EQ(withoutAtEscape(c.parameter), c.unescaped);
    }
  }
}

TEST(ArgumentFileReading, RefusesWhatCannotBeItsText) {
  const test::TempFolder folder;
  // A file of exactly kArgumentFileLimit bytes must be read whole, while one byte more must be
  // refused.
  const std::string limit(kArgumentFileLimit, 'x');
  test::writeFile(folder.path() / "limit", limit);
  test::writeFile(folder.path() / "larger", limit + "x");
  // The length 4 is needed: the literal's second byte is a NUL, which would end a C string after
  // "-".
  test::writeFile(folder.path() / "utf16", std::string("-\0X\0", 4));
  std::string text;
  std::string reason;
  EXPECT_TRUE(readArgumentFile(folder.file("limit"), text, reason));
  EXPECT_EQ(text.size(), kArgumentFileLimit);
  struct Refusal {
    const char* file;
    const char* reason;
  };
  // The "missing" file is never written, and its empty prefix matches any reason, so there only
  // the non-empty check applies.
  for (const Refusal& r :
       {Refusal{"larger", "larger than 1048576 bytes"},
        Refusal{"utf16", "not a text file in the system's encoding"}, Refusal{"missing", ""}}) {
    SCOPED_TRACE(r.file);
    EXPECT_FALSE(readArgumentFile(folder.file(r.file), text, reason));
    // text still held the limit file's contents from the first read, so this shows that a refusal
    // empties it.
    EXPECT_EQ(text, "");
    // rfind from position 0 can match only at the start, so 0 means the reason begins with the
    // expected text.
    EXPECT_EQ(reason.rfind(r.reason, 0), 0u) << reason;
    EXPECT_FALSE(reason.empty());
  }
}

}  // namespace
}  // namespace zemra
