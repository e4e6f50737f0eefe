// What every Java side shows alike: the scenarios of jvm_scenarios.h.
#include "e2e/jvm_scenarios.h"

#include <gtest/gtest.h>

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

namespace {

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
  settings_.outputFile = "out.log";
  settings_.errorFile = "err.log";
  const ProcessResult result = run({"streams"});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(readFile(app_.folder() / "out.log"), "to standard output\n");
  EXPECT_EQ(readFile(app_.folder() / "err.log"), "to standard error\n");
}

}  // namespace
}  // namespace zemra::test
