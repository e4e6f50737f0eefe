// The foreground service on Linux against the test JVM library: the dispatcher's signal
// thread, the service thread and the stop thread of the launcher, with no real JVM in the
// process, so that a build with ThreadSanitizer runs them too.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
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

// A service of the test JVM library with the script given.
class ScriptedService : public test::ServiceUnderManager {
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

class TestLibraryService : public ScriptedService,
                           public testing::WithParamInterface<SignalCase> {};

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

// The stop requests of one service, one after the other: a test sends the next once the
// launcher has taken the one before, so that none merges with another in the kernel.
class TestLibraryServiceRequests : public ScriptedService {
 protected:
  // Sends the signal and waits until the launcher has taken it as its `request`-th request.
  void sendRequest(int number, long request) {
    stopSignal(number);
    ASSERT_TRUE(test::eventually([&] { return requestsTaken() >= request; })) << trace();
  }
  long requestsTaken() const {
    const std::string text = trace();
    const std::string line = "service: control request 1 (stop)";
    long taken = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
      ++taken;
    }
    return taken;
  }
};

TEST_F(TestLibraryServiceRequests, RequestsWhileStopRunsMakeNoThreadAndOneMoreCall) {
  // stop() runs until the test lets it end; main runs on until then, and until stop() has
  // been called twice.
  const NotifyListener noManager(NotifyAddress::None, folder_);
  install(
      "class ServiceApp\n"
      "method main ([Ljava/lang/String;)V\n"
      "  wait-file may-end\n"
      "  wait-call stop 2\n"
      "method stop ()V\n"
      "  wait-file may-end\n");
  start(noManager);
  ASSERT_TRUE(test::eventually([&] { return count(kMainCall) == 1; })) << trace();
  sendRequest(SIGTERM, 1);
  ASSERT_TRUE(test::eventually([&] { return count(kStopCall) == 1; })) << trace();
  const int threadsWhileStopRuns = process_->threadCount();

  constexpr long kRequests = 100;
  for (long request = 2; request <= kRequests; ++request) {
    sendRequest(request % 2 == 0 ? SIGTERM : SIGHUP, request);
  }
  EXPECT_EQ(process_->threadCount(), threadsWhileStopRuns);
  EXPECT_EQ(count(kStopCall), 1);

  test::createWaitedFile(library_, "may-end");
  EXPECT_EQ(exitCode(), 0) << trace();
  EXPECT_EQ(count(kStopCall), 2);
}

TEST_F(TestLibraryServiceRequests, StopThatThrowsIsDescribedOnceAndTheNextRequestEndsTheJvm) {
  const NotifyListener noManager(NotifyAddress::None, folder_);
  install(
      "class ServiceApp\n"
      "method main ([Ljava/lang/String;)V\n"
      "  wait-file may-end\n"
      "method stop ()V\n"
      "  throw java/lang/IllegalStateException broken\n");
  start(noManager);
  ASSERT_TRUE(test::eventually([&] { return count(kMainCall) == 1; })) << trace();
  sendRequest(SIGTERM, 1);
  ASSERT_TRUE(test::eventually([&] {
    return count("describe java/lang/IllegalStateException") == 1;
  })) << trace();

  stopSignal(SIGHUP);
  // The JVM ends through System.exit with the status that the signal gives.
  EXPECT_EQ(exitCodeWithin(std::chrono::seconds(5)), 129) << trace();
  EXPECT_EQ(count(kStopCall), 1);
  EXPECT_EQ(count("describe java/lang/IllegalStateException"), 1);
  EXPECT_EQ(count("exit 129"), 1);
}

TEST_F(TestLibraryServiceRequests, ServiceNameArgumentNoLeavesMainTheCommandLinesArguments) {
  const NotifyListener noManager(NotifyAddress::None, folder_);
  install(kServiceScript);
  const std::filesystem::path ini = folder_.path() / "app.ini";
  test::writeFile(ini, test::readFile(ini) + "Service Name Argument=no\n");
  start(noManager);
  ASSERT_TRUE(test::eventually([&] {
    return count("call ServiceApp main ([Ljava/lang/String;)V 1") == 1;
  })) << trace();
  sendRequest(SIGTERM, 1);
  EXPECT_EQ(exitCode(), 0) << trace();
  const std::vector<std::string> lines = jvmRecord();
  const auto main =
      std::find(lines.begin(), lines.end(), "call ServiceApp main ([Ljava/lang/String;)V 1");
  ASSERT_GE(lines.end() - main, 2);
  EXPECT_EQ(*(main + 1), "arg a1");
}

}  // namespace
}  // namespace zemra
