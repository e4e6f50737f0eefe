// The search path that the JVM and its children see. The system holds no more than 32,766
// characters of a variable's value: a new "Path" (the "System Path", the one the launcher was
// given, the runtime's "bin" folder) that does not fit leaves "Path" as it was, never empty.
#include <gtest/gtest.h>

#include <string>

#include "e2e/jvm_application.h"
#include "e2e/launch_support.h"
#include "platform/environment.h"
#include "support/test_support.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

constexpr std::size_t kLongestValue = 32766;

// The value of a "NAME=value" line of the output.
std::string valueOf(const std::string& output, const std::string& name) {
  for (const std::string& line : test::linesOf(output)) {
    if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
  }
  return {};
}

struct SearchPathCase {
  const char* name;
  std::size_t newLength;         // of the "Path" the launcher makes
  std::size_t systemPathLength;  // "System Path" (0: none), its share of newLength
  bool set;                      // the new one is set; else "Path" stays as it was
};

class SearchPath : public testing::TestWithParam<SearchPathCase> {};

TEST_P(SearchPath, IsSetWholeOrStaysAsItWas) {
  const SearchPathCase& c = GetParam();
  test::Application app;
  test::installTestRuntime(app.folder() / "jre",
                           "class com.example.App\nmethod main ([Ljava/lang/String;)V\n"
                           "  env Path\n");
  test::ApplicationSettings settings;
  settings["JRE Path"] = app.file("jre");
  settings["System Path"] = c.systemPathLength == 0 ? "" : std::string(c.systemPathLength - 1, 's');
  app.configure(settings);
  // The launcher's own Path, filled with an entry of "x" up to the length wanted.
  std::string given;
  ASSERT_TRUE(platform::readEnvironmentVariable("Path", given));
  const std::string bin = app.file("jre/bin");
  const std::size_t fixed = given.size() + 1 + c.systemPathLength + 1 + bin.size();
  ASSERT_LT(fixed, c.newLength);
  given += ";" + std::string(c.newLength - fixed, 'x');
  ASSERT_LE(given.size(), kLongestValue);
  const test::ScopedEnvironment searchPath("Path", given);
  const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");

  const test::ProcessResult result = app.runCapturingErrors();
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const std::string systemPath = c.systemPathLength == 0 ? "" : settings["System Path"] + ";";
  const std::string made = systemPath + given + ";" + bin;
  ASSERT_EQ(made.size(), c.newLength);
  EXPECT_EQ(valueOf(result.output, "Path"), c.set ? made : given);
  EXPECT_EQ(test::traceHasLine(result.errors, {"Path stays as it was"}), !c.set) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(
    LongValues, SearchPath,
    testing::Values(SearchPathCase{"the longest value that fits", kLongestValue, 0, true},
                    SearchPathCase{"one character more", kLongestValue + 1, 0, false},
                    SearchPathCase{"a System Path that takes the room", 40000, 33000, false}),
    test::CaseName());

}  // namespace
}  // namespace zemra
