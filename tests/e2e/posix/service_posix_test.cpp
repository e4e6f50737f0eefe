// The launcher as a service on Linux with a real JVM, stopped by the signals a service
// manager sends.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/posix/foreground_service.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::NotifyAddress;
using test::NotifyListener;

const std::string kOpenJdk17Home = test::kOpenJdk17.home;

// A service of the Java fixtures on a real runtime.
class RealJvmService : public test::ServiceUnderManager {
 protected:
  void install(const std::string& runtime, const std::string& mainClass,
               const std::string& vmParameters = {}) {
    ServiceUnderManager::install(mainClass, runtime, ZEMRA_SERVICE_FIXTURE_CLASSES, vmParameters);
  }
};

class RealJvmServiceOnEachRuntime : public RealJvmService,
                                    public ::testing::WithParamInterface<test::RealRuntime> {};

struct StopCase {
  const char* name;
  test::RealRuntime runtime;
  NotifyAddress notify;
  int stopSignal;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class ServiceStop : public RealJvmService, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ServiceStop, SignalCallsStopOnceAndTheProcessEndsAfterMain) {
  const StopCase& c = GetParam();
  if (!test::isInstalled(c.runtime)) GTEST_SKIP() << c.runtime.home << " is not installed";
  const NotifyListener manager(c.notify, folder_);
  install(c.runtime.home, "ServiceApp");
  start(manager);
  // The service's arguments follow the command line's: here the service name alone.
  ASSERT_TRUE(test::eventually([&] { return recorded("main a1 app"); })) << trace();

  EXPECT_EQ(stopAndWait(manager, c.stopSignal), 0) << trace();

  // The shutdown hook runs when the JVM is destroyed, not on the signal.
  EXPECT_EQ(record(),
            (std::vector<std::string>{"main a1 app", "stop", "main returns", "shutdown hook"}));
  EXPECT_EQ(output(), "");
  EXPECT_EQ(test::firstMissingInOrder(trace(), test::stopTrace("ServiceApp")), "") << trace();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ServiceStop,
    ::testing::Values(
        StopCase{"TermOpenJdk17FileSocket", test::kOpenJdk17, NotifyAddress::File, SIGTERM},
        StopCase{"IntTemurin25AbstractSocket", test::kTemurin25, NotifyAddress::Abstract, SIGINT},
        StopCase{"HupOpenJdk17AbstractSocket", test::kOpenJdk17, NotifyAddress::Abstract, SIGHUP},
        StopCase{"TermTemurin25NoManagerSocket", test::kTemurin25, NotifyAddress::None, SIGTERM}),
    test::CaseName());

// Stop signals from `senders` processes at once, each sending `signals` in order, as a
// manager that sends SIGTERM and SIGHUP together, or several users and tools, do.
void sendStorm(int target, int senders, const std::vector<int>& signals) {
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int n = 0; n < senders; ++n) {
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      char byte;
      // All senders are released together when the write end closes.
      while (read(go[0], &byte, 1) < 0) {
      }
      for (const int number : signals) kill(target, number);
      _exit(0);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);
  for (const pid_t child : children) waitpid(child, nullptr, 0);
}

struct StormCase {
  const char* name;
  test::RealRuntime runtime;
  int senders;
  std::vector<int> signals;
};

void PrintTo(const StormCase& c, std::ostream* out) { *out << c.name; }

class ServiceStopStorm : public RealJvmService, public ::testing::WithParamInterface<StormCase> {};

