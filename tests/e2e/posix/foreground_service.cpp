/*
 * Plays the service manager for the launcher on Linux. NotifyListener binds a datagram Unix socket
 * whose name becomes NOTIFY_SOCKET. ServiceUnderManager installs the launcher with a service INI
 * file, starts it with that socket and the trace and record variables set, sends it signals and
 * collects its exit status. The order of calls is install, then start with a listener, then
 * stopAndWait or exitCode; record, trace and output read files in the test's folder. start reads
 * READY=1 and stopAndWait reads STOPPING=1, so each message is read in turn.
 */
#include "e2e/posix/foreground_service.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <thread>

#include "e2e/launch_support.h"
#include "support/platform_support.h"

namespace zemra::test {

// With None no socket is made and active() stays false. File binds a path in the folder. Abstract
// uses a name unique to this process and folder; name_ keeps the '@' form for NOTIFY_SOCKET, while
// the address's first byte becomes zero.
NotifyListener::NotifyListener(NotifyAddress kind, const TempFolder& folder) {
  if (kind == NotifyAddress::None) return;
  name_ = kind == NotifyAddress::File ? folder.file("notify")
                                      : "@zemra-service-test-" + std::to_string(processId()) + "-" +
                                            folder.path().filename().string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most the size of sun_path minus one byte, so the zero-filled end stays a terminator;
  // a longer name is cut.
  name_.copy(address.sun_path, sizeof address.sun_path - 1);
  if (kind == NotifyAddress::Abstract) address.sun_path[0] = '\0';
  socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // The length counts only the name's bytes, with no terminator; for an abstract address the
  // length decides the name exactly.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name_.size());
  EXPECT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), length), 0);
}

NotifyListener::~NotifyListener() {
  if (socket_ >= 0) close(socket_);
}

std::optional<std::string> NotifyListener::name() const {
  return active() ? std::optional<std::string>(name_) : std::nullopt;
}

// Waits up to kInstancePatience for one datagram. A timeout, a poll error or a failed recv gives
// "(nothing)". A datagram over 256 bytes is cut to 256.
std::string NotifyListener::next() const {
  pollfd waiting{socket_, POLLIN, 0};
  const int timeout = static_cast<int>(std::chrono::milliseconds(kInstancePatience).count());
  char buffer[256];
  if (poll(&waiting, 1, timeout) != 1) return "(nothing)";
  const ssize_t n = recv(socket_, buffer, sizeof buffer, 0);
  return n < 0 ? "(nothing)" : std::string(buffer, static_cast<std::size_t>(n));
}

// Never waits: with MSG_DONTWAIT, recv fails at once on an empty queue, which gives "(nothing)".
std::string NotifyListener::pending() const {
  char buffer[256];
  const ssize_t n = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  return n < 0 ? "(nothing)" : std::string(buffer, static_cast<std::size_t>(n));
}

// The last entry stops after the comma, so the rest of that line may vary; these lines are meant
// for firstMissingInOrder.
std::vector<std::string> stopTrace(const std::string& mainClass) {
  return {
      "service: reported running",
      "service: control request 1 (stop)",
      "service: reported stop pending (exit code 0, service-specific 0, wait hint 3000, check "
      "point 0)",
      "service: calling " + mainClass + ".stop()",
      "service: the run has ended with 0",
      "service: reported stopped (exit code 0, service-specific 0,",
  };
}

// Each search starts where the previous match began, so the lines must come in order; e.g. {"b",
// "a"} in "ab" finds "b" at 1, then finds no "a" from 1, and gives "a".
std::string firstMissingInOrder(const std::string& text, const std::vector<std::string>& lines) {
  std::size_t position = 0;
  for (const std::string& line : lines) {
    position = text.find(line, position);
    if (position == std::string::npos) return line;
  }
  return {};
}

void ServiceUnderManager::install(const std::string& mainClass, const std::string& jrePath,
                                  const std::string& classPath, const std::string& vmParameters) {
  // Application Type=service in the INI file puts the launcher into its service behaviour; the
  // launcher copy sits next to the file.
  installLauncher(folder_.path(), "app");
  writeFile(folder_.path() / "app.ini",
            "[Java Runtime Environment]\nMain Class=" + mainClass + "\nJRE Path=" + jrePath +
                "\nVirtual Machine Parameters=" + vmParameters + "\n[Class Path]\nClass Path=" +
                classPath + "\n[Application]\nApplication Type=service\n");
}

void ServiceUnderManager::start(const NotifyListener& manager,
                                const std::vector<std::string>& arguments) {
  // These variables are set before process_ is made, so the child inherits them; each is restored
  // when start returns.
  const ScopedEnvironment notify("NOTIFY_SOCKET", manager.name());
  const ScopedEnvironment trace("ZEMRA_TRACE", "1");
  const ScopedEnvironment record("ZEMRA_SERVICE_RECORD", folder_.file("record"));
  const ScopedEnvironment release("ZEMRA_SERVICE_RELEASE", folder_.file("release"));
  const ScopedEnvironment config("XDG_CONFIG_HOME", folder_.file("config"));
  process_.emplace(folder_.file("app"), arguments, folder_.path() / "output",
                   folder_.path() / "trace");
  // Waits for the readiness message, so a test signals only a service that has reported running.
  if (manager.active()) {
    EXPECT_EQ(manager.next(), "READY=1");
  }
}

void ServiceUnderManager::stopSignal(int number) const { kill(process_->processId(), number); }

// After the signal, a listening manager must hear STOPPING=1; once the process has ended,
// pending() must find no further message.
int ServiceUnderManager::stopAndWait(const NotifyListener& manager, int number) {
  stopSignal(number);
  if (manager.active()) {
    EXPECT_EQ(manager.next(), "STOPPING=1");
  }
  const int status = exitCode();
  if (manager.active()) {
    EXPECT_EQ(manager.pending(), "(nothing)");
  }
  return status;
}

int ServiceUnderManager::exitCode() { return exitCodeWithin(kInstancePatience); }

// Polls every 10 ms until the process ends or the deadline passes; a process still running is then
// killed, and its exit code is returned.
int ServiceUnderManager::exitCodeWithin(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (process_->running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (process_->running()) process_->kill();
  return process_->exitCode();
}

// These readers read the files when called, so lines the child writes later are not seen.
std::vector<std::string> ServiceUnderManager::record() const {
  return linesOf(readFile(folder_.path() / "record"));
}

bool ServiceUnderManager::recorded(const std::string& line) const {
  return hasLine(record(), line);
}

std::string ServiceUnderManager::trace() const { return readFile(folder_.path() / "trace"); }

bool ServiceUnderManager::traced(const std::string& text) const {
  return traceHasLine(trace(), {text});
}

std::string ServiceUnderManager::output() const { return readFile(folder_.path() / "output"); }

}  // namespace zemra::test
