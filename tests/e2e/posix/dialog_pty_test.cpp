// The runtime-not-found dialog as a terminal conversation. The launcher runs on a real
// pseudo-terminal as its controlling terminal and standard input, while its standard output
// and error go to files: what the user sees on the terminal stays apart from the error lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "config/launcher_ini.h"
#include "platform/runtime_layout.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

// The tests of this program run the launcher often where it finds no runtime. Had it the
// test's terminal as its standard input, it would ask there and wait for an answer nobody
// gives; the children of this program find no terminal unless a test gives them one.
const bool kNoTerminalForChildren = [] {
  const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing >= 0) {
    dup2(nothing, STDIN_FILENO);
    close(nothing);
  }
  return true;
}();

// A real runtime to pick; the build uses its headers too.
const fs::path kRealRuntime = "/usr/lib/jvm/java-17-openjdk-amd64";

constexpr const char* kIntroduction =
    "JRE nicht gefunden\n"
    "\n"
    "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und installieren "
    "Sie eine JRE (neueste Version) von:\n"
    "https://adoptium.net\n"
    "\n"
    "Wenn Sie ein JRE installiert haben, k\xC3\xB6nnen Sie unten danach suchen:\n"
    "JRE Pfad: ";

// One start of the launcher, on a new pseudo-terminal or with no terminal at all.
class LauncherRun {
 public:
  LauncherRun(const std::string& program, const fs::path& logs, const Environment& environment,
              bool onTerminal, const fs::path& workingDirectory)
      : outputFile_(logs / "stdout"), errorFile_(logs / "stderr") {
    fs::create_directories(logs);
    const int output = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errors = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    child_ = onTerminal ? forkpty(&terminal_, nullptr, nullptr, nullptr) : fork();
    if (child_ == 0) {
      if (!onTerminal) setsid();  // no controlling terminal either
      dup2(output, STDOUT_FILENO);
      dup2(errors, STDERR_FILENO);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      if (chdir(workingDirectory.c_str()) != 0) _exit(127);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(output);
    close(errors);
  }
  LauncherRun(const LauncherRun&) = delete;
  LauncherRun& operator=(const LauncherRun&) = delete;
  ~LauncherRun() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
  }