// The JVM takes none of the stop signals: each storm ends in stop() and in the run's own
// result, with the shutdown hooks run when the JVM is destroyed.
TEST_P(ServiceStopStorm, EndsThroughStopWithTheRunsResult) {
  const StormCase& c = GetParam();
  if (!test::isInstalled(c.runtime)) GTEST_SKIP() << c.runtime.home << " is not installed";
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    fs::remove(folder_.path() / "record");
    const NotifyListener manager(NotifyAddress::None, folder_);
    install(c.runtime.home, "ServiceApp");
    start(manager);
    ASSERT_TRUE(test::eventually([&] { return recorded("main a1 app"); })) << trace();

    sendStorm(process_->processId(), c.senders, c.signals);
    EXPECT_EQ(exitCode(), 0) << trace();
    const std::vector<std::string> lines = record();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "main a1 app");
    EXPECT_EQ(lines.back(), "shutdown hook") << testing::PrintToString(lines) << trace();
    const auto stop = std::find(lines.begin(), lines.end(), "stop");
    EXPECT_NE(stop, lines.end());
    EXPECT_NE(std::find(stop, lines.end(), "main returns"), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "main returns"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "shutdown hook"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Storms, ServiceStopStorm,
    ::testing::Values(
        StormCase{"TermThenHupOpenJdk17", test::kOpenJdk17, 1, {SIGTERM, SIGHUP}},
        StormCase{"TermThenHupTemurin25", test::kTemurin25, 1, {SIGTERM, SIGHUP}},
        StormCase{
            "SeveralSendersOpenJdk17", test::kOpenJdk17, 4, {SIGTERM, SIGHUP, SIGINT, SIGTERM}},
        StormCase{
            "SeveralSendersTemurin25", test::kTemurin25, 4, {SIGTERM, SIGHUP, SIGINT, SIGTERM}}),
    test::CaseName());

// The runtime's attach tools reach a running service: the launcher takes the stop signals
// and leaves the JVM the rest.
TEST_P(RealJvmServiceOnEachRuntime, AttachToolsAnswerWhileTheServiceRuns) {
  const test::RealRuntime& runtime = GetParam();
  if (!test::isInstalled(runtime)) GTEST_SKIP() << runtime.home << " is not installed";
  const NotifyListener manager(NotifyAddress::File, folder_);
  install(runtime.home, "ServiceApp");
  start(manager);
  ASSERT_TRUE(test::eventually([&] { return recorded("main a1 app"); })) << trace();

  const test::ProcessResult jcmd =
      test::runProcessCapturingErrors(std::string(runtime.home) + "/bin/jcmd",
                                      {std::to_string(process_->processId()), "VM.version"});
  EXPECT_EQ(jcmd.exitCode, 0) << jcmd.output << jcmd.errors;
  EXPECT_TRUE(test::contains(jcmd.output, "JDK")) << jcmd.output << jcmd.errors;

  EXPECT_EQ(stopAndWait(manager, SIGTERM), 0) << trace();
  EXPECT_EQ(record(),
            (std::vector<std::string>{"main a1 app", "stop", "main returns", "shutdown hook"}));
}

INSTANTIATE_TEST_SUITE_P(Runtimes, RealJvmServiceOnEachRuntime,
                         ::testing::ValuesIn(test::kRealRuntimes), test::CaseName());

TEST_F(RealJvmService, StopBeforeTheJvmExistsIsServedOnceItExists) {
  const NotifyListener manager(NotifyAddress::File, folder_);
  // The JVM holds its creation until the pause file that it makes is deleted.
  const std::string pause = folder_.file("pause");
  install(kOpenJdk17Home, "ServiceApp",
          "-XX:+UnlockDiagnosticVMOptions -XX:+PauseAtStartup -XX:PauseAtStartupFile=" + pause);
  start(manager);
  ASSERT_TRUE(test::eventually([&] { return fs::exists(pause); })) << trace();

  stopSignal(SIGTERM);
  EXPECT_EQ(manager.next(), "STOPPING=1");
  ASSERT_TRUE(test::eventually([&] {
    return traced("service: the stop request waits for the JVM");
  })) << trace();
  fs::remove(pause);

  EXPECT_EQ(exitCode(), 0) << trace();
  std::vector<std::string> lines = record();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"main a1 app", "main returns", "shutdown hook", "stop"}));
}

// A manager may stop a service in the first milliseconds of its start, while the launcher
// reads its INI file and chooses the runtime: the stop waits for the service, which then runs
// stop() and ends. (A signal before the launcher's first line of code ends any process.) With
// a long INI file the signal surely comes while the launcher still reads it. The parameters: the
// delay in milliseconds, and whether the INI file is long.
class EarlyStop : public RealJvmService,
                  public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(EarlyStop, SignalInTheFirstMillisecondsEndsThroughStop) {
  const auto [delayMilliseconds, longIniFile] = GetParam();
  const NotifyListener noManager(NotifyAddress::None, folder_);
  install(kOpenJdk17Home, "ServiceApp");
  if (longIniFile) {
    const fs::path ini = folder_.path() / "app.ini";
    std::string text = test::readFile(ini);
    for (int line = 0; line < 1000000; ++line) text += "; a comment that the reader skips\n";
    test::writeFile(ini, text);
  }
  start(noManager);
  ASSERT_TRUE(test::eventually([&] { return traced("Zemra "); })) << trace();
  usleep(static_cast<useconds_t>(delayMilliseconds) * 1000);
  stopSignal(SIGTERM);
  EXPECT_EQ(exitCode(), 0) << trace();
  EXPECT_TRUE(recorded("stop")) << trace();
}

