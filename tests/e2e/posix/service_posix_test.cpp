// The launcher as a service on Linux, with a real JVM and the test playing the service
// manager: it owns the notification socket, starts the launcher, sends stop signals and reads
// the exit status.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/instance_process.h"
#include "e2e/launch_support.h"
#include "support/platform_support.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

const char* const kOpenJdk17 = "/usr/lib/jvm/java-17-openjdk-amd64";
const char* const kTemurin25 = "/usr/lib/jvm/temurin-25-jdk-amd64";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

enum class NotifyAddress { None, File, Abstract };

// The manager's end of NOTIFY_SOCKET.
class NotifyListener {
 public:
  NotifyListener(NotifyAddress kind, const test::TempFolder& folder) {
    if (kind == NotifyAddress::None) return;
    name_ = kind == NotifyAddress::File
                ? folder.file("notify")
                : "@zemra-service-test-" + std::to_string(test::processId()) + "-" +
                      folder.path().filename().string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name_.copy(address.sun_path, sizeof address.sun_path - 1);
    if (kind == NotifyAddress::Abstract) address.sun_path[0] = '\0';
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name_.size());
    EXPECT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), length), 0);
  }
  ~NotifyListener() {
    if (socket_ >= 0) close(socket_);
  }
  NotifyListener(const NotifyListener&) = delete;
  NotifyListener& operator=(const NotifyListener&) = delete;

  bool active() const { return socket_ >= 0; }
  std::optional<std::string> name() const {
    return active() ? std::optional<std::string>(name_) : std::nullopt;
  }

  // The next message, or "(nothing)".
  std::string next() const {
    pollfd waiting{socket_, POLLIN, 0};
    const int timeout =
        static_cast<int>(std::chrono::milliseconds(test::kInstancePatience).count());
    char buffer[256];
    if (poll(&waiting, 1, timeout) != 1) return "(nothing)";
    const ssize_t n = recv(socket_, buffer, sizeof buffer, 0);
    return n < 0 ? "(nothing)" : std::string(buffer, static_cast<std::size_t>(n));
  }

  // Whatever came and is still unread, or "(nothing)".
  std::string pending() const {
    char buffer[256];
    const ssize_t n = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    return n < 0 ? "(nothing)" : std::string(buffer, static_cast<std::size_t>(n));
  }

 private:
  std::string name_;
  int socket_ = -1;
};

// One service application: the launcher as "app" with its INI file, its record and trace.
class ServiceUnderManager : public ::testing::Test {
 protected:
  void install(const std::string& runtime, const std::string& mainClass,
               const std::string& vmParameters = {}) {
    test::installLauncher(folder_.path(), "app");
    test::writeFile(folder_.path() / "app.ini",
                    "[Java Runtime Environment]\nMain Class=" + mainClass +
                        "\nJRE Path=" + runtime + "\nVirtual Machine Parameters=" + vmParameters +
                        "\n[Class Path]\nClass Path=" ZEMRA_SERVICE_FIXTURE_CLASSES
                        "\n[Application]\nApplication Type=service\n");
  }

  // Starts the launcher with the manager's environment; the argument "a1" comes first.
  void start(const NotifyListener& manager) {
    const test::ScopedEnvironment notify("NOTIFY_SOCKET", manager.name());
    const test::ScopedEnvironment trace("ZEMRA_TRACE", "1");
    const test::ScopedEnvironment record("ZEMRA_SERVICE_RECORD", folder_.file("record"));
    const test::ScopedEnvironment release("ZEMRA_SERVICE_RELEASE", folder_.file("release"));
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", folder_.file("config"));
    process_.emplace(folder_.file("app"), std::vector<std::string>{"a1"}, folder_.path() / "output",
                     folder_.path() / "trace");
  }

  void stopSignal(int number) const { kill(process_->processId(), number); }

  // The exit status once the process has ended by itself; a process that does not end is
  // killed (-1009).
  int exitCode() {
    if (!test::eventually([this] { return !process_->running(); })) process_->kill();
    return process_->exitCode();
  }

