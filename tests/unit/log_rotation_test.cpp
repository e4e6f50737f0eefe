// The rotating files of the standard streams: where each line lands, what a start keeps, and
// the keys that set the rotation.
#include "jvm/log_rotation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/captured_output.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // name in the folder -> content

// Collects every entry of the folder by name, so a case compares the whole folder, including files
// that should be gone.
Files filesIn(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = test::readFile(entry.path());
  }
  return files;
}

// before is written into the folder ahead of open; limit is the byte size one file may reach, and
// kept the number of numbered old files.
struct RotationCase {
  const char* name;
  Files before;
  std::vector<std::string> writes;  // each one call of write
  std::uint64_t limit;
  int kept;
  Files after;
};

TEST(RotatingLog, EachLineLandsWholeInOneFile) {
  // With limit 10, aaaa\n and bbbb\n fill app.log to exactly 10 bytes, which still fits. cccc\n
  // would make 15, so app.log first moves to app.log.1. With kept 2, the fourth 5-byte line pushes
  // 1111 out past app.log.2. When app.log.2 is free, app.log.3 is left alone.
  const RotationCase cases[] = {
      {"a file is full when the next line would not fit",
       {},
       {"aaaa\n", "bbbb\n", "cccc\n"},
       10,
       5,
       {{"app.log", "cccc\n"}, {"app.log.1", "aaaa\nbbbb\n"}}},
      {"a line longer than the limit has a file of its own",
       {},
       {"ab\n", "0123456789abc\n", "x\n"},
       10,
       5,
       {{"app.log", "x\n"}, {"app.log.1", "0123456789abc\n"}, {"app.log.2", "ab\n"}}},
      {"a line written in pieces stays in the file it began in",
       {},
       {"aaaa\n", "bbbbbb", "bbbb\n", "cc", "\n"},
       10,
       5,
       {{"app.log", "cc\n"}, {"app.log.1", "bbbbbbbbbb\n"}, {"app.log.2", "aaaa\n"}}},
      {"many lines in one write",
       {},
       {"a\nb\nc\nd\ne\nf\n"},
       4,
       5,
       {{"app.log", "e\nf\n"}, {"app.log.1", "c\nd\n"}, {"app.log.2", "a\nb\n"}}},
      {"the oldest beyond the kept ones goes",
       {},
       {"1111\n", "2222\n", "3333\n", "4444\n"},
       5,
       2,
       {{"app.log", "4444\n"}, {"app.log.1", "3333\n"}, {"app.log.2", "2222\n"}}},
      {"none kept", {}, {"1111\n", "2222\n"}, 5, 0, {{"app.log", "2222\n"}}},
      {"a start appends to what is there",
       {{"app.log", "old\n"}},
       {"new\n"},
       10,
       5,
       {{"app.log", "old\nnew\n"}}},
      {"a start rotates a file past the limit before its first line",
       {{"app.log", "0123456789abcdef\n"}},
       {"new\n"},
       10,
       5,
       {{"app.log", "new\n"}, {"app.log.1", "0123456789abcdef\n"}}},
      {"the files move up to the first free number only",
       {{"app.log", "now\n"}, {"app.log.1", "one\n"}, {"app.log.3", "three\n"}},
       {"0123456789\n"},
       10,
       5,
       {{"app.log", "0123456789\n"},
        {"app.log.1", "now\n"},
        {"app.log.2", "one\n"},
        {"app.log.3", "three\n"}}},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    for (const auto& [name, content] : c.before) test::writeFile(folder.path() / name, content);
    // open performs the start-up rotation of an existing file already past the limit, before the
    // first line is written.
    RotatingLog log(folder.file("app.log"), LogRotation{c.limit, c.kept});
    platform::SystemError error;
    ASSERT_TRUE(log.open(error)) << error.text;
    // Each string is one write call, so a line spread over several calls shows that the file a
    // line begins in is the one it ends in.
    for (const std::string& bytes : c.writes) ASSERT_TRUE(log.write(bytes, error)) << error.text;
    EXPECT_EQ(filesIn(folder.path()), c.after);
  }
}

// The oldest file cannot go (a folder of that name with something in it): the rotation is
// said once, nothing is lost, and writing goes on in the same file.
TEST(RotatingLog, AFileThatCannotBeRotatedIsSaidOnceAndWrittenOn) {
  // app.log.2 is a folder holding a file, so with kept 2 the shift that would replace it cannot
  // happen. app.log then grows past its 5-byte limit instead.
  const test::TempFolder folder;
  test::writeFile(folder.path() / "app.log.1", "one\n");
  fs::create_directories(folder.path() / "app.log.2" / "held");
  RotatingLog log(folder.file("app.log"), LogRotation{5, 2});
  test::CapturedOutput errors(test::CapturedOutput::kStandardError);
  platform::SystemError error;
  ASSERT_TRUE(log.open(error));
  for (const char* line : {"1111\n", "2222\n", "3333\n"}) ASSERT_TRUE(log.write(line, error));
  const std::string said = errors.text();
  EXPECT_EQ(test::readFile(folder.path() / "app.log"), "1111\n2222\n3333\n");
  EXPECT_EQ(test::readFile(folder.path() / "app.log.1"), "one\n");
  // The second and third writes each cross the limit, yet only one line is said.
  EXPECT_EQ(test::linesOf(said).size(), 1u) << said;
  EXPECT_EQ(said.rfind("Log file not rotated, writing goes on in it: " + folder.file("app.log"), 0),
            0u)
      << said;
}

// A size is a whole byte count with an optional k, M or G suffix, each a power of 1024, and the
// count defaults to 5. The result fails on a zero or malformed size, a size that does not fit in
// 64 bits, or a count that is negative, not a number, or 100001.
TEST(LogRotationKeys, ReadASizeAndACount) {
  struct Case {
    const char* limit;
    const char* kept;
    bool valid;
    std::uint64_t bytes;
    int files;
  };
  const Case cases[] = {
      {"10M", "", true, 10ULL << 20, 5},
      {"512k", "3", true, 512ULL << 10, 3},
      {"1G", "0", true, 1ULL << 30, 0},
      {"4096", "1000", true, 4096, 1000},
      {"0", "", false, 0, 0},
      {"M", "", false, 0, 0},
      {"10MB", "", false, 0, 0},
      {"-1", "", false, 0, 0},
      {"1.5M", "", false, 0, 0},
      {"99999999999999999999", "", false, 0, 0},
      {"17179869184G", "", false, 0, 0},  // 2^64 bytes
      {"1M", "-1", false, 0, 0},
      {"1M", "five", false, 0, 0},
      {"1M", "100001", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limit) + " / " + c.kept);
    JvmSettings settings;
    settings.logSizeLimit = c.limit;
    settings.logsKept = c.kept;
    const Expected<std::optional<LogRotation>> rotation = logRotationOf(settings);
    ASSERT_EQ(static_cast<bool>(rotation), c.valid);
    if (!c.valid) continue;
    ASSERT_TRUE(rotation->has_value());
    EXPECT_EQ((*rotation)->sizeLimit, c.bytes);
    EXPECT_EQ((*rotation)->kept, c.files);
  }
  // With neither key set the result succeeds but holds no rotation.
  const Expected<std::optional<LogRotation>> none = logRotationOf(JvmSettings{});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
}

}  // namespace
}  // namespace zemra