  // Reads the terminal until `text` has appeared on it; false when the launcher ends first or
  // shows nothing more for a long while (it would be waiting for something else).
  bool waitFor(const std::string& text) {
    while (screen_.find(text) == std::string::npos) {
      if (!readTerminal()) return false;
    }
    return true;
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Waits for the end, reading the terminal to the last byte; the exit status. A launcher
  // that stays silent on its terminal without ending waits for an answer the test does not
  // expect to give: it is ended by a signal, which no expected status matches.
  int finish() {
    while (terminal_ >= 0 && readTerminal()) {
    }
    if (terminal_ >= 0 && !closed_) kill(child_, SIGKILL);
    int status = 0;
    waitpid(child_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  }

  // Everything the terminal showed, typed echoes included, with its CR LF as LF.
  const std::string& screen() const { return screen_; }
  std::string output() const { return test::readFile(outputFile_); }
  std::string errors() const { return test::readFile(errorFile_); }

 private:
  bool readTerminal() {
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

  fs::path outputFile_;
  fs::path errorFile_;
  int terminal_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  bool closed_ = false;
  std::string screen_;
};

// An application folder with the launcher and its INI file, a per-user data folder, a home
// folder, and an empty folder of installed runtimes, so that nothing but the user's answer
// can name a runtime.
class TerminalDialog : public ::testing::Test {
 protected:
  TerminalDialog() {
    program_ = (root_.path() / "app" / "app").string();
    fs::create_directories(root_.path() / "app");
    fs::copy_file(ZEMRA_LAUNCHER_PATH, program_);
    test::writeFile(launcherIni(), kIni);
    for (const char* folder : {"config", "home", "no-runtimes", "work", "empty"}) {
      fs::create_directories(root_.path() / folder);
    }
  }

  LauncherRun start(bool onTerminal = true, const std::string& extraIni = "") {
    if (!extraIni.empty()) test::writeFile(launcherIni(), kIni + extraIni);
    const Environment environment{
        {"XDG_CONFIG_HOME", path("config")},
        {"HOME", path("home")},
        {"ZEMRA_JVM_ROOTS", path("no-runtimes")},
        {"ZEMRA_TRACE", "1"},
    };
    return LauncherRun(program_, root_.path() / ("logs-" + std::to_string(++runs_)), environment,
                       onTerminal, root_.path() / "work");
  }

  const fs::path& root() const { return root_.path(); }
  std::string path(const std::string& relative) const { return root_.file(relative); }
  fs::path launcherIni() const { return root_.path() / "app" / "app.ini"; }
  fs::path userIni() const { return root_.path() / "config" / "Demo" / "D-1" / "app.ini"; }
  std::string rememberedFolder() const {
    return readIniString(userIni().string(), "Java Runtime Environment", "JRE Path");
  }
  // A folder holding an empty file named like a client JVM library.
  std::string fakeRuntime(const std::string& relative) const {
    test::writeFile(root_.path() / relative / platform::jvmLibraryLocations("client").front(), "");
    return path(relative);
  }
  bool nothingWritten() const {
    return fs::is_empty(root_.path() / "config") && test::readFile(launcherIni()) == kIni;
  }

  static inline const std::string kIni =
      "[Java Runtime Environment]\nMain Class=App\n"
      "[Product Information]\nProduct Name=Demo\nProduct Code=D-1\n";

 private:
  test::TempFolder root_;
  std::string program_;
  int runs_ = 0;
};

TEST_F(TerminalDialog, AsksAgainAfterAFolderWithoutRuntimeThenRunsAndRemembers) {
  ASSERT_TRUE(fs::exists(kRealRuntime / "lib/server/libjvm.so"));
  {
    LauncherRun run = start();
    ASSERT_TRUE(run.waitFor("JRE Pfad: ")) << run.screen();
    EXPECT_EQ(run.screen(), kIntroduction);
    run.type(path("empty") + "\n");
    ASSERT_TRUE(run.waitFor("Keine JVM gefunden in: " + path("empty") + "\nJRE Pfad: "))
        << run.screen();
    run.type(kRealRuntime.string() + "\n");
    EXPECT_EQ(run.finish(), test::kFailureExitCode);
    // The run went on past the runtime choice into the real JVM, which misses the class path.
    EXPECT_EQ(run.output(), "Error: Java Class Path war in der INI-Datei nicht angegeben. \n");
    EXPECT_NE(run.errors().find("zemra: JVM library chosen: " + kRealRuntime.string() +
                                "/lib/server/libjvm.so (from the runtime dialog)"),
              std::string::npos)
        << run.errors();
    EXPECT_EQ(rememberedFolder(), kRealRuntime.string() + "/");
    EXPECT_EQ(test::readFile(launcherIni()), kIni) << "the launcher's own file is left alone";
  }
  LauncherRun next = start();
  EXPECT_EQ(next.finish(), test::kFailureExitCode);
  EXPECT_EQ(next.screen(), "") << "the next start asks nothing";
  EXPECT_EQ(next.output(), "Error: Java Class Path war in der INI-Datei nicht angegeben. \n");
}

TEST_F(TerminalDialog, AnEmptyAnswerOrTheEndOfInputCancelsAndWritesNothing) {
  const std::pair<const char*, const char*> answers[] = {
      {"empty line", "\n"}, {"end of input", "\x04"},  // Ctrl-D at the start of a line
  };
  for (const auto& [name, keys] : answers) {
    SCOPED_TRACE(name);
    LauncherRun run = start();
    ASSERT_TRUE(run.waitFor("JRE Pfad: ")) << run.screen();
    run.type(keys);
    EXPECT_EQ(run.finish(), test::kFailureExitCode);
    EXPECT_EQ(run.output(), "") << "a cancelled dialog writes no error line";
    EXPECT_TRUE(nothingWritten());
  }
}

TEST_F(TerminalDialog, AnswersNameFoldersAsTheShellWould) {
  struct Case {
    const char* answer;
    std::string remembered;
  };
  const Case cases[] = {
      {"~/runtimes/home-jre", fakeRuntime("home/runtimes/home-jre") + "/"},
      // Relative to where the launcher was started, and remembered as a whole path, which a
      // later start from another folder can still use.
      {"local-jre", fakeRuntime("work/local-jre") + "/"},
      {"/", ""},  // no runtime there: asked again, then cancelled below
  };
  const std::string whole = fakeRuntime("whole-jre");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fs::remove_all(root() / "config");
    fs::create_directories(root() / "config");
    LauncherRun run = start();
    ASSERT_TRUE(run.waitFor("JRE Pfad: ")) << run.screen();
    run.type(std::string(c.answer) + "\n");
    if (c.remembered.empty()) {
      ASSERT_TRUE(run.waitFor("Keine JVM gefunden in: /\nJRE Pfad: ")) << run.screen();
      run.type(whole + "/\n");
    }
    run.finish();
    EXPECT_EQ(rememberedFolder(), c.remembered.empty() ? whole + "/" : c.remembered);
  }
}

TEST_F(TerminalDialog, NobodyIsAskedWithoutATerminalOrInAService) {
  LauncherRun withoutTerminal = start(false);
  EXPECT_EQ(withoutTerminal.finish(), test::kFailureExitCode);
  EXPECT_EQ(withoutTerminal.output(), "");
  EXPECT_TRUE(nothingWritten());

  // A service has a terminal only when started by hand, and even then nobody answers it.
  LauncherRun service = start(true, "[Application]\nApplication Type=service\n");
  EXPECT_EQ(service.finish(), test::kFailureExitCode);
  EXPECT_EQ(service.screen(), "");
  EXPECT_EQ(service.output(), "");
  EXPECT_EQ(fs::is_empty(root() / "config"), true);
}

}  // namespace
}  // namespace zemra
