// The runtime-not-found dialog as a terminal conversation that ends in a real runtime.
#include <gtest/gtest.h>

#include <string>

#include "e2e/posix/terminal_dialog.h"
#include "support/real_runtimes.h"
#include "support/test_support.h"

namespace zemra {
namespace {

using test::LauncherRun;
using TerminalDialog = test::TerminalDialog;

// A real runtime to pick; the build uses its headers too.
const std::string kRealRuntime = test::kOpenJdk17.home;

TEST_F(TerminalDialog, AsksAgainAfterAFolderWithoutRuntimeThenRunsAndRemembers) {
  if (!test::isInstalled(test::kOpenJdk17)) GTEST_SKIP() << kRealRuntime << " is not installed";
  {
    LauncherRun run = start();
    ASSERT_TRUE(run.waitFor("JRE Pfad: ")) << run.screen();
    EXPECT_EQ(run.screen(), test::kDialogIntroduction);
    run.type(path("empty") + "\n");
    ASSERT_TRUE(run.waitFor("Keine JVM gefunden in: " + path("empty") + "\nJRE Pfad: "))
        << run.screen();
    run.type(kRealRuntime + "\n");
    EXPECT_EQ(run.finish(), test::kFailureExitCode);
    // The run went on past the runtime choice into the real JVM, which misses the class path.
    EXPECT_EQ(run.output(), "Error: Java Class Path war in der INI-Datei nicht angegeben. \n");
    EXPECT_NE(run.errors().find("zemra: JVM library chosen: " + kRealRuntime +
                                "/lib/server/libjvm.so (from the runtime dialog)"),
              std::string::npos)
        << run.errors();
    EXPECT_EQ(rememberedFolder(), kRealRuntime + "/");
    EXPECT_EQ(test::readFile(launcherIni()), kIni) << "the launcher's own file is left alone";
  }
  LauncherRun next = start();
  EXPECT_EQ(next.finish(), test::kFailureExitCode);
  EXPECT_EQ(next.screen(), "") << "the next start asks nothing";
  EXPECT_EQ(next.output(), "Error: Java Class Path war in der INI-Datei nicht angegeben. \n");
}

}  // namespace
}  // namespace zemra
