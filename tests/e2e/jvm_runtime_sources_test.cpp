// The JVM host runs the library of whichever source the runtime came from.
#include <gtest/gtest.h>

#include <memory>

#include "e2e/jvm_application.h"
#include "e2e/jvm_installed_runtime.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

// The three places the launcher can take its runtime from; the suite runs the one test once for
// each value.
enum class Source { JrePath, PrivateRuntime, InstalledRuntime };

class RuntimeSource : public ::testing::TestWithParam<Source> {};

TEST_P(RuntimeSource, RunsTheApplicationOnItsLibrary) {
  test::Application app;
  test::ApplicationSettings settings;
  // A private runtime sits in "jre" beside the launcher. The other two sources use a folder under
  // runtimes/ that only the "JRE Path" setting or the installed-runtime registration points to.
  const std::filesystem::path home =
      app.folder() / (GetParam() == Source::PrivateRuntime ? "jre" : "runtimes/zemra-test-17");
  const std::string library = test::installTestRuntime(home, R"(
class com.example.App
method main ([Ljava/lang/String;)V
  print Hello
)");
  // Only the JrePath case names the folder in the INI file.
  if (GetParam() == Source::JrePath) settings["JRE Path"] = home.string();
  // Held by pointer so that the registration exists only in the InstalledRuntime case and lasts
  // past app.run to the end of the test.
  std::unique_ptr<test::ScopedInstalledRuntime> installed;
  if (GetParam() == Source::InstalledRuntime) {
    installed = std::make_unique<test::ScopedInstalledRuntime>(home, "17.0.2");
  }
  app.configure(settings);
  const test::ProcessResult result = app.run();
  EXPECT_EQ(result.output, "Hello\n");
  EXPECT_EQ(result.exitCode, 0);
  // A non-empty record shows that the library installed under this home is the one that ran.
  EXPECT_FALSE(test::readTestJvmRecord(library).empty());
}

INSTANTIATE_TEST_SUITE_P(Each, RuntimeSource,
                         ::testing::Values(Source::JrePath, Source::PrivateRuntime,
                                           Source::InstalledRuntime),
                         [](const auto& tested) {
                           // Gives each instance a readable test name; InstalledRuntime falls
                           // through to the return after the switch.
                           switch (tested.param) {
                             case Source::JrePath:
                               return "JrePath";
                             case Source::PrivateRuntime:
                               return "PrivateRuntime";
                             case Source::InstalledRuntime:
                               break;
                           }
                           return "InstalledRuntime";
                         });

}  // namespace
}  // namespace zemra
