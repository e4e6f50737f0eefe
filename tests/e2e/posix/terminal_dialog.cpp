/*
 * Runs the launcher as a child process for the tests, either on a fresh pseudo-terminal or with no
 * terminal at all, with its standard output and error sent to per-run log files. LauncherRun
 * accumulates what the terminal shows in screen_: waitFor reads until some text appears, type
 * sends keystrokes, and finish drains the terminal before reaping the child. TerminalDialog
 * prepares the folders and INI file, and each start gets its own numbered log folder and an
 * environment whose runtime roots are empty.
 */
#include "e2e/posix/terminal_dialog.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e/launch_support.h"
#include "platform/profile.h"
#include "support/fake_runtime.h"

namespace zemra::test {
namespace fs = std::filesystem;

namespace {

// The tests of this program run the launcher often where it finds no runtime. Had it the
// test's terminal as its standard input, it would ask there and wait for an answer nobody
// gives; the children of this program find no terminal unless a test gives them one.
const bool kNoTerminalForChildren = [] {
  // This initializer runs before main, so every child forked later inherits /dev/null as its
  // standard input. dup2 clears close-on-exec on the new descriptor, so standard input stays open
  // across exec.
  const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing >= 0) {
    dup2(nothing, STDIN_FILENO);
    close(nothing);
  }
  return true;
}();

}  // namespace

const char* const kDialogIntroduction =
    "JRE nicht gefunden\n"
    "\n"
    "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und installieren "
    "Sie eine JRE (neueste Version) von:\n"
    "https://adoptium.net\n"
    "\n"
    "Wenn Sie ein JRE installiert haben, k\xC3\xB6nnen Sie unten danach suchen:\n"
    "JRE Pfad: ";

LauncherRun::LauncherRun(const std::string& program, const fs::path& logs,
                         const Environment& environment, bool onTerminal,
                         const fs::path& workingDirectory)
    : outputFile_(logs / "stdout"), errorFile_(logs / "stderr") {
  fs::create_directories(logs);
  const int output = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errors = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // forkpty puts the master side in terminal_ and gives the child the slave as controlling
  // terminal and standard streams. The dup2 calls below move output and errors back to the files,
  // leaving only standard input on the terminal. On the plain fork path, terminal_ stays -1.
  child_ = onTerminal ? forkpty(&terminal_, nullptr, nullptr, nullptr) : fork();
  if (child_ == 0) {
    if (!onTerminal) setsid();  // no controlling terminal either
    dup2(output, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    // 127 marks a failed chdir or exec, as a shell would report it.
    if (chdir(workingDirectory.c_str()) != 0) _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output);
  close(errors);
}

LauncherRun::~LauncherRun() {
  // Only a child that finish has not reaped is killed and waited for.
  if (child_ > 0 && !ended_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
}

bool LauncherRun::waitFor(const std::string& text) {
  while (screen_.find(text) == std::string::npos) {
    if (!readTerminal()) return false;
  }
  return true;
}

void LauncherRun::type(const std::string& keys) {
  ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

int LauncherRun::finish() {
  // Without a terminal there is nothing to read, and this goes straight to waitpid.
  while (terminal_ >= 0 && readTerminal()) {
  }
  // Reading stopped on the 60 s silence rather than on a closed side, so the launcher is still
  // waiting for input.
  if (terminal_ >= 0 && !closed_) kill(child_, SIGKILL);
  int status = 0;
  waitpid(child_, &status, 0);
  ended_ = true;
  // A SIGKILL'd child yields -1000 - 9 = -1009, which no exit code from 0 to 255 can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
}

bool LauncherRun::readTerminal() {
  pollfd ready{terminal_, POLLIN, 0};
  // Generous: a first start of a JVM on a busy machine takes a while.
  if (poll(&ready, 1, 60000) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(terminal_, buffer, sizeof buffer);
  if (n <= 0) {
    closed_ = true;  // EIO: the launcher has closed its side
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[i] != '\r') screen_ += buffer[i];
  }
  return true;
}

TerminalDialog::TerminalDialog() : program_(installLauncher(root_.path() / "app", "app")) {
  writeFile(launcherIni(), kIni);
  for (const char* folder : {"config", "home", "no-runtimes", "work", "empty"}) {
    fs::create_directories(root_.path() / folder);
  }
}

LauncherRun TerminalDialog::start(bool onTerminal, const std::string& extraIni) {
  // The extra lines replace the file, so they also stay in effect for later starts of the same
  // test.
  if (!extraIni.empty()) writeFile(launcherIni(), kIni + extraIni);
  const Environment environment{
      {"XDG_CONFIG_HOME", path("config")},
      {"HOME", path("home")},
      {"ZEMRA_JVM_ROOTS", path("no-runtimes")},
      {"ZEMRA_TRACE", "1"},
  };
  // ++runs_ gives logs-1, logs-2, and so on, so a second start does not truncate the first run's
  // logs.
  return LauncherRun(program_, root_.path() / ("logs-" + std::to_string(++runs_)), environment,
                     onTerminal, root_.path() / "work");
}

std::string TerminalDialog::rememberedFolder() const {
  return platform::readProfileString(userIni().string(), "Java Runtime Environment", "JRE Path");
}

std::string TerminalDialog::fakeRuntime(const std::string& relative) const {
  writeFile(root_.path() / relative / jvmLibraryOf("client"), "");
  return path(relative);
}

bool TerminalDialog::nothingWritten() const {
  return fs::is_empty(root_.path() / "config") && readFile(launcherIni()) == kIni;
}

}  // namespace zemra::test