  std::vector<std::string> record() const {
    return linesOf(test::readFile(folder_.path() / "record"));
  }
  bool recorded(const std::string& line) const {
    const std::vector<std::string> lines = record();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::string trace() const { return test::readFile(folder_.path() / "trace"); }
  bool traced(const std::string& text) const { return test::traceHasLine(trace(), {text}); }
  std::string output() const { return test::readFile(folder_.path() / "output"); }

  test::TempFolder folder_;
  std::optional<test::BackgroundProcess> process_;
};

struct StopCase {
  const char* name;
  const char* runtime;
  NotifyAddress notify;
  int stopSignal;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class ServiceStop : public ServiceUnderManager, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ServiceStop, SignalCallsStopOnceAndTheProcessEndsAfterMain) {
  const StopCase& c = GetParam();
  if (!fs::exists(c.runtime)) GTEST_SKIP() << c.runtime << " is not installed";
  const NotifyListener manager(c.notify, folder_);
  install(c.runtime, "ServiceApp");
  start(manager);
  if (manager.active()) {
    EXPECT_EQ(manager.next(), "READY=1");
  }
  // The service's arguments follow the command line's: here the service name alone.
  ASSERT_TRUE(test::eventually([&] { return recorded("main a1 app"); })) << trace();

  stopSignal(c.stopSignal);
  if (manager.active()) {
    EXPECT_EQ(manager.next(), "STOPPING=1");
  }
  EXPECT_EQ(exitCode(), 0) << trace();
  if (manager.active()) {
    EXPECT_EQ(manager.pending(), "(nothing)");
  }

  // The shutdown hook runs when the JVM is destroyed, not on the signal.
  EXPECT_EQ(record(),
            (std::vector<std::string>{"main a1 app", "stop", "main returns", "shutdown hook"}));
  EXPECT_EQ(output(), "");
  const std::string expectedTrace[] = {
      "service: reported running",
      "service: control request 1 (stop)",
      "service: reported stop pending (exit code 0, service-specific 0, wait hint 3000)",
      "service: calling ServiceApp.stop()",
      "service: the run has ended with 0",
      "service: reported stopped (exit code 0, service-specific 0,",
  };
  std::size_t position = 0;
  for (const std::string& line : expectedTrace) {
    position = trace().find(line, position);
    EXPECT_NE(position, std::string::npos) << "in order: " << line << "\n" << trace();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ServiceStop,
    ::testing::Values(
        StopCase{"TermOpenJdk17FileSocket", kOpenJdk17, NotifyAddress::File, SIGTERM},
        StopCase{"IntTemurin25AbstractSocket", kTemurin25, NotifyAddress::Abstract, SIGINT},
        StopCase{"HupOpenJdk17AbstractSocket", kOpenJdk17, NotifyAddress::Abstract, SIGHUP},
        StopCase{"TermTemurin25NoManagerSocket", kTemurin25, NotifyAddress::None, SIGTERM}),
    test::CaseName());

TEST_F(ServiceUnderManager, StopBeforeTheJvmExistsIsServedOnceItExists) {
  const NotifyListener manager(NotifyAddress::File, folder_);
  // The JVM holds its creation until the pause file that it makes is deleted.
  const std::string pause = folder_.file("pause");
  install(kOpenJdk17, "ServiceApp",
          "-XX:+UnlockDiagnosticVMOptions -XX:+PauseAtStartup -XX:PauseAtStartupFile=" + pause);
  start(manager);
  EXPECT_EQ(manager.next(), "READY=1");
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

TEST_F(ServiceUnderManager, MainClassWithoutStopStopsWhenMainEnds) {
  const NotifyListener manager(NotifyAddress::File, folder_);
  install(kOpenJdk17, "NoStopApp");
  start(manager);
  EXPECT_EQ(manager.next(), "READY=1");
  ASSERT_TRUE(test::eventually([&] { return recorded("main a1 app"); })) << trace();

  stopSignal(SIGTERM);
  EXPECT_EQ(manager.next(), "STOPPING=1");
  ASSERT_TRUE(test::eventually([&] { return traced("NoStopApp has no static stop()"); }))
      << trace();
  EXPECT_TRUE(process_->running());

  test::writeFile(folder_.path() / "release", "");
  EXPECT_EQ(exitCode(), 0) << trace();
  EXPECT_EQ(record(), (std::vector<std::string>{"main a1 app", "main returns"}));
}

TEST_F(ServiceUnderManager, FailedRunEndsTheProcessWithFailure) {
  const NotifyListener manager(NotifyAddress::Abstract, folder_);
  install(kOpenJdk17, "NoSuchMainClass");
  start(manager);
  EXPECT_EQ(manager.next(), "READY=1");
  EXPECT_EQ(exitCode(), test::kFailureExitCode) << trace();
  EXPECT_EQ(manager.pending(), "(nothing)");
  EXPECT_EQ(output().rfind("Error: ", 0), 0u) << output();
  EXPECT_TRUE(traced("service: reported stopped (exit code 1066, service-specific 4294967295,"))
      << trace();
}

}  // namespace
}  // namespace zemra
