// Native text reaching a real JVM through the launcher as it reaches it through the runtime's
// own `java`: arguments and the "Output File" name in a Latin-1 and in a UTF-8 locale. Since
// Java 18 the default charset is UTF-8 whatever the locale, so only the runtime's native
// encoding decodes the Latin-1 bytes right.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/jvm_application.h"
#include "support/posix/compiled_locale.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

struct LocaleCase {
  const char* name;
  const test::LocaleDefinition* compiled;  // null: the machine's C.UTF-8
  std::vector<std::string> arguments;      // in the locale's bytes
  std::string muellerUnits;                // what the first argument is in Java
  std::string outputFile;                  // a name beyond ASCII, in the locale's bytes
};

const LocaleCase kLocales[] = {
    {"Latin1",
     &test::kGermanLatin1,
     {"M\xFC"
      "ller",
      "\xE4\xF6\xDF \xA9", "plain"},
     "[004d 00fc 006c 006c 0065 0072]",
     "ausgabe-\xFC.log"},
    {"Utf8",
     nullptr,
     {"M\xC3\xBC"
      "ller",
      "\xE6\x97\xA5\xE6\x9C\xAC", "lone \xFC byte"},
     "[004d 00fc 006c 006c 0065 0072]",
     "ausgabe-\xC3\xBC.log"},
};

struct TextCase {
  std::string name;
  test::RealRuntime runtime;
  LocaleCase locale;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

std::vector<TextCase> textCases() {
  std::vector<TextCase> cases;
  for (const test::RealRuntime& runtime : test::kRealRuntimes) {
    for (const LocaleCase& locale : kLocales) {
      cases.push_back({std::string(runtime.name) + locale.name, runtime, locale});
    }
  }
  return cases;
}

class NativeText : public testing::TestWithParam<TextCase> {
 protected:
  // Skips here skip the whole test.
  void SetUp() override {
    const TextCase& c = GetParam();
    if (!test::isInstalled(c.runtime)) GTEST_SKIP() << c.runtime.home << " is not installed";
    settings_["JRE Path"] = c.runtime.home;
    settings_["Main Class"] = "fixtures.Probe";
    settings_["Class Path"] = ZEMRA_JVM_FIXTURE_CLASSES;
    if (c.locale.compiled == nullptr) {
      locale_.emplace("LC_ALL", "C.UTF-8");
      return;
    }
    const std::string missing = test::missingForLocale(*c.locale.compiled);
    if (!missing.empty()) GTEST_SKIP() << missing;
    std::string errors;
    ASSERT_TRUE(test::compileLocale(*c.locale.compiled, locales_.path(), errors)) << errors;
    localePath_.emplace("LOCPATH", locales_.path().string());
    locale_.emplace("LC_ALL", test::localeName(*c.locale.compiled));
  }

  ProcessResult runLauncher(const std::vector<std::string>& arguments) {
    app_.configure(settings_);
    return app_.runCapturingErrors(arguments);
  }

  ProcessResult runJava(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"-cp", ZEMRA_JVM_FIXTURE_CLASSES, "fixtures.Probe"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::runProcessCapturingErrors(std::string(GetParam().runtime.home) + "/bin/java",
                                           command);
  }

  test::TempFolder locales_;
  std::optional<test::ScopedEnvironment> localePath_;
  std::optional<test::ScopedEnvironment> locale_;
  test::Application app_;
  test::ApplicationSettings settings_;
};

TEST_P(NativeText, ArgumentsArriveAsJavaGivesThem) {
  std::vector<std::string> arguments{"chars"};
  const std::vector<std::string>& texts = GetParam().locale.arguments;
  arguments.insert(arguments.end(), texts.begin(), texts.end());
  const ProcessResult launched = runLauncher(arguments);
  const ProcessResult reference = runJava(arguments);
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  EXPECT_EQ(launched.output, reference.output) << launched.errors;
  EXPECT_EQ(test::linesOf(launched.output).front(), GetParam().locale.muellerUnits);
  EXPECT_EQ(launched.exitCode, 0);
}

TEST_P(NativeText, OutputFileNameArrivesAsWritten) {
  settings_["Output File"] = GetParam().locale.outputFile;
  const ProcessResult launched = runLauncher({"streams"});
  EXPECT_EQ(launched.output, "");
  const fs::path written = app_.folder() / GetParam().locale.outputFile;
  ASSERT_TRUE(fs::exists(written)) << launched.errors;
  EXPECT_EQ(test::readFile(written), "to standard output\n");
}

INSTANTIATE_TEST_SUITE_P(RuntimesAndLocales, NativeText, testing::ValuesIn(textCases()),
                         test::CaseName());

}  // namespace
}  // namespace zemra