INSTANTIATE_TEST_SUITE_P(Delays, EarlyStop,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Bool()),
                         [](const auto& c) {
                           return std::to_string(std::get<0>(c.param)) + "ms" +
                                  (std::get<1>(c.param) ? "WhileReadingALongIniFile" : "");
                         });

// An application that is no service: a stop signal held while the launcher reads its INI file
// acts as it would have once the launcher knows, ending the start, or, when the parent has
// the signal ignored (as nohup does for SIGHUP), leaving it to run on.
struct ApplicationSignalCase {
  const char* name;
  int signal;
  bool ignoredByTheParent;
  int exitCode;
};

void PrintTo(const ApplicationSignalCase& c, std::ostream* out) { *out << c.name; }

class EarlyStopOfAnApplication : public RealJvmService,
                                 public ::testing::WithParamInterface<ApplicationSignalCase> {};

TEST_P(EarlyStopOfAnApplication, ActsAsTheSignalWouldHave) {
  const ApplicationSignalCase& c = GetParam();
  const NotifyListener noManager(NotifyAddress::None, folder_);
  install(kOpenJdk17Home, "NoStopApp");
  const fs::path ini = folder_.path() / "app.ini";
  std::string text = test::readFile(ini);
  text.replace(text.find("Application Type=service"), 24, "Application Type=console");
  for (int line = 0; line < 1000000; ++line) text += "; a comment that the reader skips\n";
  test::writeFile(ini, text);
  {
    struct sigaction parents {
    }, before{};
    parents.sa_handler = c.ignoredByTheParent ? SIG_IGN : SIG_DFL;
    sigaction(c.signal, &parents, &before);
    start(noManager);
    sigaction(c.signal, &before, nullptr);
  }
  ASSERT_TRUE(test::eventually([&] { return traced("Zemra "); })) << trace();
  stopSignal(c.signal);
  if (c.ignoredByTheParent) {
    ASSERT_TRUE(test::eventually([&] { return recorded("main a1"); })) << trace();
    test::writeFile(folder_.path() / "release", "");
  }
  EXPECT_EQ(exitCode(), c.exitCode) << trace();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EarlyStopOfAnApplication,
    ::testing::Values(ApplicationSignalCase{"TermEndsTheStart", SIGTERM, false, -1000 - SIGTERM},
                      ApplicationSignalCase{"HupIgnoredByTheParentIsIgnored", SIGHUP, true, 0}),
    test::CaseName());

