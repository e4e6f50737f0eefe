// A service whose main class has a name beyond ASCII, run with a real JVM in a Latin-1
// locale: there the name's native bytes ("Dienst\xE4" in the INI file) differ from the modified
// UTF-8 that the JVM looks classes up by ("Dienst\xC3\xA4"). A stop signal must reach the
// class's stop() as the start reached its main.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/posix/foreground_service.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::NotifyListener;

// "Dienstä" in Latin-1.
constexpr const char* kMainClass = "Dienst\xE4";
constexpr const char* kLocale = "de_DE.ISO-8859-1";
constexpr const char* kLocaleCompiler = "/usr/bin/localedef";
const fs::path kLocaleSources = "/usr/share/i18n/locales/de_DE";
const fs::path kCharacterMap = "/usr/share/i18n/charmaps/ISO-8859-1.gz";

struct RuntimeCase {
  const char* name;
  test::RealRuntime runtime;
  // Since Java 18 the default charset, which makes a String of the class name's bytes, is
  // UTF-8 unless "COMPAT" asks for the locale's: a Latin-1 application sets it.
  const char* vmParameters;
};

void PrintTo(const RuntimeCase& c, std::ostream* out) { *out << c.name; }

class NonAsciiMainClass : public test::ServiceUnderManager,
                          public testing::WithParamInterface<RuntimeCase> {
 protected:
  // Skips here skip the whole test. The locale is compiled into a folder of the test's own,
  // which LOCPATH names: the system's locales stay as they are.
  void SetUp() override {
    if (!test::isInstalled(GetParam().runtime)) {
      GTEST_SKIP() << GetParam().runtime.home << " is not installed";
    }
    for (const fs::path& needed : {fs::path(kLocaleCompiler), kLocaleSources, kCharacterMap}) {
      if (!fs::exists(needed)) GTEST_SKIP() << "no " << needed << " to make a Latin-1 locale";
    }
    const fs::path locales = folder_.path() / "locales";
    fs::create_directories(locales);
    const test::ProcessResult made = test::runProcessCapturingErrors(
        kLocaleCompiler, {"-i", "de_DE", "-f", "ISO-8859-1", (locales / kLocale).string()});
    ASSERT_TRUE(fs::exists(locales / kLocale / "LC_CTYPE"))
        << "localedef: " << made.exitCode << "\n"
        << made.output << made.errors;
    localePath_.emplace("LOCPATH", locales.string());
    locale_.emplace("LC_ALL", kLocale);
  }

  std::optional<test::ScopedEnvironment> localePath_;
  std::optional<test::ScopedEnvironment> locale_;
};

TEST_P(NonAsciiMainClass, StopSignalCallsTheClassesStop) {
  const NotifyListener manager(test::NotifyAddress::None, folder_);
  install(kMainClass, GetParam().runtime.home, ZEMRA_SERVICE_FIXTURE_JAR, GetParam().vmParameters);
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

INSTANTIATE_TEST_SUITE_P(Latin1Locale, NonAsciiMainClass,
                         testing::Values(RuntimeCase{"OpenJdk17", test::kOpenJdk17, ""},
                                         RuntimeCase{"Temurin25", test::kTemurin25,
                                                     "-Dfile.encoding=COMPAT"}),
                         test::CaseName());

}  // namespace
}  // namespace zemra
