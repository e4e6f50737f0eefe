// What every Java side shows alike: the scenarios of jvm_scenarios.h.
#include "e2e/jvm_scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "support/test_support.h"

namespace zemra::test {

void JavaMain::SetUp() {
  if (const std::string why = side_->absence(); !why.empty()) GTEST_SKIP() << why;
}

ProcessResult JavaMain::run(const std::vector<std::string>& arguments) {
  side_->prepare(app_, settings_, arguments);
  app_.configure(settings_);
  std::vector<std::string> narrowed;
  for (const std::string& argument : arguments) narrowed.push_back(narrow(argument));
  return app_.run(narrowed);
}

// The files that "Log Size Limit" rotates "app.log" through, oldest first: "app.log.<n>" from
// the highest number down, then "app.log".
std::vector<std::filesystem::path> rotatedLogs(const std::filesystem::path& folder) {
  std::vector<std::pair<int, std::filesystem::path>> numbered;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "app.log") numbered.emplace_back(0, entry.path());
    if (name.rfind("app.log.", 0) == 0)
      numbered.emplace_back(std::stoi(name.substr(8)), entry.path());
  }
  std::sort(numbered.begin(), numbered.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::filesystem::path> files;
  for (const auto& [number, path] : numbered) files.push_back(path);
  return files;
}

namespace {

// What the fixture's "lines" command wrote, checked across the rotated files: every line whole
// (100 bytes) and in one file, each number once and each writer's numbers in their order, no
// file past the limit plus one line. Gives the count of numbered lines.
std::size_t checkRotatedLines(const std::filesystem::path& folder, std::uintmax_t limit) {
  std::set<long> numbers;
  std::map<int, long> lastOfWriter;
  std::size_t lines = 0;
  for (const std::filesystem::path& file : rotatedLogs(folder)) {
    const std::string text = readFile(file);
    EXPECT_LE(text.size(), limit + 100) << file;
    EXPECT_TRUE(text.empty() || text.back() == '\n') << file << " ends within a line";
    for (const std::string& line : linesOf(text)) {
      if (line == "done") continue;
      EXPECT_EQ(line.size(), 99u) << file << ": " << line;
      const int writer = std::stoi(line.substr(0, 3));
      const long number = std::stol(line.substr(4, 9));
      EXPECT_TRUE(numbers.insert(number).second) << "line " << number << " twice";
      if (lastOfWriter.count(writer) != 0) {
        EXPECT_GT(number, lastOfWriter[writer]) << file;
      }
      lastOfWriter[writer] = number;
      ++lines;
    }
  }
  return lines;
}

// Blanks, an empty argument, a shell's quotes, words that look like options and text beyond
// ASCII all reach main as given. Where the launcher is handed its arguments one by one
// (POSIX), a double quote and text beyond any code page do too; where it splits its command
// line (Windows), a double quote only groups, and the text is the ANSI code page's.
const std::vector<std::string> kArguments = {
    "echo",  "plain", "with blank", "", "'single'", "-nosplash", "/nosplash",
#ifdef _WIN32
    "Grüße",
#else
    "quote\"inside", "Grüße 日本",
#endif
};

TEST_P(JavaMain, ArgumentsArriveUnchanged) {
  const ProcessResult result = run(kArguments);
  EXPECT_EQ(side_->argumentsOfMain(result), kArguments) << result.output;
  EXPECT_EQ(result.exitCode, 0);
}

TEST_P(JavaMain, NoArgumentsGiveAnEmptyArray) {
  const ProcessResult result = run({});
  EXPECT_EQ(side_->argumentsOfMain(result), std::vector<std::string>{}) << result.output;
  EXPECT_EQ(result.exitCode, 0);
}

TEST_P(JavaMain, SystemExitEndsTheProcessWithItsStatus) {
  EXPECT_EQ(run({"exit", "7"}).exitCode, 7);
}

TEST_P(JavaMain, StreamsGoToTheConfiguredFilesEmptiedFirst) {
  writeFile(app_.folder() / "out.log", "earlier content that must go\n");
  settings_["Output File"] = "out.log";
  settings_["Error File"] = "err.log";
  const ProcessResult result = run({"streams"});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(readFile(app_.folder() / "out.log"), "to standard output\n");
  EXPECT_EQ(readFile(app_.folder() / "err.log"), "to standard error\n");
}

// 200 000 lines of 100 bytes from 8 threads through a 1 MiB limit: every line once, whole, in
// order; the next start appends and rotates on; "Logs Kept" bounds the rotated files.
TEST_P(JavaMain, RotatedFilesKeepEveryLineOnceWholeAndInOrder) {
  settings_["Output File"] = "app.log";
  settings_["Error File"] = "app.log";
  settings_["Log Size Limit"] = "1M";
  settings_["Logs Kept"] = "1000";
  writeFile(app_.folder() / "app.log", "");
  ASSERT_EQ(run({"lines", "8", "200000"}).exitCode, 0);
  EXPECT_EQ(checkRotatedLines(app_.folder(), 1U << 20), 200000u);
  const std::size_t files = rotatedLogs(app_.folder()).size();
  EXPECT_EQ(files, 20u);  // 20 000 005 bytes in files of at most 1 MiB

  // The second start appends to what is there, and its 1.2 MB rotate the files on by one.
  const std::string before = readFile(app_.folder() / "app.log.1");
  ASSERT_EQ(run({"lines", "1", "12000"}).exitCode, 0);
  EXPECT_TRUE(readFile(app_.folder() / "app.log.2") == before);
  std::size_t lines = 0;
  for (const auto& file : rotatedLogs(app_.folder())) lines += linesOf(readFile(file)).size();
  EXPECT_EQ(lines, 212000u + 2);  // and a "done" line of each start

  for (const auto& file : rotatedLogs(app_.folder())) std::filesystem::remove(file);
  settings_["Logs Kept"] = "3";
  ASSERT_EQ(run({"lines", "8", "50000"}).exitCode, 0);  // five files' worth: one goes
  const std::vector<std::filesystem::path> kept = rotatedLogs(app_.folder());
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept.front().filename(), "app.log.3");
}

}  // namespace
}  // namespace zemra::test
