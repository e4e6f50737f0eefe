// The runtime-not-found dialog as a terminal conversation, where no runtime is loaded: a
// cancelled dialog, answers naming folders as the shell would, and starts that ask nobody.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "e2e/posix/terminal_dialog.h"
#include "support/test_support.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;
using test::LauncherRun;
using TerminalDialog = test::TerminalDialog;

// Standard error without the lines of the trace, which these starts write as well.
std::string withoutTrace(const std::string& errors) {
  std::string rest;
  for (const std::string& line : test::linesOf(errors)) {
    if (line.rfind("zemra: ", 0) != 0) rest += line + "\n";
  }
  return rest;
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

TEST_F(TerminalDialog, WithoutATerminalOrInAServiceTheQuestionGoesToStandardError) {
  // What the dialog would have shown, so that a start from cron, a desktop file or a pipe
  // still says what is missing; no error line, nothing remembered.
  const std::string question =
      "JRE nicht gefunden\n"
      "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und installieren "
      "Sie eine JRE (neueste Version) von:\n"
      "https://adoptium.net\n";
  LauncherRun withoutTerminal = start(false);
  EXPECT_EQ(withoutTerminal.finish(), test::kFailureExitCode);
  EXPECT_EQ(withoutTerminal.output(), "");
  EXPECT_EQ(withoutTrace(withoutTerminal.errors()), question);
  EXPECT_TRUE(nothingWritten());

  // A service has a terminal only when started by hand, and even then nobody answers it: its
  // standard error is the service manager's log.
  LauncherRun service = start(true, "[Application]\nApplication Type=service\n");
  EXPECT_EQ(service.finish(), test::kFailureExitCode);
  EXPECT_EQ(service.screen(), "");
  EXPECT_EQ(service.output(), "");
  EXPECT_EQ(withoutTrace(service.errors()), question);
  EXPECT_EQ(fs::is_empty(root() / "config"), true);
}

}  // namespace
}  // namespace zemra
