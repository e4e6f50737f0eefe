// The channel's name and the packed arguments that a later start hands over.
#include "instance/instance_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/platform_names.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using platform::ArgumentBytes;

// "|" stands for the platform's path separator.
std::string withSeparators(std::string text) {
  // One table serves both systems: on POSIX "|opt|tool" becomes "/opt/tool", on Windows "D:|Apps"
  // becomes "D:\Apps".
  std::replace(text.begin(), text.end(), '|', test::kPathSeparator);
  return text;
}

// Only separators are replaced. A drive's colon and a blank stay, and a leading pair such as
// "||server" gives two underscores.
TEST(InstanceChannelName, EverySeparatorBecomesAnUnderscore) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"D:|Apps|Tool|tool.exe", "D:_Apps_Tool_tool.exe"},
      {"|opt|tool|bin|tool", "_opt_tool_bin_tool"},
      {"||server|share|a b|app.exe", "__server_share_a b_app.exe"},
      {"tool", "tool"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(channelName(withSeparators(c.path)), c.name) << c.path;
  }
}

// Two copies of one program in different folders must not meet on one channel.
TEST(InstanceChannelName, DifferentPathsGiveDifferentNames) {
  EXPECT_NE(channelName(withSeparators("|a|app")), channelName(withSeparators("|b|app")));
}

struct RoundTrip {
  const char* name;
  std::vector<std::string> handed;
  std::vector<std::string> arriving;
};

void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

// The block holds 1040 bytes: each argument plus its NUL, then one closing NUL. 1038 + 1 + 1 =
// 1040, and 500 + 300 + 236 + 3 + 1 = 1040. Unpacking stops at the first empty argument after the
// first one. So {"", "b"} arrives whole, but {"a", "", "b"} arrives as {"a"}.
const RoundTrip kRoundTrips[] = {
    {"two_arguments", {"a", "b"}, {"a", "b"}},
    {"no_arguments_arrive_as_one_empty_argument", {}, {""}},
    {"an_empty_argument_after_a_non_empty_one_ends_the_list", {"a", "", "b"}, {"a"}},
    {"an_empty_first_argument_is_carried", {"", "b"}, {"", "b"}},
    {"a_lone_empty_argument", {""}, {""}},
    {"blanks_quotes_and_backslashes_stay", {"a b", "\"q\"", "c:\\x"}, {"a b", "\"q\"", "c:\\x"}},
    {"non_ascii_bytes_stay",
     {"\xC3\xA4\xC3\xB6", "\xE2\x82\xAC"},
     {"\xC3\xA4\xC3\xB6", "\xE2\x82\xAC"}},
    {"one_argument_filling_all_1040_bytes", {std::string(1038, 'x')}, {std::string(1038, 'x')}},
    {"several_arguments_filling_all_1040_bytes",
     {std::string(500, 'a'), std::string(300, 'b'), std::string(236, 'c')},
     {std::string(500, 'a'), std::string(300, 'b'), std::string(236, 'c')}},
};

class InstanceArgumentsRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(InstanceArgumentsRoundTrip, ArriveAsPacked) {
  ArgumentBytes bytes;
  bytes.fill('?');
  // The '?' filling shows any byte that packing leaves unwritten.
  ASSERT_TRUE(packArguments(GetParam().handed, bytes));
  EXPECT_EQ(unpackArguments(bytes), GetParam().arriving);
}

INSTANTIATE_TEST_SUITE_P(Rules, InstanceArgumentsRoundTrip, testing::ValuesIn(kRoundTrips),
                         test::CaseName());

TEST(InstanceArgumentsPacking, EachArgumentEndsWithANulAndTheRestIsZero) {
  ArgumentBytes bytes;
  bytes.fill('?');
  ASSERT_TRUE(packArguments({"ab", "c"}, bytes));
  // The list's closing NUL is the first of the zero bytes checked below.
  const std::string expected("ab\0c\0", 5);
  EXPECT_EQ(std::string(bytes.data(), expected.size()), expected);
  EXPECT_TRUE(std::all_of(bytes.begin() + 5, bytes.end(), [](char b) { return b == '\0'; }));
}

TEST(InstanceArgumentsPacking, OneByteOverTheLimitIsRefusedAndWritesNothing) {
  // Each list needs 1041 bytes, one more than the block. For example 500 + 1 + 538 + 1 + 1 = 1041.
  const std::vector<std::vector<std::string>> tooLong = {
      {std::string(1039, 'x')},  // 1039 + 1 + 1
      {std::string(500, 'a'), std::string(538, 'b')},
      std::vector<std::string>(520, "x"),  // 520 * 2 + 1 = 1041
  };
  for (const auto& arguments : tooLong) {
    ArgumentBytes bytes;
    bytes.fill('?');
    EXPECT_FALSE(packArguments(arguments, bytes)) << arguments.size() << " argument(s)";
    // A refused list leaves every '?' in place, so the block is never half written.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == '?'; }));
  }
}

TEST(InstanceArgumentsUnpacking, ReadsNoMoreThan1039BytesOfUnclosedBytes) {
  // Not of this launcher's making, so the reading must stay inside the block.
  ArgumentBytes bytes;
  bytes.fill('x');
  // With no NUL anywhere, reading stops after 1039 bytes and yields one argument of that length.
  EXPECT_EQ(unpackArguments(bytes), std::vector<std::string>{std::string(1039, 'x')});

  bytes[3] = '\0';
  // The NUL at index 3 ends "xxx". The next argument runs from index 4 to the 1039-byte limit:
  // 1035 bytes.
  EXPECT_EQ(unpackArguments(bytes), (std::vector<std::string>{"xxx", std::string(1039 - 4, 'x')}));

  // The byte after the last readable NUL is looked at, but starts nothing.
  bytes.fill('x');
  // Index 1038 is the last byte that can end an argument. The byte after it is looked at but
  // starts nothing.
  bytes[1038] = '\0';
  EXPECT_EQ(unpackArguments(bytes), std::vector<std::string>{std::string(1038, 'x')});
}

}  // namespace
}  // namespace zemra
