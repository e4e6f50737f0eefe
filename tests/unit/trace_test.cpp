// The trace reads ZEMRA_TRACE once, at start-up: later changes of the environment, which the
// run flow makes while other threads trace, neither switch it nor are read by it.
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/environment.h"
#include "support/captured_output.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using test::CapturedOutput;

std::optional<std::string> traceVariable() {
  std::string value;
  if (!platform::readEnvironmentVariable("ZEMRA_TRACE", value)) return std::nullopt;
  return value;
}

// Each test leaves the variable and the process's trace setting as it found them.
class TraceSetting : public testing::Test {
 protected:
  ~TraceSetting() override {
    test::setEnvironment("ZEMRA_TRACE", saved_);
    initializeTrace();
  }

  const std::optional<std::string> saved_ = traceVariable();
};

TEST_F(TraceSetting, IsTheVariableAsItWasWhenTheTraceWasInitialized) {
  const struct {
    const char* name;
    std::optional<std::string> atStart;
    std::optional<std::string> later;
    bool enabled;
  } cases[] = {
      {"set, then removed", "1", std::nullopt, true},
      {"set, then emptied", "yes", "", true},
      {"unset, then set", std::nullopt, "1", false},
      {"empty, then set", "", "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::setEnvironment("ZEMRA_TRACE", c.atStart);
    initializeTrace();
    test::setEnvironment("ZEMRA_TRACE", c.later);
    CapturedOutput errors(CapturedOutput::kStandardError);
    trace("probe %d of %s", 7, "seven");
    EXPECT_EQ(traceEnabled(), c.enabled);
    EXPECT_EQ(errors.text(), c.enabled ? "zemra: probe 7 of seven\n" : "");
  }
}

// setenv may move the environment's array of variables while getenv reads it: a thread that
// read ZEMRA_TRACE at each line would race with the run flow's changes. Here one thread
// traces while this one removes ZEMRA_TRACE and adds variables enough to move the array:
// every line still comes. (A build with ThreadSanitizer checks the trace's own state; the C
// library's environment is not instrumented, so the lines are what shows a read of it.)
TEST_F(TraceSetting, LinesOfOneThreadWhileAnotherChangesTheEnvironment) {
  constexpr int kVariables = 2000;
  test::setEnvironment("ZEMRA_TRACE", "1");
  initializeTrace();
  CapturedOutput errors(CapturedOutput::kStandardError);
  std::atomic<int> traced{0};
  std::atomic<bool> changesDone{false};
  std::thread tracing([&] {
    // At least one line before the changes begin, and lines until they are done.
    for (int line = 0; line == 0 || !changesDone; ++line) {
      trace("line %d", line);
      ++traced;
    }
  });
  while (traced == 0) std::this_thread::yield();
  test::setEnvironment("ZEMRA_TRACE", std::nullopt);
  for (int i = 0; i < kVariables; ++i) {
    platform::setEnvironmentVariable("ZEMRA_TRACE_TEST_" + std::to_string(i), "value");
  }
  changesDone = true;
  tracing.join();
  const std::string text = errors.text();
  for (int i = 0; i < kVariables; ++i) {
    test::setEnvironment("ZEMRA_TRACE_TEST_" + std::to_string(i), std::nullopt);
  }

  std::string expected;
  for (int line = 0; line < traced; ++line)
    expected += "zemra: line " + std::to_string(line) + "\n";
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(traceEnabled());
}

}  // namespace
}  // namespace zemra
