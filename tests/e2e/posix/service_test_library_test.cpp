// The foreground service on Linux against the test JVM library: the dispatcher's signal
// thread, the service thread and the stop thread of the launcher, with no real JVM in the
// process, so that a build with ThreadSanitizer runs them too.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/posix/foreground_service.h"
#include "support/test_support.h"
#include "testjvm/test_runtime.h"

namespace zemra {
namespace {

using test::NotifyAddress;
using test::NotifyListener;

// main runs until stop has been called.
constexpr const char* kServiceScript =
    "class ServiceApp\n"
    "method main ([Ljava/lang/String;)V\n"
    "  wait-call stop\n"
    "method stop ()V\n";
constexpr const char* kMainCall = "call ServiceApp main ([Ljava/lang/String;)V 2";
constexpr const char* kStopCall = "call ServiceApp stop ()V 0";

struct SignalCase {
  const char* name;
  NotifyAddress notify;
  int stopSignal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class TestLibraryService : public test::ServiceUnderManager,
                           public testing::WithParamInterface<SignalCase> {
 protected:
  void install(const std::string& script) {
    library_ = test::installTestRuntime(folder_.path() / "jre", script);
    ServiceUnderManager::install("ServiceApp", folder_.file("jre"), "app.jar");
  }
  std::vector<std::string> jvmRecord() const { return test::readTestJvmRecord(library_); }
  long count(const std::string& line) const {
    const std::vector<std::string> lines = jvmRecord();
    return static_cast<long>(std::count(lines.begin(), lines.end(), line));
  }

  std::string library_;
};

TEST_P(TestLibraryService, SignalCallsStopOnceOnAnAttachedThread) {
  const SignalCase& c = GetParam();
  const NotifyListener manager(c.notify, folder_);
  install(kServiceScript);
  start(manager);
  ASSERT_TRUE(test::eventually([&] { return count(kMainCall) == 1; })) << trace();

  EXPECT_EQ(stopAndWait(manager, c.stopSignal), 0) << trace();

  const std::vector<std::string> lines = jvmRecord();
  // The command line's argument, then the service's name.
  const auto main = std::find(lines.begin(), lines.end(), kMainCall);
  ASSERT_GE(lines.end() - main, 3);
  EXPECT_EQ(std::vector<std::string>(main + 1, main + 3),
            (std::vector<std::string>{"arg a1", "arg app"}));
  // One call of stop, on a thread of its own that attached before and detached after, all
  // before the JVM is destroyed.
  EXPECT_EQ(count(kStopCall), 1);
  EXPECT_EQ(count("attach"), 1);
  const auto attach = std::find(lines.begin(), lines.end(), "attach");
  const auto stop = std::find(attach, lines.end(), kStopCall);
  const auto detach = std::find(stop, lines.end(), "detach");
  EXPECT_NE(detach, lines.end());
  EXPECT_NE(std::find(detach, lines.end(), "destroy"), lines.end());
  EXPECT_EQ(output(), "");
  EXPECT_EQ(test::firstMissingInOrder(trace(), test::stopTrace("ServiceApp")), "") << trace();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TestLibraryService,
    testing::Values(SignalCase{"TermFileSocket", NotifyAddress::File, SIGTERM},
                    SignalCase{"IntAbstractSocket", NotifyAddress::Abstract, SIGINT},
                    SignalCase{"HupNoManagerSocket", NotifyAddress::None, SIGHUP}),
    test::CaseName());

}  // namespace
}  // namespace zemra