struct EndCase {
  const char* name;
  test::RealRuntime runtime;
  int stopSignal;
  int exitStatus;  // what the runtime's own `java` ends with on the signal
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class ServiceWithoutStop : public RealJvmService, public ::testing::WithParamInterface<EndCase> {};

// A main class without stop() ends as `java` ends on the signal: the shutdown hooks run and
// the status names the signal. The end comes at once, so a short patience tells it apart from
// a request that nothing serves; how soon is printed, not asserted.
TEST_P(ServiceWithoutStop, SignalEndsTheJvmAsJavaDoes) {
  const EndCase& c = GetParam();
  if (!test::isInstalled(c.runtime)) GTEST_SKIP() << c.runtime.home << " is not installed";
  const NotifyListener manager(NotifyAddress::File, folder_);
  install(c.runtime.home, "NoStopApp");
  start(manager);
  ASSERT_TRUE(test::eventually([&] { return recorded("main a1 app"); })) << trace();

  const auto signalled = std::chrono::steady_clock::now();
  stopSignal(c.stopSignal);
  EXPECT_EQ(manager.next(), "STOPPING=1");
  EXPECT_EQ(exitCodeWithin(std::chrono::seconds(5)), c.exitStatus) << trace();
  std::cout << "[ observed ] " << c.name << ": ended "
            << std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - signalled)
                   .count()
            << " ms after the signal\n";
  EXPECT_EQ(record(), (std::vector<std::string>{"main a1 app", "shutdown hook"}));
  EXPECT_EQ(output(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, ServiceWithoutStop,
                         ::testing::Values(EndCase{"Term", test::kOpenJdk17, SIGTERM, 143},
                                           EndCase{"Int", test::kOpenJdk17, SIGINT, 130},
                                           EndCase{"Hup", test::kOpenJdk17, SIGHUP, 129},
                                           EndCase{"TermTemurin25", test::kTemurin25, SIGTERM,
                                                   143}),
                         test::CaseName());

// A port of the loopback address that nothing listens on just now.
int freeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(probe);
  return port;
}

// The whole answer to one HTTP request for `path` on the loopback address, or empty when
// nothing answers.
std::string httpGet(int port, const std::string& path) {
  const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const timeval patience{10, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  std::string answer;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (send(connection, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t got; (got = recv(connection, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  close(connection);
  return answer;
}

constexpr const char* kJettyHome = "/usr/share/jetty9";

class JettyService : public RealJvmServiceOnEachRuntime {};

// Debian's Jetty (a server nobody here wrote) as a service, started as its own start class
// is started: it refuses any argument it does not know, so the service's name must not be
// appended, and it has no stop(): SIGTERM ends it as `java` ends on the signal, after its own
// shutdown hook has stopped the server.
TEST_P(JettyService, ServesARequestAndStopsOnSigtermAsUnderJava) {
  const test::RealRuntime& runtime = GetParam();
  if (!test::isInstalled(runtime)) GTEST_SKIP() << runtime.home << " is not installed";
  const std::string startJar = std::string(kJettyHome) + "/start.jar";
  if (!fs::exists(startJar)) GTEST_SKIP() << startJar << " is not installed (package jetty9)";
  // A Jetty base of the test's own: the HTTP connector on a free loopback port, and one page.
  const fs::path base = folder_.path() / "jetty-base";
  fs::create_directories(base / "webapps" / "ROOT");
  test::writeFile(base / "webapps" / "ROOT" / "index.html", "served through the launcher\n");
  const int port = freeLoopbackPort();
  ASSERT_NE(port, 0);
  test::writeFile(base / "start.ini",
                  "--module=http,deploy\njetty.http.host=127.0.0.1\n"
                  "jetty.http.port=" +
                      std::to_string(port) + "\n");
  const NotifyListener manager(NotifyAddress::File, folder_);
  ServiceUnderManager::install("org.eclipse.jetty.start.Main", runtime.home, startJar);
  // The INI file ends in the [Application] section.
  const fs::path ini = folder_.path() / "app.ini";
  test::writeFile(ini, test::readFile(ini) + "Service Name Argument=no\nArguments=jetty.home=" +
                           kJettyHome + " jetty.base=" + base.string() + "\n");
  start(manager, {});

  std::string page;
  ASSERT_TRUE(test::eventually([&] {
    page = httpGet(port, "/index.html");
    return !page.empty() || !process_->running();
  })) << trace();
  EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page << trace();
  EXPECT_TRUE(test::contains(page, "\r\n\r\nserved through the launcher\n")) << page;

  stopSignal(SIGTERM);
  EXPECT_EQ(manager.next(), "STOPPING=1");
  EXPECT_EQ(exitCode(), 143) << trace();
  // Jetty's shutdown hook stopped the connector; its log goes to standard error.
  EXPECT_TRUE(test::contains(trace(), "JettyShutdownThread: Stopped ServerConnector")) << trace();
  EXPECT_FALSE(test::contains(trace(), "Unrecognized")) << trace();
  EXPECT_TRUE(httpGet(port, "/index.html").empty());
}

INSTANTIATE_TEST_SUITE_P(Runtimes, JettyService, ::testing::ValuesIn(test::kRealRuntimes),
                         test::CaseName());

TEST_F(RealJvmService, FailedRunEndsTheProcessWithFailure) {
  const NotifyListener manager(NotifyAddress::Abstract, folder_);
  install(kOpenJdk17Home, "NoSuchMainClass");
  start(manager);
  EXPECT_EQ(exitCode(), test::kFailureExitCode) << trace();
  EXPECT_EQ(manager.pending(), "(nothing)");
  EXPECT_EQ(output().rfind("Error: ", 0), 0u) << output();
  EXPECT_TRUE(traced("service: reported stopped (exit code 1066, service-specific 4294967295,"))
      << trace();
}

}  // namespace
}  // namespace zemra
