// A service whose main class has a name beyond ASCII, run with a real JVM in a Latin-1
// locale: there the name's native bytes ("Dienst\xE4" in the INI file) differ from the modified
// UTF-8 that the JVM looks classes up by ("Dienst\xC3\xA4"). A stop signal must reach the
// class's stop() as the start reached its main.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/posix/foreground_service.h"
#include "support/posix/compiled_locale.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::NotifyListener;

// "Dienstä" in Latin-1.
constexpr const char* kMainClass = "Dienst\xE4";

class NonAsciiMainClass : public test::ServiceUnderManager,
                          public testing::WithParamInterface<test::RealRuntime> {
 protected:
  // Skips here skip the whole test. The locale is compiled into a folder of the test's own,
  // which LOCPATH names: the system's locales stay as they are.
  void SetUp() override {
    if (!test::isInstalled(GetParam())) GTEST_SKIP() << GetParam().home << " is not installed";
    const std::string missing = test::missingForLocale(test::kGermanLatin1);
    if (!missing.empty()) GTEST_SKIP() << missing;
    const fs::path locales = folder_.path() / "locales";
    std::string errors;
    ASSERT_TRUE(test::compileLocale(test::kGermanLatin1, locales, errors)) << errors;
    localePath_.emplace("LOCPATH", locales.string());
    locale_.emplace("LC_ALL", test::localeName(test::kGermanLatin1));
  }

  std::optional<test::ScopedEnvironment> localePath_;
  std::optional<test::ScopedEnvironment> locale_;
};

TEST_P(NonAsciiMainClass, StopSignalCallsTheClassesStop) {
  const NotifyListener manager(test::NotifyAddress::None, folder_);
  install(kMainClass, GetParam().home, ZEMRA_SERVICE_FIXTURE_JAR);
  start(manager);
  ASSERT_TRUE(test::eventually([&] { return recorded("main a1 app") || !process_->running(); }))
      << trace();
  ASSERT_TRUE(recorded("main a1 app")) << output() << trace();

  EXPECT_EQ(stopAndWait(manager, SIGTERM), 0) << trace();
  EXPECT_EQ(record(),
            (std::vector<std::string>{"main a1 app", "stop", "main returns", "shutdown hook"}));
  EXPECT_EQ(output(), "");
  EXPECT_EQ(test::firstMissingInOrder(trace(), test::stopTrace(kMainClass)), "") << trace();
}

INSTANTIATE_TEST_SUITE_P(Latin1Locale, NonAsciiMainClass, testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

}  // namespace
}  // namespace zemra
