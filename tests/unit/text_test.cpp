// UTF-16 and UTF-8, the two forms in which the Windows command line's arguments travel.
// A class name with dots, as java takes it, and with slashes, as JNI takes it.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace zemra {
namespace {

struct Utf16Case {
  const char* name;
  std::u16string utf16;
  std::string utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* out) { *out << c.name; }

const Utf16Case kCases[] = {
    {"empty", u"", ""},
    {"ASCII", u"a \"b\"\t\\", "a \"b\"\t\\"},
    {"Latin-1", u"Gr\u00FC\u00DFe", "Gr\xC3\xBC\xC3\x9F\x65"},
    {"two and three bytes", u"\u07FF\u0800\u65E5\uFFFF",
     "\xDF\xBF\xE0\xA0\x80\xE6\x97\xA5\xEF\xBF\xBF"},
    {"a surrogate pair as four bytes", u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
    // A Windows command line may hold them: carried by their own three bytes, they come back.
    {"lone surrogates", u"\xD800x\xDC00\xDBFF", "\xED\xA0\x80x\xED\xB0\x80\xED\xAF\xBF"},
    {"a low surrogate before a high one is no pair", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
};

class Utf16AndUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16AndUtf8, GiveEachOtherBackUnitForUnit) {
  EXPECT_EQ(utf8FromUtf16(GetParam().utf16), GetParam().utf8);
  EXPECT_EQ(utf16FromUtf8(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(Forms, Utf16AndUtf8, testing::ValuesIn(kCases), test::CaseName());

TEST(Utf8ToUtf16, EachByteThatIsNoUtf8BecomesOneReplacementCharacter) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"stray continuation byte",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"cut sequence at the end", "a\xE6\x97", u"a\uFFFD\uFFFD"},
      {"cut sequence before ASCII",
       "\xE6"
       "a",
       u"\uFFFDa"},
      {"overlong form of the slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"no lead byte of five", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16) << c.name;
}

TEST(ClassName, TurnsEverySeparatorAndNothingElse) {
  const struct {
    const char* dotted;
    const char* slashed;
  } cases[] = {
      {"Main", "Main"},
      {"com.example.Main", "com/example/Main"},
      {"com.example.Main$Inner", "com/example/Main$Inner"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dottedClassName(c.slashed), c.dotted) << c.slashed;
    EXPECT_EQ(slashedClassName(c.dotted), c.slashed) << c.dotted;
  }
  // A name that mixes both forms comes out whole in the one asked for.
  EXPECT_EQ(dottedClassName("a/b.C"), "a.b.C");
  EXPECT_EQ(slashedClassName("a/b.C"), "a/b/C");
}

}  // namespace
}  // namespace zemra
